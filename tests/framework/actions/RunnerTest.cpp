/*
 * Drives action lists through a small stepped world and checks the order in which their actions
 * run, wait, branch, pause and get skipped. Lists are built in code or read from scene JSON, then
 * started with Interact, which runs them inside the call up to the first wait; Step supplies the
 * frames that finish waits and retire ended lists. The probes write to a shared trace, which the
 * fixture clears before each test and some tests clear again between phases.
 */
#include "tests/framework/actions/ProbeActions.h"
#include "tests/framework/core/SpineTestWorld.h"

#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/library/ActionPause.h"
#include "framework/save/ConstantID.h"

#include <gtest/gtest.h>

using namespace Vask;
using SpineTest::Probe;
using SpineTest::Trace;
using Strings = std::vector<std::string>;

namespace {

struct RunnerTest : ::testing::Test {
    SpineTest::World w;
    void SetUp() override
    {
        SpineTest::RegisterProbes();
        Trace().clear();
        w.LoadStandardScene();
    }
    Cutscene* MakeList(const std::string& name, ActionSequence actions)
    {
        Engine::Object* o = w.world->CreateObject(name);
        auto* list = o->AddComponent<Cutscene>();
        list->actions = std::move(actions);
        return list;
    }
    ActionListManager& Lists() { return *KickStarter::actionListManager(); }
    GameState State() { return w.State().gameState(); }
};

// Builds an instant action that does nothing but redirect the list. The target is given by index
// alone, which lets a list refer to positions that do not exist yet while it is being built.
std::shared_ptr<Action> Jump(ResultAction result, int target)
{
    auto a = std::make_shared<Action>();
    a->endAction = result;
    a->skipAction = target;
    return a;
}

} // namespace

TEST_F(RunnerTest, WaitsThenEndsAndTheStateFollowsTheRunningSet)
{
    auto wait = std::make_shared<ActionPause>();
    wait->timeToPause = 0.1f;
    Cutscene* list = MakeList("Intro", {Probe("a"), wait, Probe("b")});
    list->Interact();
    EXPECT_EQ(Trace(), Strings{"a"}); // runs inside the call up to the first wait
    EXPECT_TRUE(Lists().IsListRunning(list));
    EXPECT_EQ(State(), GameState::Cutscene);
    // Four steps make 0.08 s, short of the 0.1 s pause; the next two bring it to 0.12 s, so "b"
    // must appear in one of them.
    w.Step(0.02f, 4);
    EXPECT_EQ(Trace(), Strings{"a"});
    w.Step(0.02f, 2);
    EXPECT_EQ(Trace(), (Strings{"a", "b"}));
    EXPECT_FALSE(Lists().IsListRunning(list));
    EXPECT_EQ(State(), GameState::Normal);

    // A background list never blocks and never joins the skip queue.
    Cutscene* background = MakeList("Ambient", {Probe("bg", 1.0f)});
    background->actionListType = ActionListType::RunInBackground;
    background->Interact();
    EXPECT_TRUE(Lists().IsListRunning(background));
    EXPECT_EQ(State(), GameState::Normal);
    EXPECT_FALSE(Lists().HasSkipQueue());
}

TEST_F(RunnerTest, NegativeWaitPollsOncePerFrame)
{
    // Three polls mean a start and three resumes: two log "p poll", the last logs "p done". "next"
    // starts in that same frame, because finishing a wait does not cost an extra one.
    Cutscene* list = MakeList("Poller", {Probe("p", 0, 3), Probe("next")});
    list->Interact();
    EXPECT_EQ(Trace(), Strings{"p"});
    w.Step();
    EXPECT_EQ(Trace(), (Strings{"p", "p poll"}));
    w.Step();
    EXPECT_EQ(Trace(), (Strings{"p", "p poll", "p poll"}));
    w.Step();
    EXPECT_EQ(Trace(), (Strings{"p", "p poll", "p poll", "p done", "next"}));
}

