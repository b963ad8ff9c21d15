/*
 * Implements three actions that query or change saves and profiles, while SaveSystem and Options
 * do the work itself. AssignValues lets a parameter replace the action's own number, so it has to
 * run before CheckCondition or Run for the parameter to count. The two managing actions then
 * settle which slot, profile or label is meant before making a call, and a missing variable ends
 * them before anything is touched. RegisterSaveActions makes the three known together with
 * ActionSaveHandle.
 */
#include "framework/save/SaveActions.h"

#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/Options.h"
#include "framework/core/SettingsManager.h"
#include "framework/save/SaveSystem.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"

namespace Vask {

namespace {

// The measured count goes on the left and the action's number on the right, so MoreThan with 3
// saves and a value of 2 holds.
bool Compare(int a, int b, IntCondition c)
{
    switch (c) {
    case IntCondition::EqualTo: return a == b;
    case IntCondition::NotEqualTo: return a != b;
    case IntCondition::LessThan: return a < b;
    case IntCondition::MoreThan: return a > b;
    }
    return false;
}

// The mode is only a verb for the warning. An empty optional means there is no such variable,
// which callers must keep apart from a variable whose text is empty.
std::optional<std::string> TextVariable(int id, const char* mode)
{
    if (!GlobalVariables::GetVariable(id)) {
        VaskDebug::LogWarning(std::string("Could not ") + mode + " - no variable found.");
        return std::nullopt;
    }
    return GlobalVariables::GetStringValue(id, true, Options::GetLanguage());
}

} // namespace

void RegisterSaveActions()
{
    RegisterAction<ActionSaveHandle>();
    RegisterAction<ActionSaveCheck>();
    RegisterAction<ActionManageSaves>();
    RegisterAction<ActionManageProfiles>();
}

// ---- Check ----

ActionSaveCheck::ActionSaveCheck()
{
    isDisplayed = true;
    category = ActionCategory::Save;
    title = "Check";
    description = "Queries the number of save files or profiles created, or if saving is possible.";
}

void ActionSaveCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    intValue = AssignInteger(parameters, checkParameterID, intValue);
}

bool ActionSaveCheck::CheckCondition()
{
    SaveSystem* saveSystem = KickStarter::saveSystem();
    switch (saveCheck) {
    case SaveCheck::NumberOfSaveGames:
        // Without a save system no comparison is made and the check fails, even for a test such as
        // fewer than 1 save.
        return saveSystem && Compare(saveSystem->GetNumSaves(includeAutoSaves), intValue, intCondition);
    case SaveCheck::NumberOfProfiles:
        return Compare(Options::GetNumProfiles(), intValue, intCondition);
    case SaveCheck::IsSavingPossible:
        return !SaveSystem::IsSavingLocked(this);
    case SaveCheck::IsSlotEmpty:
        // With no save system there are no saves to find, so the slot counts as empty.
        if (!saveSystem)
            return true;
        // Both answers are negated because the check asks for an empty slot. The flag only picks
        // which overload reads intValue.
        return checkByElementIndex ? !saveSystem->DoesSaveExist(intValue, 0, false) : !saveSystem->DoesSaveExist(intValue);
    case SaveCheck::DoesProfileExist:
        return checkByElementIndex ? Options::DoesProfileExist(intValue, true) : Options::DoesProfileIDExist(intValue);
    case SaveCheck::DoesProfileNameExist: {
        std::optional<std::string> label = TextVariable(profileVarID, "check");
        return label && Options::DoesProfileExist(*label);
    }
    }
    return false;
}

void ActionSaveCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("saveCheck", saveCheck);
    v.Field("includeAutoSaves", includeAutoSaves);
    v.Field("checkByElementIndex", checkByElementIndex);
    v.Field("checkByName", checkByName);
    v.Field("intValue", intValue);
    v.Field("checkParameterID", checkParameterID);
    v.Field("intCondition", intCondition);
    v.Field("menuName", menuName);
    v.Field("elementName", elementName);
    v.Field("profileVarID", profileVarID);
}

// ---- Manage saves ----

ActionManageSaves::ActionManageSaves()
{
    isDisplayed = true;
    category = ActionCategory::Save;
    title = "Manage saves";
    description = "Renames and deletes save game files.";
}

void ActionManageSaves::AssignValues(std::vector<ActionParameter>* parameters)
{
    saveIndex = AssignInteger(parameters, saveIndexParameterID, saveIndex);
}

