/*
 * Implements actions that add, remove, replace, select, check and craft inventory items, and one
 * that copies an item property into a variable. Parameters are resolved in AssignValues and
 * written over the action's own fields, which Run or CheckCondition then reads, so that order
 * matters. The work itself is passed to RuntimeInventory, while InventoryManager supplies item
 * definitions. Adding, removing and checking share InventoryTargetPlayer to decide whose inventory
 * is meant. Each Run here returns 0.0f on every path, so these actions never make a list wait, and
 * a missing inventory turns them into no-ops or false checks.
 */
#include "framework/actions/library/InventoryActions.h"

#include "framework/inventory/Recipe.h"
#include "framework/actions/library/LibrarySupport.h"
#include "framework/actions/library/WorldSupport.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/VaskDebug.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/variables/GVar.h"

namespace Vask {

namespace {

// The manager is tested first, so the settings are not asked when there is none. showError is
// passed straight on, and a missing manager gives false without any message from here.
bool CanSelectItems(bool showError)
{
    InventoryManager* inventory = KickStarter::inventoryManager();
    return inventory && RuntimeInventory::Settings().CanSelectItems(showError);
}

} // namespace

// Returns -1 when no particular player is meant, which callers pass on or test for. A specific ID
// is used only if switching is allowed, inventories are separate and the action asks for a player.
// For example, playerID 2 gives 2 under those conditions, but -1 once shareInventory is on,
// because there is then a single inventory to work on.
int InventoryTargetPlayer(bool setPlayer, int playerID)
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (settings && settings->playerSwitching == PlayerSwitching::Allow && !settings->shareInventory && setPlayer)
        return playerID;
    return -1;
}

// ---------------------------------------------------------------- Add or remove

ActionInventorySet::ActionInventorySet()
{
    isDisplayed = true;
    category = ActionCategory::Inventory;
    title = "Add or remove";
    description = "Adds or removes an item from the Player's inventory.";
}

void ActionInventorySet::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("invAction", invAction);
    v.Field("invID", invID);
    v.Field("parameterID", parameterID);
    v.Field("invIDReplace", invIDReplace);
    v.Field("replaceParameterID", replaceParameterID);
    v.Field("setAmount", setAmount);
    v.Field("amount", amount);
    v.Field("amountParameterID", amountParameterID);
    v.Field("setPlayer", setPlayer);
    v.Field("playerID", playerID);
    v.Field("addToFront", addToFront);
}

// Both item IDs and the amount are resolved whatever invAction is. Run decides which of them
// matter, so an unused one has no effect.
void ActionInventorySet::AssignValues(std::vector<ActionParameter>* parameters)
{
    invID = AssignInvItemID(parameters, parameterID, invID);
    invIDReplace = AssignInvItemID(parameters, replaceParameterID, invIDReplace);
    amount = AssignInteger(parameters, amountParameterID, amount);
}

// Steps run in a fixed order: settle the amount, find the player, read the selection, then act.
// The selection is read before the switch because Remove and Replace compare it with the item that
// is about to go.
float ActionInventorySet::Run()
{
    RuntimeInventory* inventory = KickStarter::runtimeInventory();
    if (!inventory)
        return 0.0f;
    // 1. Amount
    if (!setAmount)
        amount = 1;
    // 2. Target player
    int target = InventoryTargetPlayer(setPlayer, playerID);
    InvItem* selected = inventory->SelectedItem();
    switch (invAction) {
    // 3. Add
    case InvAction::Add:
        inventory->Add(invID, amount, false, target, addToFront);
        break;
    // 4. Remove, deselecting first
    case InvAction::Remove:
        // Deselecting comes before the removal so that the selection does not refer to an item
        // that may no longer be held. It happens even when only part of a stack leaves: removing 1
        // of 3 units still clears the selection.
        if (selected && selected->id == invID)
            inventory->SetNull();
        // The inventory's own flag would drop the whole stack whenever an amount is set, so the amount set
        // here is what leaves: exactly `amount` units.
        inventory->Remove(invID, amount, false, target);
        break;
    // 5. Replace, deselecting the replaced item first
    case InvAction::Replace:
        // invID is the item that comes in and invIDReplace the one that goes out, so the selection
        // is compared with invIDReplace. Swapping the two arguments below would reverse the
        // exchange.
        if (selected && selected->id == invIDReplace)
            inventory->SetNull();
        inventory->Replace(invID, invIDReplace, amount);
        break;
    }
    return 0.0f;
}

