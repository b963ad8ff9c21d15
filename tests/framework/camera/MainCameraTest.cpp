/*
 * Drives the main camera through switches, shakes, fades, saving, scene hiding and forced aspect
 * ratios, and checks the layers and sprites that depend on it. Requests are made directly or
 * through actions, which get AssignValues before Run; world steps then carry timed effects
 * forward. Step lengths are chosen to land clearly inside or clearly past a duration, so they must
 * change together with the durations. Aspect tests put the renderer and settings in place before
 * loading the scene.
 */
#include "engine/render/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "framework/actions/library/SceneActions.h"
#include "framework/camera/CameraActions.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/camera/LimitVisibility.h"
#include "framework/camera/Parallax2D.h"
#include "framework/core/EventManager.h"
#include "framework/save/SaveData.h"
#include "framework/scenes/SceneChanger.h"
#include "tests/framework/camera/CameraFixture.h"

#include <utility>
#include <vector>

using Vask::_Camera;
using Vask::GameCamera2D;

namespace {

// Loads the standard scene before each test. A() stands at x = 0 with ID 11 and B() at x = 10 with
// ID 12, which the position and save checks rely on.
class MainCameraTest : public CameraFixture {
protected:
    void SetUp() override { Load(); }
    _Camera* A() { return &Comp<GameCamera2D>("CamA"); }
    _Camera* B() { return &Comp<GameCamera2D>("CamB"); }
};

TEST_F(MainCameraTest, GameCamerasHandTheirRenderCameraOverToTheMainCamera)
{
    // The game camera keeps its place in the scene but its own render camera is off, so that it
    // does not draw alongside the main camera.
    EXPECT_FALSE(Obj("CamA").GetComponent<Engine::Camera>()->IsEnabled());
    EXPECT_TRUE(Main().IsEnabled());
}

TEST_F(MainCameraTest, TimedSwitchBlendsAndAnInstantOneJumps)
{
    std::vector<std::pair<_Camera*, _Camera*>> switches;
    Vask::EventManager::OnSwitchCamera.Add([&](_Camera* from, _Camera* to, float) { switches.emplace_back(from, to); });
    Main().SetGameCamera(A());
    EXPECT_FLOAT_EQ(MainX(), 0);
    Main().SetGameCamera(B(), 1.0f, Vask::MoveMethod::Linear);
    EXPECT_EQ(Main().transitionFromCamera.Get(), A());
    // Half of a linear one-second blend from x = 0 to x = 10 gives 5.
    w.Step(0.5f);
    EXPECT_NEAR(MainX(), 5, 0.01f);
    EXPECT_EQ(Main().mainCameraMode, Vask::MainCameraMode::NormalTransition);
    // At 1.1 s the blend is over: the position is exactly that of B, and the mode has gone from
    // transition back to snap.
    w.Step(0.6f);
    EXPECT_FLOAT_EQ(MainX(), 10);
    EXPECT_EQ(Main().mainCameraMode, Vask::MainCameraMode::NormalSnap);
    Main().SetGameCamera(A());
    EXPECT_FLOAT_EQ(MainX(), 0);
    EXPECT_EQ(Main().transitionFromCamera.Get(), nullptr);
    // The first switch has no camera to come from, so its source is null. The instant switch back
    // to A raises the event just as the timed one did.
    EXPECT_EQ(switches, (std::vector<std::pair<_Camera*, _Camera*>>{{nullptr, A()}, {A(), B()}, {B(), A()}}));
    Main().SetGameCamera(nullptr);
    EXPECT_EQ(Main().attachedCamera.Get(), A()) << "no camera changes nothing";
}

TEST_F(MainCameraTest, LastGameplayCameraSkipsTheAttachedOne)
{
    EXPECT_EQ(Main().GetLastGameplayCamera(), nullptr);
    // Asking before a gameplay camera has been recorded returns null and logs one warning.
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Could not get the last gameplay camera - was it previously set?"), 1u);
    Main().SetGameCamera(A());
    // A frame passes after each switch before the camera history is read.
    w.Step();
    Main().SetGameCamera(B());
    w.Step();
    EXPECT_EQ(Main().GetLastGameplayCamera(), A());

    // The switch action returns to it.
    Vask::ActionCamera action;
    action.returnToLast = true;
    action.AssignValues(nullptr);
    // Zero means the action has nothing to wait for, as the switch back is instant.
    EXPECT_EQ(action.Run(), 0);
    EXPECT_EQ(Main().attachedCamera.Get(), A());
}

TEST_F(MainCameraTest, SwitchActionWaitsForItsTransitionAndSkipsToTheEnd)
{
    Main().SetGameCamera(A());
    Vask::ActionCamera action;
    action.linkedCamera = B();
    action.transitionTime = 2;
    action.willWait = true;
    action.AssignValues(nullptr);
    // The first Run starts the transition and returns the seconds to wait; the second reports that
    // the wait is over.
    EXPECT_FLOAT_EQ(action.Run(), 2);
    EXPECT_FLOAT_EQ(action.Run(), 0);
    // No world step is taken between the runs and this call, so Skip alone must bring the camera
    // to x = 10 and end the transition.
    action.Skip();
    EXPECT_EQ(Main().mainCameraMode, Vask::MainCameraMode::NormalSnap);
    EXPECT_FLOAT_EQ(MainX(), 10);
    // Already attached: nothing to do.
    action.AssignValues(nullptr);
    EXPECT_FLOAT_EQ(action.Run(), 0);
}

TEST_F(MainCameraTest, ShakeOnA2DCameraStartsAtOneAndFallsLinearly)
{
    Main().SetGameCamera(A());
    std::vector<std::pair<float, float>> shakes;
    Vask::EventManager::OnShakeCamera.Add([&](float i, float d) { shakes.emplace_back(i, d); });
    Vask::ActionCameraShake action;
    // This value is not stored as it is: with a 2D camera attached, the main camera's intensity
    // reads 1 right after the action runs.
    action.shakeIntensity = 33;
    action.duration = 1;
    action.willWait = true;
    action.AssignValues(nullptr);
    EXPECT_FLOAT_EQ(action.Run(), 1);
    EXPECT_FLOAT_EQ(Main().shakeIntensity, 1);
    EXPECT_TRUE(Main().IsShaking());
    w.Step(0.25f);
    // The fall is measured between two later frames, so the check does not depend on how the first
    // frame of the shake is counted. One unit per second over 0.25 s gives 0.25.
    float first = Main().shakeIntensity;
    w.Step(0.25f);
    EXPECT_NEAR(first - Main().shakeIntensity, 0.25f, 1e-4f) << "falls by one per second over a one-second shake";
    EXPECT_LT(Main().shakeIntensity, 0.75f);
    // This brings the total to 1.25 s, beyond the one-second shake.
    w.Step(0.25f, 3);
    EXPECT_FALSE(Main().IsShaking());
    w.Step(0.02f);
    EXPECT_FLOAT_EQ(MainX(), 0) << "the view settles back on the game camera";

    // A negative intensity, a zero duration and a zero intensity must each stop a running shake.
    // The shake is started anew for each case, since the previous one ended it, and listeners are
    // told of the stop with a pair of zeros whatever values were passed.
    for (std::pair<float, float> stop : {std::make_pair(-1.0f, 5.0f), std::make_pair(2.0f, 0.0f), std::make_pair(0.0f, 3.0f)}) {
        Main().Shake(2, 5);
        ASSERT_TRUE(Main().IsShaking());
        Main().Shake(stop.first, stop.second);
        EXPECT_FALSE(Main().IsShaking()) << stop.first << " for " << stop.second;
        EXPECT_EQ(shakes.back(), std::make_pair(0.0f, 0.0f));
    }
    Vask::PlayerData record;
    Main().SaveData(record);
    EXPECT_EQ(record.shakeDuration, 0) << "a stopped shake saves zeros";
    action.Skip();
    EXPECT_FALSE(Main().IsShaking()) << "a skipped shake leaves none";
}

TEST_F(MainCameraTest, ShakeWithoutAGameCameraDoesNotDriftTheView)
{
    Main().Shake(3, 0.5f, Vask::CameraShakeEffect::Translate);
    // Twenty frames of 0.05 s make one second, twice the length of the shake. Without a game
    // camera to copy, the shake offsets must not add up in the camera's own position.
    w.Step(0.05f, 20);
    EXPECT_FALSE(Main().IsShaking());
    EXPECT_NEAR(MainX(), 0, 1e-4f);
    EXPECT_NEAR(Main().GetTransform().GetPosition().z, -10, 1e-4f);
}

TEST_F(MainCameraTest, FadeOutDuringAHalfDoneFadeInContinuesFromThePresentOpacity)
{
    // Fading in runs the overlay's opacity from 1 down to 0, so half of the second leaves 0.5.
    Main().FadeIn(1, true);
    w.Step(0.5f);
    ASSERT_NEAR(Main().alpha, 0.5f, 0.01f);
    // The new fade takes over at opacity 0.5, so just half of its one second remains. After 0.25 s
    // the opacity is 0.75, and the next 0.3 s pass the end.
    Main().FadeOut(1, false);
    EXPECT_NEAR(Main().fadeTimer, 0.5f, 0.01f);
    EXPECT_EQ(Main().fadeType, Vask::FadeType::fadeOut);
    w.Step(0.25f);
    EXPECT_NEAR(Main().alpha, 0.75f, 0.02f);
    w.Step(0.3f);
    EXPECT_FLOAT_EQ(Main().alpha, 1);
}

TEST_F(MainCameraTest, InstantFadesCoverAndClearAtOnce)
{
    auto overlay = std::make_shared<Engine::Texture>();
    // A zero duration puts the fade in its final state during the call itself, so no step is
    // needed before the checks.
    Main().FadeOut(0, overlay, true);
    EXPECT_FLOAT_EQ(Main().alpha, 1);
    EXPECT_EQ(Main().ActualFadeTexture(), overlay.get());
    // Fading back in also lets go of the temporary overlay, so later fades do not show it.
    Main().FadeIn(0, false);
    EXPECT_FLOAT_EQ(Main().alpha, 0);
    EXPECT_EQ(Main().tempFadeTexture, nullptr);
    Main().FadeOut(2, true);
    w.Step(0.1f);
    // Only 0.1 s of the two seconds has passed, so the full opacity comes from this call and not
    // from time.
    Main().CompleteFade();
    EXPECT_FLOAT_EQ(Main().alpha, 1);
    EXPECT_FALSE(Main().isFading());
}

TEST_F(MainCameraTest, CrossfadeSwitchesAtOnceUnderTheCapturedFrame)
{
    Main().SetGameCamera(A());
    Vask::ActionCameraCrossfade action;
    action.linkedCamera = B();
    action.transitionTime = 1;
    action.AssignValues(nullptr);
    action.Run();
    w.Step(0.02f);
    // The position has already jumped to B while the overlay is still almost opaque. The picture
    // fades, not the camera's movement, which is what sets a crossfade apart from a timed switch.
    EXPECT_FLOAT_EQ(MainX(), 10);
    EXPECT_TRUE(Main().isCrossfading);
    EXPECT_NEAR(Main().alpha, 1, 0.05f);
    // Another 1.5 s outlast the one-second crossfade, after which the captured texture must be
    // released.
    w.Step(0.5f, 3);
    EXPECT_FALSE(Main().isCrossfading);
    EXPECT_FLOAT_EQ(Main().alpha, 0);
    EXPECT_EQ(Main().crossfadeTexture, nullptr);
}

TEST_F(MainCameraTest, SwitchingSceneUnderAnOverlayLeavesUnderTheLastFrame)
{
    Engine::Renderer::Install(*w.world, 64, 48);
    // One frame is stepped with the renderer installed, so that there is a last frame to capture.
    w.Step();
    // The scene-switch action with an overlay asks the camera to leave under a picture of the last frame.
    Vask::ActionScene action;
    action.sceneNumber = 0;
    action.assignScreenOverlay = true;
    // The result is negative rather than a number of seconds, and the overlay is checked after the
    // next step.
    EXPECT_LT(action.Run(), 0.0f);
    w.Step();
    EXPECT_FLOAT_EQ(Main().alpha, 1);
    ASSERT_NE(Main().tempFadeTexture, nullptr);
    // Fetching the texture also resets it in the scene changer, so it can be taken just once.
    EXPECT_EQ(Vask::KickStarter::sceneChanger()->GetAndResetTransitionTexture(), Main().tempFadeTexture) << "the next scene starts under it";
}

TEST_F(MainCameraTest, SaveAndLoadRestoreTheAttachedCameraAndShake)
{
    Main().SetGameCamera(A());
    w.Step();
    Main().SetGameCamera(B());
    w.Step();
    Main().Shake(2, 10, Vask::CameraShakeEffect::Rotate);
    Vask::PlayerData record;
    Main().SaveData(record);
    // Cameras are saved by their constant IDs: 12 is B, the attached and latest one, and 11 is A,
    // the one before it.
    EXPECT_EQ(record.gameCamera, 12);
    EXPECT_EQ(record.lastNavCamera, 12);
    EXPECT_EQ(record.lastNavCamera2, 11);
    EXPECT_GT(record.shakeIntensity, 0);
    EXPECT_EQ(record.shakeEffect, 1);

    // The shake is stopped and the camera switched to A, so that what is checked after loading can
    // only come from the record.
    Main().StopShaking();
    Main().SetGameCamera(A());
    Main().LoadData(record);
    EXPECT_EQ(Main().attachedCamera.Get(), B());
    EXPECT_EQ(Main().lastNavCamera2.Get(), A());
    EXPECT_TRUE(Main().IsShaking());
    EXPECT_EQ(Main().shakeEffect, Vask::CameraShakeEffect::Rotate);
}

TEST_F(MainCameraTest, PauseAskedWhileHiddenWaitsUntilTheSceneShows)
{
    Main().HideScene();
    // A pause asked for while the scene is hidden is kept as pending instead of changing the game
    // state at once.
    Main().PauseGame(true);
    EXPECT_NE(w.State().gameState(), Vask::GameState::Paused);
    EXPECT_TRUE(Main().IsPauseOnceLoadedPending());
    // After 0.05 s the scene is still within its covered tenth of a second, so the pause must
    // still wait. The three frames below bring the total to 0.2 s.
    w.Step(0.05f);
    EXPECT_NE(w.State().gameState(), Vask::GameState::Paused);
    w.Step(0.05f, 3);
    EXPECT_FALSE(Main().IsSceneHidden());
    EXPECT_EQ(w.State().gameState(), Vask::GameState::Paused);
}

class ParallaxTest : public CameraFixture {};

TEST_F(ParallaxTest, LayerFollowsTheMainCameraScaledByDepthWithinItsLimits)
{
    // Just horizontal scrolling is on, so y and z must keep their scene values. The scene x of 1
    // is the base to which the scroll is added.
    Load(R"({"name": "Hills", "position": [1, 2, 5], "components": [{"$type": "Parallax2D", "depth": 0.5, "xScroll": true,
              "xOffset": 0.25, "limitX": true, "minX": -4, "maxX": 6}]})");
    auto& layer = Comp<Vask::Parallax2D>("Hills");
    Main().SetGameCamera(&Comp<GameCamera2D>("CamB"));
    w.Step();
    EXPECT_FLOAT_EQ(layer.perspectiveOffset.x, 10) << "the unclamped reference is stored";
    // The reference of 10 is clamped to maxX = 6 before scaling, so x is 1 + 6 * 0.5 + 0.25 =
    // 4.25.
    EXPECT_EQ(layer.GetTransform().LocalPosition(), (Engine::Vec3{1 + 6 * 0.5f + 0.25f, 2, 5}));
    Main().SetGameCamera(&Comp<GameCamera2D>("CamA"));
    w.Step();
    // With the view at 0 just the base and the offset remain, 1 + 0.25. The layer is placed from
    // its base each time, so nothing is left over from the earlier position.
    EXPECT_EQ(layer.GetTransform().LocalPosition(), (Engine::Vec3{1.25f, 2, 5}));
}

} // namespace

