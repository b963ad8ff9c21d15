/*
 * Checks how follow, drag and cursor-driven cameras work out their offsets, both alone and as seen
 * through the main camera. Some tests call a camera's own update directly to control the number of
 * updates exactly; others attach it to the main camera and step the world, so that time and input
 * flow through the normal frame. The expected numbers come from the JSON fields given to each
 * camera, so changing a field means working out the assertions again.
 */
#include "engine/input/InputSystem.h"
#include "framework/camera/GameCamera2DDrag.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/input/PlayerInput.h"
#include "tests/framework/camera/CameraFixture.h"

#include <vector>

using Vask::GameCamera2D;

namespace {

class GameCamera2DTest : public CameraFixture {
protected:
    // The target is set by hand after loading, since the JSON turns off following the player. The
    // fields need a leading comma, as they are passed on to Camera2D.
    GameCamera2D& Follower(const std::string& fields)
    {
        Load(Camera2D("Follow", 20, 0, fields));
        auto& cam = Comp<GameCamera2D>("Follow");
        cam.target = &Obj("Target");
        return cam;
    }
    void PlaceTarget(float x, float y = 0) { Obj("Target").transform.SetPosition(Engine::Vec3{x, y, 0}); }
};

TEST_F(GameCamera2DTest, DefaultSettingsLockBothAxesSoTheCameraNeverMoves)
{
    auto& cam = Follower("");
    Main().SetGameCamera(&cam);
    PlaceTarget(7, 3);
    // 30 frames of 0.02 s give 0.6 s in which an unlocked camera would have time to react to the
    // target at (7, 3).
    w.Step(0.02f, 30);
    EXPECT_EQ(cam.GetTransform().GetPosition(), (Engine::Vec3{0, 0, -10}));
    EXPECT_EQ(cam.perspectiveOffset, (Engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(MainX(), 0);
}

TEST_F(GameCamera2DTest, DeadZoneKeepsTheDesiredOffsetAndAfterOffsetAddsEachFrame)
{
    // With no damping the offset reaches its desired value within one call, so exact values can be
    // compared after each MoveCamera.
    auto& cam = Follower(R"(, "lockHorizontal": false, "dampSpeed": 0, "freedom": [2, 0], "afterOffset": [0.5, 0])");
    PlaceTarget(1);
    // Inside the dead zone the desired value is kept, so the after-offset accumulates frame by frame.
    std::vector<float> seen;
    // The target at 1 is less than 2 units from the offsets 0, 0.5 and 1.0 that the three calls
    // start from, so it stays in the dead zone throughout.
    for (int i = 0; i < 3; ++i) {
        cam.MoveCamera();
        seen.push_back(cam.perspectiveOffset.x);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 1.5f}));
    // Leaving the dead zone on the right puts the target at its right edge.
    PlaceTarget(9);
    cam.MoveCamera();
    // The target at 9 less the dead zone of 2 gives 7, and the after-offset brings it to 7.5.
    EXPECT_FLOAT_EQ(cam.perspectiveOffset.x, 9 - 2 + 0.5f);
    EXPECT_FLOAT_EQ(cam.GetTransform().GetPosition().x, 7.5f);
    EXPECT_FLOAT_EQ(cam.perspectiveOffset.y, 0) << "the locked axis stays put";
}

TEST_F(GameCamera2DTest, LimitsClampTheDesiredOffsetAndDampingEasesTowardsIt)
{
    // The range is written high end first on purpose, to show that the order of its ends does not
    // matter.
    auto& cam = Follower(R"(, "lockHorizontal": false, "limitHorizontal": true, "constrainHorizontal": [4, -1], "dampSpeed": 2)");
    PlaceTarget(30);
    Main().SetGameCamera(&cam);
    EXPECT_FLOAT_EQ(cam.perspectiveOffset.x, 4) << "ends given in either order; an instant switch jumps there";
    PlaceTarget(-30);
    float before = cam.perspectiveOffset.x;
    // At speed 2 a change takes 2 / 2 = 1 second, so one frame of 0.25 s must leave the offset
    // strictly between 4 and -1.
    w.Step(0.25f, 1);
    float mid = cam.perspectiveOffset.x;
    EXPECT_LT(mid, before);
    EXPECT_GT(mid, -1) << "one change takes 2 / speed seconds";
    // Four more frames bring the total to 1.25 s, past the one second needed, so the offset has
    // arrived exactly at the limit.
    w.Step(0.25f, 4);
    EXPECT_FLOAT_EQ(cam.perspectiveOffset.x, -1);
    EXPECT_FLOAT_EQ(MainX(), -1) << "the main camera copies the attached camera";
}

TEST_F(GameCamera2DTest, SnappingRoundsHalvesToTheEvenMultiple)
{
    auto& cam = Follower(R"(, "doSnapping": true, "unitSnap": 0.5)");
    struct Case {
        float offset, snapped;
    };
    // The offset is divided by the unit, rounded and multiplied back: 0.75 / 0.5 = 1.5 goes to 2
    // and gives 1.0, while 1.25 / 0.5 = 2.5 also goes to 2 and gives 1.0. Rounding halves away
    // from zero would turn the second into 1.5. The value 1.6 is no tie: 3.2 goes to 3 and gives
    // 1.5.
    for (Case c : {Case{0.75f, 1.0f}, Case{1.25f, 1.0f}, Case{0.2f, 0.0f}, Case{-0.75f, -1.0f}, Case{1.6f, 1.5f}}) {
        cam.perspectiveOffset = Engine::Vec2{c.offset, c.offset};
        EXPECT_FLOAT_EQ(cam.GetPerspectiveOffset().x, c.snapped) << c.offset;
        EXPECT_FLOAT_EQ(cam.GetSnapOffset().y, c.snapped) << c.offset;
    }
    cam.perspectiveOffset = Engine::Vec2{0.75f, 0};
    // A zero unit must bypass the division and return the raw offset.
    cam.unitSnap = 0;
    EXPECT_FLOAT_EQ(cam.GetPerspectiveOffset().x, 0.75f) << "no unit, no snapping";
    cam.unitSnap = 0.5f;
    cam.doSnapping = false;
    EXPECT_FLOAT_EQ(cam.GetPerspectiveOffset().x, 0.75f);
}

TEST(CameraConstrainAxis, ClampsIntoTheRangeWhicheverEndComesFirst)
{
    struct Case {
        float desired;
        Engine::Vec2 range;
        float expected;
    };
    // The cases cover a value above, below and inside the range, with the ends in both orders.
    // Equal ends pin the result to that one value.
    for (Case c : {Case{5, {0, 3}, 3}, Case{5, {3, 0}, 3}, Case{-1, {3, 0}, 0}, Case{1, {0, 3}, 1}, Case{7, {2, 2}, 2}})
        EXPECT_FLOAT_EQ(Vask::_Camera::ConstrainAxis(c.desired, c.range), c.expected) << c.desired;
}

class DragCameraTest : public CameraFixture {};

TEST_F(DragCameraTest, LimitedPanSlowsNearTheLimitAndNeverPassesIt)
{
    // A lock value of 2 limits the x axis to minX and maxX, and 1 locks the y axis altogether.
    Load(R"({"name": "Drag", "position": [0, 0, -10], "components": [{"$type": "Camera"},
             {"$type": "GameCamera2DDrag", "xLock": 2, "yLock": 1, "minX": -8, "maxX": 0}]})");
    auto& drag = Comp<Vask::GameCamera2DDrag>("Drag");
    EXPECT_TRUE(drag.isDragControlled);
    EXPECT_FALSE(drag.targetIsPlayer);
    std::vector<float> steps;
    float last = drag.xPos;
    for (int i = 0; i < 400; ++i) {
        // Positive input moves xPos down towards minX, which is why a step is measured as last -
        // xPos and comes out positive.
        drag.ApplyInput(Engine::Vec2{3000, 500});
        ASSERT_GE(drag.xPos, drag.minX);
        steps.push_back(last - drag.xPos);
        last = drag.xPos;
    }
    EXPECT_NEAR(drag.xPos, -8, 0.05f);
    float fastest = *std::max_element(steps.begin(), steps.end());
    EXPECT_LT(steps.back(), fastest * 0.1f) << "the pan slows to a crawl at the limit";
    EXPECT_FLOAT_EQ(drag.yPos, 0) << "a locked axis ignores input";
    EXPECT_FLOAT_EQ(drag.GetTransform().GetPosition().x, drag.xPos);

    // A free axis is not held back by the limits.
    drag.xLock = Vask::RotationLock::Free;
    // The pan starts close to -8, so getting below -9 proves that minX no longer holds it.
    for (int i = 0; i < 200; ++i)
        drag.ApplyInput(Engine::Vec2{3000, 0});
    EXPECT_LT(drag.xPos, -9);
}

