/*
 * Checks the player's options: their defaults, how they are stored per profile, and which stored
 * texts can be read back. Each profile's options are kept in the preference store as one text
 * under a key ending in the profile ID, and the text opens with the name of its format, Binary or
 * Json. Options holds the active profile's values in static state shared by the tests, so SetUp
 * clears and reloads it. Within a test, Reset followed by LoadPrefs forces a real read from the
 * store instead of the values still in memory.
 */
#include "tests/framework/save/SaveFixture.h"

#include "framework/save/Base64.h"
#include "framework/save/Serializer.h"

using namespace Vask;

namespace {

class OptionsTest : public SaveTest::SaveFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, as it provides the settings changed on the next line.
        // Profiles are turned on before LoadPrefs so that the options are loaded with them in use.
        SaveFixture::SetUp();
        settings->useProfiles = true;
        Options::Reset();
        Options::LoadPrefs();
    }
    // Profile IDs announced by OnSwitchProfile, in order; it stays empty until a test watches that
    // event.
    std::vector<int> profileSwitches;
};

TEST_F(OptionsTest, FirstStartWritesDefaultOptionsForProfileZero)
{
    ASSERT_TRUE(Options::optionsData);
    EXPECT_EQ(Options::optionsData->ID, 0);
    EXPECT_EQ(Options::optionsData->label, "Profile 1");
    EXPECT_FLOAT_EQ(Options::GetMusicVolume(), 0.6f);
    std::string stored = store->GetString("Vask_Test_0");
    EXPECT_TRUE(stored.starts_with("Binary")) << stored;
    EXPECT_EQ(Options::GetNumProfiles(), 1);
}

TEST_F(OptionsTest, VolumesAreStoredAndAnnouncedNegativeIgnored)
{
    std::vector<float> announced;
    Watch(EventManager::OnChangeVolume, [&](SoundType, float v) { announced.push_back(v); });
    Options::SetMusicVolume(0.25f);
    // A negative volume is dropped altogether: it isn't announced, and after the reload the
    // default 0.9 is still there.
    Options::SetSFXVolume(-1.0f);
    EXPECT_EQ(announced, (std::vector<float>{0.25f}));
    Options::Reset();
    Options::LoadPrefs();
    EXPECT_FLOAT_EQ(Options::GetMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Options::GetSFXVolume(), 0.9f);
}

TEST_F(OptionsTest, ProfilesAreCreatedSwitchedRenamedAndDeleted)
{
    Watch(EventManager::OnSwitchProfile, [&](int id) { profileSwitches.push_back(id); });
    // Changed from the default before the second profile is made, so that the copied language can
    // be told from a fresh one.
    Options::SetLanguage(1);
    int second = Options::CreateProfile("Second");
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Options::GetActiveProfileID(), 1);
    EXPECT_EQ(store->GetInt("Vask_ActiveProfile"), 1);
    EXPECT_EQ(Options::optionsData->language, 1) << "a new profile copies the current options";
    EXPECT_EQ(Options::optionsData->lastSaveID, -1);
    EXPECT_EQ(Options::GetNumProfiles(), 2);
    EXPECT_TRUE(Options::DoesProfileExist("Second"));
    // Indexes count the existing profiles, and the flag says whether the active one is included.
    // Profile 1 is active here, so index 0 without it is ID 0, while index 1 with it is "Second".
    EXPECT_EQ(Options::ProfileIndexToID(0, false), 0) << "the active one is skipped";
    EXPECT_EQ(Options::GetProfileName(1, true), "Second");

    // Saves are per profile.
    saveSystem->SaveGame(3, true, "");
    EXPECT_TRUE(files->Exists("mem/Test_3_1.save"));

    ASSERT_TRUE(Options::SwitchProfileID(0));
    EXPECT_EQ(Options::optionsData->label, "Profile 1");
    // The same slot, 3, is looked up under profile 0. The save file's name ends in the slot and
    // then the profile ID, so Test_3_1 isn't this profile's.
    EXPECT_FALSE(saveSystem->DoesSaveExist(3));
    Options::RenameProfileID("Renamed", 1);
    EXPECT_EQ(Options::GetProfileIDName(1), "Renamed");
    EXPECT_EQ(Options::GetProfileIDName(0), "Profile 1");
    EXPECT_FALSE(Options::SwitchProfileID(7));
    EXPECT_TRUE(log->Contains("Cannot switch to profile ID 7, as it has not been created.", Engine::LogLevel::Warning));

    saveSystem->DeleteProfileID(1);
    EXPECT_FALSE(Options::DoesProfileIDExist(1));
    EXPECT_FALSE(files->Exists("mem/Test_3_1.save")) << "its saves go with it";
    // Only the successful switch to 0 is announced. Creating a profile, the refused switch to 7
    // and deleting an inactive profile add nothing.
    EXPECT_EQ(profileSwitches, (std::vector<int>{0}));
}

TEST_F(OptionsTest, DeletingTheOnlyActiveProfileLeavesTheActiveKey)
{
    Options::SetActiveProfileID(0);
    // The fallback -5 can't be mistaken for a profile ID, so a key removed by the deletion would
    // show in the comparison below.
    int before = store->GetInt("Vask_ActiveProfile", -5);
    saveSystem->DeleteProfileID(0);
    EXPECT_TRUE(log->Contains("Cannot switch to profile ID 0, as it has not been created.", Engine::LogLevel::Warning));
    EXPECT_EQ(store->GetInt("Vask_ActiveProfile", -5), before);
}