TEST_F(RunnerTest, ListsLoadedFromSceneDataFollowTheirBranches)
{
    // The true case jumps from the check to index 4, "yes", and the null at index 5 keeps "never"
    // from running. The false case continues to index 1, and "no", with its default ending, goes
    // on to "after no".
    struct Case {
        bool condition;
        Strings expected;
    } cases[] = {{true, {"check true", "yes"}}, {false, {"check false", "no", "after no"}}};
    for (auto& c : cases) {
        Trace().clear();
        std::string scene = SpineTest::GameEngineObject() + "," + SpineTest::MainCameraObject() + R"(,
            {"name": "Door", "components": [{"$type": "Cutscene", "actions": [
                {"$type": "ProbeCheck", "condition": )" +
                            std::string(c.condition ? "true" : "false") + R"(, "resultActionTrue": 2, "skipActionTrue": 4,
                                        "resultActionFail": 0},
                {"$type": "ProbeAction", "tag": "no"},
                {"$type": "ProbeAction", "tag": "after no", "endAction": 1},
                null,
                {"$type": "ProbeAction", "tag": "yes"},
                null,
                {"$type": "ProbeAction", "tag": "never"}]}]})";
        w.LoadScene(scene);
        // The list is looked up again on each pass because each pass loads its scene anew.
        auto* list = w.world->Find("Door")->GetComponent<Cutscene>();
        // Null entries must keep their slots. If loading dropped them, the list would shrink to
        // five and skipActionTrue = 4 would point at "never" instead of "yes".
        ASSERT_EQ(list->actions.size(), 7u);
        EXPECT_EQ(list->actions[3], nullptr);
        list->Interact();
        w.Step();
        EXPECT_EQ(Trace(), c.expected);
        EXPECT_FALSE(Lists().IsListRunning(list));
    }
}

TEST_F(RunnerTest, SkipOutcomeFallsBackToItsIndexWhenTheTargetIsGone)
{
    // The target object takes priority over the index. "removed" is not in the sequence, so index
    // 2 is used, and an index of -1 becomes 0. Once the target is actions[1], its position 1 wins
    // although the index is still -1.
    ActionSequence actions{Probe("0"), Probe("1"), Probe("2")};
    Action jump;
    jump.endAction = ResultAction::Skip;
    jump.skipActionActual = Probe("removed");
    jump.skipAction = 2;
    EXPECT_EQ(jump.End(actions).skipAction, 2);
    jump.skipAction = -1;
    EXPECT_EQ(jump.End(actions).skipAction, 0);
    jump.skipActionActual = actions[1];
    EXPECT_EQ(jump.End(actions).skipAction, 1);
}

TEST_F(RunnerTest, RunCutsceneStartsTheLinkedListAndEndsThisOne)
{
    // The 0.1 s wait keeps the second list alive after the first has ended, so the state must stay
    // Cutscene across the handover.
    Cutscene* second = MakeList("Second", {Probe("second", 0.1f)});
    auto link = std::make_shared<Action>();
    link->endAction = ResultAction::RunCutscene;
    link->linkedCutscene = second;
    Cutscene* first = MakeList("First", {Probe("first"), link, Probe("never")});
    first->Interact();
    // The linked list starts inside the same Interact call, before a frame has passed.
    EXPECT_EQ(Trace(), (Strings{"first", "second"}));
    w.Step();
    EXPECT_FALSE(Lists().IsListRunning(first));
    EXPECT_TRUE(Lists().IsListRunning(second));
    EXPECT_EQ(State(), GameState::Cutscene);
    w.Step(0.05f, 3);
    EXPECT_EQ(State(), GameState::Normal);
}

TEST_F(RunnerTest, InstantActionsThatJumpToEachOtherDoNotRecurse)
{
    Cutscene* list = MakeList("Loop", {Jump(ResultAction::Skip, 1), Jump(ResultAction::Skip, 0)});
    list->Interact();
    // 10,000 instant steps ran, the rest waits for the end of the frame.
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "ActionList 'Loop' ran 10000 instant Actions in a row"), 1u);
    // The list is still looping, so the next frame runs into the same limit and logs the warning a
    // second time.
    w.Step();
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "ActionList 'Loop' ran 10000 instant Actions in a row"), 2u);
    EXPECT_TRUE(Lists().IsListRunning(list));
    list->Kill();
    w.Step();
    EXPECT_FALSE(Lists().IsListRunning(list));
    // The count is taken after the killed list has had a frame to go away. An unchanged count one
    // frame later shows that no leftover resume is still running it.
    size_t warnings = w.CountLog(Engine::LogLevel::Warning, "instant Actions in a row");
    w.Step();
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "instant Actions in a row"), warnings);
}

TEST_F(RunnerTest, CheckThatSkipsToItselfWaitsBetweenRuns)
{
    auto check = std::make_shared<SpineTest::ProbeCheck>();
    check->resultActionTrue = ResultAction::Skip;
    check->skipActionTrue = 0;
    // The check sits at index 0 and skips to index 0, so without a delay between runs it would
    // spin inside Interact.
    Cutscene* list = MakeList("Spin", {check});
    list->Interact();
    EXPECT_EQ(Trace().size(), 1u);
    w.Step(0.01f);
    EXPECT_EQ(Trace().size(), 1u);
    // Four steps add 0.2 s. The upper bound of 5 is the first run plus one per step; the range
    // leaves room for how the delay falls on frame boundaries.
    w.Step(0.05f, 4);
    EXPECT_GE(Trace().size(), 3u);
    EXPECT_LE(Trace().size(), 5u);
    list->Kill();
}

