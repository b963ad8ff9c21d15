#pragma once
// The inventory actions: add, remove or replace items, check what is carried or selected, select items,
// copy an item property into a variable, and the crafting recipe.
#include "framework/actions/Action.h"
#include "framework/actions/ActionCheck.h"
#include "framework/actions/library/ActionEnums.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/variables/VariableType.h"

namespace Vask {

class LocalVariables;

/// What ActionInventorySet and ActionInstantiate do with their subject.
enum class InvAction : int { Add = 0, Remove = 1, Replace = 2 };

/// The player whose items an inventory action reads or changes: playerID only with player switching allowed,
/// separate inventories and setPlayer; otherwise -1, the current player.
int InventoryTargetPlayer(bool setPlayer, int playerID);

/// "Inventory: Add or remove".
class ActionInventorySet : public Action {
    ENGINE_TYPE(ActionInventorySet)
public:
    InvAction invAction = InvAction::Add;
    int invID = 0;
    int parameterID = -1;
    int invIDReplace = 0;
    int replaceParameterID = -1;
    bool setAmount = false;
    int amount = 1;
    int amountParameterID = -1;
    bool setPlayer = false;
    int playerID = 0;
    bool addToFront = false;

    ActionInventorySet();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Inventory: Check" — carries an item, or a number of items.
class ActionInventoryCheck : public ActionCheck {
    ENGINE_TYPE(ActionInventoryCheck)
public:
    enum class InvCheckType : int { CarryingSpecificItem = 0, NumberOfItemsCarrying = 1 };

    int invID = 0;
    int parameterID = -1;
    InvCheckType invCheckType = InvCheckType::CarryingSpecificItem;
    bool checkNumberInCategory = false;
    int categoryIDToCheck = 0;
    bool doCount = false;
    int intValue = 1;
    int intValueParameterID = -1;
    IntCondition intCondition = IntCondition::EqualTo;
    bool setPlayer = false;
    int playerID = 0;

    ActionInventoryCheck();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Inventory: Select" — selects an item or clears the selection.
class ActionInventorySelect : public Action {
    ENGINE_TYPE(ActionInventorySelect)
public:
    enum class SelectType : int { SelectItem = 0, DeselectActive = 1 };

    SelectType selectType = SelectType::SelectItem;
    SelectItemMode selectItemMode = SelectItemMode::Use;
    bool giveToPlayer = false;
    int invID = 0;
    int parameterID = -1;

    ActionInventorySelect();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Inventory: Check selected" — which item or category is selected.
class ActionInventoryCheckSelected : public ActionCheck {
    ENGINE_TYPE(ActionInventoryCheckSelected)
public:
    enum class SelectedCheckMethod : int { SpecificItem = 0, InSpecificCategory = 1, NoneSelected = 2 };

    int invID = 0;
    int parameterID = -1;
    int binID = 0;
    bool includeLast = false;
    SelectedCheckMethod selectedCheckMethod = SelectedCheckMethod::SpecificItem;
    /// Older data: "check that nothing is selected", turned into NoneSelected.
    bool checkNothing = false;

    ActionInventoryCheckSelected();
    void Upgrade();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Inventory: Property to Variable".
class ActionInvProperty : public Action {
    ENGINE_TYPE(ActionInvProperty)
public:
    enum class SetVarAsPropertyMethod : int { SpecificItem = 0, SelectedItem = 1 };

    int variableID = 0;
    int varParameterID = -1;
    VariableLocation varLocation = VariableLocation::Global;
    SetVarAsPropertyMethod setVarAsPropertyMethod = SetVarAsPropertyMethod::SpecificItem;
    int invID = 0;
    int invParameterID = -1;
    int propertyID = 0;

    ActionInvProperty();
    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    LocalVariables* localVariables = nullptr;
};

/// "Inventory: Crafting" — clears or evaluates the crafting ingredients.
class ActionInventoryCrafting : public Action {
    ENGINE_TYPE(ActionInventoryCrafting)
public:
    enum class CraftingMethod : int { ClearRecipe = 0, CreateRecipe = 1 };
    CraftingMethod craftingMethod = CraftingMethod::ClearRecipe;

    ActionInventoryCrafting();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Registers the inventory actions (idempotent).
void RegisterInventoryActions();

} // namespace Vask
