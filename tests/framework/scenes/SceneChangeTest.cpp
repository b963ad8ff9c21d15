/*
 * Follows a scene change from the request to the finished room, with plain, asynchronous,
 * preloaded and loading-screen loads. ChangeScene decides at once whether to accept, and an
 * accepted change raises the before event within the call, while the load itself needs frames that
 * SettleChange or Watch steps. Event counters and the list of active scenes seen on the way show
 * what happened in between. The failure tests at the end cover scene files that are missing or
 * unreadable, either before the old room is left or after it. Rooms and settings have to be in
 * place before the change is asked for.
 */
#include "tests/framework/scenes/ScenesFixture.h"

#include "engine/core/Scene.h"
#include "framework/core/SettingsManager.h"
#include "framework/save/LoadingGame.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/StateHandler.h"

using Vask::EventManager;
using Vask::SceneInfo;

namespace {

class SceneChange : public ScenesTest::ScenesWorld {
protected:
    // An unchanged count after a request shows that it was refused, since an accepted change
    // raises the before event during the call.
    int before = 0;
    int after = 0;
    std::vector<std::string> activeScenesSeen;

    // No rooms are built here. Tests call Build themselves, because they need different sets of
    // rooms.
    void SetUp() override
    {
        EventManager::OnBeforeChangeScene.Add([this] { ++before; });
        EventManager::OnAfterChangeScene.Add([this](Vask::LoadingGame) { ++after; });
    }
    /// Steps frames, noting each frame's active scene.
    bool Watch(const std::function<bool()>& done, int maxFrames = 300)
    {
        // The condition is tested before each frame, so nothing is stepped when it already holds.
        // The last call to done() below counts a condition met on the final frame.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Frames(1);
            // Only changes are noted, so Loading, Loading, Attic is kept as Loading, Attic. The
            // room that was open at the start appears only if it is still active after the first
            // frame.
            if (activeScenesSeen.empty() || activeScenesSeen.back() != Active())
                activeScenesSeen.push_back(Active());
        }
        return done();
    }
    // Both checks are needed: during the final delay IsLoading is already false while the change
    // is still in flight.
    bool Settled() { return !Changer().IsChangeInFlight() && !Changer().IsLoading(); }
};

TEST_F(SceneChange, PlainChangeStoresThePreviousSceneAndRaisesBothEvents)
{
    Build({"Hall", "Attic"});
    Open("Hall");
    Changer().ChangeScene(SceneInfo("Attic"), true);
    EXPECT_TRUE(Changer().IsLoading());
    EXPECT_EQ(before, 1);
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(Active(), "Attic");
    EXPECT_EQ(Changer().GetPreviousSceneInfo(true).name, "Hall");
    EXPECT_EQ(Changer().GetPreviousSceneInfo(true).number, 0);
    EXPECT_EQ(Changer().GetPreviousSceneInfo(false).name, "Hall");
    EXPECT_EQ(Changer().thisSceneInfo.name, "Attic");
    // Lists kept across the change go on once the change is complete.
    EXPECT_TRUE(FramesUntil([&] { return after == 1; }, 10));
}

TEST_F(SceneChange, ChangeWithoutRoomDataKeepsThePreviousScene)
{
    Build({"Hall", "Attic"});
    Open("Hall");
    // Without room data the change still takes place, but the Hall is not recorded as the previous
    // scene.
    Changer().ChangeScene(SceneInfo("Attic"), false);
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(Active(), "Attic");
    EXPECT_TRUE(Changer().GetPreviousSceneInfo(true).IsNull());
}

TEST_F(SceneChange, TheOpenSceneReloadsOnlyWhenForced)
{
    Build({"Hall", "Attic"});
    Open("Hall");
    Engine::Object* oldEngine = Find("GameEngine");
    // The open scene is recognised both by name and by number, so neither request starts a change
    // or raises the event.
    Changer().ChangeScene(SceneInfo("Hall"), true);
    Changer().ChangeScene(SceneInfo(0), true);
    EXPECT_FALSE(Changer().IsChangeInFlight());
    EXPECT_EQ(before, 0);

    // The third argument forces the reload.
    Changer().ChangeScene(SceneInfo(0), true, true);
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(Active(), "Hall");
    // A different GameEngine object shows that the scene was really loaded again. The old pointer
    // is only compared, as its object may be gone.
    EXPECT_NE(Find("GameEngine"), oldEngine);
}

