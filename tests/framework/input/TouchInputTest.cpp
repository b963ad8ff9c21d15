/*
 * Follows touches from raw finger events to click states, drag states, cursor position and move
 * keys. A test queues Down, Move or Up and then steps a frame; the state that frame returns is the
 * one the event caused. Click and double-click timers carry over between taps, so several tests
 * run idle frames to let them expire before the next touch. Event positions have y measured from
 * the bottom, while the drag start, drag vector and drag line measure it from the top, which is
 * why H() appears in the expected values.
 */
#include "tests/framework/input/InputFixture.h"

#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "framework/core/EventManager.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/dialogue/Conversation.h"

#include <algorithm>

using namespace Vask;
using InputTest::Contains;

namespace {
using Touch = InputTest::Fixture;
}

// Three taps follow one another quickly: the first is a single click, the second a double click,
// and the third is swallowed because the click timer still blocks it.
TEST_F(Touch, SecondTapSoonAfterIsADoubleClickAndATapInsideTheClickBlockIsIgnored)
{
    Down({100, 100});
    EXPECT_EQ(Frame(), MouseState::SingleClick);
    EXPECT_EQ(input->GetMousePosition(), (Engine::Vec2{100, 100}));
    EXPECT_EQ(input->dragStartPosition, (Engine::Vec2{100, H() - 100})) << "drag start measured from the top";
    Up({100, 100});
    // The touch was never reported as held, so its release gives Normal and not LetGo.
    EXPECT_EQ(Frame(), MouseState::Normal);
    Frames(3);

    Down({102, 100}); // 0.1 s after the first tap
    EXPECT_EQ(Frame(), MouseState::DoubleClick);
    EXPECT_TRUE(input->LastClickWasDouble());
    EXPECT_TRUE(input->ClickedRecently(true));
    Up({102, 100});
    Frame();

    Down({104, 100}); // still inside the click block
    EXPECT_EQ(Frame(), MouseState::Normal);
    EXPECT_FALSE(input->CanClick());
}

// The first of the 20 frames takes in the release, so the wait runs from the frame of the first
// click.
TEST_F(Touch, ATapLongAfterTheFirstIsASingleClickAgain)
{
    Down({100, 100});
    Frame();
    Up({100, 100});
    Frames(20); // 0.4 s: the double-click window (1.0 / 4 s) has closed
    EXPECT_FALSE(input->CanDoubleClick());
    Down({100, 100});
    EXPECT_EQ(Frame(), MouseState::SingleClick);
    EXPECT_FALSE(input->LastClickWasDouble());
}

// Without something to drag, a still finger reads as held on every one of the ten frames. LetGo
// lasts exactly one frame and is followed by Normal.
TEST_F(Touch, HeldTouchWithoutADragTargetStaysHeldAndLetsGo)
{
    Down({200, 200});
    EXPECT_EQ(Frame(), MouseState::SingleClick);
    auto held = Frames(10);
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](MouseState s) { return s == MouseState::HeldDown; }));
    EXPECT_EQ(input->GetDragState(), DragState::None);
    Up({200, 200});
    EXPECT_EQ(Frame(), MouseState::LetGo);
    EXPECT_EQ(Frame(), MouseState::Normal);
}

TEST_F(Touch, SecondFingerIsARightClick)
{
    Down({200, 200});
    Frames(3);
    // The first finger is still down here; a second one joining it is what makes the right click.
    Down({300, 300}, 1);
    EXPECT_EQ(Frame(), MouseState::RightClick);
    EXPECT_TRUE(input->ClickedRecently(false));
}

TEST_F(Touch, PausedTimersRunOnAFixedStepEvenAtTimeScaleZero)
{
    Pause();
    input->clickTime = 0.3f;
    input->doubleClickTime = 1.0f;
    Frame(0.05f);
    // The 0.05 s passed to the frame plays no part. Both timers lose 4 * 0.02 = 0.08, the fixed
    // paused step at four units a second: 0.3 becomes 0.22 and 1.0 becomes 0.92.
    EXPECT_NEAR(input->clickTime, 0.22f, 1e-5f);
    EXPECT_NEAR(input->doubleClickTime, 0.92f, 1e-5f);
    EXPECT_FLOAT_EQ(input->GetDeltaTime(), 0.02f);
}