// ---------------------------------------------------------------- Check

ActionInventoryCheck::ActionInventoryCheck()
{
    isDisplayed = true;
    category = ActionCategory::Inventory;
    title = "Check";
    description = "Queries whether or not the player is carrying an item.";
}

void ActionInventoryCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("invID", invID);
    v.Field("parameterID", parameterID);
    v.Field("invCheckType", invCheckType);
    v.Field("checkNumberInCategory", checkNumberInCategory);
    v.Field("categoryIDToCheck", categoryIDToCheck);
    v.Field("doCount", doCount);
    v.Field("intValue", intValue);
    v.Field("intValueParameterID", intValueParameterID);
    v.Field("intCondition", intCondition);
    v.Field("setPlayer", setPlayer);
    v.Field("playerID", playerID);
}

void ActionInventoryCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    invID = AssignInvItemID(parameters, parameterID, invID);
    intValue = AssignInteger(parameters, intValueParameterID, intValue);
}

// First reduces the question to one number n, then judges it. No inventory means false whatever
// the condition, even one that a count of zero would meet.
bool ActionInventoryCheck::CheckCondition()
{
    RuntimeInventory* inventory = KickStarter::runtimeInventory();
    if (!inventory)
        return false;
    int target = InventoryTargetPlayer(setPlayer, playerID);
    int n = 0;
    if (invCheckType == InvCheckType::NumberOfItemsCarrying) {
        // Another player's stored items are not held by the run-time inventory, so they count only by ID.
        n = checkNumberInCategory ? inventory->GetNumberOfItemsCarriedInCategory(categoryIDToCheck) : inventory->GetNumberOfItemsCarried();
    } else {
        // The test is >= 0 because player ID 0 is valid and only -1 stands for no particular
        // player. The call without a player then counts for the current inventory.
        n = target >= 0 ? inventory->GetCount(invID, target) : inventory->GetCount(invID);
    }
    // Without doCount a specific item only has to be present, so 3 units or 1 unit both pass and
    // intCondition is ignored. With doCount, or when counting items carried, n is compared with
    // intValue; doCount plays no part in the latter case.
    if (invCheckType == InvCheckType::CarryingSpecificItem && !doCount)
        return n > 0;
    return WorldSupport::Compare(n, intCondition, intValue);
}

// ---------------------------------------------------------------- Select

ActionInventorySelect::ActionInventorySelect()
{
    isDisplayed = true;
    category = ActionCategory::Inventory;
    title = "Select";
    description = "Selects an inventory item, or deselects the active one.";
}

void ActionInventorySelect::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("selectType", selectType);
    v.Field("selectItemMode", selectItemMode);
    v.Field("giveToPlayer", giveToPlayer);
    v.Field("invID", invID);
    v.Field("parameterID", parameterID);
}

void ActionInventorySelect::AssignValues(std::vector<ActionParameter>* parameters)
{
    invID = AssignInvItemID(parameters, parameterID, invID);
}

