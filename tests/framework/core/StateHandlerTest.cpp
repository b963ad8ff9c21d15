/*
 * Checks that the state handler drives characters and input once per frame, holds them back when a
 * system is locked or the framework is off, and reports state changes between passes. Counting
 * subclasses replace the real player, NPC and input, so a test compares counters before and after
 * a number of steps. Loading a scene already runs one frame, so counters are rarely zero at the
 * start and are compared with a saved baseline.
 */
#include "tests/framework/core/SpineTestWorld.h"

#include "framework/characters/NPC.h"
#include "framework/characters/Player.h"
#include "framework/input/PlayerInput.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/library/ActionPause.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vask;

namespace {

/// Counts the state handler's calls into a character.
struct Calls {
    // One counter for each kind of pass, kept together so that a test can copy all three as a
    // baseline.
    int update = 0, late = 0, fixed = 0;
};

// The overrides do not call the base class, so the character does nothing but count. Deriving from
// Player still lets start-up and the player lock treat it as the player.
class CountingPlayer : public Player {
    ENGINE_TYPE(CountingPlayer)
public:
    Calls calls;
    void _Update() override { ++calls.update; }
    void _LateUpdate() override { ++calls.late; }
    void _FixedUpdate() override { ++calls.fixed; }
};

// The counterpart that no player lock may touch, used to show that the passes themselves keep
// running.
class CountingNPC : public NPC {
    ENGINE_TYPE(CountingNPC)
public:
    Calls calls;
    void _Update() override { ++calls.update; }
    void _LateUpdate() override { ++calls.late; }
    void _FixedUpdate() override { ++calls.fixed; }
};

// Keeps the two input calls apart: the general one stops with the input lock, the direct one also
// stops outside gameplay.
class CountingInput : public PlayerInput {
    ENGINE_TYPE(CountingInput)
public:
    int updates = 0, directUpdates = 0;
    void UpdateInput() override { ++updates; }
    void UpdateDirectInput() override { ++directUpdates; }
};

// Must run before a scene is loaded, because the scene's JSON names these types.
void RegisterTestTypes()
{
    Engine::TypeRegistry::Instance().Register<CountingPlayer>();
    Engine::TypeRegistry::Instance().Register<CountingNPC>();
    Engine::TypeRegistry::Instance().Register<CountingInput>();
}

// Two array items without an outer bracket, ready to be joined with other objects by LoadScene or
// LoadStandardScene.
const char* kCharacters = R"({"name": "Hero", "tag": "Player", "components": [{"$type": "CountingPlayer"}]},
                              {"name": "Guard", "components": [{"$type": "CountingNPC"}]})";

} // namespace

TEST(StateHandler, StateChangeIsReportedOnceWithTheStateOfThePreviousPass)
{
    SpineTest::World w;
    w.LoadStandardScene();
    w.Step();
    std::vector<std::string> seen;
    EventManager::OnExitGameState.Add([&](GameState s) { seen.push_back("exit " + std::to_string(static_cast<int>(s))); });
    EventManager::OnEnterGameState.Add([&](GameState s) { seen.push_back("enter " + std::to_string(static_cast<int>(s))); });
    ASSERT_EQ(w.State().gameState(), GameState::Normal);

    // Several changes between two passes: one report, from the state at the end of the last pass to the current one.
    w.State().SetGameState(GameState::Paused);
    w.State().SetGameState(GameState::DialogOptions);
    w.State().SetGameState(GameState::Cutscene);
    // Setting a state raises nothing by itself; the report comes from the next pass.
    EXPECT_TRUE(seen.empty());
    w.Step();
    // The states in between, Paused and DialogOptions, leave no trace: only Normal (0) and
    // Cutscene (1) are reported.
    EXPECT_EQ(seen, (std::vector<std::string>{"exit 0", "enter 1"}));

    seen.clear();
    // Three passes without a change, to show that the report is not repeated.
    w.Step(0.02f, 3);
    EXPECT_TRUE(seen.empty());

    // A change that is undone before the next pass is no change.
    w.State().SetGameState(GameState::Normal);
    w.State().SetGameState(GameState::Cutscene);
    w.Step();
    EXPECT_TRUE(seen.empty());

    w.State().SetGameState(GameState::Normal);
    w.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"exit 1", "enter 0"}));
}

TEST(StateHandler, PlayerLockStopsOnlyThePlayersUpdates)
{
    RegisterTestTypes();
    SpineTest::World w;
    w.LoadStandardScene(kCharacters);
    auto* player = w.world->FindObjectOfType<CountingPlayer>();
    auto* npc = w.world->FindObjectOfType<CountingNPC>();
    ASSERT_TRUE(player && npc);
    w.Step();
    ASSERT_GT(player->calls.update, 0);
    ASSERT_GT(player->calls.late, 0);

    w.State().SetPlayerSystem(false);
    // These are copies, so they keep the old numbers while the live counters move on.
    Calls playerBefore = player->calls, npcBefore = npc->calls;
    w.Step(0.05f, 4); // 0.2 s: ten physics steps
    EXPECT_EQ(player->calls.update, playerBefore.update);
    EXPECT_EQ(player->calls.late, playerBefore.late);
    EXPECT_EQ(player->calls.fixed, playerBefore.fixed);
    // Four frames give exactly four updates, however long each one lasts.
    EXPECT_EQ(npc->calls.update, npcBefore.update + 4);
    EXPECT_EQ(npc->calls.late, npcBefore.late + 4);
    EXPECT_GT(npc->calls.fixed, npcBefore.fixed);

    w.State().SetPlayerSystem(true);
    w.Step();
    // One step gives one update: those missed during the lock are not made up for.
    EXPECT_EQ(player->calls.update, playerBefore.update + 1);
}

