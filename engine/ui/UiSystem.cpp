/*
 * Connects the UI to the frame: events are dispatched in PreUpdate and canvases are drawn in
 * BeginGui. Drawing takes the sorted list from CollectUiGraphics and gives each graphic its final
 * colour and layer.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Gui.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTree.h"

namespace Engine::UI {

void UiSystem::PreUpdate(World& world) { EventSystem::Dispatch(world); }

void UiSystem::BeginGui(World& world) { DrawCanvases(world); }

UiSystem& UiSystem::Install(World& world)
{
    // Runs even when the UI system is already there; only the UI system itself is looked up before
    // adding.
    InputSystem::Install(world);
    if (auto* existing = world.GetSystem<UiSystem>())
        return *existing;
    return *world.AddSystem(std::make_unique<UiSystem>());
}

void UiSystem::DrawCanvases(World& world)
{
    // Comes before the loop below, which reads each graphic's stateTint.
    for (Selectable* s : world.FindObjectsOfType<Selectable>())
        s->ApplyStateTint();
    auto entries = CollectUiGraphics(world);
    for (const auto& e : entries) {
        Graphic* g = e.graphic;
        Color tint = g->color * g->stateTint;
        tint.a *= e.group.alpha;
        // A fully transparent graphic draws nothing, so its Draw call is skipped.
        if (tint.a <= 0)
            continue;
        // Render mode ranks above sort order, as in hit testing: overlay canvases keep their own numbers.
        GuiCanvasScope scope((e.modeRank - 2) * 100000 + e.sortingOrder);
        // The scope above must outlive this call. Overlay canvases get offset 0, camera -100000
        // and world -200000, so sorting order 5 on a camera canvas becomes -99995.
        g->Draw(Screen::ScreenToGui(e.screenRect), tint);
    }
    // Later GUI drawing would otherwise inherit the last colour set by a graphic.
    Gui::SetColor(Color{1, 1, 1, 1});
}

UiSystem::UiSystem() { RegisterUiTypes(); }

void RegisterUiTypes()
{
    // Shared by the whole process, so a UI system in a second world registers nothing again.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = TypeRegistry::Instance();
    r.Register<Canvas>();
    r.Register<RectTransform>();
    r.Register<CanvasGroup>();
    r.Register<Image>();
    r.Register<RawImage>();
    r.Register<Text>();
    r.Register<Button>();
    r.Register<Toggle>();
    r.Register<ToggleGroup>();
    r.Register<Slider>();
    r.Register<Dropdown>();
    r.Register<InputField>();
    r.Register<EventSystem>();
}

} // namespace Engine::UI