float ActionManageSaves::Run()
{
    SaveSystem* saveSystem = KickStarter::saveSystem();
    if (!saveSystem)
        return 0;
    // An empty result means no slot could be settled. Stopping here matters most for deletion,
    // which must not go ahead on a default slot.
    std::optional<int> index = SaveActionSlotIndex(selectSaveType, saveIndex, slotVarID, menuName, elementName);
    if (!index)
        return 0;
    if (manageSaveType == ManageSaveType::RenameSave) {
        // The label is needed only for a rename, so deletion works whatever varID points at.
        if (std::optional<std::string> label = TextVariable(varID, "rename"))
            saveSystem->RenameSave(*label, *index);
    } else {
        saveSystem->DeleteSave(*index, -1, false);
    }
    return 0;
}

void ActionManageSaves::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("manageSaveType", manageSaveType);
    v.Field("selectSaveType", selectSaveType);
    v.Field("saveIndex", saveIndex);
    v.Field("saveIndexParameterID", saveIndexParameterID);
    v.Field("varID", varID);
    v.Field("slotVarID", slotVarID);
    v.Field("menuName", menuName);
    v.Field("elementName", elementName);
}

// ---- Manage profiles ----

ActionManageProfiles::ActionManageProfiles()
{
    isDisplayed = true;
    category = ActionCategory::Save;
    title = "Manage profiles";
    description = "Creates, renames and deletes save game profiles.";
}

void ActionManageProfiles::AssignValues(std::vector<ActionParameter>* parameters)
{
    profileIndex = AssignInteger(parameters, profileIndexParameterID, profileIndex);
}

float ActionManageProfiles::Run()
{
    // Comes before everything else, so without profiles enabled no variable is read and no profile
    // is touched.
    if (!SettingsManager::InUse().useProfiles) {
        VaskDebug::LogWarning("Save game profiles are not enabled - please set in Settings Manager to use this Action.");
        return 0;
    }
    // Creation finishes here because it has no existing profile to point at. Without a custom
    // label an empty string is passed on.
    if (manageProfileType == ManageProfileType::CreateProfile) {
        std::string label;
        if (useCustomLabel) {
            std::optional<std::string> text = TextVariable(varID, "create");
            if (!text)
                return 0;
            label = *text;
        }
        Options::CreateProfile(label);
        return 0;
    }

    // Settled before the index, so a rename without its variable stops early and the label is set
    // by the time the rename calls dereference it.
    std::optional<std::string> label;
    if (manageProfileType == ManageProfileType::RenameProfile) {
        label = TextVariable(varID, "rename");
        if (!label)
            return 0;
    }
    bool byID = deleteProfileType == DeleteProfileType::SetProfileID;
    // The value -2 remains when the action targets the active profile, which names no slot; later
    // steps either test for it or hand it on.
    int index = -2;
    if (deleteProfileType == DeleteProfileType::SetSlotIndex || byID) {
        index = profileIndex;
    } else if (deleteProfileType == DeleteProfileType::SlotIndexFromVariable) {
        if (!GlobalVariables::GetVariable(slotVarID)) {
            VaskDebug::LogWarning("Could not get profile index - no variable found.");
            return 0;
        }
        index = GlobalVariables::GetIntegerValue(slotVarID);
    }
    // A position counts from the first entry shown, so the list's offset is added: position 1 with
    // an offset of 3 becomes index 4. IDs and the -2 marker are not positions and stay as they
    // are.
    if (!byID && index != -2 && !elementName.empty())
        if (std::optional<int> offset = SaveSystem::SavesListOffset(menuName, elementName))
            index += *offset;

    SaveSystem* saveSystem = KickStarter::saveSystem();
    switch (manageProfileType) {
    case ManageProfileType::DeleteProfile:
        if (saveSystem) {
            if (byID)
                saveSystem->DeleteProfileID(index);
            else
                saveSystem->DeleteProfile(index, true);
        }
        break;
    case ManageProfileType::RenameProfile:
        if (byID)
            Options::RenameProfileID(*label, index);
        else
            Options::RenameProfile(*label, index, true);
        break;
    // Switching to the profile that is already active would change nothing, so -2 makes no call.
    case ManageProfileType::SwitchActiveProfile:
        if (byID)
            Options::SwitchProfileID(index);
        else if (index != -2)
            Options::SwitchProfile(index, true);
        break;
    default:
        break;
    }
    return 0;
}

void ActionManageProfiles::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("manageProfileType", manageProfileType);
    v.Field("deleteProfileType", deleteProfileType);
    v.Field("profileIndex", profileIndex);
    v.Field("profileIndexParameterID", profileIndexParameterID);
    v.Field("varID", varID);
    v.Field("slotVarID", slotVarID);
    v.Field("useCustomLabel", useCustomLabel);
    v.Field("menuName", menuName);
    v.Field("elementName", elementName);
}

} // namespace Vask
