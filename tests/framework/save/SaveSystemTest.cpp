/*
 * Exercises the save system from naming and slot choice to writing, loading, listing, renaming and
 * deleting. Most tests save, change the live objects and load again, then compare names, save data
 * and the fixture's event list. Others place bad text straight into the in-memory files or make a
 * write fail, and check that the earlier state survives. Because loading works from a list of
 * found files, tests that alter files behind the system's back may have to gather that list again.
 */
#include "tests/framework/save/SaveFixture.h"
#include "tests/framework/save/SaveTestSupport.h"

#include "framework/audio/Sound.h"
#include "framework/save/RememberData.h"
#include "framework/save/Serializer.h"

using namespace Vask;
using SaveTest::SaveFixture;

namespace {

class SaveSystemTest : public SaveFixture {};

// Makes list entries without writing files, in the order given. Only ID 0 gets its flag set.
std::vector<SaveFile> Slots(std::vector<int> ids)
{
    std::vector<SaveFile> out;
    for (int id : ids)
        out.emplace_back(id, 0, "", "", id == 0, 0);
    return out;
}

// Slot 0 never counts as a candidate, and the list need not be sorted: {5, 0, 2, 1} gives 3. A gap
// counts only above the lowest numbered slot, so {2, 3} gives 4 even though 1 is free, while {3,
// 1} gives 2. With no numbered slot the answer is 1.
TEST_F(SaveSystemTest, NewSaveIDFillsTheFirstGapAndNeverAnExistingSlot)
{
    struct Case {
        std::vector<int> slots;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{{0, 1, 2, 5}, 3}, {{2, 3}, 4}, {{}, 1}, {{5, 0, 2, 1}, 3}, {{0}, 1}, {{3, 1}, 2}}) {
        // The list is replaced directly and not gathered, so FindNewSaveID sees just these IDs.
        saveSystem->foundSaveFiles = Slots(c.slots);
        EXPECT_EQ(saveSystem->FindNewSaveID(), c.expected) << ::testing::PrintToString(c.slots);
    }
}

TEST_F(SaveSystemTest, FileNamesAndOptionsKeys)
{
    SaveTest::ActiveHandler json{std::make_shared<FileFormatHandler_Json>()};
    settings->saveFileName = "My Game";
    settings->useProfiles = true;
    // Needed after changing the name, because an options key settled earlier would otherwise stay
    // in use.
    SaveNaming::Reset();
    // The first number is the slot and the second the profile. File names keep the space, while
    // the options key turns it into an underscore.
    EXPECT_EQ(SaveFileHandler_SystemFile::GetSaveFilename(4, 2), "mem/My Game_4_2.savj");
    EXPECT_EQ(SaveNaming::OptionsKey(2), "Vask_My_Game_2");
    settings->useProfiles = false;
    // With profiles off the profile number is left out of the name, even though 2 is passed.
    EXPECT_EQ(SaveFileHandler_SystemFile::GetSaveFilename(4, 2), "mem/My Game_4.savj");
    // The options key is settled once: a later change of the name does not move the options mid-run.
    settings->saveFileName = "";
    // Only the name part is settled. The ID is added on each call, so asking for 0 after 2 ends in
    // "_0".
    EXPECT_EQ(SaveNaming::OptionsKey(0), "Vask_My_Game_0");
}

