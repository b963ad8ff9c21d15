/*
 * Loads small scenes and checks what start-up makes of them: which player ends up in charge and
 * under which ID, which problems are logged, and which stay quiet by design. Settings are changed
 * on a SpineTest::World before the scene is loaded, since start-up reads them while loading;
 * results are then read from KickStarter's static accessors and the captured log. The last two
 * tests change settings after loading instead, to show that log filtering and the list of
 * unconnected hooks follow the current values.
 */
#include "tests/framework/core/SpineTestWorld.h"

#include "framework/characters/Player.h"
#include "framework/core/Hooks.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/scenes/SceneChanger.h"

#include <gtest/gtest.h>

using namespace Vask;

namespace {

// Ends each framework message that Logged looks for, so the expected texts in the tests can leave
// it out.
const std::string kBanner = "\n\n -> Vask debug logger";

// Compares the whole text and the level, so a message with different wording or severity does not
// count. World::CountLog is the looser check, which finds a part of a text.
bool Logged(SpineTest::World& w, Engine::LogLevel level, const std::string& message)
{
    for (auto& e : w.log->entries)
        if (e.level == level && e.text == message + kBanner)
            return true;
    return false;
}

} // namespace

// Each case has a block of its own, so the first world is destroyed and the process state reset
// before the second is built.
TEST(StartUp, MissingReferencesAndManagersAreReportedAndStartUpGoesOn)
{
    {
        // Passing false leaves out the References asset as a whole, which leads to one general
        // error.
        SpineTest::World w(false);
        w.LoadStandardScene();
        EXPECT_TRUE(Logged(w, Engine::LogLevel::Error, "No References object found. Please add resources/References.asset.json, naming the manager assets"));
        ASSERT_NE(KickStarter::stateHandler(), nullptr);
        EXPECT_TRUE(w.State().hasGameEngine == false); // no settings manager: the first start clears it
    }
    {
        SpineTest::World w(false);
        // Here the asset exists but names no managers, so start-up gets past the general error and
        // reports each manager by itself. w.references stays null, as only AddManagers fills it.
        w.world->GetResources().AddAsset("References", std::make_shared<References>());
        w.LoadStandardScene();
        // The order matters: errors are compared by position, so this is also the order in which
        // start-up checks the managers.
        const char* expected[] = {
            "No Scene Manager found - please set one in resources/References.asset.json: \"sceneManager\" names its asset (such as \"managers/Scene\" for resources/managers/Scene.asset.json)",
            "No Settings Manager found - please set one in resources/References.asset.json: \"settingsManager\" names its asset (such as \"managers/Settings\" for resources/managers/Settings.asset.json)",
            "No Actions Manager found - please set one in resources/References.asset.json: \"actionsManager\" names its asset (such as \"managers/Actions\" for resources/managers/Actions.asset.json)",
            "No Inventory Manager found - please set one in resources/References.asset.json: \"inventoryManager\" names its asset (such as \"managers/Inventory\" for resources/managers/Inventory.asset.json)",
            "No Variables Manager found - please set one in resources/References.asset.json: \"variablesManager\" names its asset (such as \"managers/Variables\" for resources/managers/Variables.asset.json)",
            "No Speech Manager found - please set one in resources/References.asset.json: \"speechManager\" names its asset (such as \"managers/Speech\" for resources/managers/Speech.asset.json)",
            "No Cursor Manager found - please set one in resources/References.asset.json: \"cursorManager\" names its asset (such as \"managers/Cursor\" for resources/managers/Cursor.asset.json)",
            "No Menu Manager found - please set one in resources/References.asset.json: \"menuManager\" names its asset (such as \"managers/Menus\" for resources/managers/Menus.asset.json)",
        };
        std::vector<std::string> errors;
        for (auto& e : w.log->entries)
            if (e.level == Engine::LogLevel::Error && e.text.find("Manager found - please set one") != std::string::npos)
                errors.push_back(e.text);
        // Has to be an ASSERT, because the loop below indexes expected by the number of errors
        // found and would read past its end if there were more.
        ASSERT_EQ(errors.size(), std::size(expected));
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i], expected[i] + kBanner);
        EXPECT_NE(KickStarter::persistentEngine(), nullptr);
        size_t inventoryErrors = 0;
        // Each comparison adds 0 or 1. The whole log is searched, so a repeat of the message in
        // another form would be counted too.
        for (auto& e : w.log->entries)
            inventoryErrors += e.level == Engine::LogLevel::Error && e.text.find("No Inventory Manager found") != std::string::npos;
        EXPECT_EQ(inventoryErrors, 1u) << "one missing manager, one message";
    }
}