TEST_F(OptionsTest, AFiftyFirstProfileIsRefused)
{
    // Profile 0 already exists from SetUp, so the loop starts at 1 and fills the remaining IDs in
    // order.
    for (int i = 1; i < Options::maxProfiles; ++i)
        ASSERT_EQ(Options::CreateProfile(""), i);
    OptionsData first = Options::LoadPrefsFromID(0, false, false);
    EXPECT_EQ(Options::CreateProfile("Extra"), -1);
    EXPECT_EQ(Options::LoadPrefsFromID(0, false, false), first) << "profile 0 is not overwritten";
    EXPECT_EQ(Options::GetNumProfiles(), Options::maxProfiles);
}

TEST_F(OptionsTest, UnreadableOptionsGiveDefaultsAndKeepTheStoredText)
{
    // The format name is right, but # isn't a Base64 character, so the text is recognised as
    // binary and then fails to decode.
    store->SetString("Vask_Test_0", "Binary####");
    Options::Reset();
    Options::LoadPrefs();
    ASSERT_TRUE(Options::optionsData);
    EXPECT_FLOAT_EQ(Options::GetSFXVolume(), 0.9f);
    EXPECT_TRUE(log->Contains("Could not read the options of profile 0", Engine::LogLevel::Warning));
    // Falling back to defaults must not write them out, or the player's stored text would be lost
    // just by starting the game.
    EXPECT_EQ(store->GetString("Vask_Test_0"), "Binary####");
}

TEST_F(OptionsTest, OptionsWrittenInAnotherFormatAreStillRead)
{
    Options::SetSubtitles(true);
    // The options were stored as binary and the setting now asks for JSON. Reading goes by the
    // format named in the text, and the setting only decides how the next change is written.
    settings->useJsonSerialization = true;
    Options::Reset();
    Options::LoadPrefs();
    EXPECT_TRUE(Options::AreSubtitlesOn());
    Options::SetMusicVolume(0.5f);
    EXPECT_TRUE(store->GetString("Vask_Test_0").starts_with("Json{")) << "rewritten in the active format on change";
}

TEST_F(OptionsTest, OptionsStoredBeforeTheReadingAidsReadWithThoseOff)
{
    OptionsData old(2, true, 0.3f, 0.4f, 0.5f, 0);
    old.label = "Mine";
    // The binary form of that time: the same stream without the four reading-aid fields at its end
    // (a bool, an int, a bool and a float: 10 bytes).
    std::string bytes = *Base64::Decode(Serializer::BinaryHandler().SerializeRecord(RefOf(old)));
    bytes.resize(bytes.size() - 10);
    const std::string oldJson = R"({"language":2,"showSubtitles":true,"sfxVolume":0.3,"musicVolume":0.4,"speechVolume":0.5,)"
                                R"("linkedVariables":"","saveFileNames":"","lastSaveID":-1,"label":"Mine","ID":0})";
    for (const std::string& stored : {"Binary" + Base64::Encode(bytes), "Json" + oldJson}) {
        SCOPED_TRACE(stored);
        store->SetString("Vask_Test_0", stored);
        Options::Reset();
        Options::LoadPrefs();
        ASSERT_TRUE(Options::optionsData);
        EXPECT_EQ(Options::optionsData->label, "Mine");
        EXPECT_TRUE(Options::AreSubtitlesOn());
        EXPECT_FLOAT_EQ(Options::GetSpeechVolume(), 0.5f);
        // Fields absent from the stored text take their defaults: both switches off, text size 100
        // and a minimum line time of 0.
        EXPECT_FALSE(Options::optionsData->selfVoicing);
        EXPECT_EQ(Options::optionsData->textSize, 100);
        EXPECT_FALSE(Options::optionsData->alwaysShowSubtitles);
        EXPECT_FLOAT_EQ(Options::optionsData->minLineTime, 0.0f);
        EXPECT_FALSE(log->Contains("Could not read the options", Engine::LogLevel::Warning));
    }
    // A later version's first reading aid without the ones after it.
    auto partial = Serializer::DeserializeOptionsData("Json" + oldJson.substr(0, oldJson.size() - 1) + R"(,"selfVoicing":true})");
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->selfVoicing);
    EXPECT_EQ(partial->textSize, 100);
    // A stream cut inside a field is still refused.
    bytes.resize(bytes.size() - 2);
    store->SetString("Vask_Test_0", "Binary" + Base64::Encode(bytes));
    Options::Reset();
    Options::LoadPrefs();
    EXPECT_TRUE(log->Contains("Could not read the options of profile 0", Engine::LogLevel::Warning));
}

TEST_F(OptionsTest, ReadingAidsRoundTripInEveryFormat)
{
    for (bool json : {false, true}) {
        SCOPED_TRACE(json);
        settings->useJsonSerialization = json;
        // All four values differ from their defaults, so a field that is left out when writing or
        // reading can't pass unnoticed.
        Options::optionsData->selfVoicing = true;
        Options::optionsData->textSize = 175;
        Options::optionsData->alwaysShowSubtitles = true;
        Options::optionsData->minLineTime = 2.5f;
        Options::SavePrefs(false);
        Options::Reset();
        Options::LoadPrefs();
        ASSERT_TRUE(Options::optionsData);
        EXPECT_TRUE(Options::optionsData->selfVoicing);
        EXPECT_EQ(Options::optionsData->textSize, 175);
        EXPECT_TRUE(Options::optionsData->alwaysShowSubtitles);
        EXPECT_FLOAT_EQ(Options::optionsData->minLineTime, 2.5f);
        *Options::optionsData = OptionsData(0);
    }
}

} // namespace