TEST_F(SceneChange, ASceneNotInTheBuildIsRefusedBeforeAnythingIsLeft)
{
    Build({"Hall", "Attic"});
    Open("Hall");
    // One scene is missing by name and one by number. With two rooms in the build, only 0 and 1
    // are valid numbers.
    for (const SceneInfo& missing : {SceneInfo("Garden"), SceneInfo(7)}) {
        Changer().ChangeScene(missing, true);
        EXPECT_FALSE(Changer().IsChangeInFlight());
    }
    EXPECT_EQ(Warnings("Cannot change to scene 'Garden' - it is not in the build."), 1u);
    EXPECT_EQ(Warnings("Cannot change to scene '7' - it is not in the build."), 1u);
    EXPECT_EQ(before, 0);
    EXPECT_TRUE(Changer().GetPreviousSceneInfo(true).IsNull());
    // A change that had been started in spite of the warning would show within these frames.
    Frames(3);
    EXPECT_EQ(Active(), "Hall");
}

TEST_F(SceneChange, ARefusedChangeLeavesTheChangeInFlightAndItsCharacterHandOff)
{
    Build({"Hall", "Attic", "Cellar"});
    AddRoom("Attic", "", ScenesTest::PlayerObject(0, 0) + R"(, {"name": "Guard", "position": [1, 2, 0],
        "components": [{"$type": "NPC"}, {"$type": "ConstantID", "constantID": 42}]})");
    Open("Hall");
    // The last two arguments name the character with ID 42, which is the Guard, and ask the player
    // to take over its position.
    Changer().ChangeScene(SceneInfo("Attic"), true, false, 42, true);
    // This request comes while the first is in flight and is refused. If it stored its arguments
    // before being refused, 0 and false would replace the hand-off for the Guard.
    Changer().ChangeScene(SceneInfo("Cellar"), true, false, 0, false);
    EXPECT_EQ(Changer().removeNPCID, 42);
    EXPECT_TRUE(Changer().takeNPCPosition);
    EXPECT_EQ(before, 1);
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(Active(), "Attic");

    Engine::Object* guard = Find("Guard");
    Engine::Object* hero = Find("Hero");
    ASSERT_TRUE(guard && hero);
    // The hero starts at (0, 0) and takes the Guard's place at (1, 2). The Guard is moved out of
    // the way by (100, -100), which gives 1 + 100 = 101 and 2 - 100 = -98.
    EXPECT_FLOAT_EQ(hero->transform.GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(hero->transform.GetPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(guard->transform.GetPosition().x, 101.0f);
    EXPECT_FLOAT_EQ(guard->transform.GetPosition().y, -98.0f);
    // The ID is reset once it has been used, so it can't affect a later change.
    EXPECT_EQ(Changer().removeNPCID, 0);
}

TEST_F(SceneChange, PreviousSceneAtTheStartWarnsAndDoesNothing)
{
    Build({"Hall", "Attic"});
    Open("Hall");
    Changer().LoadPreviousScene();
    EXPECT_EQ(Warnings("Cannot load previous scene - no scene data present!"), 1u);
    EXPECT_FALSE(Changer().IsChangeInFlight());

    Changer().ChangeScene(SceneInfo("Attic"), true);
    ASSERT_TRUE(SettleChange());
    Changer().LoadPreviousScene();
    EXPECT_TRUE(Changer().IsChangeInFlight()) << Changer().thisSceneInfo.GetLabel() << " prev " << Changer().previousSceneInfo.GetLabel();
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(Active(), "Hall");
    // Going back is itself a change that keeps room data, so the two rooms swap roles and the
    // Attic is now the previous one.
    EXPECT_EQ(Changer().GetPreviousSceneInfo(true).name, "Attic");
}

TEST_F(SceneChange, LoadingScreenShowsTheLoadingSceneOnTheWay)
{
    Build({"Hall", "Attic", "Loading"});
    // The settings must be made before ChangeScene, which goes by way of the loading scene only
    // when this one is on.
    w.settings->useLoadingScreen = true;
    w.settings->loadingSceneIs = Vask::ChooseSceneBy::Name;
    w.settings->loadingSceneName = "Loading";
    Open("Hall");
    Changer().ChangeScene(SceneInfo("Attic"), true);
    ASSERT_TRUE(Watch([&] { return Settled(); }));
    Frames(2);
    EXPECT_EQ(activeScenesSeen, (std::vector<std::string>{"Loading", "Attic"}));
    // The loading scene is only passed through and must not become the previous scene, or going
    // back would lead to it.
    EXPECT_EQ(Changer().GetPreviousSceneInfo(true).name, "Hall");
}

TEST_F(SceneChange, HeldLoadAfterTheDelayStillRefusesAnotherChange)
{
    Build({"Hall", "Attic", "Loading"});
    w.settings->useLoadingScreen = true;
    w.settings->loadingSceneIs = Vask::ChooseSceneBy::Number;
    // Loading is the third room in Build, so its number is 2.
    w.settings->loadingScene = 2;
    w.settings->useAsyncLoading = true;
    // The delay opens the stretch of time that this test needs, in which the load is held but the
    // change is not finished.
    w.settings->loadingDelay = 0.1f;
    Open("Hall");
    Changer().ChangeScene(SceneInfo("Attic"), true);

    // The load holds at 0.9 with isLoading cleared while the final delay runs.
    ASSERT_TRUE(Watch([&] { return !Changer().IsLoading() && Changer().IsChangeInFlight(); }));
    EXPECT_EQ(Active(), "Loading");
    EXPECT_FLOAT_EQ(Changer().loadingProgress, 0.9f);
    // The first change has already raised the event, so the second request is judged by whether
    // the count grows from here.
    int beforeNow = before;
    Changer().ChangeScene(SceneInfo("Hall"), true);
    EXPECT_EQ(before, beforeNow);

    ASSERT_TRUE(Watch([&] { return Settled(); }));
    Frames(5);
    EXPECT_EQ(Active(), "Attic");
}

TEST_F(SceneChange, AsynchronousChangeReportsProgress)
{
    Build({"Hall", "Attic"});
    w.settings->useAsyncLoading = true;
    Open("Hall");
    EXPECT_FLOAT_EQ(Changer().GetLoadingProgress(), 0.0f);
    Changer().ChangeScene(SceneInfo(1), true);
    std::vector<float> progress;
    ASSERT_TRUE(Watch([&] {
        // Progress is sampled only while loading. The first sample is taken before any frame is
        // stepped, since Watch tests its condition first.
        if (Changer().IsLoading())
            progress.push_back(Changer().GetLoadingProgress());
        return Settled();
    }));
    EXPECT_EQ(Active(), "Attic");
    // With fewer than two samples, comparing the first with the last would say nothing about
    // progress.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_LT(progress.front(), progress.back());
    EXPECT_LE(progress.back(), 1.0f);
}

TEST_F(SceneChange, LoadingProgressWithoutAsynchronousLoadingWarns)
{
    Build({"Hall"});
    Open("Hall");
    // The call warns and gives 0 when asynchronous loading is off, even with no change under way.
    EXPECT_FLOAT_EQ(Changer().GetLoadingProgress(), 0.0f);
    EXPECT_EQ(Warnings("Cannot get the loading progress because asynchronous loading is not enabled in the Settings Manager."), 1u);
}

TEST_F(SceneChange, PreloadThenChangeToAnotherSceneWarnsAndDropsThePreload)
{
    Build({"Hall", "Attic", "Cellar"});
    w.settings->useAsyncLoading = true;
    Open("Hall");
    int preloaded = 0;
    // The sum grows by one only for a preload of the Attic. A null info adds nothing.
    EventManager::OnCompleteScenePreload.Add([&](SceneInfo* info) { preloaded += info && info->name == "Attic"; });
    Changer().PreloadScene(SceneInfo("Attic"));
    ASSERT_TRUE(FramesUntil([&] { return preloaded == 1; }));
    EXPECT_EQ(Active(), "Hall");
    // Asking again for the scene that is already held is harmless, so it is logged as information
    // and not as a warning.
    Changer().PreloadScene(SceneInfo("Attic"));
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Info, "Skipping preload of scene 'Attic' - already preloaded."), 1u);

    Changer().ChangeScene(SceneInfo("Cellar"), true);
    EXPECT_EQ(Warnings("Opening scene 'Cellar', but have preloaded scene 'Attic'.  Preloaded data must be scrapped."), 1u);
    // The preload record is dropped within the call, before the Cellar has loaded.
    EXPECT_TRUE(Changer().preloadSceneInfo.IsNull());
    ASSERT_TRUE(SettleChange());
    Frames(3);
    EXPECT_EQ(Active(), "Cellar");
}

