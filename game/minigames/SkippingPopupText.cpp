#include "game/minigames/SkippingPopupText.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "framework/languages/LocalisationTables.h"

void SkippingPopupText::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("text", text);
    v.Field("key", key);
    v.Field("duration", duration);
}

void SkippingPopupText::Start()
{
    if (!text)
        text = GetObject().GetComponentInChildren<Engine::UI::Text>(true);
    if (Engine::UI::Text* t = text.Get())
        t->text = Vask::LocalisationTables::GetText(key, "MAIN");
    GetWorld().Destroy(&GetObject(), duration > 0 ? duration : 0.0f);
}
