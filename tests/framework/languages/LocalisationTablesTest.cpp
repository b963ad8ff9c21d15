/*
 * Checks the text sheets the game looks up by key and language: fallbacks, warnings, the stored
 * language choice and change listeners. SetUp() resets process-wide state, makes a fresh world
 * current and adds one UI sheet, which the lookups then read; TearDown() resets the state again so
 * that nothing carries over to other tests.
 */
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/core/Hooks.h"
#include "framework/languages/LocalisationTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Vask;

namespace {

class LocalisationTablesTest : public ::testing::Test {
protected:
    Engine::ScopedLogCapture log;
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();

    void SetUp() override
    {
        Vask::ResetProcessState();
        world->MakeCurrent();
        // Rows end in both CRLF and LF, one KO cell is empty, and line breaks are written as a
        // backslash followed by n.
        world->GetResources().AddFile("Localisation/UI", ".txt",
                                      "Key|EN|KO\r\nUI_SAVE|Save|저장\nUI_ONLY_EN|Only English|\nUI_TWO|Line one\\nLine two|첫 줄\\n둘째 줄\n");
    }
    void TearDown() override { Vask::ResetProcessState(); }

    size_t Warnings(const std::string& text) const
    {
        size_t n = 0;
        for (auto& e : const_cast<Engine::ScopedLogCapture&>(log)->entries)
            n += e.level == Engine::LogLevel::Warning && e.text.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(LocalisationTablesTest, TextsFollowTheCurrentLanguage)
{
    EXPECT_EQ(LocalisationTables::CurrentLanguage(), "EN");
    EXPECT_EQ(LocalisationTables::GetText("UI_SAVE", "UI"), "Save");
    EXPECT_EQ(LocalisationTables::GetText("UI_TWO", "UI"), "Line one\nLine two");
    ASSERT_TRUE(LocalisationTables::SetLanguage("KO"));
    EXPECT_EQ(LocalisationTables::CurrentLanguageValue(), LocalisationLanguage::KO);
    EXPECT_EQ(LocalisationTables::GetText("UI_SAVE", "UI"), "저장");
    // An empty cell falls back to English without a warning.
    EXPECT_EQ(LocalisationTables::GetText("UI_ONLY_EN", "UI"), "Only English");
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(LocalisationTablesTest, MissingKeysAndSheetsShowTheKey)
{
    EXPECT_EQ(LocalisationTables::GetText("UI_NOPE", "UI"), "UI_NOPE");
    EXPECT_EQ(Warnings("UI_NOPE"), 1u);
    EXPECT_EQ(LocalisationTables::GetText("J20_HINT", "JOURNAL"), "J20_HINT");
    // The second lookup in the missing sheet also returns its key but adds no second warning.
    EXPECT_EQ(LocalisationTables::GetText("J40_HINT", "JOURNAL"), "J40_HINT");
    EXPECT_EQ(Warnings("Localisation sheet 'JOURNAL' not found"), 1u) << "a missing sheet is reported once";

    // Setting one text works although the JOURNAL sheet was not found.
    LocalisationTables::SetText("JOURNAL", "J20_HINT", "KO", "힌트");
    LocalisationTables::SetLanguage("KO");
    EXPECT_EQ(LocalisationTables::GetText("J20_HINT", "JOURNAL"), "힌트");
}

TEST_F(LocalisationTablesTest, LanguageIsStoredAndListenersHearChanges)
{
    int heard = 0;
    const int id = LocalisationTables::AddListener([&] { ++heard; });
    EXPECT_TRUE(LocalisationTables::SetLanguage("KO"));
    // Choosing the current language again succeeds but does not notify.
    EXPECT_TRUE(LocalisationTables::SetLanguage("KO"));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(world->GetKeyValueStore().GetString(LocalisationTables::languageKey), "KO");

    EXPECT_FALSE(LocalisationTables::SetLanguage("FR"));
    EXPECT_EQ(LocalisationTables::CurrentLanguage(), "KO");
    EXPECT_EQ(Warnings("'FR'"), 1u);

    // A refused index leaves the language as it was, so the last two rows still expect KO from the
    // row before them.
    struct Case {
        int index;
        bool accepted;
        std::string code;
    } cases[] = {{0, true, "EN"}, {1, true, "KO"}, {2, false, "KO"}, {-1, false, "KO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(LocalisationTables::SetLanguageFromIndex(c.index), c.accepted);
        EXPECT_EQ(LocalisationTables::CurrentLanguage(), c.code);
    }
    // One earlier change plus EN and KO from the accepted indices; the refused ones add nothing.
    EXPECT_EQ(heard, 3);
    LocalisationTables::RemoveListener(id);
    LocalisationTables::SetLanguage("EN");
    EXPECT_EQ(heard, 3);

    // A new session reads the stored choice.
    world->GetKeyValueStore().SetString(LocalisationTables::languageKey, "KO");
    // Reset() makes the next lookup read the stored value again; an unknown stored code gives EN.
    LocalisationTables::Reset();
    EXPECT_EQ(LocalisationTables::CurrentLanguage(), "KO");
    world->GetKeyValueStore().SetString(LocalisationTables::languageKey, "garbage");
    LocalisationTables::Reset();
    EXPECT_EQ(LocalisationTables::CurrentLanguage(), "EN");
}

} // namespace