// With this setting a paused touch gives no click on the way down or while held, and the release
// gives the click instead. That click starts both timers just as one made on touch-down does.
TEST_F(Touch, WithTouchUpWhenPausedAPausedMenuIsClickedOnRelease)
{
    w.settings->touchUpWhenPaused = true;
    Pause();
    Down({300, 300});
    EXPECT_EQ(Frame(), MouseState::Normal) << "touch-down does not click while paused";
    auto held = Frames(2);
    EXPECT_FALSE(Contains(held, MouseState::SingleClick));
    Up({300, 300});
    EXPECT_EQ(Frame(), MouseState::SingleClick);
    EXPECT_GT(input->clickTime, 0.0f);
    EXPECT_GT(input->doubleClickTime, 0.0f);

    // Outside the pause the same setting changes nothing.
    w.State().SetGameState(GameState::Normal);
    // Pause() changed both the game state and the engine's time scale, so both have to be put
    // back.
    Engine::Time::SetTimeScale(1.0f);
    // 0.4 s lets the timers started by the paused click run out; otherwise the next tap could be
    // blocked or read as a double click.
    Frames(20);
    Down({300, 300});
    EXPECT_EQ(Frame(), MouseState::SingleClick);
}

// In this mode the finger moves the cursor by its own movement and does not place it. Whether a
// touch is a click is known only at its end, so the click cannot come on touch-down.
TEST_F(Touch, DragCursorModeClicksOnAShortTapAndOnlyMovesTheCursorOnALongTouch)
{
    w.settings->offsetTouchCursor = true;
    input->mousePosition = {400, 300};

    // A tap of 0.06 s: no click while touching, a click right after the release, the cursor stays put.
    Down({100, 100});
    std::vector<MouseState> seen = Frames(3);
    Up({100, 100});
    auto release = Frames(2);
    seen.insert(seen.end(), release.begin(), release.end());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), MouseState::SingleClick), 1);
    // Entries 0 to 2 are the touching frames, 3 is the frame that takes in the release and 4 is
    // the one after it.
    EXPECT_EQ(seen[4], MouseState::SingleClick) << "the click comes on the frame after the release";
    EXPECT_FALSE(Contains(seen, MouseState::LetGo));
    EXPECT_EQ(input->GetMousePosition(), (Engine::Vec2{400, 300})) << "the cursor does not jump to the finger";

    // A 0.5 s touch moving 5 pixels a frame: the cursor follows the movement once past the threshold; no click.
    Frames(30);
    Down({100, 100});
    seen = Frames(1);
    for (int i = 1; i <= 24; ++i) {
        Move({100.0f + 5 * i, 100});
        seen.push_back(Frame());
    }
    Up({220, 100});
    release = Frames(3);
    seen.insert(seen.end(), release.begin(), release.end());
    EXPECT_FALSE(Contains(seen, MouseState::SingleClick));
    EXPECT_FALSE(Contains(seen, MouseState::DoubleClick));
    // The finger travels 24 * 5 = 120 pixels, but the movement before the threshold is not passed
    // on. The cursor must therefore end between 450 and 520, short of the full 520.
    EXPECT_GT(input->GetMousePosition().x, 400.0f + 5 * 10);
    EXPECT_LT(input->GetMousePosition().x, 400.0f + 5 * 24);
    EXPECT_FLOAT_EQ(input->GetMousePosition().y, 300.0f);
    // The touch time must be back at zero, or the next touch would start out as a long one.
    EXPECT_EQ(input->touchTime, 0.0f);
}

TEST_F(Touch, CameraDragStartsOnlyAfterTenPixels)
{
    // A game camera that pans by dragging is the active one.
    auto* panning = w.world->CreateObject("PanCamera")->AddComponent<_Camera>();
    panning->isDragControlled = true;
    KickStarter::mainCamera()->SetGameCamera(panning);
    Down({100, 100});
    Frame();
    int startedAt = -1;
    // The loop stops at the first frame that reports the camera drag, so startedAt is the distance
    // in pixels at which it began. The limit of 14 ends the loop if no drag ever starts.
    for (int i = 1; i <= 14 && startedAt < 0; ++i) {
        Move({100.0f + i, 100}); // one pixel a frame: never "fast"
        Frame();
        if (input->GetDragState() == DragState::_Camera)
            startedAt = i;
    }
    EXPECT_EQ(startedAt, 10);

    // A quick flick counts at once.
    Up({114, 100});
    Frames(3);
    Down({100, 100});
    Frame();
    // Four pixels are below the ten needed by a slow drag, but covering them in a single frame is
    // 200 pixels a second, against 50 in the loop above.
    Move({104, 100});
    Frame();
    EXPECT_EQ(input->GetDragState(), DragState::_Camera);
}