TEST_F(SceneChange, PreloadThenChangeToThatSceneActivatesTheHeldLoad)
{
    Build({"Hall", "Attic"});
    w.settings->useAsyncLoading = true;
    Open("Hall");
    Changer().PreloadScene(SceneInfo("Attic"));
    // A preload stops at 0.9 and waits there until its scene is allowed to become active.
    ASSERT_TRUE(FramesUntil([&] { return Changer().preloadAsync && Changer().preloadAsync->progress >= 0.9f; }));
    Frames(3);
    // This handle keeps the held load within reach after the scene changer has let go of its own.
    auto held = Changer().preloadAsync;
    EXPECT_FALSE(held->isDone);
    EXPECT_EQ(Active(), "Hall");

    Changer().ChangeScene(SceneInfo("Attic"), true);
    ASSERT_TRUE(SettleChange());
    // It is the same load that now finishes, which shows that the Attic was not loaded a second
    // time.
    EXPECT_TRUE(held->isDone);
    EXPECT_EQ(Active(), "Attic");
    EXPECT_FALSE(Changer().preloadAsync);
    EXPECT_TRUE(Changer().preloadSceneInfo.IsNull());
}

TEST_F(SceneChange, ASecondPreloadOfAnotherSceneIsRefused)
{
    Build({"Hall", "Attic", "Cellar"});
    w.settings->useAsyncLoading = true;
    Open("Hall");
    Changer().PreloadScene(SceneInfo("Attic"));
    Frames(2);
    Changer().PreloadScene(SceneInfo("Cellar"));
    EXPECT_EQ(Warnings("Cannot preload scene 'Cellar' - scene 'Attic' is already preloaded."), 1u);
    // The refused second preload leaves the first one usable, so a change to the Attic still
    // works.
    Changer().ChangeScene(SceneInfo("Attic"), true);
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(Active(), "Attic");
}

} // namespace