TEST(StateHandler, NothingIsDrivenWithoutAGameEngineOrWhileDisabled)
{
    RegisterTestTypes();
    SpineTest::World w;
    // A scene with characters but no game engine object: the persistent engine exists, nothing registers it.
    Engine::Object* engine = Vask::KickStarter::EnsurePersistentEngine();
    // Asked for directly, as this scene has no KickStarter component; State() below relies on it.
    ASSERT_NE(engine, nullptr);
    w.LoadScene(std::string(kCharacters) + "," + SpineTest::MainCameraObject());
    auto* npc = w.world->FindObjectOfType<CountingNPC>();
    w.Step(0.02f, 3);
    EXPECT_FALSE(w.State().hasGameEngine);
    // The sum is zero only if none of the three passes reached the character.
    EXPECT_EQ(npc->calls.update + npc->calls.late + npc->calls.fixed, 0);

    // With a game engine, then switched off: the passes stop and the queries report neither cutscene nor pause.
    w.LoadStandardScene(kCharacters);
    // The earlier pointer belonged to the scene just replaced, so the NPC has to be looked up
    // again.
    npc = w.world->FindObjectOfType<CountingNPC>();
    w.Step();
    ASSERT_GT(npc->calls.update, 0);
    KickStarter::TurnOffVask();
    EXPECT_GT(w.CountLog(Engine::LogLevel::Info, "Storyloom has been turned off."), 0u);
    int before = npc->calls.update;
    // The state can still be set while the framework is off; it is the queries that then answer
    // false.
    w.State().SetGameState(GameState::Cutscene);
    w.Step(0.02f, 2);
    EXPECT_EQ(npc->calls.update, before);
    EXPECT_FALSE(w.State().IsInCutscene());
    w.State().SetGameState(GameState::Paused);
    EXPECT_FALSE(w.State().IsPaused());
    EXPECT_FALSE(w.State().IsInGameplay());
    KickStarter::TurnOnVask();
    // The Paused state set while switched off was kept, and counts again as soon as the framework
    // is back on.
    EXPECT_TRUE(w.State().IsPaused());
}

TEST(StateHandler, InputLockAndConversationsDecideWhatInputUpdates)
{
    RegisterTestTypes();
    SpineTest::World w;
    // Swaps the type name in the JSON: 11 is the length of "PlayerInput", and its first occurrence
    // is the component itself, since "PlayerInteraction" does not contain it. The counting type
    // derives from PlayerInput and so takes its place.
    w.LoadScene(SpineTest::GameEngineObject().replace(SpineTest::GameEngineObject().find("PlayerInput"), 11, "CountingInput") + "," +
                SpineTest::MainCameraObject());
    auto* input = w.world->FindObjectOfType<CountingInput>();
    ASSERT_NE(input, nullptr);
    w.Step();
    int updates = input->updates, direct = input->directUpdates;
    ASSERT_GT(updates, 0);
    ASSERT_GT(direct, 0);

    w.State().SetInputSystem(false);
    w.Step();
    EXPECT_EQ(input->updates, updates);
    w.State().SetInputSystem(true);

    // DialogOptions is gameplay only when the settings allow it.
    w.State().SetGameState(GameState::DialogOptions);
    // A new baseline, because the locked step above was checked only for the general counter.
    direct = input->directUpdates;
    w.Step();
    EXPECT_EQ(input->directUpdates, direct);
    // Changed with the conversation already under way, so the setting has to be read on each pass.
    w.settings->allowGameplayDuringConversations = true;
    w.Step();
    EXPECT_EQ(input->directUpdates, direct + 1);
}

TEST(StateHandler, GlobalStartListRunsOnceUntilReArmed)
{
    SpineTest::World w;
    auto asset = std::make_shared<ActionListAsset>();
    auto wait = std::make_shared<ActionPause>();
    // Keeps the list running for a second, long enough to be seen after the single 0.02 s frame of
    // the load.
    wait->timeToPause = 1.0f;
    asset->actions.push_back(wait);
    w.world->GetResources().AddAsset("StartList", asset);
    w.settings->actionListOnStart = asset;
    w.LoadStandardScene();
    ActionListAssetManager* lists = KickStarter::actionListAssetManager();
    ASSERT_NE(lists, nullptr);
    EXPECT_TRUE(lists->IsListRunning(asset.get()));

    // The start list already ran during the load, so a second try is refused and returns false.
    EXPECT_FALSE(w.State().PlayGlobalOnStart());
    // Six steps of 0.25 s make 1.5 s, which is past the one-second pause.
    w.Step(0.25f, 6);
    EXPECT_FALSE(lists->IsListRunning(asset.get()));
    EXPECT_EQ(w.State().gameState(), GameState::Normal);

    // Only re-arms the list; it starts with the call to PlayGlobalOnStart that follows.
    w.State().CanGlobalOnStart();
    EXPECT_TRUE(w.State().PlayGlobalOnStart());
    EXPECT_TRUE(lists->IsListRunning(asset.get()));
}