TEST_F(SaveSystemTest, ASaveFileNameThatWouldLeaveTheDataFolderFallsBackToTheDefault)
{
    // The default name for the data folder "mem" is its only path component.
    for (const char* name : {"../escape", "..", "saves/slot", "..\\up", "a\tb", "a\nb", "x\x7F"}) {
        settings->saveFileName = name;
        // Every name starts from a reset, an empty log and no files, so the warning and the single
        // file must come from this pass.
        SaveNaming::Reset();
        log->entries.clear();
        files->files.clear();
        saveSystem->SaveGame(1, true, "");
        EXPECT_EQ(SaveFileHandler_SystemFile::GetSaveFilename(1), "mem/mem_1.save") << name;
        EXPECT_TRUE(files->files.count("mem/mem_1.save")) << name;
        // Exactly one file shows that nothing was also written under the rejected name.
        EXPECT_EQ(files->files.size(), 1u) << name;
        EXPECT_TRUE(log->Contains("is not a plain file name", Engine::LogLevel::Warning)) << name;
    }
    // Dots and spaces inside a name are fine; only separators, a bare parent step and control
    // characters are turned away above.
    settings->saveFileName = "My Game. Part 2";
    SaveNaming::Reset();
    log->entries.clear();
    EXPECT_EQ(SaveFileHandler_SystemFile::GetSaveFilename(1), "mem/My Game. Part 2_1.save");
    EXPECT_FALSE(log->Contains("is not a plain file name"));
}

TEST_F(SaveSystemTest, EmptyAndOversizedSaveFilesFailWithAWarningNamingTheFile)
{
    const std::string path = SaveFileHandler_SystemFile::GetSaveFilename(1);
    struct Case {
        std::string text;
        const char* warning;
    };
    // The limit is 64 * 1024 * 1024 = 67108864 bytes. One byte more gives the 67108865 in the
    // message.
    const Case cases[] = {
        {"", "Could not load save file 'mem/Test_1.save': the file is empty."},
        {std::string(Engine::FileSystem::maxDataFileBytes + 1, ' '),
         "Could not load save file 'mem/Test_1.save': mem/Test_1.save is larger than 64 MB (67108865 bytes) and was not read."},
    };
    for (const Case& c : cases) {
        files->files[path] = c.text;
        // The file was put there directly, so the list is gathered before loading. The events and
        // the log are cleared afterwards to leave only what LoadGame reports.
        saveSystem->GatherSaveFiles();
        events.clear();
        log->entries.clear();
        saveSystem->LoadGame(1);
        EXPECT_EQ(events, (std::vector<std::string>{"load-fail 1"})) << c.warning;
        EXPECT_TRUE(log->Contains(c.warning, Engine::LogLevel::Warning)) << c.warning;
        EXPECT_EQ(files->files[path].size(), c.text.size()) << "the file is left as it was";
    }
    // A file of exactly the limit is read (and here refused as not a save).
    files->files[path] = std::string(Engine::FileSystem::maxDataFileBytes, ' ');
    // The loop's last case logged "larger than", so without this the check below would find the
    // old entry.
    log->entries.clear();
    saveSystem->LoadGame(1);
    EXPECT_FALSE(log->Contains("larger than"));
}

TEST_F(SaveSystemTest, SaveThenLoadRestoresTheSceneAndRaisesEvents)
{
    Engine::Object* door = NamedObject("Door", 7);
    // An ID of -1 asks for a new slot, which is 1 in an empty list. The label contains a pipe and
    // a colon on purpose.
    saveSystem->SaveGame(-1, true, "First|save:1");
    ASSERT_EQ(events, (std::vector<std::string>{"save-before 1", "save-after 1"}));
    ASSERT_TRUE(saveSystem->DoesSaveExist(1));
    EXPECT_EQ(saveSystem->GetSaveSlotLabel(0, 1, true), "First|save:1");
    EXPECT_EQ(Options::optionsData->lastSaveID, 1);
    // The stored list uses a colon between ID and label, so special characters in the label are
    // replaced: "|" becomes "*PIPE*" and ":" becomes "*COLON*". The label read back above is the
    // original.
    EXPECT_EQ(Options::optionsData->saveFileNames, "1:First*PIPE*save*COLON*1");
    EXPECT_TRUE(SaveText(1).starts_with("Binary"));

    door->name = "Broken door";
    events.clear();
    saveSystem->LoadGame(1);
    EXPECT_EQ(events, (std::vector<std::string>{"load-before 1", "load-after"}));
    EXPECT_EQ(door->name, "Door");
    // The room is already restored when LoadGame returns, but the loading state stays set until
    // frames have run. Code that checks it right after a load still sees InSameScene.
    EXPECT_EQ(saveSystem->loadingGame, LoadingGame::InSameScene);
    runner.Frames(3);
    EXPECT_EQ(saveSystem->loadingGame, LoadingGame::No);
}

