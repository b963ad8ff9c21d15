// Loading a save into a running game, whole: the player's record, the scene fields, the hand-back through
// Cutscene with a fade-in and the scene's on-load list, into the scene the save was made in or another, and
// after the program has been started again.
#include "tests/framework/scenes/ScenesFixture.h"

#include "engine/core/FileSystem.h"
#include "engine/core/KeyValueStore.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/Paths.h"
#include "framework/core/StateHandler.h"
#include "framework/input/PlayerInput.h"
#include "framework/save/LoadingGame.h"
#include "framework/save/SaveSystem.h"
#include "framework/scenes/SubScene.h"

#include <memory>

namespace {

using Vask::GameState;
using Vask::KickStarter;
using Vask::SceneInfo;

// Drives saves and loads through a simulated program. The file system and the key-value store
// belong to the fixture and are handed to each new world, so they are what a restart carries over.
// They are declared before the world, which is therefore destroyed first.
class LoadIntoRunningGame : public ::testing::Test {
protected:
    std::shared_ptr<Engine::MemoryFileSystem> files = std::make_shared<Engine::MemoryFileSystem>();
    std::shared_ptr<Engine::KeyValueStore> store = std::make_shared<Engine::KeyValueStore>();
    std::unique_ptr<SpineTest::World> w;
    // States in the order they were entered; LoadAndSettle empties it, so after a load its first
    // entry is the first state which that load caused.
    std::vector<GameState> statesEntered;
    /// Where the player stood and faced when the load had been applied (it may walk on afterwards).
    Engine::Vec3 placeWhenLoaded;
    float facingWhenLoaded = 0;
    GameState stateWhenLoaded = GameState::Normal;

    void SetUp() override { StartProgram(); }