namespace {

class SceneChangeFailure : public SceneChange {
protected:
    float FadeAlpha() const
    {
        Vask::MainCamera* camera = Vask::KickStarter::mainCamera();
        // Without a camera the result is -1, which matches neither the covered (1) nor the clear
        // (0) value that the tests expect.
        return camera ? camera->alpha : -1.0f;
    }
    size_t Errors(const std::string& text) const { return w.CountLog(Engine::LogLevel::Error, text); }
};

} // namespace

TEST_F(SceneChangeFailure, ASceneThatCannotBeReadIsRefusedBeforeAnythingIsLeft)
{
    // Attic is in the build without a file; Cellar's file is not JSON.
    Build({"Hall", "Attic", "Cellar"}, false);
    // Busy is not a start cutscene, so the test starts it by hand. If it is still running later,
    // the refused change did not end the room's lists.
    AddRoom("Hall", "", ScenesTest::LongCutscene(20, "Busy"));
    w.world->GetResources().AddScene("Cellar", R"({"objects": [,]})");
    Open("Hall");
    Find("Busy")->GetComponent<Vask::ActionList>()->Interact();
    ASSERT_TRUE(IsRunning("Busy"));
    // The Cellar's text stops at "column", so the test does not depend on the exact place where
    // the parser gave up.
    const std::pair<const char*, const char*> cases[] = {
        {"Attic", "Cannot change to scene 'Attic' - scenes/Attic.scene.json is missing."},
        {"Cellar", "Cannot change to scene 'Cellar' - scenes/Cellar.scene.json: not a valid scene file: parse error at line 1, column"},
    };
    for (const auto& [scene, error] : cases) {
        SCOPED_TRACE(scene);
        // The author faded out before asking for the change: the fade is undone when it is refused.
        Vask::KickStarter::mainCamera()->FadeOut(0);
        Changer().ChangeScene(SceneInfo(scene), true);
        EXPECT_FALSE(Changer().IsChangeInFlight());
        EXPECT_EQ(Errors(error), 1u);
        // The frames come before the checks so that a late effect of the refused change would be
        // seen.
        Frames(3);
        EXPECT_EQ(before, 0);
        EXPECT_EQ(Active(), "Hall");
        EXPECT_TRUE(IsRunning("Busy"));
        EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);
        EXPECT_TRUE(Changer().GetPreviousSceneInfo(true).IsNull());
    }
    // By build number the same.
    Changer().ChangeScene(SceneInfo(2), true);
    // The message names the scene as it was asked for, here '2', but gives the file found for that
    // number.
    EXPECT_EQ(Errors("Cannot change to scene '2' - scenes/Cellar.scene.json: not a valid scene file"), 1u);
    EXPECT_FALSE(Changer().IsChangeInFlight());
}