TEST_F(RunnerTest, PausedListResumesAfterTheActionThatWasRunning)
{
    for (bool rerun : {false, true}) {
        Trace().clear();
        Cutscene* list = MakeList("Walk", {Probe("a"), Probe("w", 0.1f), Probe("c")});
        list->Interact();
        // Pausing does not cut off the action in progress: 0.15 s lets the 0.1 s wait finish and
        // log "w done", but "c" is held back.
        list->Pause();
        w.Step(0.05f, 3);
        EXPECT_EQ(Trace(), (Strings{"a", "w", "w done"}));
        EXPECT_FALSE(Lists().IsListRunning(list));
        auto entry = Lists().FindEntry(list);
        ASSERT_NE(entry, nullptr);
        // The stored index is that of the action that was running, not of the one after it. Resume
        // can therefore either repeat index 1 or go straight on to index 2, depending on rerun.
        EXPECT_EQ(entry->resumeIndices, std::vector<int>{1});

        Lists().Resume(list, rerun);
        w.Step(0.05f, 3);
        if (rerun)
            EXPECT_EQ(Trace(), (Strings{"a", "w", "w done", "w", "w done", "c"}));
        else
            EXPECT_EQ(Trace(), (Strings{"a", "w", "w done", "c"}));
        EXPECT_FALSE(Lists().IsListRunning(list));
    }
}

TEST_F(RunnerTest, SkippingReplaysStoredBranchesAndEndsLoops)
{
    auto check = std::make_shared<SpineTest::ProbeCheck>();
    check->resultActionTrue = ResultAction::Continue;
    check->resultActionFail = ResultAction::Skip;
    check->skipActionFail = 3;
    // The 5 s wait on "y" holds the list open so that it can be skipped halfway.
    Cutscene* list = MakeList("Scene", {check, Probe("x"), Probe("y", 5.0f), Probe("z")});
    list->Interact();
    EXPECT_EQ(Trace(), (Strings{"check true", "x", "y"}));
    EXPECT_TRUE(Lists().IsInSkippableCutscene());

    check->condition = false; // the skip must take the branch taken before, not the current one
    Trace().clear();
    Lists().EndCutscene();
    // The replay starts from the top, so "x" is skipped although it had already finished. The
    // check is evaluated again and logs false, but its stored result is followed; the current one
    // would jump to index 3 and leave out "x" and "y".
    EXPECT_EQ(Trace(), (Strings{"check false", "x skip", "y skip", "z skip"}));
    w.Step();
    EXPECT_FALSE(Lists().IsListRunning(list));
    EXPECT_EQ(State(), GameState::Normal);

    // A list that jumps back for ever while skipped ends after 3 x its length.
    Cutscene* loop = MakeList("Forever", {Probe("l1"), Jump(ResultAction::Skip, 0)});
    // The list is skipped without having been started, and with two actions its limit is six
    // steps.
    loop->Skip();
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Looping ActionList 'Forever' detected while skipping - ending prematurely"), 1u);
    w.Step();
    EXPECT_FALSE(Lists().IsListRunning(loop));
}

TEST_F(RunnerTest, EmptyListsAndOutOfRangeStartsEndAtOnceAndOnlyIndexZeroIsDelayed)
{
    int ended = 0;
    EventManager::OnEndActionList.Add([&](ActionList*, ActionListAsset*, bool) { ++ended; });
    Cutscene* empty = MakeList("Empty", {});
    empty->Interact();
    EXPECT_EQ(ended, 1);
    Cutscene* delayed = MakeList("Delayed", {Probe("d0"), Probe("d1")});
    delayed->triggerTime = 0.1f;
    // Index 5 is past the end of a two-action list, so the list ends inside the call, without
    // running an action or waiting for triggerTime.
    delayed->Interact(5, true);
    EXPECT_EQ(ended, 2);
    // Starting at index 1 ignores the 0.1 s triggerTime, so "d1" is logged at once. The later
    // start from index 0 does wait: nothing after 0.08 s, both actions by 0.12 s.
    delayed->Interact(1, true);
    EXPECT_EQ(Trace(), Strings{"d1"});
    w.Step();
    EXPECT_EQ(ended, 3);
    Trace().clear();
    delayed->Interact();
    EXPECT_TRUE(Trace().empty());
    w.Step(0.02f, 4);
    EXPECT_TRUE(Trace().empty());
    w.Step(0.02f, 2);
    EXPECT_EQ(Trace(), (Strings{"d0", "d1"}));
}