float ActionInventorySelect::Run()
{
    RuntimeInventory* inventory = KickStarter::runtimeInventory();
    if (!inventory)
        return 0.0f;
    // Deselecting skips the CanSelectItems test, so an active item can be cleared even where
    // selecting is not allowed.
    if (selectType == SelectType::DeselectActive) {
        inventory->SetNull();
    } else if (CanSelectItems(true)) {
        // The item is added before it is selected, so that the inventory holds it when
        // SelectItemByID looks it up. This sits inside the permission test: if selecting is not
        // allowed, the item is not given either. Exactly one unit is added on each run, even if
        // the player already has some.
        if (giveToPlayer)
            inventory->Add(invID, 1, false, -1, false);
        inventory->SelectItemByID(invID, selectItemMode);
    }
    return 0.0f;
}

// ---------------------------------------------------------------- Check selected

ActionInventoryCheckSelected::ActionInventoryCheckSelected()
{
    isDisplayed = true;
    category = ActionCategory::Inventory;
    title = "Check selected";
    description = "Queries whether the selected item is a specific item, or of a specific category.";
}

void ActionInventoryCheckSelected::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("invID", invID);
    v.Field("parameterID", parameterID);
    v.Field("binID", binID);
    v.Field("includeLast", includeLast);
    v.Field("selectedCheckMethod", selectedCheckMethod);
    v.Field("checkNothing", checkNothing);
}

// Turns the checkNothing flag into the NoneSelected method and then clears it. Clearing matters: a
// flag left set would overwrite any method chosen later. A second call finds the flag false and
// does nothing.
void ActionInventoryCheckSelected::Upgrade()
{
    if (checkNothing) {
        selectedCheckMethod = SelectedCheckMethod::NoneSelected;
        checkNothing = false;
    }
}

// Upgrade runs here because CheckCondition looks only at selectedCheckMethod. Without this call,
// data that still carries checkNothing would be tested as some other method.
void ActionInventoryCheckSelected::AssignValues(std::vector<ActionParameter>* parameters)
{
    Upgrade();
    invID = AssignInvItemID(parameters, parameterID, invID);
}

bool ActionInventoryCheckSelected::CheckCondition()
{
    RuntimeInventory* inventory = KickStarter::runtimeInventory();
    if (!inventory)
        return false;
    // Handled before the item lookup, since below this point a null item means false, whereas here
    // it is the very thing asked for. includeLast is not consulted, so an item selected earlier
    // does not count against it.
    if (selectedCheckMethod == SelectedCheckMethod::NoneSelected)
        return inventory->SelectedItem() == nullptr;
    InvItem* item = includeLast ? inventory->LastSelectedItem() : inventory->SelectedItem();
    if (!item)
        return false;
    // Any method other than SpecificItem that gets this far compares categories, so binID is used
    // and invID ignored.
    if (selectedCheckMethod == SelectedCheckMethod::SpecificItem)
        return item->id == invID;
    return item->binID == binID;
}

// ---------------------------------------------------------------- Property to Variable

ActionInvProperty::ActionInvProperty()
{
    isDisplayed = true;
    category = ActionCategory::Inventory;
    title = "Property to Variable";
    description = "Sets the value of a Variable to an Inventory item property.";
}

void ActionInvProperty::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("variableID", variableID);
    v.Field("varParameterID", varParameterID);
    v.Field("varLocation", varLocation);
    v.Field("setVarAsPropertyMethod", setVarAsPropertyMethod);
    v.Field("invID", invID);
    v.Field("invParameterID", invParameterID);
    v.Field("propertyID", propertyID);
}

// Caches the variables that belong to the list so that Run can find a local one. It has to be
// called before Run for local variables to be looked up in the right place.
void ActionInvProperty::AssignParentList(ActionList* list) { localVariables = LibrarySupport::LocalVariablesFor(list); }

void ActionInvProperty::AssignValues(std::vector<ActionParameter>* parameters)
{
    invID = AssignInvItemID(parameters, invParameterID, invID);
    variableID = AssignVariableID(parameters, varParameterID, variableID);
    // A variable ID alone does not tell local from global, so the location follows the type of the
    // parameter that supplied it. Other parameter types, or no parameter, leave varLocation as
    // set.
    if (ActionParameter* p = GetParameterWithID(parameters, varParameterID)) {
        if (p->parameterType == ParameterType::LocalVariable)
            varLocation = VariableLocation::Local;
        else if (p->parameterType == ParameterType::GlobalVariable)
            varLocation = VariableLocation::Global;
    }
}