    /// A new run of the program on the same save files: every process-wide state starts afresh.
    void StartProgram()
    {
        // Needed although the next line assigns anyway: make_unique would build the new world
        // before the old one is destroyed, and the old one's cleanup could then undo shared state
        // that the new one had just set.
        w.reset();
        w = std::make_unique<SpineTest::World>();
        w->world->SetFileSystem(files);
        w->world->SetKeyValueStore(store);
        w->settings->saveFileName = "Test";
        w->settings->saveTimeDisplay = Vask::SaveTimeDisplaySetting::None;
        w->world->SetBuildList({"Hall", "Attic", "Cellar"});
        // The authored hero stands at x 1 with a walk scale of 2, so restored values of 3.5 and 3
        // can't come from the scene itself.
        const std::string hero = R"({"name": "Hero", "tag": "Player", "position": [1, 0, 0], "components": [
            {"$type": "Player", "walkSpeedScale": 2}, {"$type": "Paths"}]})";
        // The route carries ConstantID 40 and exists only in Hall, so the saved path can be found
        // again only once that scene is open.
        const std::string route = R"({"id": 40, "name": "Route", "components": [{"$type": "ConstantID", "constantID": 40},
            {"$type": "Paths", "nodes": [[0, 0, 0], [6, 0, 0], [6, 4, 0]]}]})";
        AddRoom("Hall", R"("cutsceneOnLoad": 30)", hero + "," + route + "," + ScenesTest::LongCutscene(30, "HallOnLoad"));
        AddRoom("Attic", R"("cutsceneOnLoad": 31)", hero + "," + ScenesTest::LongCutscene(31, "AtticOnLoad"));
        // Cellar has neither a player nor an on-load list, which makes it useful both as a neutral
        // place to start and as a sub-scene.
        AddRoom("Cellar");
        statesEntered.clear();
        Vask::EventManager::OnEnterGameState.Add([this](GameState s) { statesEntered.push_back(s); });
        Vask::EventManager::OnFinishLoading.Add([this] {
            placeWhenLoaded = Hero().GetTransform().GetPosition();
            facingWhenLoaded = Hero().GetRotation().EulerAngles().y;
            stateWhenLoaded = w->State().gameState();
        });
    }
    void AddRoom(const std::string& name, const std::string& settingsFields = "", const std::string& objects = "")
    {
        std::string all = ScenesTest::GameEngine(settingsFields) + "," + SpineTest::MainCameraObject();
        if (!objects.empty())
            all += "," + objects;
        w->world->GetResources().AddScene(name, R"({"objects": [)" + all + "]}");
    }
    void Open(const std::string& name)
    {
        w->world->LoadScene(name);
        w->Step(0.02f, 3);
    }
    // Steps until the condition holds or the frame limit is reached, then returns the condition's
    // final value, so a timeout shows as false. The condition is called once per frame and once
    // more at the end, so it may also gather observations but must tolerate the extra call.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 300)
    {
        for (int i = 0; i < maxFrames && !done(); ++i)
            w->Step(0.02f);
        return done();
    }
    void ChangeScene(const std::string& name)
    {
        KickStarter::sceneChanger()->ChangeScene(SceneInfo(name), true);
        // Both parts are checked: the name tells which scene is active, and IsLoading tells
        // whether the changer has finished with it.
        ASSERT_TRUE(FramesUntil([&] { return Active() == name && !KickStarter::sceneChanger()->IsLoading(); }));
        w->Step(0.02f, 3);
    }
    // Gives an empty name while no scene is active, so a waiting condition simply stays false
    // instead of following a null pointer.
    std::string Active() const { return w->world->GetActiveScene() ? w->world->GetActiveScene()->name : ""; }
    Vask::Player& Hero() { return *KickStarter::player(); }
    Vask::SaveSystem& Saves() { return *KickStarter::saveSystem(); }
    // Also false when no object has that name, so a negative check alone doesn't prove that the
    // list exists.
    bool ListRunning(const std::string& name)
    {
        Engine::Object* o = w->world->Find(name);
        return o && KickStarter::actionListManager()->IsListRunning(o->GetComponent<Vask::ActionList>());
    }

    /// Loads a slot and runs until the hand-back to gameplay is over, noting what the camera did on the way.
    void LoadAndSettle(int slot, bool* fadedIn = nullptr)
    {
        statesEntered.clear();
        // After StartProgram the save was written by an earlier run, so the new save system has to
        // look through the files before a slot is loaded.
        Saves().GatherSaveFiles();
        Saves().LoadGame(slot);
        // The fade is over or in progress at varying times, so it is recorded once seen and never
        // unset. It counts only with alpha above 0, when it really covers something, and frames
        // without a main camera are passed over.
        bool sawFade = false;
        ASSERT_TRUE(FramesUntil([&] {
            if (Vask::MainCamera* camera = KickStarter::mainCamera())
                sawFade = sawFade || (camera->fadeType == Vask::FadeType::fadeIn && camera->alpha > 0.0f);
            // The load is taken as finished only when this flag returns to No, which can be
            // several frames after the scene itself has changed.
            return Saves().loadingGame == Vask::LoadingGame::No;
        }));
        w->Step(0.02f, 2);
        if (fadedIn)
            *fadedIn = sawFade;
    }

    /// Walks the player part-way along the authored route and sets its locks and names.
    void ChangeThePlayer()
    {
        Vask::Player& hero = Hero();
        // Every value set here differs from the authored one or from a plain default, so a field
        // that the save leaves out shows up in ExpectThePlayerAsChanged.
        hero.Teleport({3.5f, 1.25f, 0});
        hero.SetRotation(90.0f);
        hero.walkSpeedScale = 3.0f;
        hero.idleAnimSprite = "rest";
        hero.lockScale = true;
        hero.spriteScale = 0.5f;
        // Sets node 2 as the target and node 1 as the previous node, the last leg from (6, 0) to
        // (6, 4). The two numbers differ so that swapping them in the save would be noticed.
        hero.SetPath(w->world->Find("Route")->GetComponent<Vask::Paths>(), 2, 1);
        Vask::PlayerInput* input = KickStarter::playerInput();
        input->SetUpLock(true);
        input->runLock = Vask::PlayerMoveLock::AlwaysWalk;
    }
    void ExpectThePlayerAsChanged()
    {
        // Position and facing are compared through the snapshot taken when loading finished,
        // because a player with a path may have moved since. The remaining values don't change
        // with movement and are read live.
        Vask::Player& hero = Hero();
        EXPECT_NEAR(placeWhenLoaded.x, 3.5f, 1e-4f);
        EXPECT_NEAR(placeWhenLoaded.y, 1.25f, 1e-4f);
        EXPECT_NEAR(facingWhenLoaded, 90.0f, 0.01f);
        EXPECT_FLOAT_EQ(hero.walkSpeedScale, 3.0f);
        EXPECT_EQ(hero.idleAnimSprite, "rest");
        EXPECT_TRUE(hero.lockScale);
        EXPECT_FLOAT_EQ(hero.spriteScale, 0.5f);
        // Stops here if no path was restored, since the next line follows the pointer.
        ASSERT_NE(hero.GetPath(), nullptr);
        EXPECT_EQ(hero.GetPath()->GetObject().name, "Route");
        EXPECT_EQ(hero.GetTargetNode(), 2);
        EXPECT_EQ(hero.GetPreviousNode(), 1);
        Vask::PlayerInput* input = KickStarter::playerInput();
        EXPECT_TRUE(input->isUpLocked);
        EXPECT_EQ(input->runLock, Vask::PlayerMoveLock::AlwaysWalk);
    }
    void ExpectTheHandBack(bool fadedIn, const std::string& onLoadList)
    {
        EXPECT_EQ(stateWhenLoaded, GameState::Cutscene) << "the load completes in Cutscene";
        // An empty list has no front element, so this must be an ASSERT and not an EXPECT.
        ASSERT_FALSE(statesEntered.empty());
        EXPECT_EQ(statesEntered.front(), GameState::Cutscene);
        EXPECT_TRUE(fadedIn) << "the camera fades the restored scene in";
        EXPECT_TRUE(ListRunning(onLoadList)) << "the scene's on-load list runs after the load";
    }
};

