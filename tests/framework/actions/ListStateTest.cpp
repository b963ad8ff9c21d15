/*
 * Checks how running lists, menus and scene changes decide the game state, and what is held back
 * until that state allows it. Each test sets up lists or menus in a fresh world, starts them and
 * steps a chosen number of frames. It then compares the trace, the state or a counter. Frame
 * lengths and counts matter throughout, since many expectations concern the exact frame in which
 * something ends, is held or goes on.
 */
#include "tests/framework/actions/ProbeActions.h"
#include "tests/framework/core/SpineTestWorld.h"

#include "engine/core/Time.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/AdvGame.h"
#include "framework/actions/RuntimeActionList.h"
#include "framework/core/SaveLink.h"
#include "framework/dialogue/ButtonDialog.h"
#include "framework/dialogue/Conversation.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"

#include <gtest/gtest.h>

using namespace Vask;
using SpineTest::Probe;
using SpineTest::Trace;
using Strings = std::vector<std::string>;

namespace {

struct ListStateTest : ::testing::Test {
    SpineTest::World w;
    void SetUp() override
    {
        SpineTest::RegisterProbes();
        Trace().clear();
        w.LoadStandardScene();
    }
    // The world's object owns the list, so the pointer is good only while that object lives. Such
    // a list blocks gameplay unless the test changes its type.
    Cutscene* MakeList(const std::string& name, ActionSequence actions)
    {
        auto* list = w.world->CreateObject(name)->AddComponent<Cutscene>();
        list->actions = std::move(actions);
        return list;
    }
    std::shared_ptr<Menu> OpenPauseMenu()
    {
        auto menu = std::make_shared<Menu>();
        menu->title = "Pause";
        menu->pauseWhenEnabled = true;
        menu->isEnabled = true;
        KickStarter::playerMenus()->menus.push_back(menu);
        // Setting the fields directly opens the menu without telling the manager, so the state is
        // worked out again here and is already Paused before any frame runs.
        KickStarter::actionListManager()->SetCorrectGameState();
        return menu;
    }
};

} // namespace

TEST_F(ListStateTest, PausingMenuKeepsThePauseForBackgroundAndFrozenAssetListsWhoseWaitsUseRealTime)
{
    OpenPauseMenu();
    ASSERT_EQ(w.State().gameState(), GameState::Paused);
    ASSERT_EQ(Engine::Time::TimeScale(), 0.0f);

    Cutscene* background = MakeList("Birds", {Probe("bg", 1.0f)});
    // The type has to be set before Interact, so that the list already counts as a background one
    // when it starts.
    background->actionListType = ActionListType::RunInBackground;
    background->Interact();
    EXPECT_EQ(w.State().gameState(), GameState::Paused);

    auto asset = std::make_shared<ActionListAsset>();
    // With this off, the asset list runs under the pause instead of lifting it.
    asset->unfreezePauseMenus = false;
    asset->actions = {Probe("frozen", 0.1f), Probe("after")};
    w.world->GetResources().AddAsset("Frozen", asset);
    AdvGame::RunActionListAsset(asset);
    EXPECT_EQ(w.State().gameState(), GameState::Paused);
    w.Step(0.02f, 7); // scaled time stands still; real time runs
    // Seven steps of 0.02 s make 0.14 s of real time: past the 0.1 s of "frozen", but well short
    // of the 1 s of "bg", which therefore has no "done" entry.
    EXPECT_EQ(Trace(), (Strings{"bg", "frozen", "frozen done", "after"}));
    EXPECT_EQ(w.State().gameState(), GameState::Paused);
}

