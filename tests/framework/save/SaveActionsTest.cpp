/*
 * Runs the save, check and profile actions against the fixture's save system. Run returns a
 * negative number while an action still waits and 0 once it has ended, so the tests call it
 * repeatedly and compare the results. To hold an answer back, a deferred file handler takes the
 * place of the normal one. Refused requests are followed through the fixture's event list and the
 * captured log.
 */
#include "tests/framework/save/SaveFixture.h"

#include "framework/menus/PlayerMenus.h"

#include "framework/core/StateHandler.h"
#include "framework/save/SaveActions.h"

using namespace Vask;

namespace {

class SaveActionsTest : public SaveTest::SaveFixture {};

// Stores answers until told to deliver them, like a handler that writes in the background.
class DeferredFiles : public SaveFileHandler_SystemFile {
public:
    // Keeps copies and answers nobody, which leaves the action waiting. The copies are needed
    // because the references may no longer be valid when Deliver runs.
    void Save(const SaveFile& file, const std::string& data) override
    {
        pending = file;
        text = data;
    }
    // Call only after a Save, since pending is dereferenced. On success the base class writes the
    // file and answers; its name is spelled out because a plain Save would come back to the
    // override above. On failure nothing is written and answerTo, if set, hears false. Clearing
    // pending at the end means each request is delivered once.
    void Deliver(bool ok)
    {
        if (ok)
            SaveFileHandler_SystemFile::Save(*pending, text);
        else if (answerTo)
            answerTo->OnFinishSaveRequest(*pending, false);
        pending.reset();
    }
    std::optional<SaveFile> pending;
    std::string text;
};

TEST_F(SaveActionsTest, AutosaveActionSavesAndEndsWhenAnswered)
{
    ActionSaveHandle action;
    action.saveHandling = SaveHandling::OverwriteExistingSave;
    action.selectSaveType = SelectSaveType::Autosave;
    EXPECT_EQ(action.Run(), 0.0f) << "the answer came in the same frame";
    EXPECT_TRUE(saveSystem->DoesSaveExist(0));
    EXPECT_FALSE(action.isRunning);
}

TEST_F(SaveActionsTest, TheActionWaitsForALateAnswerAndEndsOnFailureToo)
{
    // The concrete type is kept in a local pointer, because Deliver is not reachable through the
    // override.
    auto deferred = std::make_shared<DeferredFiles>();
    SaveSystem::saveFileHandlerOverride = deferred;
    ActionSaveHandle action;
    action.saveHandling = SaveHandling::SaveNewGame;
    EXPECT_LT(action.Run(), 0.0f) << "waits for the answer";
    EXPECT_LT(action.Run(), 0.0f);
    deferred->Deliver(true);
    EXPECT_EQ(action.Run(), 0.0f);
    EXPECT_TRUE(saveSystem->DoesSaveExist(1));

    // The same action is used again after ending, and this Run starts a new request for the next
    // Deliver to answer.
    EXPECT_LT(action.Run(), 0.0f);
    deferred->Deliver(false);
    EXPECT_EQ(action.Run(), 0.0f) << "a failed save also ends the wait";
}

TEST_F(SaveActionsTest, RefusedLoadsEndTheActionAtOnce)
{
    ActionSaveHandle load;
    load.saveHandling = SaveHandling::LoadGame;
    load.selectSaveType = SelectSaveType::SetSlotIndex;
    load.saveIndex = 4;
    EXPECT_EQ(load.Run(), 0.0f);
    ActionSaveHandle resume;
    resume.saveHandling = SaveHandling::ContinueFromLastSave;
    EXPECT_EQ(resume.Run(), 0.0f);
    // Slot 4 was never saved, so its own ID is reported. Continuing has no last save to name and
    // reports -1.
    EXPECT_EQ(events, (std::vector<std::string>{"load-fail 4", "load-fail -1"}));
}

TEST_F(SaveActionsTest, LockedSavingEndsWithAWarning)
{
    ASSERT_NE(KickStarter::playerMenus(), nullptr);
    KickStarter::playerMenus()->SetManualSaveLock(true);
    ActionSaveHandle action;
    action.saveHandling = SaveHandling::SaveNewGame;
    EXPECT_EQ(action.Run(), 0.0f);
    EXPECT_TRUE(log->Contains("Cannot save at this time", Engine::LogLevel::Warning));
    // The lock has to stop the action before anything reaches the files, not merely report a
    // problem afterwards.
    EXPECT_TRUE(files->files.empty());
    ActionSaveCheck possible;
    possible.saveCheck = SaveCheck::IsSavingPossible;
    EXPECT_FALSE(possible.CheckCondition());
}

TEST_F(SaveActionsTest, ChecksCountSavesAndSlots)
{
    saveSystem->SaveAutoSave();
    saveSystem->SaveGame(2, true, "");
    ActionSaveCheck count;
    count.saveCheck = SaveCheck::NumberOfSaveGames;
    // Slots 0 and 2 exist, so the count is 2 with autosaves. Leaving out slot 0 gives 1, which no
    // longer matches.
    count.intValue = 2;
    EXPECT_TRUE(count.CheckCondition());
    count.includeAutoSaves = false;
    EXPECT_FALSE(count.CheckCondition());
    ActionSaveCheck empty;
    empty.saveCheck = SaveCheck::IsSlotEmpty;
    // For this check intValue is the slot number, not a count: 1 was never written, 2 was.
    empty.intValue = 1;
    EXPECT_TRUE(empty.CheckCondition());
    empty.intValue = 2;
    EXPECT_FALSE(empty.CheckCondition());
}

TEST_F(SaveActionsTest, ProfileActionsNeedProfiles)
{
    ActionManageProfiles create;
    create.manageProfileType = ManageProfileType::CreateProfile;
    create.Run();
    EXPECT_TRUE(log->Contains("Save game profiles are not enabled", Engine::LogLevel::Warning));
    settings->useProfiles = true;
    // The same action object succeeds once profiles are enabled. The new profile gets ID 1 and
    // becomes active, which is why deleting the active profile below removes 1 and falls back to
    // 0.
    create.Run();
    EXPECT_EQ(Options::GetActiveProfileID(), 1);
    ActionManageProfiles remove;
    remove.manageProfileType = ManageProfileType::DeleteProfile;
    remove.deleteProfileType = DeleteProfileType::ActiveProfile;
    remove.Run();
    EXPECT_FALSE(Options::DoesProfileIDExist(1));
    EXPECT_EQ(Options::GetActiveProfileID(), 0);
}

TEST_F(SaveActionsTest, SystemLocksTravelWithTheSave)
{
    StateHandler* stateHandler = KickStarter::stateHandler();
    ASSERT_NE(stateHandler, nullptr);
    stateHandler->SetCursorSystem(false);
    saveSystem->SaveGame(1, true, "");
    // Switched back on after saving, so a cursor that is off at the end can only come from the
    // loaded save.
    stateHandler->SetCursorSystem(true);
    saveSystem->LoadGame(1);
    EXPECT_TRUE(stateHandler->cursorIsOff);
}

} // namespace
