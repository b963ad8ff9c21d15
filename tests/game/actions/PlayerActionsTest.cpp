// Player locks, the player check and player switching in the demo's Ranch (Hana, the settings' default player 0,
// and Herman, player 1), the switch also through a save file loaded into a new run.
#include "tests/game/actions/RanchWorld.h"

#include "framework/actions/library/PlayerActions.h"
#include "framework/characters/AnimEngine_SpritesNative.h"
#include "framework/characters/Player.h"
#include "framework/core/SettingsManager.h"
#include "framework/input/PlayerInput.h"
#include "framework/save/SaveSystem.h"

#include <optional>

using namespace Vask;
using ActionsTest::RanchSession;
using ActionsTest::RanchWorld;

namespace {

// The ID is what the player check, `Player::ID` and the save's `currentPlayerID` are compared
// with, while the entry indexes `settings->players`. Both are 1 here, but they are not
// interchangeable.
constexpr int kHerman = 1;
constexpr int kHermanEntry = 1; // his place in the settings' list of players

// Builds a new action on each call, so a test can spoil one field of its copy, as the out-of-range
// case does, without touching later switches.
std::shared_ptr<ActionPlayerSwitch> SwitchToHerman()
{
    auto a = std::make_shared<ActionPlayerSwitch>();
    a->playerID = kHerman;
    a->playerNumber = kHermanEntry;
    a->newPlayerPosition = ActionPlayerSwitch::NewPlayerPosition::ReplaceCurrentPlayer;
    return a;
}

// Through RanchWorld's `SetUp`, each TEST_F here begins in a world of its own, with the Ranch's
// start-up list already finished.
class PlayerActions : public RanchWorld {};

} // namespace

TEST_F(PlayerActions, ConstrainLocksEveryDirectionUnderPointAndClick)
{
    PlayerInput* input = KickStarter::playerInput();
    ASSERT_NE(input, nullptr);
    auto lock = Make<ActionPlayerLock>();
    // `Disabled` takes the movement away and `Enabled` gives it back. Only up is disabled here,
    // while the other three directions ask to be enabled, so finding them locked below proves that
    // the up value decides for all four.
    lock->doUpLock = LockType::Disabled;
    lock->doDownLock = LockType::Enabled;
    lock->doLeftLock = LockType::Enabled;
    lock->doRightLock = LockType::Enabled;
    lock->doRunLock = PlayerMoveLock::AlwaysWalk;
    lock->doGravityLock = LockType::Disabled;
    ASSERT_TRUE(RunToEnd(NewList({lock})));
    // Point-and-click movement has one lock, the up lock, for all four directions.
    EXPECT_TRUE(input->isUpLocked);
    EXPECT_TRUE(input->isDownLocked);
    EXPECT_TRUE(input->isLeftLocked);
    EXPECT_TRUE(input->isRightLocked);
    EXPECT_EQ(input->runLock, PlayerMoveLock::AlwaysWalk);
    EXPECT_TRUE(KickStarter::player()->ignoreGravity);

    // Sets nothing but the up lock. The right lock must open with it, although this action never
    // mentions right.
    auto free = Make<ActionPlayerLock>();
    free->doUpLock = LockType::Enabled;
    ASSERT_TRUE(RunToEnd(NewList({free})));
    EXPECT_FALSE(input->isUpLocked);
    EXPECT_FALSE(input->isRightLocked);
}

TEST_F(PlayerActions, SwitchReplacesHanaWhereSheStood)
{
    Player* hana = KickStarter::player();
    ASSERT_NE(hana, nullptr);
    hana->Teleport({1.5f, -2.0f, 0});
    auto* hanaEngine = dynamic_cast<AnimEngine_SpritesNative*>(hana->GetAnimEngine());
    ASSERT_NE(hanaEngine, nullptr);
    // Turns Hana left through her sprite engine, so that the facing and the direction lock checked
    // on Herman after the switch have something to be inherited from.
    hanaEngine->SetSpriteDirection(*hana, CharDirection::Left);
    Frames(1);

    auto isHerman = Make<ActionPlayerCheck>();
    isHerman->playerID = kHerman;
    // `Outcome` zeroes the probe variable before running the check, so the same action can be
    // asked again after the switch and give a fresh answer.
    EXPECT_FALSE(Outcome(isHerman));

    ASSERT_TRUE(RunToEnd(NewList({SwitchToHerman()})));
    Frames(2);
    Player* herman = KickStarter::player();
    ASSERT_NE(herman, nullptr);
    EXPECT_EQ(herman->GetObject().name, "Herman");
    EXPECT_EQ(herman->ID, kHerman);
    EXPECT_LT(Engine::Distance(herman->GetObject().transform.GetPosition(), {1.5f, -2.0f, 0}), 1e-3f);
    auto* engine = dynamic_cast<AnimEngine_SpritesNative*>(herman->GetAnimEngine());
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->lockDirection) << "Hana's render locks pass to Herman";
    EXPECT_EQ(herman->spriteDirection, "L");
    EXPECT_EQ(Find("Hana"), nullptr) << "the old player leaves the scene";
    EXPECT_TRUE(Outcome(isHerman));

    // Switching to the player already controlled changes nothing.
    ASSERT_TRUE(RunToEnd(NewList({SwitchToHerman()})));
    // Compares pointers, not names: a newly created Herman in place of the first would fail here.
    EXPECT_EQ(KickStarter::player(), herman);
    EXPECT_EQ(world.FindObjectsWithTag("Player").size(), 1u);
}