TEST_F(LoadIntoRunningGame, AfterARestartTheSaveIsRestoredIntoTheSceneItWasMadeIn)
{
    // Opening Attic first and then changing to Hall gives the save a previous scene to carry.
    Open("Attic");
    ChangeScene("Hall");
    ASSERT_EQ(KickStarter::sceneChanger()->GetPreviousSceneInfo(true).name, "Attic");
    ChangeThePlayer();
    Saves().SaveGame(1, true, "");
    ASSERT_TRUE(Saves().DoesSaveExist(1));

    StartProgram();
    // The new run starts in a third scene with no player, so neither the hero nor the history can
    // be left over from before the save.
    Open("Cellar");
    bool fadedIn = false;
    LoadAndSettle(1, &fadedIn);
    EXPECT_EQ(Active(), "Hall");
    ExpectThePlayerAsChanged();
    EXPECT_EQ(KickStarter::sceneChanger()->GetPreviousSceneInfo(true).name, "Attic") << "the previous scene travels too";
    ExpectTheHandBack(fadedIn, "HallOnLoad");
}

TEST_F(LoadIntoRunningGame, LoadingIntoTheSameSceneRestoresThePlayerAndHandsBackTheSameWay)
{
    Open("Hall");
    ChangeThePlayer();
    Saves().SaveGame(2, true, "");

    // Undoes the position, speed, path and lock after saving. Without this the expectations would
    // hold even if the load did nothing, as the scene is the same.
    Hero().Teleport({0, 0, 0});
    Hero().walkSpeedScale = 1.0f;
    Hero().EndPath();
    KickStarter::playerInput()->SetUpLock(false);
    bool fadedIn = false;
    LoadAndSettle(2, &fadedIn);
    EXPECT_EQ(Active(), "Hall");
    ExpectThePlayerAsChanged();
    ExpectTheHandBack(fadedIn, "HallOnLoad");
    // The long on-load list keeps the game out of Normal after the load has settled.
    EXPECT_NE(w->State().gameState(), GameState::Normal) << "the on-load list is blocking";
}

TEST_F(LoadIntoRunningGame, OpenSubScenesAreReopenedAndAnOrdinarySceneChangeRunsNoOnLoadList)
{
    Open("Hall");
    ASSERT_TRUE(KickStarter::sceneChanger()->AddSubScene(SceneInfo("Cellar")));
    w->Step(0.02f, 4);
    // Shows that the sub-scene was really open when the save was made; otherwise its return below
    // would have another cause.
    ASSERT_EQ(KickStarter::sceneChanger()->GetSubScenes().size(), 1u);
    Saves().SaveGame(3, true, "");

    StartProgram();
    Open("Attic");
    // Checked before the load, as the contrast to the lists that do run after one.
    EXPECT_FALSE(ListRunning("AtticOnLoad")) << "a scene that is simply opened does not run its on-load list";
    LoadAndSettle(3);
    // The load flag can clear before the sub-scene is back, so it gets the same four frames as
    // after AddSubScene above.
    w->Step(0.02f, 4);
    ASSERT_EQ(KickStarter::sceneChanger()->GetSubScenes().size(), 1u);
    EXPECT_EQ(KickStarter::sceneChanger()->GetSubScenes().front()->sceneInfo.name, "Cellar");
}

} // namespace
