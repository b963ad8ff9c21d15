/*
 * Implements actions that switch hotspots, change or test their interaction records, and highlight
 * scene objects or inventory items. Work is split in two: AssignValues resolves the target from
 * parameter, constant ID or field and keeps it in a private runtime reference, and Run or
 * CheckCondition then uses that reference. AssignValues must therefore come first, or the
 * reference is still empty. The three hotspot actions share HotspotTarget for the lookup, and the
 * two that deal with single records share FindInteractionRecord, so changing and checking agree on
 * what a number means. A missing target never stalls a list: Run ends and a check gives false.
 */
#include "framework/actions/library/HotspotActions.h"

#include "engine/core/Object.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/interaction/Highlight.h"
#include "framework/interaction/Hotspot.h"
#include "framework/inventory/RuntimeInventory.h"

namespace Vask {

namespace {

/// A parameter, the constant ID or the field names the object; its component of type T.
template <class T>
T* ResolveComponent(std::vector<ActionParameter>* parameters, int parameterID, int constantID, T* field)
{
    // The lookup works on whole objects, so a component field is first turned into its object, or
    // into null when the field is empty. The component is then fetched from whichever object won.
    // An object without a T gives null, just like no object at all, so callers need only one test.
    Engine::Object* object = Action::AssignFile(parameters, parameterID, constantID, field ? &field->GetObject() : nullptr);
    return object ? object->GetComponent<T>() : nullptr;
}

// Any value other than Enable turns the hotspot off. Parent and children both go through here, so
// they are switched in the same way.
void ApplyChange(Hotspot& h, ChangeType change)
{
    if (change == ChangeType::Enable)
        h.TurnOn(true);
    else
        h.TurnOff(true);
}

// Maps by name instead of casting the number, so the two enums may be numbered differently. A
// value outside the four cases falls through to Enable. A new highlight type needs a case here, or
// it will act as Enable.
ItemHighlightType ToItemHighlight(HighlightType type)
{
    switch (type) {
    case HighlightType::Enable: return ItemHighlightType::Enable;
    case HighlightType::Disable: return ItemHighlightType::Disable;
    case HighlightType::PulseOnce: return ItemHighlightType::PulseOnce;
    case HighlightType::PulseContinually: return ItemHighlightType::PulseContinually;
    }
    return ItemHighlightType::Enable;
}

} // namespace

// Does not call a base class, because the target is a plain member of the action. Its three names
// sit beside the action's own, so an action holding a HotspotTarget must not visit another field
// called parameterID, constantID or hotspot.
void HotspotTarget::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("parameterID", parameterID);
    v.Field("constantID", constantID);
    v.Field("hotspot", hotspot);
}

// Const because the result is only returned: the target keeps its original field, and each run can
// resolve afresh with other parameters.
Hotspot* HotspotTarget::Resolve(std::vector<ActionParameter>* parameters) const
{
    return ResolveComponent<Hotspot>(parameters, parameterID, constantID, hotspot.Get());
}

// Returns a pointer into the hotspot's own data, so writing through it changes the hotspot. Do not
// keep it across a change to the button lists, which may move their elements.
Button* FindInteractionRecord(Hotspot& hotspot, InteractionType type, int number)
{
    switch (type) {
    case InteractionType::Use:
        // The size is cast to int so that a negative number is compared as signed. With three use
        // buttons, 0 to 2 give a record, while -1 and 3 give null.
        return number >= 0 && number < static_cast<int>(hotspot.useButtons.size()) ? &hotspot.useButtons[number] : nullptr;
    case InteractionType::Examine:
        // There is a single examine record, so number is ignored. It counts as existing only while
        // provideLookInteraction is set, even though the lookButton member is always there.
        return hotspot.provideLookInteraction ? &hotspot.lookButton : nullptr;
    case InteractionType::Inventory:
        return number >= 0 && number < static_cast<int>(hotspot.invButtons.size()) ? &hotspot.invButtons[number] : nullptr;
    }
    return nullptr;
}

// ---- Enable or disable ----

ActionHotspotEnable::ActionHotspotEnable()
{
    isDisplayed = true;
    category = ActionCategory::Hotspot;
    title = "Enable or disable";
    description = "Turns a Hotspot on or off. To record the state of a Hotspot in save games, be sure to add the RememberHotspot "
                  "script to the Hotspot in question.";
}

// Stores the result apart from target, so a hotspot passed by parameter in one run does not
// replace the one set on the action.
void ActionHotspotEnable::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeHotspot = target.Resolve(parameters);
}

// The hotspot itself is switched first and its children after it. The reference is read again here
// because it may be empty, either since nothing was resolved or since AssignValues has not run.
float ActionHotspotEnable::Run()
{
    Hotspot* h = runtimeHotspot.Get();
    if (!h) {
        VaskDebug::LogWarning("'Hotspot: Enable or disable': no hotspot to change (constant ID " + std::to_string(target.constantID) + ").");
        return 0.0f;
    }
    ApplyChange(*h, changeType);
    if (affectChildren)
        for (Hotspot* child : h->GetObject().GetComponentsInChildren<Hotspot>(true))
            if (child != h)
                ApplyChange(*child, changeType);
    return 0.0f;
}