TEST_F(ListStateTest, ConversationOpensWhenTheListEnds)
{
    auto* conversation = w.world->CreateObject("Chat")->AddComponent<Conversation>();
    conversation->options.emplace_back(1, "Bye", true); // a conversation opens only with an option to show
    Cutscene* list = MakeList("Greet", {Probe("hi")});
    list->conversation = conversation;
    list->Interact();
    w.Step();
    // Exactly one opening: the ended list hands over to its conversation once, and the state goes
    // to DialogOptions instead of back to Normal.
    EXPECT_EQ(conversation->TimesOpened(), 1);
    EXPECT_EQ(w.State().gameState(), GameState::DialogOptions);
}

TEST_F(ListStateTest, AutosaveAfterAnyEndedListOnceGameplayIsFree)
{
    // The count does not belong to this test's world, so the checks compare against its value at
    // the start.
    int before = SaveLink::AutosaveCount();
    Cutscene* plain = MakeList("Plain", {Probe("p", 0.1f)});
    Cutscene* saving = MakeList("Saving", {Probe("s")});
    saving->autosaveAfter = true;
    plain->Interact();
    saving->actionListType = ActionListType::RunInBackground;
    saving->Interact();
    w.Step(); // "Saving" ends while "Plain" still blocks: the save waits
    EXPECT_EQ(SaveLink::AutosaveCount(), before);
    // The request is kept as a flag on the manager, so it outlives the list that asked for it.
    EXPECT_TRUE(KickStarter::actionListManager()->saveAfterCutscene);
    w.Step(0.05f, 3);
    EXPECT_EQ(SaveLink::AutosaveCount(), before); // "Plain" ends at the end of this frame
    w.Step();
    EXPECT_EQ(SaveLink::AutosaveCount(), before + 1);
    w.Step();
    // One more frame shows that the request was used up and does not save again each frame.
    EXPECT_EQ(SaveLink::AutosaveCount(), before + 1);
}

TEST_F(ListStateTest, SurvivingAssetCopyHoldsItsActionsWhileTheSceneChanges)
{
    auto asset = std::make_shared<ActionListAsset>();
    asset->isSkippable = false;
    asset->canSurviveSceneChanges = true;
    // Left alone, "one" would trace two polls and then "one done" before "two" starts.
    asset->actions = {Probe("one", 0, 3), Probe("two")};
    w.world->GetResources().AddAsset("Travel", asset);
    RuntimeActionList* copy = AdvGame::RunActionListAsset(asset);
    ASSERT_NE(copy, nullptr);
    // Only the event is raised and no scene is loaded, which leaves the copy in the changing state
    // for as long as the test wants.
    KickStarter::eventManager()->Call_OnBeforeChangeScene();
    EXPECT_TRUE(copy->isChangingScene);
    w.Step(0.02f, 4);
    EXPECT_EQ(Trace(), (Strings{"one", "one poll"})); // the poll already waiting runs; the next one is held
    // The message appears once, although the action stays held over several frames.
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Info, "Cannot continue Action #0 Custom:  in list Travel while changing scene"), 1u);
    KickStarter::eventManager()->Call_OnAfterChangeScene(LoadingGame::No);
    w.Step(0.02f, 3);
    // The held action goes on where it stopped: in total it has the same two polls as an
    // undisturbed run, with none lost or repeated.
    EXPECT_EQ(Trace(), (Strings{"one", "one poll", "one poll", "one done", "two"}));
}

TEST_F(ListStateTest, LoadingSceneOnlyUpdatesWhileLoadingMenus)
{
    auto loadingMenu = std::make_shared<Menu>();
    loadingMenu->appearType = AppearType::WhileLoading;
    auto other = std::make_shared<Menu>();
    KickStarter::playerMenus()->menus = {loadingMenu, other};

    w.settings->useLoadingScreen = true;
    // Naming the active scene as the loading scene puts the world into the loading state without
    // any real load.
    w.settings->loadingScene = w.world->GetActiveScene()->buildIndex;
    w.Step(0.02f, 3);
    // One update for each of the three frames, while the other menu gets none.
    EXPECT_EQ(loadingMenu->updateCount, 3);
    EXPECT_EQ(other->updateCount, 0);
}