TEST(StartUp, SceneWithoutKickStarterOrCameraIsReported)
{
    SpineTest::World w;
    // Uses LoadScene, because LoadStandardScene would add the very camera and KickStarter
    // component whose absence is tested.
    w.LoadScene(R"({"name": "GameEngine", "components": [{"$type": "SceneSettings"}, {"$type": "MultiSceneChecker"}]})");
    EXPECT_TRUE(Logged(w, Engine::LogLevel::Error, "No MainCamera found - please click 'Organise room objects' in the Scene Manager to create one."));
    EXPECT_TRUE(Logged(w, Engine::LogLevel::Error, "No KickStarter component found in the scene!"));
    // Nothing woke, so no persistent engine was made.
    EXPECT_EQ(KickStarter::persistentEngine(), nullptr);
}

TEST(StartUp, InScenePlayerGetsTheLocalIDOfTheScene)
{
    SpineTest::World w;
    w.LoadStandardScene(R"({"name": "Hero", "tag": "Player", "components": [{"$type": "Player", "ID": 7}]})", 3);
    Player* p = KickStarter::player();
    ASSERT_NE(p, nullptr);
    // The local ID is -2 minus the build index, so index 3 gives -5. The ID 7 from the scene's
    // JSON is overwritten.
    EXPECT_EQ(p->ID, -5);
    EXPECT_TRUE(p->IsInitialised());

    // With player switching the same scene warns about in-scene players.
    SpineTest::World w2;
    // From here KickStarter answers for w2, whose constructor made its own world current, although
    // w lives on until the test ends.
    w2.settings->playerSwitching = PlayerSwitching::Allow;
    w2.LoadStandardScene(R"({"name": "Hero", "tag": "Player", "components": [{"$type": "Player"}]})", 1);
    EXPECT_EQ(KickStarter::player()->ID, -3);
    EXPECT_TRUE(Logged(w2, Engine::LogLevel::Warning,
                       "The use of 'in-scene' local Players is not recommended when Player-switching is enabled - consider using the "
                       "'Player: Switch' Action to change Player instead."));
}

TEST(StartUp, TaggedObjectWithoutPlayerIsReplacedByTheDefaultPlayer)
{
    SpineTest::World w;
    w.AddTemplate("Players/Ben", R"({"name": "Ben", "tag": "Player", "components": [{"$type": "Player"}]})");
    // Names the template by its resource name; it has to be set before the load, when the default
    // player is chosen.
    w.settings->player = "Players/Ben";
    w.LoadStandardScene(R"({"name": "Statue", "tag": "Player"})");
    EXPECT_TRUE(Logged(w, Engine::LogLevel::Warning,
                       "Found object: Statue, which is tagged as Player but has no Player component - removing from scene to make way for "
                       "Vask player."));
    // The tagged object is destroyed and not merely passed over, so that a search by tag cannot
    // find it in place of the real player.
    EXPECT_EQ(w.world->Find("Statue"), nullptr);
    Player* p = KickStarter::player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetObject().name, "Ben");
    // A player made from the settings gets 0 here. Had it been treated as an in-scene player,
    // build index 0 would have given -2.
    EXPECT_EQ(p->ID, 0);
    EXPECT_TRUE(p->IsInitialised());
}

