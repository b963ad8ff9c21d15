// The journal on the shipped demo: the page list from the journal resource, pages revealed by the story's
// list "RevealPage" in reveal order, the check action, the writing animation, and progress kept through saves.
#include "../minigames/MinigameSession.h"

#include "engine/core/Resources.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/AdvGame.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/save/SaveSystem.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "game/journal/JournalActions.h"
#include "game/journal/JournalController.h"

#include <gtest/gtest.h>

using MinigameTest::Session;

namespace {

int Variable(const std::string& label)
{
    Vask::GVar* v = Vask::GlobalVariables::GetVariableByLabel(label);
    EXPECT_NE(v, nullptr) << label;
    return v ? v->IntegerValue() : -1;
}

/// Runs the story's reveal list for one page, as the Ranch's hotspot lists do.
void Reveal(Session& s, int pageID)
{
    auto list = s.world.GetResources().Load<Vask::ActionListAsset>("actionlists/RevealPage");
    ASSERT_NE(list, nullptr);
    Vask::AdvGame::RunActionListAsset(list, 0, pageID);
    s.Step(2);
}

JournalController& Journal()
{
    EXPECT_NE(JournalController::instance, nullptr);
    return *JournalController::instance;
}

} // namespace

TEST(Journal, PageListComesFromTheResourceInItsOrder)
{
    Session s("Ranch");
    s.Step(2);
    const auto& pages = Journal().journalDataList;
    ASSERT_EQ(pages.size(), 5u);
    const int ids[] = {10, 20, 30, 40, 50};
    const JournalTypeEnum types[] = {JournalTypeEnum::Normal, JournalTypeEnum::Hint, JournalTypeEnum::Normal, JournalTypeEnum::Hint,
                                     JournalTypeEnum::Hint};
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(pages[i]->id, ids[i]);
        EXPECT_EQ(pages[i]->journalType, types[i]);
        EXPECT_FALSE(pages[i]->active);
        EXPECT_FALSE(pages[i]->hint);
        EXPECT_EQ(pages[i]->index, 0);
        EXPECT_NE(pages[i]->pageTemplate, nullptr);
    }
    EXPECT_EQ(Journal().GetCurrentIndexCount(), 0);
    EXPECT_TRUE(s.log->Contains("Journal Data Loaded", Engine::LogLevel::Info));
    // The extra child of page 20 is ignored, and said so.
    EXPECT_TRUE(s.log->Contains("JournalData data[2]: child 'note' is ignored", Engine::LogLevel::Info));
    EXPECT_EQ(s.log->Count(Engine::LogLevel::Error), 0u);
}

TEST(Journal, PagesTakeTheirPlaceInRevealOrder)
{
    Session s("Ranch");
    s.Step(2);
    Reveal(s, 30);
    Reveal(s, 10);
    CustomJournalData* rope = Journal().GetJournalDataById(30);
    CustomJournalData* key = Journal().GetJournalDataById(10);
    ASSERT_TRUE(rope && key);
    EXPECT_TRUE(rope->active);
    EXPECT_EQ(rope->index, 1);
    EXPECT_EQ(key->index, 2);
    EXPECT_EQ(Variable("Journal_30"), 101);
    EXPECT_EQ(Variable("Journal_Index_30"), 1);
    EXPECT_EQ(Variable("Journal_10"), 101);
    EXPECT_EQ(Variable("Journal_Index_10"), 2);
    EXPECT_EQ(Variable("Journal_20"), 100);
    EXPECT_EQ(Journal().GetCurrentIndexCount(), 2);

    // Revealing a written page again changes nothing.
    s.Step(300);
    ASSERT_FALSE(Journal().IsWriting());
    Reveal(s, 30);
    EXPECT_EQ(rope->index, 1);
    EXPECT_EQ(Variable("Journal_Index_30"), 1);
    EXPECT_FALSE(Journal().IsWriting());

    // A page the resource does not list is a warning, nothing more.
    Reveal(s, 99);
    EXPECT_TRUE(s.log->Contains("JournalAction: the journal has no page with id 99", Engine::LogLevel::Warning));
    EXPECT_EQ(Journal().GetCurrentIndexCount(), 2);
}

TEST(Journal, WritingKeepsThePlayerStillForItsDurationAndOneSecondMore)
{
    Session s("Ranch");
    s.Step(2);
    Vask::StateHandler* state = Vask::KickStarter::stateHandler();
    ASSERT_NE(state, nullptr);
    ASSERT_FALSE(state->MovementIsOff());
    Reveal(s, 20);
    ASSERT_TRUE(Journal().IsWriting());
    // 3 seconds of writing and 1 more: still off just before 4 seconds, back on just after.
    s.Step(60 * 4 - 8);
    EXPECT_TRUE(state->MovementIsOff());
    EXPECT_TRUE(Journal().IsWriting());
    s.Step(10);
    EXPECT_FALSE(state->MovementIsOff());
    EXPECT_FALSE(Journal().IsWriting());

    // Movement that a list had switched off stays off: the routine only undoes its own lock.
    state->SetMovementSystem(false);
    Reveal(s, 10);
    s.Step(60 * 5);
    EXPECT_TRUE(state->MovementIsOff());
}

TEST(Journal, CheckJournalTellsWhetherAPageIsWritten)
{
    Session s("Ranch");
    s.Step(2);
    struct Case {
        int page;
        bool revealFirst;
        bool expected;
    };
    for (const Case& c : {Case{20, false, false}, Case{20, true, true}, Case{40, false, false}, Case{77, false, false}}) {
        SCOPED_TRACE(c.page);
        if (c.revealFirst)
            Reveal(s, c.page);
        CheckJournal check;
        check.count = c.page;
        EXPECT_EQ(check.CheckCondition(), c.expected);
    }
    EXPECT_TRUE(s.log->Contains("JournalData ID:20, Status :True", Engine::LogLevel::Info));
    EXPECT_TRUE(s.log->Contains("JournalData ID:40, Status :False", Engine::LogLevel::Info));
}

TEST(Journal, ProgressComesBackWithASavedGame)
{
    Session s("Ranch");
    s.Step(2);
    Reveal(s, 40);
    Journal().ActivateHint(*Journal().GetJournalDataById(40));
    Reveal(s, 10);
    Vask::SaveSystem* saves = Vask::KickStarter::saveSystem();
    ASSERT_NE(saves, nullptr);
    saves->SaveGame(3);
    s.Step(10);
    ASSERT_TRUE(saves->DoesSaveExist(3));

    // Written after the save, so the load must take it back.
    Reveal(s, 30);
    ASSERT_TRUE(Journal().GetJournalDataById(30)->active);
    saves->LoadGame(3);
    ASSERT_TRUE(s.RunUntil([&] { return !Journal().GetJournalDataById(30)->active; }, 600));
    CustomJournalData* reeds = Journal().GetJournalDataById(40);
    EXPECT_TRUE(reeds->active);
    EXPECT_TRUE(reeds->hint);
    EXPECT_EQ(reeds->index, 1);
    EXPECT_EQ(Journal().GetJournalDataById(10)->index, 2);
    EXPECT_EQ(Journal().GetCurrentIndexCount(), 2);
}