TEST_F(SceneChangeFailure, ALoadThatFailsAfterTheSceneWasLeftShowsTheOldRoomAgain)
{
    Build({"Hall", "Attic"});
    Open("Hall");
    Engine::Object* hallEngine = Find("GameEngine");
    // The Attic's file is still good at this point, so the early check passes and the change is
    // accepted.
    Changer().ChangeScene(SceneInfo("Attic"), true);
    ASSERT_TRUE(Changer().IsChangeInFlight());
    EXPECT_FLOAT_EQ(FadeAlpha(), 1.0f);
    // The file goes bad between the check and the load.
    w.world->GetResources().AddScene("Attic", "not json");
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(Active(), "Hall");
    // Finding the same object shows that the Hall was kept as it was and not loaded again.
    EXPECT_EQ(Find("GameEngine"), hallEngine);
    EXPECT_EQ(Errors("scenes/Attic.scene.json: not a valid scene file"), 1u);
    EXPECT_EQ(Errors("Could not open scene 'Attic' - staying in 'Hall'."), 1u);
    EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);
    EXPECT_EQ(w.State().gameState(), Vask::GameState::Normal);
    // The previous scene is empty again, although the Hall had been left with its room data.
    EXPECT_TRUE(Changer().GetPreviousSceneInfo(true).IsNull());
    EXPECT_EQ(Changer().thisSceneInfo.name, "Hall");

    // The game goes on: a later change to a good file works.
    w.world->GetResources().AddScene("Attic", R"({"objects": [)" + ScenesTest::GameEngine() + "," + SpineTest::MainCameraObject() + "]}");
    Changer().ChangeScene(SceneInfo("Attic"), true);
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(Active(), "Attic");
    EXPECT_EQ(Changer().GetPreviousSceneInfo(true).name, "Hall");
}

TEST_F(SceneChangeFailure, TheLoadingSceneStaysInViewAndAFailedLoadReturnsToTheOldRoom)
{
    Build({"Hall", "Attic", "Loading"});
    w.settings->useLoadingScreen = true;
    w.settings->loadingSceneIs = Vask::ChooseSceneBy::Name;
    w.settings->loadingSceneName = "Loading";
    w.settings->useAsyncLoading = true;
    w.settings->loadingDelay = 0.2f;
    Open("Hall");
    Changer().ChangeScene(SceneInfo("Attic"), true);
    // While the next scene loads, the loading scene is shown, not faded out.
    ASSERT_TRUE(Watch([&] { return Active() == "Loading" && Changer().loadingProgress > 0.0f; }));
    EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);
    w.world->GetResources().AddScene("Attic", "not json");
    ASSERT_TRUE(Watch([&] { return Settled() && Active() == "Hall"; }));
    // The loading scene is the active one when the load fails, so the message names it. The return
    // to the Hall comes after that.
    EXPECT_EQ(Errors("Could not open scene 'Attic' - staying in 'Loading'."), 1u);
    // The list is kept across both Watch calls, so it shows the whole way there and back.
    EXPECT_EQ(activeScenesSeen, (std::vector<std::string>{"Loading", "Hall"}));
    Frames(5);
    EXPECT_EQ(Active(), "Hall");
    EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);
}
