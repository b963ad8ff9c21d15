/*
 * Turns clicks at world points into player paths and checks the destination, the running flag and
 * the marker. Most tests go through Click, which sets the mouse state and position and calls the
 * movement code directly, so the results can be read without stepping the world; only the marker's
 * ageing needs steps. The hero starts at (3, 3) on a floor from 2 to 8, and the expected distances
 * are measured from there. Where a test clicks repeatedly, an old path must be ended first if a
 * null path is to mean that the latest click was refused.
 */
#include "tests/framework/movement/MovementFixture.h"

#include "framework/core/EventManager.h"

using namespace Vask;
using MoveTest::MoveWorld;

TEST_F(MoveWorld, TapOnTheGroundWalksThereAndShowsAMarker)
{
    w.settings->clickTemplate = "Marker";
    int raised = 0;
    auto token = EventManager::OnPointAndClick.Add([&](const std::vector<Engine::Vec3>&, bool run) {
        ++raised;
        EXPECT_FALSE(run);
    });
    Click(6, 6);
    // The tolerance of 0.02 units is about 1.4 pixels at 72 pixels per unit.
    EXPECT_NEAR(Destination().x, 6, 0.02f);
    EXPECT_NEAR(Destination().y, 6, 0.02f);
    EXPECT_FALSE(Hero().isRunning);
    EXPECT_EQ(raised, 1);
    // Asserted rather than expected, because the next line takes element 0.
    ASSERT_EQ(Markers(), 1);
    const Engine::Vec3 at = w.world->FindObjectsOfType<ClickMarker>()[0]->GetTransform().GetPosition();
    EXPECT_NEAR(at.x, 6, 0.02f);
    EXPECT_NEAR(at.y, 6, 0.02f);
    // The handler refers to the local counter, so it is removed before the test returns.
    EventManager::OnPointAndClick.Remove(token);
}

TEST_F(MoveWorld, TapNearerThanTheThresholdDoesNothing)
{
    w.settings->clickTemplate = "Marker";
    w.settings->destinationAccuracy = 0.5f; // threshold 0.6
    // 0.5 units from the hero at (3, 3), inside the threshold of 0.6; the second click at 0.7 lies
    // beyond it.
    Click(3.5f, 3.0f);
    EXPECT_EQ(Hero().GetPath(), nullptr);
    EXPECT_EQ(Markers(), 0);
    Click(3.7f, 3.0f);
    EXPECT_NE(Hero().GetPath(), nullptr);
}

TEST_F(MoveWorld, DoubleClickRulesDecideWalkRunAndMarker)
{
    struct Case {
        DoubleClickMovement mode;
        MouseState click;
        float x, y;
        bool moves, runs, marker;
    };
    const Case cases[] = {
        {DoubleClickMovement::MakesPlayerRun, MouseState::DoubleClick, 7, 7, true, true, false},
        // Nearer than the player's run threshold (3): walks, but the marker follows the requested run.
        {DoubleClickMovement::MakesPlayerRun, MouseState::DoubleClick, 4, 4, true, false, false},
        {DoubleClickMovement::RequiredToWalk, MouseState::SingleClick, 7, 7, false, false, false},
        {DoubleClickMovement::RequiredToWalk, MouseState::DoubleClick, 7, 7, true, false, true},
        {DoubleClickMovement::Disabled, MouseState::DoubleClick, 7, 7, true, false, true},
    };
    w.settings->clickTemplate = "Marker";
    for (const Case& c : cases) {
        // Mode in the tens and click state in the units, so a failure names its row.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.click));
        Hero().EndPath();
        // The start point decides between walking and running: (7, 7) is about 5.7 units away, (4,
        // 4) only about 1.4.
        Hero().Teleport({3, 3, 0});
        // Markers left by an earlier row would be counted in this one.
        for (ClickMarker* m : w.world->FindObjectsOfType<ClickMarker>())
            w.world->DestroyImmediate(&m->GetObject());
        Movement().clickTemplateInstance = nullptr;
        w.settings->doubleClickMovement = c.mode;
        Click(c.x, c.y, c.click);
        ASSERT_EQ(Hero().GetPath() != nullptr, c.moves);
        // A refused click says nothing about running, so the flag is compared only when there is a
        // path.
        if (c.moves) {
            EXPECT_EQ(Hero().isRunning, c.runs);
        }
        EXPECT_EQ(Markers(), c.marker ? 1 : 0);
    }
}

TEST_F(MoveWorld, RunLockOverridesTheClick)
{
    Input().runLock = PlayerMoveLock::AlwaysRun;
    Click(7, 7);
    ASSERT_NE(Hero().GetPath(), nullptr);
    EXPECT_TRUE(Hero().isRunning);
    // Without this the second null check could pass on the path of the first click.
    Hero().EndPath();
    Input().runLock = PlayerMoveLock::AlwaysWalk;
    Click(7, 7, MouseState::DoubleClick);
    ASSERT_NE(Hero().GetPath(), nullptr);
    EXPECT_FALSE(Hero().isRunning);
}