TEST_F(DragCameraTest, ATouchDragPansTheViewThroughThePlayerInput)
{
    // The input method and input system are in place before the scene loads, so its components
    // have touch input from their first frame.
    w.settings->inputMethod = Vask::InputMethod::TouchScreen;
    Engine::InputSystem& system = Engine::InputSystem::Install(*w.world);
    system.SetInputMap(Engine::InputMap::CreateDefault());
    Load(R"({"name": "Drag", "components": [{"$type": "Camera"}, {"$type": "GameCamera2DDrag", "yLock": 1}]})");
    auto& drag = Comp<Vask::GameCamera2DDrag>("Drag");
    Main().SetGameCamera(&drag);
    w.Step(0.02f, 2);
    const float startX = Main().GetTransform().GetPosition().x;
    // Push hands over an event, and the world step that follows lets the game act on it.
    auto touch = [&](Engine::InputEventKind kind, Engine::Vec2 at) {
        Engine::InputEvent e;
        e.kind = kind;
        e.position = at;
        system.Push(e);
    };

    // The finger travels left across the screen: the view pans right (not inverted), the vertical axis is locked.
    touch(Engine::InputEventKind::TouchBegin, {600, 300});
    w.Step(0.02f);
    // Thirty moves of 8 pixels take the finger from 600 to 360, where the touch also ends.
    // Stepping after each move makes this a gradual drag rather than one jump.
    for (int i = 1; i <= 30; ++i) {
        touch(Engine::InputEventKind::TouchMove, {600.0f - 8.0f * i, 300});
        w.Step(0.02f);
    }
    // This is read before the touch ends, while the drag is still going on.
    EXPECT_EQ(Vask::KickStarter::playerInput()->GetDragState(), Vask::DragState::_Camera);
    touch(Engine::InputEventKind::TouchEnd, {360, 300});
    w.Step(0.02f, 5);
    EXPECT_GT(drag.xPos, 0.1f);
    EXPECT_FLOAT_EQ(drag.yPos, 0);
    EXPECT_GT(Main().GetTransform().GetPosition().x, startX + 0.1f) << "the main camera shows the panned view";
}

