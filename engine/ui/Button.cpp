/*
 * Turns pointer events into the button's callbacks, for the left button only. Clicks go through
 * Press, so code and pointer share the same active and interactable checks.
 */
#include "engine/ui/Button.h"

#include "engine/core/Serialize.h"

namespace Engine::UI {

void Button::VisitFields(FieldVisitor& v)
{
    Selectable::VisitFields(v);
    v.Field("onClick", onClick);
    v.Field("onPointerDown", onPointerDown);
    v.Field("onPointerUp", onPointerUp);
}

void Button::Press()
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data)
{
    if (data.button != 0)
        return;
    Press();
}

void Button::OnPointerDown(PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    if (data.button == 0 && IsInteractable())
        onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& data)
{
    // Taken before the base class handles the release, since the check below needs the state from
    // before it.
    bool wasPressed = pressed;
    Selectable::OnPointerUp(data);
    if (data.button == 0 && wasPressed && IsInteractable())
        onPointerUp.Invoke();
}

} // namespace Engine::UI
