/*
 * Runs one save or load request as an action that waits for its result. Run calls Start, which
 * subscribes to the finish and fail events before passing the request to the SaveSystem, and then
 * polls a flag that either event sets. Start can return false with handlers still attached, so Run
 * and Skip each call Unsubscribe afterwards. Success and failure end the wait alike, so the result
 * itself is not passed on.
 */
#include "framework/save/ActionSaveHandle.h"

#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/Options.h"
#include "framework/save/SaveSystem.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"

namespace Vask {

// Gives no value only when the slot variable is missing, which makes Start give up. A missing
// element name or an unknown element still yields the unshifted index, after a warning.
std::optional<int> SaveActionSlotIndex(SelectSaveType selectSaveType, int saveIndex, int slotVarID,
                                       const std::string& menuName, const std::string& elementName)
{
    // A negative fixed index becomes 0, so -3 selects slot 0.
    int index = std::max(0, saveIndex);
    if (selectSaveType == SelectSaveType::SlotIndexFromVariable) {
        GVar* var = GlobalVariables::GetVariable(slotVarID);
        if (!var) {
            VaskDebug::LogWarning("Could not get save slot index - no variable found.");
            return std::nullopt;
        }
        index = GlobalVariables::GetIntegerValue(slotVarID);
    }
    if (elementName.empty()) {
        VaskDebug::LogWarning("No SavesList element referenced when trying to find slot slot " + std::to_string(index));
        return index;
    }
    std::optional<int> offset = SaveSystem::SavesListOffset(menuName, elementName);
    if (!offset) {
        VaskDebug::LogWarning("Cannot find SavesList element '" + elementName + "' in Menu '" + menuName + "'.");
        return index;
    }
    // The list's offset shifts the index: index 2 with an offset of 5 gives slot 7.
    return index + *offset;
}

ActionSaveHandle::ActionSaveHandle()
{
    isDisplayed = true;
    category = ActionCategory::Save;
    title = "Save or load";
    description = "Saves and loads save-game files";
}

ActionSaveHandle::~ActionSaveHandle()
{
    // The handlers capture this, so they must be removed before the object goes away.
    Unsubscribe();
}

void ActionSaveHandle::AssignValues(std::vector<ActionParameter>* parameters)
{
    saveIndex = AssignInteger(parameters, saveIndexParameterID, saveIndex);
}

void ActionSaveHandle::Subscribe(bool saving)
{
    // Drops any earlier pair first, since the ids hold only one pair and overwriting them would
    // leave the old handlers attached.
    Unsubscribe();
    // Remembered because Unsubscribe has to remove the ids from the same pair of events that
    // issued them.
    subscribedToSave = saving;
    auto done = [this] { answered = true; };
    if (saving) {
        finishID = EventManager::OnFinishSaving.Add([done](SaveFile*) { done(); });
        failID = EventManager::OnFailSaving.Add([done](int) { done(); });
    } else {
        finishID = EventManager::OnFinishLoading.Add([done]() { done(); });
        failID = EventManager::OnFailLoading.Add([done](int) { done(); });
    }
}

void ActionSaveHandle::Unsubscribe()
{
    // A negative finishID means nothing is subscribed, which makes repeated calls harmless.
    if (finishID < 0)
        return;
    if (subscribedToSave) {
        EventManager::OnFinishSaving.Remove(finishID);
        EventManager::OnFailSaving.Remove(failID);
    } else {
        EventManager::OnFinishLoading.Remove(finishID);
        EventManager::OnFailLoading.Remove(failID);
    }
    finishID = failID = -1;
}

bool ActionSaveHandle::Start()
{
    SaveSystem* saveSystem = KickStarter::saveSystem();
    if (!saveSystem) {
        VaskDebug::LogWarning("Cannot save or load - no SaveSystem found.");
        return false;
    }
    bool saving = saveHandling == SaveHandling::OverwriteExistingSave || saveHandling == SaveHandling::SaveNewGame;
    // Subscribing comes before any request, so an answer raised during the SaveSystem call is
    // still noticed.
    Subscribe(saving);
    if (!saving && doSelectiveLoad)
        saveSystem->SetSelectiveLoadOptions(selectiveLoad);

    // Continuing and saving a new game ignore selectSaveType, so an Autosave selection left on
    // them has no effect.
    bool autosave = saveHandling != SaveHandling::ContinueFromLastSave && saveHandling != SaveHandling::SaveNewGame &&
                    selectSaveType == SelectSaveType::Autosave;
    std::string label;
    // A custom label is read for a new save, or for an overwrite with updateLabel set. Otherwise
    // the label stays empty, and autosaves never take one.
    if (customLabel && !autosave &&
        (saveHandling == SaveHandling::SaveNewGame || (saveHandling == SaveHandling::OverwriteExistingSave && updateLabel))) {
        if (!GlobalVariables::GetVariable(varID)) {
            VaskDebug::LogWarning(saving ? "Could not save - no variable found." : "Could not load - no variable found.");
            return false;
        }
        label = GlobalVariables::GetStringValue(varID, true, Options::GetLanguage());
    }
    bool locked = SaveSystem::IsSavingLocked(this);
    // The lock stops saving only; loading and continuing go ahead while it is set.
    if (saving && locked) {
        VaskDebug::LogWarning("Cannot save at this time - either blocking ActionLists, a Conversation is active, or saving "
                              "has been manually locked.");
        return false;
    }

    if (saveHandling == SaveHandling::ContinueFromLastSave) {
        saveSystem->ContinueGame();
        return true;
    }
    if (autosave) {
        if (saveHandling == SaveHandling::LoadGame) {
            saveSystem->LoadAutoSave();
        } else if (!locked) {
            saveSystem->SaveAutoSave();
        } else {
            return false;
        }
        return true;
    }
    if (saveHandling == SaveHandling::SaveNewGame) {
        saveSystem->SaveNewGame(true, label);
        return true;
    }
    std::optional<int> index = SaveActionSlotIndex(selectSaveType, saveIndex, slotVarID, menuName, elementName);
    if (!index)
        return false;
    if (saveHandling == SaveHandling::LoadGame)
        saveSystem->LoadGame(*index, -1, false);
    else
        saveSystem->SaveGame(*index, -1, false, updateLabel, label);
    return true;
}

float ActionSaveHandle::Run()
{
    if (!isRunning) {
        isRunning = true;
        // Cleared before Start, because a handler may set it while Start is still running;
        // clearing it later would lose that answer and leave the action waiting.
        answered = false;
        if (!Start() || answered) {
            Unsubscribe();
            isRunning = false;
            return 0;
        }
        return defaultPauseTime();
    }
    if (!answered)
        return defaultPauseTime();
    Unsubscribe();
    isRunning = false;
    return 0;
}

void ActionSaveHandle::Skip()
{
    // A skipped list still saves or loads; the answer is not waited for.
    answered = false;
    Start();
    // Removing the handlers at once keeps a late answer from reaching this action after it was
    // skipped.
    Unsubscribe();
    isRunning = false;
}

void ActionSaveHandle::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("saveHandling", saveHandling);
    v.Field("selectSaveType", selectSaveType);
    v.Field("saveIndex", saveIndex);
    v.Field("saveIndexParameterID", saveIndexParameterID);
    v.Field("varID", varID);
    v.Field("slotVarID", slotVarID);
    v.Field("menuName", menuName);
    v.Field("elementName", elementName);
    v.Field("updateLabel", updateLabel);
    v.Field("customLabel", customLabel);
    v.Field("doSelectiveLoad", doSelectiveLoad);
    v.Field("selectiveLoad", selectiveLoad);
}

} // namespace Vask
