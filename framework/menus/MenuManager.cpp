/*
 * Reads, writes or describes the menu settings asset through one field visitor. Each array entry
 * is a whole Menu that visits its own fields.
 */
#include "framework/menus/MenuManager.h"

#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "framework/menus/Menu.h"

namespace Vask {

void MenuManager::VisitFields(Engine::FieldVisitor& v)
{
    size_t count = menus.size();
    if (v.BeginArray("menus", count)) {
        // Inspecting (the type reference) describes one menu at its defaults.
        if (v.IsReading() || (v.GetMode() == Engine::FieldVisitor::Mode::Inspect && menus.empty()))
            menus.assign(count, nullptr);
        for (auto& menu : menus) {
            // A null entry gets a default Menu first, so no null is left once the array has been
            // visited; a new entry whose struct does not open keeps those defaults.
            if (!menu)
                menu = std::make_shared<Menu>();
            if (v.BeginStruct({})) {
                menu->VisitFields(v);
                v.EndStruct();
            }
        }
        v.EndArray();
    }
    v.Field("globalDepth", globalDepth);
    v.Field("pauseTexture", pauseTexture);
    v.Field("scaleTextEffects", scaleTextEffects);
    v.Field("keyboardControlWhenPaused", keyboardControlWhenPaused);
    v.Field("keyboardControlWhenDialogOptions", keyboardControlWhenDialogOptions);
    v.Field("disableMouseIfKeyboardControlling", disableMouseIfKeyboardControlling);
    v.Field("eventSystem", eventSystem);
}

} // namespace Vask
