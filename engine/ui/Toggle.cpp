/*
 * Switches a state on clicks or calls and keeps grouped toggles exclusive. Changes pass through
 * Set, which asks the group's members for permission to switch off and turns the others off when
 * one goes on. The group stores no member list; it searches the world for toggles that refer to
 * it.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

void Toggle::VisitFields(FieldVisitor& v)
{
    Selectable::VisitFields(v);
    v.Field("isOn", isOn);
    v.Field("graphic", graphic);
    v.Field("group", group);
    v.Field("onValueChanged", onValueChanged);
}

void Toggle::Start() { UpdateGraphic(); }

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify)
{
    // The graphic is refreshed even so, in case isOn was written directly.
    if (on == isOn) {
        UpdateGraphic();
        return;
    }
    ToggleGroup* g = group.Get();
    if (g && !on && !g->allowSwitchOff && IsActiveAndEnabled()) {
        // The last toggle of the group stays on.
        bool otherOn = false;
        for (Toggle* t : g->Members())
            otherOn = otherOn || (t != this && t->isOn);
        if (!otherOn)
            return;
    }
    // Stored before any callback, so listeners read the new state. In a group, the toggles being
    // switched off report false before this one reports true.
    isOn = on;
    UpdateGraphic();
    if (g && on)
        for (Toggle* t : g->Members())
            if (t != this && t->isOn) {
                t->isOn = false;
                t->UpdateGraphic();
                if (notify)
                    t->onValueChanged.Invoke(false);
            }
    if (notify)
        onValueChanged.Invoke(isOn);
}

void Toggle::UpdateGraphic()
{
    if (Graphic* g = graphic.Get())
        g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEventData& data)
{
    if (data.button != 0 || !IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!isOn);
}

void ToggleGroup::VisitFields(FieldVisitor& v)
{
    Component::VisitFields(v);
    v.Field("allowSwitchOff", allowSwitchOff);
}

std::vector<Toggle*> ToggleGroup::Members() const
{
    std::vector<Toggle*> out;
    // Searched afresh on each call, so a changed group reference counts at once.
    for (Toggle* t : GetWorld().FindObjectsOfType<Toggle>(true))
        if (t->group.Get() == this)
            out.push_back(t);
    return out;
}

Toggle* ToggleGroup::FirstActive() const
{
    for (Toggle* t : Members())
        if (t->isOn)
            return t;
    return nullptr;
}

} // namespace Engine::UI