// Finds the variable, then the item, then the property, and copies the value only when all three
// exist. A missing one ends the action silently; only a type mismatch is logged.
float ActionInvProperty::Run()
{
    VariableLocation location = LibrarySupport::EffectiveLocation(varLocation, isAssetFile);
    GVar* var = LibrarySupport::FindVariable(variableID, location, localVariables, isAssetFile);
    InvItem* item = nullptr;
    // The selected-item mode reads LastSelectedItem and not SelectedItem. The other mode takes the
    // item's definition from the manager, so the player need not be carrying it.
    if (setVarAsPropertyMethod == SetVarAsPropertyMethod::SelectedItem) {
        if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
            item = inventory->LastSelectedItem();
    } else if (InventoryManager* manager = KickStarter::inventoryManager()) {
        // The manager returns a const item, and the cast lets both branches share one pointer. The
        // item must be treated as read-only from here on, because it is the manager's own
        // definition; the code below only reads the property.
        item = const_cast<InvItem*>(manager->GetItem(invID));
    }
    if (!var || !item)
        return 0.0f;
    InvVar* property = item->GetProperty(propertyID);
    if (!property)
        return 0.0f;
    // A String variable is tested first because it accepts a property of any type, converted to
    // text in the current language. Other variables need the same type: a Float variable takes a
    // Float property of 2.5 as 2.5, but a Vector3 property leaves it unchanged and logs the
    // warning.
    if (var->type == VariableType::String) {
        var->SetStringValue(property->GetValue(LibrarySupport::CurrentLanguage()));
    } else if (var->type == property->type) {
        // Vector3 and Float have storage of their own. The remaining types share val, so a new
        // type with separate storage needs its own branch here.
        if (var->type == VariableType::Vector3)
            var->SetVector3Value(property->vector3Val);
        else if (var->type == VariableType::Float)
            var->SetFloatValue(property->floatVal);
        else
            var->SetValue(property->val);
    } else {
        VaskDebug::LogWarning("Cannot assign " + std::string(location == VariableLocation::Global ? "Global" : "Local") + " Variable " +
                              var->label + "'s value from '" + property->label + "' property because their types do not match.");
    }
    return 0.0f;
}

// ---------------------------------------------------------------- Crafting

ActionInventoryCrafting::ActionInventoryCrafting()
{
    isDisplayed = true;
    category = ActionCategory::Inventory;
    title = "Crafting";
    description = "Either clears the current arrangement of crafting ingredients, or evaluates them to create an appropriate result.";
}

void ActionInventoryCrafting::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("craftingMethod", craftingMethod);
}

// Any method other than ClearRecipe evaluates the ingredients. CalculateRecipe gives null when
// nothing matches; PerformCrafting is then not called, and this action leaves the ingredients
// where they are.
float ActionInventoryCrafting::Run()
{
    if (craftingMethod == CraftingMethod::ClearRecipe) {
        if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
            inventory->RemoveRecipes();
    } else {
        if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
            if (Recipe* recipe = inventory->CalculateRecipe())
                inventory->PerformCrafting(*recipe);
    }
    return 0.0f;
}

// Guarded by a static flag, so only the first call registers anything. An inventory action added
// above has to be listed here too.
void RegisterInventoryActions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAction<ActionInventorySet>();
    RegisterAction<ActionInventoryCheck>();
    RegisterAction<ActionInventorySelect>();
    RegisterAction<ActionInventoryCheckSelected>();
    RegisterAction<ActionInvProperty>();
    RegisterAction<ActionInventoryCrafting>();
}

} // namespace Vask