TEST_F(PlayerActions, SwitchingNeedsItToBeAllowedAndAPlayerTemplate)
{
    SettingsManager* settings = KickStarter::settingsManager();
    // Each refusal is tried in turn, and `RunToEnd` must still succeed, since a refused switch has
    // to let its list finish. Switching is allowed again afterwards so that the next cases fail
    // for their own reason.
    settings->playerSwitching = PlayerSwitching::DoNotAllow;
    ASSERT_TRUE(RunToEnd(NewList({SwitchToHerman()})));
    EXPECT_EQ(KickStarter::player()->GetObject().name, "Hana");
    settings->playerSwitching = PlayerSwitching::Allow;

    auto outOfRange = SwitchToHerman();
    // Only the list position is wrong; the player ID is still Herman's.
    outOfRange->playerNumber = 5;
    ASSERT_TRUE(RunToEnd(NewList({outOfRange})));
    EXPECT_EQ(KickStarter::player()->GetObject().name, "Hana");

    // The entry stays in the list but loses its template. This case comes last because the
    // template is not put back.
    settings->players[kHermanEntry].playerOb.clear();
    ASSERT_TRUE(RunToEnd(NewList({SwitchToHerman()})));
    EXPECT_TRUE(log->Contains("Cannot switch player - no player prefabs is defined.", Engine::LogLevel::Warning));
    EXPECT_EQ(KickStarter::player()->GetObject().name, "Hana");
}

TEST(PlayerSwitchSave, TheOldPlayersRecordGoesIntoTheSaveFile)
{
    // Held outside both sessions, so the saved file outlives the first world and the second run
    // can read it.
    auto files = std::make_shared<Engine::MemoryFileSystem>();
    int hanaID = 0;
    {
        RanchSession game(files);
        game.StartIn("Ranch");
        // Read before the switch, because afterwards `KickStarter::player()` is Herman.
        hanaID = KickStarter::player()->ID;
        KickStarter::player()->Teleport({2.0f, -2.5f, 0});
        ASSERT_TRUE(game.RunToEnd(game.NewList({SwitchToHerman()})));
        game.Frames(2);
        ASSERT_EQ(KickStarter::player()->ID, kHerman);
        KickStarter::saveSystem()->SaveGame(2);
        // The save is polled for rather than expected at once: 120 frames at 1/60 s allow it two
        // seconds of game time.
        ASSERT_TRUE(game.RunUntil([] { return KickStarter::saveSystem()->DoesSaveExist(2); }, 120));
        game.Frames(5);
    }
    // A new run reads the file back: Hana's record, as she was when Herman took over, and Herman's.
    RanchSession game(files);
    game.StartIn("Ranch");
    KickStarter::saveSystem()->LoadGame(2);
    ASSERT_TRUE(game.RunUntil([] { return RanchSession::Idle() && KickStarter::saveSystem()->loadingGame == LoadingGame::No; }, 1200));
    const auto& saved = KickStarter::saveSystem()->saveData;
    ASSERT_TRUE(saved.has_value());
    const PlayerData* hana = nullptr;
    const PlayerData* herman = nullptr;
    for (const PlayerData& p : saved->playerData) {
        if (p.playerID == hanaID)
            hana = &p;
        if (p.playerID == kHerman)
            herman = &p;
    }
    ASSERT_NE(hana, nullptr);
    // Hana had left the scene before the save was made, so these coordinates can only come from a
    // record kept when she was replaced.
    EXPECT_NEAR(hana->playerLocX, 2.0f, 0.01f);
    EXPECT_NEAR(hana->playerLocY, -2.5f, 0.01f);
    ASSERT_NE(herman, nullptr);
    EXPECT_EQ(saved->mainData.currentPlayerID, kHerman);
}

TEST(PlayerSwitchSave, ASaveInTheRanchAfterTheSwitchLoadsHermanThereFromTheTitle)
{
    auto files = std::make_shared<Engine::MemoryFileSystem>();
    const Engine::Vec3 saved{3.0f, -2.6f, 0};
    {
        RanchSession game(files);
        game.StartIn("Ranch");
        ASSERT_TRUE(game.RunToEnd(game.NewList({SwitchToHerman()})));
        game.Frames(2);
        ASSERT_EQ(KickStarter::player()->ID, kHerman);
        // Moves Herman after the switch, so the loaded position cannot be mistaken for the one he
        // took over from Hana.
        KickStarter::player()->Teleport(saved);
        game.Frames(2);
        game.SaveTo(4);
    }
    // The game started again and the save loaded from the title screen: Herman stands where he was, alone.
    RanchSession game(files);
    // Starting in another scene means the load itself has to bring the Ranch in.
    game.StartIn("Intro");
    game.LoadFrom(4);
    ASSERT_NE(game.world.GetActiveScene(), nullptr);
    EXPECT_EQ(game.world.GetActiveScene()->name, "Ranch");
    Player* player = KickStarter::player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetObject().name, "Herman");
    EXPECT_EQ(player->ID, kHerman);
    const Engine::Vec3 at = player->GetObject().transform.GetPosition();
    EXPECT_NEAR(at.x, saved.x, 0.01f);
    EXPECT_NEAR(at.y, saved.y, 0.01f);
    std::vector<std::string> tagged;
    for (Player* p : game.world.FindObjectsOfType<Player>())
        if (p->GetObject().tag == "Player")
            tagged.push_back(p->GetObject().name);
    // Comparing the whole list catches both a returning Hana and a second Herman, and a failure
    // prints the names found.
    EXPECT_EQ(tagged, std::vector<std::string>{"Herman"});
}
