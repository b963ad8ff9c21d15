/*
 * Checks how spoken and displayed lines are translated, voiced and updated at run time, on a small
 * speech settings file with three languages. Index 0 is the source language, whose text comes from
 * the caller; an index n above 0 reads position n - 1 of a line's translation list. The main
 * fixture installs the speech settings before loading the scene, because RuntimeLanguages copies
 * languages and lines from them at start-up. The tests then change languages through Options,
 * import tables or register audio clips, and compare results with the captured log. The last
 * fixture starts the game with a language choice already stored.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "framework/core/VaskDebug.h"
#include "framework/languages/ITranslatable.h"
#include "framework/languages/RuntimeLanguages.h"
#include "engine/core/KeyValueStore.h"
#include "framework/languages/LocalisationTables.h"
#include "framework/save/Options.h"
#include "framework/save/OptionsData.h"
#include "framework/save/SaveFileHandler.h"
#include "framework/save/Serializer.h"
#include "tests/framework/core/SpineTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Vask;

namespace {

// Three languages (the third reads right to left); line 101 has both translations, line 102 only the first,
// line 103 none; line 104 is a player's voiced line.
const char* const speechSettings = R"({
  "$type": "SpeechManager",
  "languages": ["English", "Korean", "Hebrew"],
  "languageIsRightToLeft": [false, false, true],
  "lines": [
    {"lineID": 101, "owner": "Hana", "text": "A key, under the socks!", "translationText": ["양말 밑에 열쇠가 있네!", "מפתח!"],
     "customAudioClip": "Voice/Hana101", "customTranslationAudioClips": ["Voice/Korean/Hana101", ""]},
    {"lineID": 102, "owner": "Hana", "text": "It's locked.", "translationText": ["잠겨 있어."]},
    {"lineID": 103, "owner": "", "text": "Untranslated."},
    {"lineID": 104, "isPlayer": true, "owner": "Hana", "text": "Get down!", "translationText": ["엎드려!", ""]}
  ]})";

// The smallest translatable object: one text with one line ID, whatever index is asked for.
struct Label : ITranslatable {
    std::string text;
    int lineID;
    Label(std::string t, int id) : text(std::move(t)), lineID(id) {}
    std::string GetTranslatableString(int) const override { return text; }
    int GetTranslationID(int) const override { return lineID; }
};

class RuntimeLanguagesTest : public ::testing::Test {
protected:
    SpineTest::World w;
    RuntimeLanguages* languages = nullptr;

    void SetUp() override
    {
        Engine::Resources& resources = w.world->GetResources();
        resources.AddFile("managers/Speech", ".asset.json", speechSettings);
        w.references->speechManager = resources.Load<SpeechManager>("managers/Speech");
        ASSERT_TRUE(w.references->speechManager);
        w.LoadStandardScene();
        languages = KickStarter::runtimeLanguages();
        ASSERT_NE(languages, nullptr);
    }

    size_t Count(Engine::LogLevel level, const std::string& text) const { return w.CountLog(level, text); }

    // Registers ten silent samples under the given resource name and returns the clip, so tests
    // can compare pointers to see which clip a lookup chose. Adding a clip in the middle of a test
    // shows the lookup both failing and succeeding.
    std::shared_ptr<Engine::AudioClip> AddClip(const std::string& name)
    {
        auto clip = Engine::AudioClip::Create(name, 1000, 1, std::vector<float>(10, 0.0f));
        w.world->GetResources().AddAsset(name, clip);
        return clip;
    }
};

TEST_F(RuntimeLanguagesTest, StartUpCopiesLanguagesAndLinesFromSpeechSettings)
{
    EXPECT_EQ(languages->Languages(), (std::vector<std::string>{"English", "Korean", "Hebrew"}));
    auto translations = languages->GetTranslations(101);
    ASSERT_TRUE(translations);
    // The source text is not part of the list, so Korean (language 1) is at position 0.
    EXPECT_EQ(*translations, (std::vector<std::string>{"양말 밑에 열쇠가 있네!", "מפתח!"}));
    // A known line without translations gives an empty list; an unknown ID gives no list at all.
    ASSERT_TRUE(languages->GetTranslations(103));
    EXPECT_TRUE(languages->GetTranslations(103)->empty());
    EXPECT_FALSE(languages->GetTranslations(999));
    EXPECT_FALSE(languages->GetTranslations(-1));
}

TEST_F(RuntimeLanguagesTest, GetTranslationFollowsTheLookupSteps)
{
    const std::string noLine = "because the text has not been added to the Speech Manager.";
    const std::string unknownLine = "Cannot find translation for 'Hello' because it's Line ID (999) was not found in the Speech Manager.";
    const std::string missing = "A translation is being requested that does not exist!";
    struct Case {
        std::string text;
        int lineID;
        int language;
        std::string expected;
        Engine::LogLevel level;
        std::string message; ///< "" when nothing is logged
    } cases[] = {
        {"A key, under the socks!", 101, 0, "A key, under the socks!", Engine::LogLevel::Info, ""},
        {"", 101, 1, "", Engine::LogLevel::Info, ""},
        {"A key, under the socks!", 101, 1, "양말 밑에 열쇠가 있네!", Engine::LogLevel::Info, ""},
        {"A key, under the socks!", 101, 2, "מפתח!", Engine::LogLevel::Info, ""},
        {"Hello", -1, 1, "Hello", Engine::LogLevel::Info, "Cannot find translation for 'Hello' " + noLine},
        {"Hello", 101, -2, "Hello", Engine::LogLevel::Info, "Cannot find translation for 'Hello' " + noLine},
        {"Hello", 999, 1, "Hello", Engine::LogLevel::Warning, unknownLine},
        {"It's locked.", 102, 2, "", Engine::LogLevel::Warning, missing},
        {"Untranslated.", 103, 1, "", Engine::LogLevel::Warning, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.lineID) + " / " + std::to_string(c.language));
        w.log->entries.clear();
        EXPECT_EQ(languages->GetTranslation(c.text, c.lineID, c.language), c.expected);
        if (c.message.empty()) {
            EXPECT_TRUE(w.log->entries.empty());
        } else {
            ASSERT_EQ(w.log->entries.size(), 1u);
            EXPECT_EQ(w.log->entries[0].level, c.level);
            // Log texts end with VaskDebug::hr, so an exact comparison has to add it.
            EXPECT_EQ(w.log->entries[0].text, c.message + VaskDebug::hr);
        }
    }
}

TEST_F(RuntimeLanguagesTest, TranslatableTextUsesTheOptionsLanguage)
{
    Label label("It's locked.", 102);
    EXPECT_EQ(languages->GetTranslatableText(label), "It's locked.");
    Options::SetLanguage(1);
    EXPECT_EQ(languages->GetTranslatableText(label), "잠겨 있어.");
    Options::SetLanguage(2);
    EXPECT_EQ(languages->GetTranslatableText(label), "");
}

TEST(RuntimeLanguagesText, BreakTokensBecomeLineBreaks)
{
    EXPECT_EQ(RuntimeLanguages::AddLineBreaks("Hello[break]world"), "Hello\nworld");
    EXPECT_EQ(RuntimeLanguages::AddLineBreaks("[break][break]x[break]"), "\n\nx\n");
    EXPECT_EQ(RuntimeLanguages::AddLineBreaks("no [brake] here"), "no [brake] here");
}

TEST_F(RuntimeLanguagesTest, ImportIntoNewLanguageIsUsableAtOnce)
{
    Engine::TextAsset table;
    table.name = "French";
    // The first column holds line IDs and column 1 the new text. The CRLF ending and the blank row
    // must not upset the import, and column 2 is not read here.
    table.text = "101|Une clé, sous les chaussettes !|x\r\n\n102|C'est fermé.|y\n";
    languages->ImportRuntimeTranslation(&table, "French", 1, false, false);

    EXPECT_EQ(languages->Languages().back(), "French");
    ASSERT_EQ(languages->Languages().size(), 4u);
    EXPECT_EQ(Count(Engine::LogLevel::Info, "Created new language French"), 1u);
    EXPECT_EQ(languages->GetTranslation("A key, under the socks!", 101, 3), "Une clé, sous les chaussettes !");
    EXPECT_EQ(languages->GetTranslation("It's locked.", 102, 3), "C'est fermé.");
    // Lines the table leaves out keep their earlier translations and gain an empty slot for the new language.
    EXPECT_EQ(languages->GetTranslation("It's locked.", 102, 1), "잠겨 있어.");
    EXPECT_EQ(languages->GetTranslations(103)->size(), 3u);
    EXPECT_FALSE(languages->LanguageReadsRightToLeft(3));
}

TEST_F(RuntimeLanguagesTest, ImportUpdatesExistingLanguageAndHonoursEmptyCells)
{
    Engine::TextAsset table;
    table.name = "KoreanFix";
    table.text = "101||keep\n102|잠겼다.|x\n";
    languages->ImportRuntimeTranslation(&table, "Korean", 1, true, false);
    EXPECT_EQ(Count(Engine::LogLevel::Info, "Updated language Korean"), 1u);
    EXPECT_EQ(languages->Languages().size(), 3u);
    EXPECT_EQ(languages->GetTranslation("x", 101, 1), "양말 밑에 열쇠가 있네!");
    EXPECT_EQ(languages->GetTranslation("x", 102, 1), "잠겼다.");

    languages->ImportRuntimeTranslation(&table, "Korean", 1, false, false);
    EXPECT_EQ(languages->GetTranslation("x", 101, 1), "");
    // Column 2 of the same table into the right-to-left language.
    languages->ImportRuntimeTranslation(&table, "Hebrew", 2, false, true);
    EXPECT_EQ(languages->GetTranslation("x", 101, 2), "keep");
}

TEST_F(RuntimeLanguagesTest, ImportReportsBadTablesAndRows)
{
    Engine::TextAsset table;
    table.name = "Bad";
    table.text = "101|a\n";
    languages->ImportRuntimeTranslation(&table, "German", 0, false, false);
    EXPECT_EQ(Count(Engine::LogLevel::Error, "Error importing language from Bad - newTextColumn must be greater than zero, "
                                             "as the first column is reserved for ID numbers."),
              1u);

    // Row 102 has no column 1. The whole table is refused before a language is created, even
    // though row 101 is complete.
    table.text = "101|a\n102\n";
    languages->ImportRuntimeTranslation(&table, "German", 1, false, false);
    EXPECT_EQ(Count(Engine::LogLevel::Error, "Cannot import translation file, as it does not have enough columns - searching for column index 1"), 1u);
    EXPECT_EQ(languages->LanguageIndex("German"), -1) << "a refused table creates no language";

    // Bad rows are skipped one by one: abc is not a number and 555 is not a known line, yet row
    // 102 is still imported.
    table.text = "abc|x\n555|y\n102|Geschlossen.\n";
    languages->ImportRuntimeTranslation(&table, "German", 1, false, false);
    EXPECT_EQ(Count(Engine::LogLevel::Error, "Error importing translation (ID:abc) - make sure that the CSV file is delimited by a '|' character."), 1u);
    EXPECT_EQ(Count(Engine::LogLevel::Warning, "(ID:555)"), 1u);
    EXPECT_FALSE(languages->GetTranslations(555));
    // German gets index 3 because the two refused imports created nothing.
    EXPECT_EQ(languages->GetTranslation("x", 102, 3), "Geschlossen.");
}

TEST_F(RuntimeLanguagesTest, UpdateRuntimeTranslationRefusesBadIndicesAndUnknownLines)
{
    languages->UpdateRuntimeTranslation(101, 0, "changed");
    EXPECT_EQ(Count(Engine::LogLevel::Warning, "The language index must be greater than zero."), 1u);
    languages->UpdateRuntimeTranslation(101, 7, "changed");
    languages->UpdateRuntimeTranslation(777, 1, "changed");
    EXPECT_EQ(*languages->GetTranslations(101), (std::vector<std::string>{"양말 밑에 열쇠가 있네!", "מפתח!"}));
    EXPECT_FALSE(languages->GetTranslations(777));

    languages->UpdateRuntimeTranslation(103, 2, "לא מתורגם");
    EXPECT_EQ(*languages->GetTranslations(103), (std::vector<std::string>{"", "לא מתורגם"}));
}

TEST_F(RuntimeLanguagesTest, RightToLeftByIndexAndName)
{
    EXPECT_FALSE(languages->LanguageReadsRightToLeft(0));
    EXPECT_TRUE(languages->LanguageReadsRightToLeft(2));
    EXPECT_FALSE(languages->LanguageReadsRightToLeft(3));
    EXPECT_FALSE(languages->LanguageReadsRightToLeft(-1));
    EXPECT_TRUE(languages->LanguageReadsRightToLeft(std::string_view("Hebrew")));
    EXPECT_FALSE(languages->LanguageReadsRightToLeft(std::string_view("Klingon")));
    languages->CreateLanguage("Arabic", true);
    EXPECT_TRUE(languages->LanguageReadsRightToLeft(std::string_view("Arabic")));
    EXPECT_TRUE(languages->LanguageReadsRightToLeft(3));
}

TEST_F(RuntimeLanguagesTest, AuthoredVoiceClipsPerLanguage)
{
    auto base = AddClip("Voice/Hana101");
    EXPECT_EQ(languages->GetSpeechAudioClip(101), base);
    EXPECT_EQ(languages->GetLineCustomAudioClip(101, 0), base);

    Options::SetLanguage(1);
    w.log->entries.clear();
    EXPECT_EQ(languages->GetSpeechAudioClip(101), nullptr);
    EXPECT_EQ(Count(Engine::LogLevel::Warning, "Audio file 'Resources/Voice/Korean/Hana101' not found in Resources folder."), 1u);
    languages->voiceSettings.fallbackAudio = true;
    EXPECT_EQ(languages->GetSpeechAudioClip(101), base);
    // Once the clip exists it is preferred to the fallback, so the earlier miss was not
    // remembered.
    auto korean = AddClip("Voice/Korean/Hana101");
    EXPECT_EQ(languages->GetSpeechAudioClip(101), korean);
    EXPECT_EQ(languages->GetLineCustomAudioClip(101, 1), korean);
    // This lookup by language does not use the source clip, although fallbackAudio is on.
    EXPECT_EQ(languages->GetLineCustomAudioClip(101, 2), nullptr);
}

TEST_F(RuntimeLanguagesTest, AutomaticVoiceFileNames)
{
    languages->voiceSettings.autoNameSpeechFiles = true;
    languages->voiceSettings.autoSpeechFolder = "Speech";
    struct Case {
        int language;
        bool subfolders;
        bool realName;
        std::string path;
    } cases[] = {
        {0, false, false, "Speech/Player104"},
        {1, false, false, "Speech/Korean/Player104"},
        {1, true, true, "Speech/Korean/Hana/Hana104"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Options::SetLanguage(c.language);
        languages->voiceSettings.placeAudioInSubfolders = c.subfolders;
        languages->voiceSettings.usePlayerRealName = c.realName;
        // The clip is not registered yet, so the warning reveals which path was built; the second
        // lookup then finds it there.
        EXPECT_EQ(languages->GetSpeechAudioClip(104), nullptr);
        EXPECT_EQ(Count(Engine::LogLevel::Warning, "Audio file 'Resources/" + c.path + "' not found"), 1u);
        auto clip = AddClip(c.path);
        EXPECT_EQ(languages->GetSpeechAudioClip(104), clip);
    }
}

TEST_F(RuntimeLanguagesTest, VoiceBundlesThatCannotLoad)
{
    languages->languageAudioAssetBundles = {"", "voice_ko"};
    // A clip in Resources is not used when the language has a bundle, even one that failed to
    // load.
    AddClip("Voice/Korean/Hana101");
    Options::SetLanguage(1);
    languages->LoadAssetBundle(1);
    EXPECT_EQ(Count(Engine::LogLevel::Warning, "Failed to load AssetBundle 'voice_ko'"), 1u);
    EXPECT_EQ(languages->GetSpeechAudioClip(101), nullptr);
    EXPECT_EQ(Count(Engine::LogLevel::Warning, "Audio file 'Voice/Korean/Hana101' not found in Asset Bundle 'voice_ko'."), 1u);
    // Set by hand to stand for a load in progress, which is reported differently from a missing
    // file.
    languages->isLoadingBundle = true;
    EXPECT_EQ(languages->GetSpeechAudioClip(101), nullptr);
    EXPECT_EQ(Count(Engine::LogLevel::Warning, "Cannot load audio file from AssetBundle as the AssetBundle is still being loaded."), 1u);
}

TEST(RuntimeLanguagesData, SourceLanguageIsAssumedAndDuplicateLinesWarn)
{
    SpineTest::World w;
    Engine::Object* o = w.world->CreateObject("Languages");
    RuntimeLanguages* languages = o->AddComponent<RuntimeLanguages>();
    LanguageSource source = RuntimeLanguages::ReadSpeechSettings(
        R"({"lines": [{"lineID": 5, "text": "a"}, {"lineID": 5, "text": "b"}, {"lineID": -1, "text": "c"}]})", "test");
    languages->TransferFrom(source);
    EXPECT_EQ(languages->Languages(), (std::vector<std::string>{"Original"}));
    EXPECT_EQ(languages->speechLinesDictionary.size(), 1u);
    EXPECT_EQ(languages->speechLinesDictionary.at(5).text, "a");
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "more than one line with ID 5"), 1u);
    // The first created language is a translation, never the source.
    languages->CreateLanguage("Korean", false);
    languages->UpdateRuntimeTranslation(5, 1, "가");
    EXPECT_EQ(languages->GetTranslation("a", 5, 1), "가");
    EXPECT_EQ(languages->GetTranslation("a", 5, 0), "a");

    // Unreadable settings are reported under the name passed in; the returned source is not needed
    // here.
    RuntimeLanguages::ReadSpeechSettings("not json", "broken");
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "broken"), 1u);
}

} // namespace

namespace {

// Plants saved options before the game starts, which the other fixture cannot do because its
// SetUp() has already loaded the scene.
class StoredLanguage : public ::testing::Test {
protected:
    SpineTest::World w;

    /// Starts the game with these options already stored for profile 0.
    void StartWithStoredLanguage(int language)
    {
        Engine::Resources& resources = w.world->GetResources();
        resources.AddFile("managers/Speech", ".asset.json", speechSettings);
        w.references->speechManager = resources.Load<SpeechManager>("managers/Speech");
        OptionsData stored(0);
        stored.language = language;
        // Stored before LoadStandardScene(), since the options are read while the scene loads.
        w.world->GetKeyValueStore().SetString(SaveNaming::OptionsKey(0), Serializer::SerializeObject(stored, true));
        w.LoadStandardScene();
    }
};

TEST_F(StoredLanguage, AnIndexBeyondTheGamesLanguagesFallsBackToTheOriginalAndIsWrittenBack)
{
    // The game has languages 0 to 2, so 7 is out of range.
    StartWithStoredLanguage(7);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Language set to an invalid index - reverting to original language."), 1u);
    EXPECT_EQ(Options::GetLanguage(), 0);
    // Read back from the store, which shows that the corrected value replaced the 7 there.
    std::optional<OptionsData> written = Serializer::DeserializeOptionsData(w.world->GetKeyValueStore().GetString(SaveNaming::OptionsKey(0)));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->language, 0);
}

TEST_F(StoredLanguage, TheGamesTextSheetsFollowTheLanguageOptionAtStartAndDuringPlay)
{
    // Index 1 is Korean in the speech settings and matches KO in the text sheets.
    StartWithStoredLanguage(1);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Language set to an invalid index"), 0u);
    EXPECT_EQ(LocalisationTables::CurrentLanguage(), "KO");
    Options::SetLanguage(0);
    EXPECT_EQ(LocalisationTables::CurrentLanguage(), "EN") << "a change during play reaches the sheets";
}

} // namespace
