/*
 * Declares the settings of three save actions and the choices they offer. A save or profile to
 * manage is given by a number, by a parameter that replaces that number, or by a variable, and
 * menuName with elementName can tie it to a menu list. The check action answers through
 * CheckCondition, while the other two act in Run.
 */
#pragma once
// "Save: Check", "Save: Manage saves" and "Save: Manage profiles".
#include "framework/actions/ActionCheck.h"
#include "framework/actions/library/ActionEnums.h"
#include "framework/save/ActionSaveHandle.h"

namespace Vask {

// The choice also decides how intValue is read: as the number to compare with for the two counts,
// as a slot or profile for IsSlotEmpty and DoesProfileExist, and not at all for the other two.
enum class SaveCheck {
    NumberOfSaveGames = 0,
    NumberOfProfiles = 1,
    IsSavingPossible = 2,
    IsSlotEmpty = 3,
    DoesProfileExist = 4,
    DoesProfileNameExist = 5
};
enum class ManageSaveType { DeleteSave = 0, RenameSave = 1 };
enum class ManageProfileType { CreateProfile = 0, DeleteProfile = 1, RenameProfile = 2, SwitchActiveProfile = 3 };
// Picks the target profile for renaming and switching as well as for deleting; creating ignores
// it.
enum class DeleteProfileType { ActiveProfile = 0, SetSlotIndex = 1, SlotIndexFromVariable = 2, SetProfileID = 3 };

class ActionSaveCheck : public ActionCheck {
    ENGINE_TYPE(ActionSaveCheck)
public:
    SaveCheck saveCheck = SaveCheck::NumberOfSaveGames;
    bool includeAutoSaves = true;
    bool checkByElementIndex = false;
    bool checkByName = false;
    int intValue = 0;
    int checkParameterID = -1;
    IntCondition intCondition = IntCondition::EqualTo;
    std::string menuName;
    std::string elementName;
    int profileVarID = 0;

    ActionSaveCheck();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

class ActionManageSaves : public Action {
    ENGINE_TYPE(ActionManageSaves)
public:
    ManageSaveType manageSaveType = ManageSaveType::DeleteSave;
    SelectSaveType selectSaveType = SelectSaveType::SetSlotIndex;
    int saveIndex = 0;
    int saveIndexParameterID = -1;
    int varID = 0;
    int slotVarID = 0;
    std::string menuName;
    std::string elementName;

    ActionManageSaves();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

class ActionManageProfiles : public Action {
    ENGINE_TYPE(ActionManageProfiles)
public:
    ManageProfileType manageProfileType = ManageProfileType::CreateProfile;
    DeleteProfileType deleteProfileType = DeleteProfileType::ActiveProfile;
    int profileIndex = 0;
    int profileIndexParameterID = -1;
    int varID = 0;
    // Read only with SlotIndexFromVariable. It supplies the profile's index, while varID supplies
    // the label.
    int slotVarID = 0;
    bool useCustomLabel = false;
    std::string menuName;
    std::string elementName;

    ActionManageProfiles();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Registers the four save actions with the action registry.
void RegisterSaveActions();

} // namespace Vask