TEST(StartUp, TheDefaultPlayerStepsInWhereTheSceneHasAStartForOne)
{
    const char* start = R"({"name": "Entrance", "components": [{"$type": "PlayerStart"}]})";
    // Shared by both worlds below, so that the PlayerStart in the scene is what decides whether a
    // player is made.
    auto setUp = [](SpineTest::World& w) {
        w.AddTemplate("Players/Ben", R"({"name": "Ben", "tag": "Player", "components": [{"$type": "Player"}]})");
        w.AddTemplate("Players/Ada", R"({"name": "Ada", "tag": "Player", "components": [{"$type": "Player"}]})");
        w.settings->movementMethod = MovementMethod::PointAndClick;
        w.settings->playerSwitching = PlayerSwitching::Allow;
        // The default is listed second on purpose: picking Ben shows that the isDefault flag
        // decides, not the position in the list.
        w.settings->players = {PlayerTemplate{.playerOb = "Players/Ada", .ID = 4}, PlayerTemplate{.playerOb = "Players/Ben", .ID = 7, .isDefault = true}};
    };

    // A title scene has nowhere to put a player, so none is made.
    SpineTest::World title;
    setUp(title);
    title.LoadStandardScene();
    EXPECT_EQ(KickStarter::player(), nullptr);
    // Searches by tag as well, in case a player object was created without being made the current
    // one.
    EXPECT_TRUE(title.world->FindObjectsWithTag("Player").empty());

    // A room with a start gets the default entry of the settings' players, under that entry's ID, kept across loads.
    SpineTest::World w;
    setUp(w);
    w.LoadStandardScene(start, 2);
    Player* ben = KickStarter::player();
    ASSERT_NE(ben, nullptr);
    EXPECT_EQ(ben->GetObject().name, "Ben");
    EXPECT_EQ(ben->ID, 7);
    EXPECT_TRUE(ben->IsInitialised());
    // Living in the persistent scene is what lets the player outlast the next load.
    EXPECT_TRUE(ben->GetObject().GetScene()->isPersistentScene);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "No Player found"), 0u);

    // The next room takes him over as he is: no second player and no local ID.
    Engine::Ref<Player> carried(ben);
    // Must come before the load, so that start-up of the next scene finds the player it is to take
    // over.
    KickStarter::sceneChanger()->SetPlayerOnTransition(ben);
    w.LoadStandardScene(start, 3);
    // The Ref turns false once its object is destroyed, so this shows that the same player
    // survived and was not replaced by a new one from the same template.
    ASSERT_TRUE(carried);
    EXPECT_EQ(KickStarter::player(), carried.Get());
    // A local ID for build index 3 would have been -5.
    EXPECT_EQ(carried->ID, 7);
    EXPECT_EQ(w.world->FindObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "'in-scene' local Players"), 0u);
}

TEST(StartUp, DuplicateCloneOfTheDefaultPlayerIsRemoved)
{
    SpineTest::World w;
    w.AddTemplate("Players/Ben", R"({"name": "Ben", "tag": "Player", "components": [{"$type": "Player"}]})");
    w.settings->player = "Players/Ben";
    // The raw string needs the delimiter J, because the name "Ben(Clone)" contains a closing
    // bracket followed by a quote, which would end a plain raw string early.
    w.LoadStandardScene(R"J({"name": "Ben(Clone)", "tag": "Player", "components": [{"$type": "Player"}]},
                           {"name": "Ben", "tag": "Player", "components": [{"$type": "Player"}]})J");
    EXPECT_EQ(w.world->Find("Ben(Clone)"), nullptr);
    ASSERT_NE(KickStarter::player(), nullptr);
    EXPECT_EQ(KickStarter::player()->GetObject().name, "Ben");
    // Only the object's name is looked for, so the wording of the warning may change without
    // breaking this test.
    EXPECT_GT(w.CountLog(Engine::LogLevel::Warning, "Ben(Clone)"), 0u);
}

TEST(StartUp, CarriedOverPlayerGivesWayToTheScenesOwnPlayer)
{
    SpineTest::World w;
    w.LoadStandardScene(R"({"name": "Traveller", "tag": "Player", "components": [{"$type": "Player"}]})", 1);
    Player* traveller = KickStarter::player();
    ASSERT_NE(traveller, nullptr);
    // This player came with the scene, so it has to be moved out of the scene by hand to survive
    // the next load.
    w.world->DontDestroyOnLoad(&traveller->GetObject());
    KickStarter::sceneChanger()->SetPlayerOnTransition(traveller);
    // Replaces the local ID -3 with a value that no step of the next load would give, as build
    // index 2 stands for -4. An unchanged 4 then proves that the ID was left alone.
    traveller->ID = 4;

    // A scene without its own player keeps the carried-over one as it is.
    w.LoadStandardScene("", 2);
    ASSERT_EQ(KickStarter::player(), traveller);
    EXPECT_EQ(traveller->ID, 4);

    // A scene with its own player replaces it.
    Engine::Ref<Player> old(traveller);
    w.LoadStandardScene(R"({"name": "Local", "tag": "Player", "components": [{"$type": "Player"}]})", 5);
    // The carried-over player is destroyed, so traveller must not be used from here on.
    EXPECT_FALSE(old);
    Player* local = KickStarter::player();
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetObject().name, "Local");
    // The scene's own player gets a local ID as usual: -2 minus 5 is -7.
    EXPECT_EQ(local->ID, -7);
}