void ActionHotspotEnable::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    target.VisitFields(v);
    v.Field("affectChildren", affectChildren);
    v.Field("changeType", changeType);
}

// ---- Change interaction ----

ActionInteraction::ActionInteraction()
{
    isDisplayed = true;
    category = ActionCategory::Hotspot;
    title = "Change interaction";
    description = "Enables and disables individual Interactions on a Hotspot.";
}

void ActionInteraction::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeHotspot = target.Resolve(parameters);
}

// Changes one record and leaves the hotspot itself on or off as it was. A missing hotspot and a
// missing record both end here with a warning, whose text tells them apart: number 2 on a hotspot
// with two use buttons reports that it has no interaction 2.
float ActionInteraction::Run()
{
    Hotspot* h = runtimeHotspot.Get();
    Button* record = h ? FindInteractionRecord(*h, interactionType, number) : nullptr;
    if (!record) {
        VaskDebug::LogWarning("'Hotspot: Change interaction': " + std::string(h ? "hotspot '" + h->GetName() + "' has no interaction " + std::to_string(number)
                                                                                 : "no hotspot to change") +
                              ".");
        return 0.0f;
    }
    // The flag is stored in the negative: Disable writes true, and any other change type writes
    // false. Repeating the action has no further effect.
    record->isDisabled = changeType == ChangeType::Disable;
    return 0.0f;
}

void ActionInteraction::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    target.VisitFields(v);
    v.Field("interactionType", interactionType);
    v.Field("changeType", changeType);
    v.Field("number", number);
}

// ---- Check interaction ----

ActionInteractionCheck::ActionInteractionCheck()
{
    isDisplayed = true;
    category = ActionCategory::Hotspot;
    title = "Check interaction";
    description = "Checks whether a Hotspot's interaction exists and is enabled.";
}

void ActionInteractionCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeHotspot = target.Resolve(parameters);
}

// No hotspot, no such record and a disabled record all give false, and none is logged, since
// absence is a valid answer for a check. Whether the hotspot itself is turned on is not
// considered.
bool ActionInteractionCheck::CheckCondition()
{
    Hotspot* h = runtimeHotspot.Get();
    Button* record = h ? FindInteractionRecord(*h, interactionType, number) : nullptr;
    return record && !record->isDisabled;
}

void ActionInteractionCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    target.VisitFields(v);
    v.Field("interactionType", interactionType);
    v.Field("number", number);
}

// ---- Highlight ----

ActionHighlight::ActionHighlight()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Highlight";
    description = "Gives a glow effect to any mesh object with the Highlight script component attached to it. Can also be used to make "
                  "Inventory items glow, making it useful for tutorial sections.";
}

// One parameterID serves both modes, so only the active mode may resolve it; the other would read
// the parameter as the wrong kind of thing. An item ID is written back to invID, whereas a scene
// object goes to runtimeHighlight and leaves highlightObject as set.
void ActionHighlight::AssignValues(std::vector<ActionParameter>* parameters)
{
    if (whatToHighlight == WhatToHighlight::SceneObject)
        runtimeHighlight = ResolveComponent<Highlight>(parameters, parameterID, constantID, highlightObject.Get());
    else
        invID = AssignInvItemID(parameters, parameterID, invID);
}

float ActionHighlight::Run()
{
    // The item branch returns before the scene reference is looked at, because AssignValues leaves
    // runtimeHighlight unset in this mode and the warning below would be misleading.
    if (whatToHighlight == WhatToHighlight::InventoryItem) {
        RuntimeInventory* inventory = KickStarter::runtimeInventory();
        if (!inventory)
            return 0.0f;
        if (!isInstant)
            inventory->HighlightItem(invID, ToItemHighlight(highlightType));
        else if (highlightType == HighlightType::Enable)
            inventory->HighlightItemOnInstant(invID);
        else
            inventory->HighlightItemOffInstant();
        return 0.0f;
    }
    Highlight* h = runtimeHighlight.Get();
    if (!h) {
        VaskDebug::LogWarning("'Object: Highlight': no object with a Highlight to change.");
        return 0.0f;
    }
    // isInstant matters only for Enable and Disable. Flash and Pulse are effects over time, so
    // both pulse types ignore it.
    switch (highlightType) {
    case HighlightType::Enable: isInstant ? h->HighlightOnInstant() : h->HighlightOn(); break;
    case HighlightType::Disable: isInstant ? h->HighlightOffInstant() : h->HighlightOff(); break;
    case HighlightType::PulseOnce: h->Flash(); break;
    case HighlightType::PulseContinually: h->Pulse(); break;
    }
    return 0.0f;
}

void ActionHighlight::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("whatToHighlight", whatToHighlight);
    v.Field("highlightType", highlightType);
    v.Field("isInstant", isInstant);
    v.Field("parameterID", parameterID);
    v.Field("constantID", constantID);
    v.Field("highlightObject", highlightObject);
    v.Field("invID", invID);
}

// The flag is set on the first call and later calls return early, so each hotspot action is
// registered once however often this runs.
void RegisterHotspotActions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAction<ActionHotspotEnable>();
    RegisterAction<ActionInteraction>();
    RegisterAction<ActionInteractionCheck>();
    RegisterAction<ActionHighlight>();
}

} // namespace Vask