TEST_F(SaveSystemTest, LoadingIntoTheSameSceneStopsOnlyOneShotSounds)
{
    auto makeSound = [&](const char* name, SoundType type, bool loop) {
        auto* s = world.CreateObject(name, room)->AddComponent<Sound>();
        s->soundType = type;
        s->loop = loop;
        // Set by hand, so the sounds count as playing without any real playback.
        s->isPlaying = true;
        return s;
    };
    Sound* shot = makeSound("Shot", SoundType::SFX, false);
    Sound* rain = makeSound("Rain", SoundType::SFX, true);
    Sound* music = makeSound("Music", SoundType::Music, false);
    saveSystem->SaveGame(1, true, "");
    saveSystem->LoadGame(1);
    // Only a sound that is both SFX and not looping is stopped. Rain is spared by its loop and
    // Music by its type, although it does not loop.
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_TRUE(rain->IsPlaying());
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(SaveSystemTest, ASaveKilledAtAnyWriteStepKeepsThePreviousSave)
{
    Engine::Object* door = NamedObject("Door", 7);
    saveSystem->SaveGame(1, true, "");
    std::string previous = SaveText(1);
    ASSERT_FALSE(previous.empty());
    using Step = Engine::MemoryFileSystem::WriteStep;
    for (Step step : {Step::OpenTemp, Step::Write, Step::Flush, Step::Rename}) {
        // The name differs on every pass, so a save that got through would no longer match the
        // previous text.
        door->name = "Changed " + std::to_string(static_cast<int>(step));
        events.clear();
        // Arms a failure for the next write only, so it has to be set again for each step.
        files->FailNextWriteAt(step);
        saveSystem->SaveGame(1, true, "");
        // The failure shows up after saving has begun, so "save-before" is raised first and
        // "save-fail" takes the place of "save-after".
        EXPECT_EQ(events, (std::vector<std::string>{"save-before 1", "save-fail 1"})) << static_cast<int>(step);
        EXPECT_EQ(SaveText(1), previous) << static_cast<int>(step);
    }
    EXPECT_TRUE(log->Contains("Could not save data to file 'mem/Test_1.save'", Engine::LogLevel::Warning));
    saveSystem->LoadGame(1);
    EXPECT_EQ(door->name, "Door");
}

TEST_F(SaveSystemTest, BadFilesAreRefusedAndChangeNothing)
{
    Engine::Object* door = NamedObject("Door", 7);
    saveSystem->SaveGame(1, true, "");
    std::string good = SaveText(1);
    // Renamed after saving, so even a partly applied load would show up as "Door".
    door->name = "Kept";
    // Both snapshots are copies. The loop compares them with the live data after each refused file
    // to prove that nothing was replaced before the refusal.
    SaveData before = *saveSystem->saveData;
    std::vector<SingleLevelData> levels = levelStorage->allLevelData;

    std::vector<std::string> hostile = {
        good.substr(0, good.size() / 2),                       // truncated
        "Binary" + std::string(40, '@') + "||",               // garbled Base64
        "Binary" + Serializer::SaveScriptData(NameData{}) + "||", // another kind of record
        "Json{\"mainData\":{},\"playerData\":[]}||",         // another format, incomplete
        good + "x",                                            // trailing junk in the room part
    };
    for (const std::string& text : hostile) {
        // Overwrites slot 1, which the save above already put in the list, so LoadGame gets as far
        // as reading the text.
        files->WriteAtomic(SaveFileHandler_SystemFile::GetSaveFilename(1), text);
        events.clear();
        saveSystem->LoadGame(1);
        EXPECT_EQ(events, (std::vector<std::string>{"load-fail 1"})) << text.substr(0, 40);
        EXPECT_EQ(door->name, "Kept");
        EXPECT_EQ(*saveSystem->saveData, before);
        EXPECT_EQ(levelStorage->allLevelData, levels);
        EXPECT_EQ(saveSystem->loadingGame, LoadingGame::No);
    }
    files->WriteAtomic(SaveFileHandler_SystemFile::GetSaveFilename(1), "");
    events.clear();
    saveSystem->LoadGame(1);
    EXPECT_EQ(events, (std::vector<std::string>{"load-fail 1"})) << "empty file";
}

TEST_F(SaveSystemTest, EveryRefusedRequestRaisesItsFailEvent)
{
    saveSystem->SaveGame(50, true, "");
    saveSystem->LoadGame(7);
    saveSystem->LoadAutoSave();
    saveSystem->ContinueGame();
    // No "save-before 50" or "load-before" appears, so each request was refused before any work
    // began. The autosave reports its slot 0, and continuing without a last save reports -1.
    EXPECT_EQ(events, (std::vector<std::string>{"save-fail 50", "load-fail 7", "load-fail 0", "load-fail -1"}));
    EXPECT_TRUE(log->Contains("Could not load game: file with ID 7 does not exist.", Engine::LogLevel::Warning));
    EXPECT_TRUE(log->Contains("Could not load autosave - file does not exist.", Engine::LogLevel::Warning));
    EXPECT_TRUE(files->files.empty()) << "nothing written for slot 50";
}

TEST_F(SaveSystemTest, ImportBuildsNoPathFromUnsafeNames)
{
    // The name is rejected with its own message. The plain name below gets past that check and
    // stops at the platform warning instead, which shows that the name is examined first.
    saveSystem->GatherImportFiles(0, "../OtherGame", "save");
    EXPECT_TRUE(saveSystem->foundImportFiles.empty());
    EXPECT_TRUE(log->Contains("must not contain path separators", Engine::LogLevel::Warning));
    saveSystem->GatherImportFiles(0, "OtherGame", "save");
    EXPECT_TRUE(log->Contains("Cannot import save files unless running on Windows, Mac or Linux standalone platforms.",
                              Engine::LogLevel::Warning));
}

TEST_F(SaveSystemTest, SavesCanLiveInTheKeyValueStore)
{
    SaveSystem::saveFileHandlerOverride = std::make_shared<SaveFileHandler_KeyStore>();
    Engine::Object* door = NamedObject("Door", 7);
    saveSystem->SaveGame(2, true, "");
    // The key is the save name and the slot, without the folder or extension that a file would
    // have.
    EXPECT_TRUE(store->HasKey("Test_2"));
    EXPECT_TRUE(files->files.empty());
    door->name = "x";
    saveSystem->LoadGame(2);
    EXPECT_EQ(door->name, "Door");
    saveSystem->DeleteSave(2);
    EXPECT_FALSE(store->HasKey("Test_2"));
}

TEST_F(SaveSystemTest, MaximumNumberOfSavesBlocksOnlyNewSlots)
{
    settings->maxSaves = 2;
    saveSystem->SaveAutoSave();
    saveSystem->SaveGame(-1, true, "");
    // The autosave takes slot 0 and the new save slot 1, so the limit of 2 is reached. The
    // autosave counts towards it, although GetNumSaves(false) leaves it out.
    ASSERT_EQ(saveSystem->GetNumSlots(), 2);
    EXPECT_EQ(saveSystem->GetNumSaves(false), 1);
    events.clear();
    saveSystem->SaveGame(1, true, "");
    saveSystem->SaveGame(-1, true, "");
    // Overwriting slot 1 still works at the limit. The second request would have become slot 2,
    // and that is the ID its failure carries.
    EXPECT_EQ(events, (std::vector<std::string>{"save-before 1", "save-after 1", "save-fail 2"}));
    EXPECT_TRUE(log->Contains("Cannot save - maximum number of save files has already been reached.", Engine::LogLevel::Warning));
}

TEST_F(SaveSystemTest, SlotsOrderedByWriteTimeNewestFirstAutosaveFirst)
{
    settings->saveTimeDisplay = SaveTimeDisplaySetting::DateOnly;
    settings->orderSavesByUpdateTime = true;
    for (int id : {0, 1, 2, 3})
        saveSystem->SaveGame(id, false, "");
    // Times after 2021: a 32-bit "time left" key would make them all equal.
    files->SetLastWriteTime(SaveFileHandler_SystemFile::GetSaveFilename(1), 1800000000);
    files->SetLastWriteTime(SaveFileHandler_SystemFile::GetSaveFilename(2), 1900000000);
    files->SetLastWriteTime(SaveFileHandler_SystemFile::GetSaveFilename(3), 1700000000);
    // The changed times are seen only when the files are gathered again.
    saveSystem->GatherSaveFiles();
    std::vector<int> order;
    for (const SaveFile& f : saveSystem->foundSaveFiles)
        order.push_back(f.saveID);
    // Slot 0 leads as the autosave; the rest follow from the latest time to the earliest:
    // 1900000000 (2), 1800000000 (1), 1700000000 (3).
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
    // The list is now out of ID order, and the next free ID must still be 4.
    EXPECT_EQ(saveSystem->FindNewSaveID(), 4);
}

TEST_F(SaveSystemTest, RenameAndDeleteSaves)
{
    saveSystem->SaveGame(1, true, "One");
    saveSystem->SaveGame(2, true, "Two");
    saveSystem->RenameSave("", 0);
    EXPECT_EQ(saveSystem->GetSaveSlotLabel(0, 1, true), "One");
    // The second argument is a position in the list, not a save ID: position 0 is save 1 here, as
    // there is no autosave.
    saveSystem->RenameSave("Uno", 0);
    EXPECT_EQ(saveSystem->GetSaveSlotLabel(0, 1, true), "Uno");
    saveSystem->DeleteSave(2);
    EXPECT_FALSE(saveSystem->DoesSaveExist(2));
    // Save 2 was written last, so deleting it clears the remembered ID. It does not move back to
    // save 1.
    EXPECT_EQ(Options::optionsData->lastSaveID, -1) << "the last save was deleted";
    // The label of save 2 goes with its file, leaving no entry that a later save in that slot
    // could pick up.
    EXPECT_EQ(Options::optionsData->saveFileNames, "1:Uno");
}

TEST_F(SaveSystemTest, EveryFormatLoadsBackTheSameGameState)
{
    for (auto format : {SaveTest::Format::Json, SaveTest::Format::Binary, SaveTest::Format::Xml}) {
        // Declared inside the loop, so each format's handler lasts for one pass only.
        SaveTest::ActiveHandler active{SaveTest::MakeHandler(format)};
        // The name contains "||", which also appears between the parts of a save, and the start of
        // an XML header. Each format has to carry them as plain text.
        Engine::Object* door = NamedObject("Door|<?xml||", 7);
        saveSystem->SaveGame(1, true, "");
        // Copied before ClearAllData, so the comparison has something to hold the loaded data
        // against.
        SaveData saved = *saveSystem->saveData;
        door->name = "x";
        saveSystem->ClearAllData();
        saveSystem->GatherSaveFiles();
        saveSystem->LoadGame(1);
        EXPECT_EQ(door->name, "Door|<?xml||") << SaveTest::FormatName(format);
        ASSERT_TRUE(saveSystem->saveData);
        EXPECT_EQ(*saveSystem->saveData, saved);
        // The next pass creates another object with ID 7, so this one has to go or two would share
        // the record.
        world.DestroyImmediate(door);
    }
}

} // namespace