namespace {

class LimitVisibilityTest : public CameraFixture {};

TEST_F(LimitVisibilityTest, ShownOnlyThroughListedCamerasIncludingTheOneBeingBlendedFrom)
{
    Load(R"({"name": "Sign", "components": [{"$type": "SpriteRenderer"}, {"$type": "LimitVisibility"}]})");
    auto& limit = Comp<Vask::LimitVisibility>("Sign");
    auto* renderer = Obj("Sign").GetComponent<Engine::SpriteRenderer>();
    limit.limitToCameras = {&Comp<GameCamera2D>("CamA")};
    Main().SetGameCamera(&Comp<GameCamera2D>("CamA"));
    w.Step();
    EXPECT_TRUE(renderer->IsEnabled());
    Main().SetGameCamera(&Comp<GameCamera2D>("CamB"), 1.0f);
    // Halfway through the one-second blend B is already attached, yet A still counts because it is
    // the camera being blended from.
    w.Step(0.5f);
    EXPECT_TRUE(renderer->IsEnabled()) << "still seen while the view leaves camera A";
    // These frames bring the blend well past its end, so A no longer counts and the renderer goes
    // off.
    w.Step(0.6f, 2);
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_FALSE(limit.isVisible);

    Main().SetGameCamera(&Comp<GameCamera2D>("CamA"));
    // A is attached again and would show the sprite, so the lock must be what keeps it hidden.
    limit.isLockedOff = true;
    w.Step();
    EXPECT_FALSE(renderer->IsEnabled()) << "locked off wins over the camera";
    // Renderers are set every frame, so a renderer switched on elsewhere goes off again unless it is visible.
    limit.isLockedOff = false;
    // The renderer is switched off by hand here, and the next frame must switch it back on because
    // A is attached.
    renderer->SetEnabled(false);
    w.Step();
    EXPECT_TRUE(renderer->IsEnabled());
}

} // namespace

