/*
 * Turns hover, press and selection into a tint on a graphic. The event handlers mostly just set
 * flags; CurrentState ranks them when asked, and ApplyStateTint writes the matching colour, so a
 * change shows only after its next call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

void ColorBlock::VisitFields(FieldVisitor& v)
{
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("selectedColor", selectedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("colorMultiplier", colorMultiplier);
}

void Selectable::VisitFields(FieldVisitor& v)
{
    Component::VisitFields(v);
    v.Field("interactable", interactable);
    v.Field("transition", transition);
    v.Field("colors", colors);
    v.Field("targetGraphic", targetGraphic);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Resolve(GetObject()).interactable; }

// The order of the tests is the priority: a control that is pressed, hovered and selected reports
// Pressed.
SelectionState Selectable::CurrentState() const
{
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (pressed)
        return SelectionState::Pressed;
    if (hovered)
        return SelectionState::Highlighted;
    if (selected)
        return SelectionState::Selected;
    return SelectionState::Normal;
}

Graphic* Selectable::ResolveTargetGraphic() const
{
    if (Graphic* g = targetGraphic.Get())
        return g;
    return GetObject().GetComponent<Graphic>();
}

void Selectable::ApplyStateTint()
{
    Graphic* g = ResolveTargetGraphic();
    if (!g)
        return;
    if (transition == Transition::None) {
        // Resets to white so that no earlier state colour lingers after the transition is turned
        // off.
        g->stateTint = Color{1, 1, 1, 1};
        return;
    }
    Color c = colors.normalColor;
    switch (CurrentState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->stateTint = c * colors.colorMultiplier;
    // Alpha is taken unscaled, so a disabled alpha of 0.5 stays 0.5 whatever the multiplier.
    g->stateTint.a = c.a;
}

void Selectable::OnPointerEnter(PointerEventData&) { hovered = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered = false; }

void Selectable::OnPointerDown(PointerEventData& data)
{
    if (data.button != 0 || !IsInteractable())
        return;
    pressed = true;
    if (EventSystem* es = EventSystem::Current())
        es->SetSelectedObject(&GetObject());
}

// Does not ask for interactability, so a control disabled during a press is still released.
void Selectable::OnPointerUp(PointerEventData& data)
{
    if (data.button == 0)
        pressed = false;
}

void Selectable::OnSelect() { selected = true; }
void Selectable::OnDeselect() { selected = false; }

void Selectable::OnDisable()
{
    // Events reach only enabled components, so a release could be missed; clearing the flags keeps
    // the control from coming back pressed.
    hovered = pressed = selected = false;
}

} // namespace Engine::UI