TEST_F(Touch, DraggingThePlayerReportsTheDragLineAndMoveKeys)
{
    w.settings->movementMethod = MovementMethod::Drag;
    std::vector<std::pair<Engine::Vec2, Engine::Vec2>> lines;
    EventManager::OnUpdateDragLine.Add([&](Engine::Vec2 a, Engine::Vec2 b) { lines.push_back({a, b}); });
    Down({100, 100});
    Frame();
    Move({160, 180});
    Frame();
    ASSERT_EQ(input->GetDragState(), DragState::Player);
    // The finger goes 60 right and 80 up. From the top that is (60, -80), whose length is
    // sqrt(3600 + 6400) = 100, the drag speed. The move keys turn y round again, so up is
    // positive.
    EXPECT_EQ(input->GetDragVector(), (Engine::Vec2{60, -80})) << "measured with y from the top";
    EXPECT_FLOAT_EQ(input->dragSpeed, 100.0f);
    EXPECT_EQ(input->GetMoveKeys(), (Engine::Vec2{60, 80}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().first, (Engine::Vec2{100, H() - 100}));
    EXPECT_EQ(lines.back().second, (Engine::Vec2{160, H() - 180}));
    EXPECT_FALSE(input->IsPlayerControlledRunning()) << "100 px is below the run threshold of 200";
    EXPECT_TRUE(input->IsDragMoveSpeedOverWalkThreshold());

    // The lock zeroes the upward part of the move keys although the finger is still well above its
    // start.
    input->SetUpLock(true);
    Move({160, 181});
    Frame();
    EXPECT_EQ(input->GetMoveKeys().y, 0.0f) << "an upward drag is locked";

    Up({160, 181});
    Frames(3);
    EXPECT_EQ(input->GetDragState(), DragState::None);
    EXPECT_EQ(input->GetMoveKeys(), (Engine::Vec2{0, 0}));
    // The last report after the release has both ends at zero, so a listener that draws the line
    // learns that the drag is over.
    EXPECT_EQ(lines.back().first, (Engine::Vec2{0, 0}));
    EXPECT_EQ(lines.back().second, (Engine::Vec2{0, 0}));
}

// A 100 pixel move starts no drag under this movement method. The cursor is readable only during
// the touch, until offsetTouchCursor makes it readable with no finger down.
TEST_F(Touch, PointAndClickNeverDragsThePlayerAndTheCursorIsReadableOnlyWhileTouching)
{
    EXPECT_FALSE(input->IsCursorReadable());
    Down({100, 100});
    Frame();
    EXPECT_TRUE(input->IsCursorReadable());
    Move({200, 100});
    Frame();
    EXPECT_EQ(input->GetDragState(), DragState::None);
    Up({200, 100});
    Frames(2);
    EXPECT_FALSE(input->IsCursorReadable());
    w.settings->offsetTouchCursor = true;
    EXPECT_TRUE(input->IsCursorReadable()) << "drag-cursor mode always shows where the cursor is";
}

TEST_F(Touch, CursorVelocityIsFiniteWhilePaused)
{
    Pause();
    Down({100, 100});
    Frame();
    Move({120, 100});
    // A step of zero would make the velocity infinite if it were the divisor. The paused step of
    // 0.02 is used instead, so 20 pixels give 1000 a second.
    Frame(0.0f);
    EXPECT_FLOAT_EQ(input->deltaDragMouse.x, 20.0f / 0.02f);
}

// An item drag passes through two states: below the 30 pixel threshold it is only PreInventory,
// and beyond it becomes Inventory. The selection has to be in place before the press.
TEST_F(Touch, SelectedItemDragsAfterTheThresholdAndAMenuHandleFollowsThePress)
{
    w.settings->inventorySettings.inventoryDragDrop = true;
    w.settings->dragDropThreshold = 30.0f;
    InventoryManager& items = *w.references->inventoryManager;
    items.items.push_back(InvItem{});
    items.items.back().id = 1;
    RuntimeInventory& inventory = *KickStarter::runtimeInventory();
    inventory.OnStart();
    inventory.Add(1);
    inventory.SelectItem(inventory.GetItem(1));
    ASSERT_NE(inventory.SelectedItem(), nullptr);
    Down({100, 100});
    Frame();
    Move({110, 100});
    Frame();
    EXPECT_EQ(input->GetDragState(), DragState::PreInventory);
    // 40 pixels from the start is past the threshold. The state is read after one more small move,
    // which gives the change a further frame.
    Move({140, 100});
    Frame();
    Move({141, 100});
    Frame();
    EXPECT_EQ(input->GetDragState(), DragState::Inventory);
    Up({141, 100});
    Frames(3);

    // The item is deselected so that the next press can go to the menu handle instead.
    inventory.SetNull();
    auto* handle = w.world->CreateObject("Handle")->AddComponent<Conversation>(); // any component stands in for the handle
    Down({100, 100});
    Frame();
    // The handle is set once the press is under way. It is kept while the finger stays down and
    // cleared after the release.
    input->SetActiveDragElement(handle);
    Move({120, 100});
    Frame();
    EXPECT_EQ(input->GetDragState(), DragState::Menu);
    EXPECT_EQ(input->activeDragElement.Get(), handle) << "held while the press lasts";
    Up({120, 100});
    Frames(2);
    EXPECT_EQ(input->activeDragElement.Get(), nullptr);
}