TEST_F(DragCameraTest, WithoutInputTheSpeedDiesAway)
{
    Load(R"({"name": "Drag", "components": [{"$type": "Camera"}, {"$type": "GameCamera2DDrag", "yLock": 1}]})");
    auto& drag = Comp<Vask::GameCamera2DDrag>("Drag");
    drag.ApplyInput(Engine::Vec2{-2000, 0});
    float speed = drag.deltaX;
    ASSERT_LT(speed, 0);
    float x = drag.xPos;
    EXPECT_GT(x, 0) << "dragging left pans right unless inverted";
    // Passing noInput keeps the camera updating, so the speed left by the one drag can both carry
    // the pan further and decay to nearly zero.
    for (int i = 0; i < 300; ++i)
        drag.ApplyInput(drag.noInput);
    EXPECT_GT(drag.xPos, x) << "inertia carries the pan on";
    EXPECT_NEAR(drag.deltaX, 0, 1e-4f);
}

} // namespace

#include "engine/render/Screen.h"
#include "framework/input/PlayerInput.h"

namespace {

class CursorInfluenceTest : public CameraFixture {};

TEST_F(CursorInfluenceTest, OffsetEasesTowardsThePointerAndClampsOnlyNearTheCentre)
{
    Load(Camera2D("Look", 21, 0, R"(, "followCursor": true, "constrainCursorInfluenceX": true, "limitCursorInfluenceX": [-0.5, 0.5])"));
    auto& cam = Comp<GameCamera2D>("Look");
    // Besides starting the scene, this sets the frame time of 0.1 s that the direct calls below
    // work with.
    w.Step(0.1f);
    float W = static_cast<float>(Engine::Screen::Width()), H = static_cast<float>(Engine::Screen::Height());
    auto* input = Vask::KickStarter::playerInput();
    struct Case {
        Engine::Vec2 pointer;
        Engine::Vec2 target;
    };
    // The right edge's middle is p = (1, 0): clamped to 0.5. The top-right corner is p = (1, 1), |p|² = 2: no clamping out there.
    for (Case c : {Case{{W, H / 2}, {0.5f * 0.3f, 0}}, Case{{W, H}, {0.3f, 0.1f}}, Case{{W / 2, H / 2}, {0, 0}}}) {
        // Easing starts from the stored offset, so it is cleared to make the cases independent.
        // For the right edge the target is 0.5 * 0.3 = 0.15, and 30% of that is 0.045.
        cam.actualCursorOffset = Engine::Vec2{0, 0};
        input->mousePosition = c.pointer;
        Engine::Vec2 r = cam.CreateRotationOffset();
        // One frame of 0.1 s at follow speed 3 covers 30% of the way.
        EXPECT_NEAR(r.x, c.target.x * 0.3f, 1e-5f) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(r.y, c.target.y * 0.3f, 1e-5f) << c.pointer.x << "," << c.pointer.y;
    }
    w.State().SetGameState(Vask::GameState::Cutscene);
    // The pointer is moved to a corner as well, so an offset that still eased would differ from
    // the stored one.
    cam.actualCursorOffset = Engine::Vec2{0.2f, 0.1f};
    input->mousePosition = Engine::Vec2{0, 0};
    EXPECT_EQ(cam.CreateRotationOffset(), (Engine::Vec2{0.2f, 0.1f})) << "outside gameplay the last offset holds";
    // Switching the feature off gives zero at once, even though a stored offset of (0.2, 0.1)
    // remains from above.
    cam.followCursor = false;
    EXPECT_EQ(cam.CreateRotationOffset(), (Engine::Vec2{0, 0}));
}

} // namespace