TEST(StartUp, MissingPlayerIsReportedUnlessMovementIsNone)
{
    const char* start = R"({"name": "Entrance", "components": [{"$type": "PlayerStart"}]})";
    SpineTest::World w;
    // AddManagers sets the movement method to None, which silences the warning, so it is changed
    // here and left alone in the second world.
    w.settings->movementMethod = MovementMethod::PointAndClick;
    w.LoadStandardScene(start);
    EXPECT_TRUE(Logged(w, Engine::LogLevel::Warning,
                       "No Player found - please set one using the Settings Manager, tagging it as Player and placing it in a Resources folder"));
    SpineTest::World quiet;
    quiet.LoadStandardScene(start);
    EXPECT_EQ(quiet.CountLog(Engine::LogLevel::Warning, "No Player found"), 0u);
}

TEST(StartUp, SceneWithoutPlayerStartNeedsNoPlayerNorWalkableArea)
{
    // A title or cutscene scene: nowhere to put a player, so its absence and the missing walkable area are by design.
    SpineTest::World bare;
    bare.settings->movementMethod = MovementMethod::PointAndClick;
    bare.LoadStandardScene();
    EXPECT_EQ(bare.CountLog(Engine::LogLevel::Warning, "No Player found"), 0u);
    EXPECT_EQ(bare.CountLog(Engine::LogLevel::Warning, "Could not initialise NavMesh"), 0u);

    // A room with a start but no walkable area still reports it.
    SpineTest::World room;
    room.settings->movementMethod = MovementMethod::PointAndClick;
    room.LoadStandardScene(R"({"name": "Entrance", "components": [{"$type": "PlayerStart"}]})");
    // Exactly one is expected: the check also fails if the warning is repeated.
    EXPECT_EQ(room.CountLog(Engine::LogLevel::Warning, "Could not initialise NavMesh - was one set as the Default in the Scene Manager?"), 1u);
}

TEST(VaskDebugLog, FilterFollowsTheSettingsAndEveryMessageCarriesTheBanner)
{
    SpineTest::World w;
    w.LoadStandardScene();
    struct Case {
        ShowDebugLogs show;
        // Errors have no column of their own, because they are shown in the same cases as
        // warnings: even Never hides them.
        bool info, warning;
    } cases[] = {{ShowDebugLogs::Always, true, true}, {ShowDebugLogs::OnlyWarningsOrErrors, false, true}, {ShowDebugLogs::Never, false, false}};
    for (auto& c : cases) {
        w.settings->showDebugLogs = c.show;
        // Without this, messages from the case before would still be found and a hidden one would
        // seem shown.
        w.log->Clear();
        VaskDebug::Log("i");
        VaskDebug::LogWarning("w");
        VaskDebug::LogError("e");
        EXPECT_EQ(Logged(w, Engine::LogLevel::Info, "i"), c.info);
        EXPECT_EQ(Logged(w, Engine::LogLevel::Warning, "w"), c.warning);
        EXPECT_EQ(Logged(w, Engine::LogLevel::Error, "e"), c.warning);
    }
}

TEST(UnconnectedHooks, TheLipSyncHookIsNamedOnlyWhenTheSpeechSettingsHandLinesOutside)
{
    SpineTest::World w;
    w.LoadStandardScene();
    struct Case {
        LipSyncMode mode;
        bool named;
    } cases[] = {{LipSyncMode::Off, false},    {LipSyncMode::FromSpeechText, false}, {LipSyncMode::ReadPapagayoFile, false},
                 {LipSyncMode::FaceFX, true},  {LipSyncMode::Salsa2D, true},         {LipSyncMode::RogoLipSync, true}};
    for (const Case& c : cases) {
        // Set after the scene has loaded, so the mode has to be read anew on each call to
        // UnconnectedHooks.
        w.references->speechManager->lipSyncMode = c.mode;
        const std::vector<std::string> empty = UnconnectedHooks();
        EXPECT_EQ(std::find(empty.begin(), empty.end(), "PlatformHooks.externalLipSync") != empty.end(), c.named)
            << static_cast<int>(c.mode);
        // The game's hooks are empty in a world the product did not start, and are always named.
        EXPECT_NE(std::find(empty.begin(), empty.end(), "GameHooks.onSaved"), empty.end());
    }
}