TEST_F(MoveWorld, ClickBesideTheFloorSearchesWithinRange)
{
    struct Case {
        NavMeshSearchDirection direction;
        float px, py;
        bool moves;
        float dx, dy;
    };
    // Ring steps are 7.2 pixels (0.1 units) starting at 1 pixel.
    const float ring = (1.0f + 3 * 7.2f) / 72.0f; // first ring radius beyond 0.3 units
    // A diagonal probe moves by the full radius on both axes, which is why the corner row adds
    // ring to x and y alike.
    const Case cases[] = {
        // Below the floor: the ring tries up first.
        {NavMeshSearchDirection::RadiallyOutwardsFromCursor, 5, 1.7f, true, 5, 1.7f + ring},
        // Above the floor: only the radial search looks down in its rings...
        {NavMeshSearchDirection::RadiallyOutwardsFromCursor, 5, 8.3f, true, 5, 8.3f - ring},
        // ...while straight-down casts once from the pointer and lands on the edge.
        {NavMeshSearchDirection::StraightDownFromCursor, 5, 8.3f, true, 5, 8.0f},
        // Left of the floor: left is tried before right.
        {NavMeshSearchDirection::StraightDownFromCursor, 1.7f, 5, true, 1.7f + ring, 5},
        // Beyond the corner only a diagonal reaches the floor.
        {NavMeshSearchDirection::RadiallyOutwardsFromCursor, 1.7f, 1.7f, true, 1.7f + ring, 1.7f + ring},
        // Too far away for a range of 10 % of the screen height (1 unit).
        {NavMeshSearchDirection::RadiallyOutwardsFromCursor, 5, 0.5f, false, 0, 0},
    };
    // 0.1 of the 720-pixel height is 72 pixels; the last row lies 1.5 units, or 108 pixels, below
    // the floor.
    w.settings->walkableClickRange = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        Hero().EndPath();
        w.settings->navMeshSearchDirection = c.direction;
        Click(c.px, c.py);
        ASSERT_EQ(Hero().GetPath() != nullptr, c.moves);
        // A refused click has no destination, and asking for one would fail the test.
        if (!c.moves)
            continue;
        EXPECT_NEAR(Destination().x, c.dx, 0.01f);
        EXPECT_NEAR(Destination().y, c.dy, 0.01f);
    }
}

TEST_F(MoveWorld, ClickOffTheFloorWithoutRangeDoesNothing)
{
    // The same point reaches the floor in the test above, where a click range is set.
    Click(5, 1.7f);
    EXPECT_EQ(Hero().GetPath(), nullptr);
}

TEST_F(MoveWorld, ClicksOverMenusOrWithAnIconSelectedNeverMove)
{
    KickStarter::playerCursor()->SetSelectedCursor(0);
    Click(6, 6);
    EXPECT_EQ(Hero().GetPath(), nullptr);
    // Repeating the same click after the reset shows that the selected icon alone held it back.
    KickStarter::playerCursor()->ResetSelectedCursor();
    Click(6, 6);
    EXPECT_NE(Hero().GetPath(), nullptr);
}

TEST_F(MoveWorld, SecondTapReplacesTheMarkerWhichShrinksAndExpires)
{
    w.settings->clickTemplate = "Marker";
    Click(6, 6);
    Engine::Object* first = Movement().clickTemplateInstance.Get();
    ASSERT_NE(first, nullptr);
    // 0.2 s of the marker's 0.5 s lifetime, so it must be partly shrunk but still there.
    w.Step(0.1f, 2);
    const float scale = first->transform.LocalScale().x;
    EXPECT_LT(scale, 1.0f);
    EXPECT_GT(scale, 0.0f);
    // The reference turns null once the object is destroyed, which the raw pointer cannot show.
    Engine::Ref<Engine::Object> firstRef(first);
    Click(7, 7);
    // The first marker is only 0.22 s old after this step, so its end comes from the second click
    // and not from its lifetime.
    w.Step(0.02f);
    EXPECT_EQ(firstRef.Get(), nullptr);
    ASSERT_NE(Movement().clickTemplateInstance.Get(), nullptr);
    // Six steps of 0.1 s outlast the second marker's 0.5 s.
    w.Step(0.1f, 6);
    EXPECT_EQ(Movement().clickTemplateInstance.Get(), nullptr);
    EXPECT_EQ(Markers(), 0);
}

TEST_F(MoveWorld, ClickPointReportsMissesExplicitly)
{
    // (1, 1) is off the floor, and the miss comes back as an empty optional instead of a point
    // that could pass for a hit.
    EXPECT_FALSE(Movement().ClickPoint(ScreenOf(1, 1), true).has_value());
    const auto hit = Movement().ClickPoint(ScreenOf(4, 4), true);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->x, 4, 0.02f);
}

TEST_F(MoveWorld, PlayerWithoutOwnPathIsWarnedAndStays)
{
    // The scene gives the hero a Paths component, so it is removed here; (6, 6) is walkable, which
    // leaves the missing component as the reason for staying.
    w.world->DestroyImmediate(Hero().GetObject().GetComponent<Paths>());
    Click(6, 6);
    EXPECT_EQ(Hero().GetPath(), nullptr);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Hero cannot pathfind without a Paths component"), 1u);
}