#include "engine/render/Gui.h"

namespace {

class SceneShowTest : public CameraFixture {};

TEST_F(SceneShowTest, NewSceneStaysCoveredForATenthOfASecond)
{
    // Loading alone leaves the scene hidden, without a call to HideScene.
    Load();
    EXPECT_TRUE(Main().IsSceneHidden()) << "the checker wakes the camera with hide-while-loading";
    w.Step(0.04f);
    EXPECT_TRUE(Main().IsSceneHidden());
    // The total is now 0.04 + 2 * 0.07 = 0.18 s, past the tenth of a second.
    w.Step(0.07f, 2);
    EXPECT_FALSE(Main().IsSceneHidden());
    EXPECT_FALSE(Main().isFading());
}

TEST_F(SceneShowTest, PerspectiveFollowShiftsTheLensInsteadOfMovingTheCamera)
{
    Load(R"({"name": "Persp", "position": [0, 0, -10], "components": [{"$type": "Camera", "orthographic": false},
             {"$type": "GameCamera2D", "targetIsPlayer": false, "lockHorizontal": false, "dampSpeed": 0}]})");
    auto& cam = Comp<GameCamera2D>("Persp");
    cam.target = &Obj("Target");
    Obj("Target").transform.SetPosition(Engine::Vec3{3, 0, 0});
    Main().SetGameCamera(&cam);
    // The step lets the main camera copy the offset and turn it into a lens shift. The game camera
    // itself must stay at x = 0 although the target is at 3.
    w.Step();
    EXPECT_EQ(cam.GetTransform().GetPosition(), (Engine::Vec3{0, 0, -10}));
    EXPECT_GT(cam.perspectiveOffset.x, 0);
    EXPECT_EQ(Main().GetPerspectiveOffset(), cam.GetPerspectiveOffset());
    EXPECT_GT(Main().GetCamera()->lensShift.x, 0);
    EXPECT_FALSE(Main().IsOrthographic());
}

} // namespace

