/*
 * Decides whether items can be dragged, selected or given by combining the stored item settings
 * with the interaction method of the settings manager. The method is read anew on every call, so a
 * change to it counts from the next question on.
 */
#include "framework/inventory/InventorySettings.h"

#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/VaskDebug.h"

namespace Vask {

namespace {
// With no settings manager the method counts as ContextSensitive: dragging then follows its own
// flag, selecting is allowed, and giving needs giveInvWithUnhandled.
Vask_InteractionMethod Method()
{
    SettingsManager* settings = KickStarter::settingsManager();
    return settings ? settings->interactionMethod : Vask_InteractionMethod::ContextSensitive;
}
} // namespace

bool InventorySettings::InventoryDragDrop() const
{
    return inventoryDragDrop && Method() != Vask_InteractionMethod::ChooseHotspotThenInteraction;
}

bool InventorySettings::CanSelectItems(bool showError) const
{
    // Choose-hotspot-then-interaction with several item interactions selects through the interaction menu only.
    if (Method() != Vask_InteractionMethod::ChooseHotspotThenInteraction || inventoryInteractions == InventoryInteractions::Single)
        return true;
    // The flag affects only the warning; the answer is false either way.
    if (showError)
        VaskDebug::LogWarning("Inventory items can only be selected through their interaction menu.");
    return false;
}

// giveInvWithUnhandled matters only under ContextSensitive; the other methods allow giving
// whatever it holds.
bool InventorySettings::CanGiveItems() const
{
    return Method() != Vask_InteractionMethod::ContextSensitive || giveInvWithUnhandled;
}

void InventorySettings::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("canReorderItems", canReorderItems);
    v.Field("inventoryDisableLeft", inventoryDisableLeft);
    v.Field("inventoryDisableDefined", inventoryDisableDefined);
    v.Field("inventoryDisableUnhandled", inventoryDisableUnhandled);
    v.Field("reverseInventoryCombinations", reverseInventoryCombinations);
    v.Field("inventoryDropLook", inventoryDropLook);
    v.Field("inventoryDragDrop", inventoryDragDrop);
    v.Field("inventoryInteractions", inventoryInteractions);
    v.Field("selectInvWithUnhandled", selectInvWithUnhandled);
    v.Field("selectInvWithIconID", selectInvWithIconID);
    v.Field("giveInvWithUnhandled", giveInvWithUnhandled);
    v.Field("giveInvWithIconID", giveInvWithIconID);
    v.Field("inventoryActiveEffect", inventoryActiveEffect);
    v.Field("inventoryPulseSpeed", inventoryPulseSpeed);
    v.Field("selectInventoryDisplay", selectInventoryDisplay);
}

} // namespace Vask
