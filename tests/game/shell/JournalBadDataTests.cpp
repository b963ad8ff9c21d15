// Journal resources that are broken in the ways authored data goes wrong: each is named in a warning, and the
// game goes on with what can be read (an unreadable list opens an empty book).
#include "../minigames/MinigameSession.h"

#include "engine/core/Resources.h"
#include "framework/core/KickStarter.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"
#include "game/journal/JournalController.h"
#include "game/journal/JournalUI.h"
#include "game/journal/TutorialUI.h"

#include <gtest/gtest.h>

using MinigameTest::Session;

// Each case gets a session of its own, so neither the log nor the journal list carries over from
// the case before. The order matters: the kept ids and the warning are checked before a page is
// revealed and the book opened.
TEST(JournalData, BrokenResourcesAreNamedAndTheGameGoesOn)
{
    struct Case {
        const char* name;
        const char* xml;
        // Ids expected in the journal list, in list order. A page whose template or global
        // variables are missing still counts, so 30 and 77 stay; an id that is not a number drops
        // its entry.
        std::vector<int> pages;
        // The index in data[n] counts from 1: the second entry with id 10 is reported as data[2].
        const char* warning;
    };
    const Case cases[] = {
        {"malformed", "<JournalData><data><id>10</id>", {}, "Journal resource 'JournalData' is not readable XML"},
        {"duplicate id",
         "<JournalData><data><id>10</id><type>normal</type><prefabName>Page_Arrival</prefabName></data>"
         "<data><id>10</id><type>hint</type><prefabName>Page_Barn</prefabName></data></JournalData>",
         {10}, "JournalData data[2]: page id 10 appears twice; the first is kept"},
        {"id not a number", "<JournalData><data><id>ten</id><prefabName>Page_Arrival</prefabName></data></JournalData>", {},
         "JournalData data[1]: id 'ten' is not a whole number; the page is skipped"},
        {"missing template", "<JournalData><data><id>30</id><type>normal</type><prefabName>Page_Missing</prefabName></data></JournalData>",
         {30}, "JournalData data[1]: page template 'JournalPage/Page_Missing' not found; the page shows nothing"},
        {"id without variables", "<JournalData><data><id>77</id><type>normal</type><prefabName>Page_Rope</prefabName></data></JournalData>",
         {77}, "JournalData data[1]: no global variable 'Journal_77'; the page counts as unrevealed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The broken text is added in the session's set-up callback, since the journal must find
        // it when it reads its list.
        Session s("Ranch", {}, {}, [&](Engine::World& world) { world.GetResources().AddFile("JournalData", ".xml", c.xml); });
        s.Step(2);
        ASSERT_NE(JournalController::instance, nullptr);
        std::vector<int> ids;
        for (const auto& page : JournalController::instance->journalDataList)
            ids.push_back(page->id);
        // Two entries with id 10 must leave {10}, not {10, 10}; the malformed text must leave an
        // empty list.
        EXPECT_EQ(ids, c.pages);
        EXPECT_TRUE(s.log->Contains(c.warning, Engine::LogLevel::Warning));
        // Revealing and opening the book still work with what was read.
        if (!c.pages.empty())
            JournalController::instance->Activate(*JournalController::instance->journalDataList[0]);
        Vask::Menu* book = Vask::KickStarter::playerMenus()->GetMenuWithName("JournalUI");
        ASSERT_NE(book, nullptr);
        book->TurnOn(false);
        s.Step(5);
        ASSERT_NE(JournalUI::instance, nullptr);
        JournalUI::instance->UpdateJournal();
        s.Step(2);
        // The left page exists exactly when a page was kept. That includes page 30, whose template
        // is missing: it has no content but still takes its place in the book.
        EXPECT_EQ(JournalUI::instance->left != nullptr, !c.pages.empty());
        // Bad data may only warn; one logged error fails the case.
        EXPECT_EQ(s.log->Count(Engine::LogLevel::Error), 0u);
    }
}

TEST(TutorialData, EntriesBeyondTheListAreIgnoredWithAWarning)
{
    Session s("Ranch");
    s.Step(2);
    Vask::Menu* help = Vask::KickStarter::playerMenus()->GetMenuWithName("TutorialUI");
    ASSERT_NE(help, nullptr);
    help->TurnOn(false);
    s.Step(2);
    TutorialUI* tutorial = s.world.FindObjectOfType<TutorialUI>();
    ASSERT_NE(tutorial, nullptr);
    // Entry 3 is the last one, so the PressNext below asks for entry 4, which does not exist.
    tutorial->OpenTutorialButton(3);
    ASSERT_NE(tutorial->currentData, nullptr);
    tutorial->PressNext();
    // The id and the data must both stay at 3; a step past the end may not move one without the
    // other.
    EXPECT_EQ(tutorial->currentId, 3);
    EXPECT_EQ(tutorial->currentData->id, 3);
    tutorial->PressBack();
    tutorial->OpenTutorialButton(9);
    // Opening a missing entry directly clears the current data and hides the description, whereas
    // PressNext keeps the entry shown.
    EXPECT_EQ(tutorial->currentData, nullptr);
    EXPECT_FALSE(tutorial->descPanel->ActiveSelf());
    EXPECT_TRUE(s.log->Contains("TutorialUI: no tutorial entry with id 9", Engine::LogLevel::Warning));
    // This warning came from the earlier PressNext, 3 + 1 = 4.
    EXPECT_TRUE(s.log->Contains("TutorialUI: no tutorial entry with id 4", Engine::LogLevel::Warning));
}