namespace {

// Screens of other shapes than the wanted 16:9 get black bars; the view, pointer and menus stay between them.
struct AspectCase {
    int width, height;
    // 0 puts the bars at top and bottom, 1 at left and right.
    int orientation;
    // The thickness of one bar as a fraction of the screen's height or width, depending on the
    // orientation.
    float borderWidth;
    // The part left for the picture, in fractions of the screen from 0 to 1.
    Engine::Rect viewport;
};

class ForcedAspectTest : public CameraFixture, public ::testing::WithParamInterface<AspectCase> {
protected:
    // The renderer and the settings come before Load, so the main camera already finds the screen
    // size and the wanted ratio when the scene starts.
    void LoadOn(int width, int height)
    {
        Engine::Renderer::Install(*w.world, width, height);
        w.settings->forceAspectRatio = true;
        w.settings->wantedAspectRatio = 16.0f / 9.0f;
        Load();
        // A white scene clear, so black on screen can only come from the bars.
        Main().GetCamera()->backgroundColor = Engine::Color{1, 1, 1, 1};
        // Past the tenth of a second a new scene stays covered.
        w.Step(0.05f, 4);
    }
};

TEST_P(ForcedAspectTest, BarsViewportPointerAndMenusFollowTheScreenShape)
{
    const AspectCase& c = GetParam();
    {
        LoadOn(c.width, c.height);
        Vask::MainCamera& main = Main();
        EXPECT_EQ(main.borderOrientation, c.orientation);
        EXPECT_NEAR(main.borderWidth, c.borderWidth, 1e-5f);
        Engine::Rect vp = main.GetCamera()->rect;
        EXPECT_NEAR(vp.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(vp.y, c.viewport.y, 1e-5f);
        EXPECT_NEAR(vp.width, c.viewport.width, 1e-5f);
        EXPECT_NEAR(vp.height, c.viewport.height, 1e-5f);

        Engine::Object* backdrop = w.world->Find("BorderCamera");
        ASSERT_NE(backdrop, nullptr);
        Engine::Camera* cam = backdrop->GetComponent<Engine::Camera>();
        // This is the lowest 32-bit integer, a power of two that a float holds exactly, so an
        // exact comparison works.
        EXPECT_EQ(cam->depth, -2147483648.0f);
        EXPECT_EQ(cam->clearFlags, Engine::CameraClearFlags::SolidColor);
        EXPECT_EQ(cam->backgroundColor, (Engine::Color{0, 0, 0, 1}));

        // A tap in the first bar lands one pixel inside the picture.
        float w_ = static_cast<float>(c.width), h_ = static_cast<float>(c.height);
        // At 800 by 600 the bar is 600 * 0.125 = 75 pixels high, so a tap at y = 2 moves to 76.
        // Its x stays 2, as there are no bars at the sides.
        float bx = std::floor(c.orientation == 1 ? w_ * c.borderWidth : 0);
        float by = std::floor(c.orientation == 0 ? h_ * c.borderWidth : 0);
        Engine::Vec2 limited = main.LimitToAspect(Engine::Vec2{2, 2});
        EXPECT_EQ(limited.x, c.orientation == 1 ? bx + 1 : 2);
        EXPECT_EQ(limited.y, c.orientation == 0 ? by + 1 : 2);

        // A full-screen menu shrinks to the picture.
        Engine::Rect menu = main.LimitMenuToAspect(Engine::Rect{0, 0, w_, h_});
        EXPECT_NEAR(menu.x, c.viewport.x * w_, 0.01f);
        EXPECT_NEAR(menu.y, c.viewport.y * h_, 0.01f);
        EXPECT_NEAR(menu.width, c.viewport.width * w_, 0.01f);
        EXPECT_NEAR(menu.height, c.viewport.height * h_, 0.01f);

        // The bars come out black on screen.
        if (Engine::Renderer* renderer = Engine::Renderer::Current()) {
            std::shared_ptr<Engine::Texture> frame = renderer->CaptureScreen();
            ASSERT_TRUE(frame);
            // Pixels close to two opposite corners lie in the bars for either orientation, so the
            // same checks serve both kinds of screen. The centre must show the white clear colour,
            // which proves that the picture itself is drawn.
            EXPECT_EQ(frame->GetPixel(1, 1), (Engine::Color{0, 0, 0, 1}));
            EXPECT_EQ(frame->GetPixel(c.width - 2, c.height - 2), (Engine::Color{0, 0, 0, 1}));
            EXPECT_EQ(frame->GetPixel(c.width / 2, c.height / 2), (Engine::Color{1, 1, 1, 1}));
        } else {
            // Without a renderer the test fails rather than passing with the pixels unchecked.
            ADD_FAILURE() << "no renderer";
        }
    }
}

// The picture takes what two bars leave: 1 - 2 * 1/8 = 0.75 of the height, and 1 - 2 * 5/42 =
// 32/42 of the width.
INSTANTIATE_TEST_SUITE_P(Screens, ForcedAspectTest,
                         ::testing::Values(
                             // 4:3 is narrower than 16:9: bars at top and bottom of (1 - (4/3)/(16/9)) / 2 = 1/8 each.
                             AspectCase{800, 600, 0, 0.125f, {0, 0.125f, 1, 0.75f}},
                             // 21:9 is wider: bars left and right of (1 - (16/9)/(21/9)) / 2 = 5/42 each.
                             AspectCase{2520, 1080, 1, 5.0f / 42.0f, {5.0f / 42.0f, 0, 32.0f / 42.0f, 1}}));

TEST_F(ForcedAspectTest, MatchingScreenOrSettingOffLeavesTheWholeScreen)
{
    // 1280 by 720 is exactly 16:9, so there are no bars and no backdrop camera is created.
    LoadOn(1280, 720);
    EXPECT_EQ(Main().borderWidth, 0.0f);
    EXPECT_EQ(w.world->Find("BorderCamera"), nullptr);
    EXPECT_FALSE(Main().SetAspectRatio());
    w.settings->wantedAspectRatio = 4.0f / 3.0f;
    // The result tells whether bars are in force. Wanting 4:3 on this wider screen needs them, and
    // turning the setting off must also give the camera its whole viewport back.
    EXPECT_TRUE(Main().SetAspectRatio());
    w.settings->forceAspectRatio = false;
    EXPECT_FALSE(Main().SetAspectRatio());
    EXPECT_EQ(Main().GetCamera()->rect, (Engine::Rect{0, 0, 1, 1}));
}

} // namespace
