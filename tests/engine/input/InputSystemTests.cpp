/*
 * Checks what game code sees through the static Input and TouchKeyboard calls after raw or
 * scripted events have gone through an InputSystem. The fixture installs that system in a headless
 * world; tests push events or play a script, run a frame, and then query the state. The cases
 * cover touches, keys, mouse, named buttons and axes, the on-screen keyboard, touch-only devices
 * and scaling between screens. Since state such as "down" or "began" lasts for one frame, the
 * number of frames run between the checks matters.
 */
#include "engine/core/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchKeyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The members depend on each other in this order: the world comes from the runner and the input
// system is installed in that world. Reordering them would use a member before it is initialised.
struct InputFixture : ::testing::Test {
    HeadlessRunner runner;
    World& world = runner.GetWorld();
    InputSystem& input = InputSystem::Install(world);

    void Play(const std::string& text)
    {
        auto script = std::make_shared<InputScript>();
        std::string error;
        // A failed ASSERT leaves just this helper; the calling test goes on without a script, so
        // its later checks will probably fail too.
        ASSERT_TRUE(script->Parse(text, "test", &error)) << error;
        input.PlayScript(script);
    }
};

/// Samples the key state in every phase it can run in.
struct KeyProbe : Component {
    std::string_view TypeName() const override { return "KeyProbe"; }
    std::vector<std::string> seen;
    // Records "down" and "held" separately under the name of the phase, so a test can compare how
    // often each was seen.
    void Note(const char* phase)
    {
        if (Input::GetKeyDown(KeyCode::Space))
            seen.push_back(std::string(phase) + ":down");
        if (Input::GetKey(KeyCode::Space))
            seen.push_back(std::string(phase) + ":held");
    }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void PhysicsStep() override { Note("physics"); }
    void Gui() override { Note("gui"); }
};

} // namespace

TEST_F(InputFixture, TouchNeverBeginsAndEndsInOneFrame)
{
    input.Push({InputEventKind::TouchBegin, {10, 20}});
    // Pushed together with the begin, before a frame has run. The end is held back to the next
    // frame, so that code polling once per frame sees the touch begin.
    input.Push({InputEventKind::TouchEnd, {10, 20}});
    runner.Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{10, 20}));
    runner.Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays visible for the one frame in which it ends and is removed on the next.
    runner.Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "out of range gives a default touch";
}

TEST_F(InputFixture, TouchPhasesDeltasAndTapCount)
{
    // The move by (10, -5) happens on frame 2, frame 3 has no event, and frame 4 lifts the finger.
    // The tap on frame 6 is 2 units right and 1 unit down from there, near enough and soon enough
    // to count as the second.
    Play("1 touchdown 0 100 100\n"
         "2 touchmove 0 110 95\n"
         "4 touchup 0 110 95\n"
         "6 tap 112 96\n"   // quick second tap near the first
         "40 tap 112 96\n"); // too late: a new count
    runner.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    runner.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{10, -5}));
    runner.Frames(1);
    // Without an event in this frame the touch turns Stationary and its delta returns to zero,
    // while deltaTime stays above zero.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));
    EXPECT_GT(Input::GetTouch(0).deltaTime, 0.0f);
    runner.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Two frames lead to frame 6, where the second tap begins with a count of 2. Another 34 lead
    // to frame 40, where the count has fallen back to 1.
    runner.Frames(2);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    runner.Frames(34);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputFixture, NewTouchWithTheIdOfAnEndingOneWaitsAFrame)
{
    Play("1 touchdown 0 10 10\n"
         "3 touchup 0 10 10\n"
         "3 touchdown 0 50 50\n");
    // Frame 3 carries both the release and a new press of id 0. Just one touch is listed, the
    // ending one; the new one begins on frame 4 at its own position, so the release is not lost.
    runner.Frames(3);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    runner.Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{50, 50}));
}

TEST_F(InputFixture, KeyPressedThisFrameHoldsInEveryPhaseOfTheFrame)
{
    runner.settings.frameSeconds = 0.05f; // at least two physics steps per frame
    auto* probe = world.CreateObject("probe")->AddComponent<KeyProbe>();
    // Lets the probe start before the key events are pushed, so that it takes part in the frame
    // being tested from the beginning.
    runner.Frames(1);
    // Pressed and released between two frames: the release is carried to the next frame.
    input.Push(InputEvent{InputEventKind::KeyDown, {}, 0, 0, KeyCode::Space});
    input.Push(InputEvent{InputEventKind::KeyUp, {}, 0, 0, KeyCode::Space});
    // Empties the list after the warm-up frame, so the counts below come from the frame with the
    // key press.
    probe->seen.clear();
    runner.Frames(1);
    for (const char* phase : {"physics", "update", "late", "gui"}) {
        auto count = [&](const std::string& what) { return std::count(probe->seen.begin(), probe->seen.end(), what); };
        // At least one and not exactly one, because a phase can run more than once in a frame, as
        // the physics step does here. Equal counts show that the key was held in each call that
        // saw it go down.
        EXPECT_GE(count(std::string(phase) + ":down"), 1) << phase;
        EXPECT_EQ(count(std::string(phase) + ":down"), count(std::string(phase) + ":held")) << phase;
    }
    EXPECT_TRUE(Input::AnyKeyDown());
    runner.Frames(1);
    // The release that was carried over arrives now: up is true for this frame, while held and
    // down are both false.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    runner.Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputFixture, MouseButtonsWheelAndTypedText)
{
    // After C++ escaping, the text line reads "a#b\"" followed by a comment. The # inside the
    // quotes must stay, the escaped quote must become a plain one, and the # after the closing
    // quote must start the comment.
    Play("1 click 30 40\n"
         "1 scroll 0 -2\n"
         "2 text \"a#b\\\"\" # '#' inside quotes is text\n"
         "3 key Backspace\n"
         "3 key Return\n");
    runner.Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The left button can also be queried as a key, through KeyCode::Mouse0.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    EXPECT_EQ(Input::MousePosition(), (Vec2{30, 40}));
    EXPECT_EQ(Input::MouseScrollDelta(), (Vec2{0, -2}));
    EXPECT_TRUE(Input::MouseOnScreen());
    runner.Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The wheel delta belongs to a single frame and drops to zero when no further scroll event
    // arrives.
    EXPECT_EQ(Input::MouseScrollDelta(), (Vec2{0, 0}));
    EXPECT_EQ(Input::InputString(), "a#b\"");
    runner.Frames(1);
    // Backspace and Return also reach the typed text, as the characters \b and \n in the order
    // they were pressed.
    EXPECT_EQ(Input::InputString(), "\b\n");
}

TEST_F(InputFixture, MouseCanStandInForTouchZero)
{
    input.touchFromMouse = true;
    Play("1 mousedown 0 5 6\n3 mousemove 9 9\n4 mouseup 0 9 9\n");
    runner.Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Two frames lead to frame 3, where the mouse moves with the button down and the touch
    // therefore reports Moved.
    runner.Frames(2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    runner.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputFixture, NamedButtonsAndAxesFromTheMap)
{
    // SkipSpeech appears twice with different keys, and both entries must answer to the name. The
    // key name "d" is in lower case here while the script below presses "D"; both mean the same
    // key.
    auto map = InputMap::FromJson(R"({"$type": "InputMap",
        "buttons": [{"name": "SkipSpeech", "keys": ["Space"]},
                    {"name": "SkipSpeech", "keys": ["Return"]},
                    {"name": "InteractionA", "mouseButtons": [0]}],
        "axes": [{"name": "Horizontal", "positiveKeys": ["RightArrow", "d"], "negativeKeys": ["LeftArrow"],
                  "sensitivity": 10, "gravity": 5, "snap": true}]})",
                                  "InputMap");
    ASSERT_TRUE(map);
    input.SetInputMap(map);
    EXPECT_TRUE(Input::IsButtonDefined("SkipSpeech"));
    // An axis name is also accepted as a button name.
    EXPECT_TRUE(Input::IsButtonDefined("Horizontal"));
    EXPECT_FALSE(Input::IsButtonDefined("DialogueOption1"));
    EXPECT_FALSE(Input::IsButtonDefined(""));

    Play("1 keydown Return\n"
         "3 keyup Return\n"
         "5 keydown D\n"
         "10 keyup D\n"
         "10 keydown LeftArrow\n");
    runner.settings.frameSeconds = 0.05f;
    runner.Frames(1);
    // Return belongs to the second SkipSpeech entry, so this fails if just the first entry of a
    // name is looked at.
    EXPECT_TRUE(Input::GetButtonDown("SkipSpeech"));
    EXPECT_TRUE(Input::GetButton("SkipSpeech"));
    // Unknown names give false or 0 and do not stop the query.
    EXPECT_FALSE(Input::GetButtonDown("Undefined"));
    EXPECT_EQ(Input::GetAxis("Undefined"), 0.0f);
    runner.Frames(2);
    EXPECT_TRUE(Input::GetButtonUp("SkipSpeech"));
    EXPECT_FALSE(Input::GetButton("SkipSpeech"));

    runner.Frames(2); // frame 5: D down
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4); // 10 units/s × 0.05 s
    EXPECT_TRUE(Input::GetButtonDown("Horizontal")) << "an axis answers for its positive keys";
    runner.Frames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-4);
    runner.Frames(4); // frame 10: D up, LeftArrow down; snap goes through 0
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // The axis stood at 1.0. With snap it drops to 0 when the opposite key goes down, then moves
    // 10 × 0.05 = 0.5 towards -1. Without the drop, the same step from 1.0 would leave it at 0.5.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-4);
}

TEST_F(InputFixture, AxisFallsBackByGravityAndHonoursTheDeadZone)
{
    auto map = std::make_shared<InputMap>();
    InputAxisBinding a;
    a.name = "Vertical";
    a.positiveKeys = {"W"};
    // One frame moves the axis by 100 × 0.05 = 5, which is cut to the limit, so it reads exactly 1
    // on the first frame.
    a.sensitivity = 100;
    // After the release the axis falls back by 2 × 0.05 = 0.1 per frame, giving 0.9 on frame 2.
    a.gravity = 2;
    a.deadZone = 0.15f;
    map->axes.push_back(a);
    // Called once the bindings are complete and before the map is handed over, as this map is
    // filled in code and does not come from FromJson.
    map->Resolve();
    input.SetInputMap(map);
    runner.settings.frameSeconds = 0.05f;
    Play("1 keydown W\n2 keyup W\n");
    runner.Frames(1);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    runner.Frames(1);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.9f, 1e-4);
    runner.Frames(8); // 0.9 - 8 × 0.1 = 0.1, inside the dead zone
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputFixture, SimulatedButtonsAndAxes)
{
    input.SetInputMap(InputMap::CreateDefault());
    // The button command works like a tap: down on frame 1 and up on frame 2. The axis keeps its
    // value until the command on frame 3 sets it to 0.
    Play("1 button DialogueOption3\n1 axis Horizontal -0.25\n3 axis Horizontal 0\n");
    runner.Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("DialogueOption3"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.25f);
    // The raw value shows just the direction, so -0.25 reads as -1.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    runner.Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("DialogueOption3"));
    EXPECT_FALSE(Input::GetButton("DialogueOption3"));
    runner.Frames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST(InputMapTest, UnknownKeyNamesAreWarnedAndSkipped)
{
    // Created before the map is read, since the warning about the misspelt key is logged while
    // FromJson runs.
    ScopedLogCapture log;
    auto map = InputMap::FromJson(R"({"buttons": [{"name": "Jump", "keys": ["Space", "Spcae"]}]})", "maps/Bad");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->buttons.size(), 1u);
    // The bad name is dropped but the button stays, with its remaining valid key.
    EXPECT_EQ(map->buttons[0].keyCodes, std::vector<KeyCode>{KeyCode::Space});
    EXPECT_TRUE(log->Contains("Spcae", LogLevel::Warning));
    // Text that is not JSON gives an empty result, unlike a single bad key name, which costs just
    // that key.
    EXPECT_FALSE(InputMap::FromJson("not json", "x"));
}

TEST(InputQueriesWithoutAWorldSystem, AnswerNothing)
{
    // A bare world with no InputSystem installed. Made current, it is the one the static queries
    // have to cope with, and they answer false or zero.
    World world;
    world.MakeCurrent();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetButtonDown("SkipSpeech"));
    EXPECT_FALSE(Input::IsButtonDefined("SkipSpeech"));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputFixture, TouchKeyboardIsScriptable)
{
    EXPECT_FALSE(TouchKeyboard::IsVisible());
    // Opens with a starting text and a limit of 4. The returned session number is positive, and a
    // later Open must return a larger one.
    int session = TouchKeyboard::Open("이름", TouchKeyboardType::Default, false, 4);
    EXPECT_GT(session, 0);
    EXPECT_TRUE(TouchKeyboard::IsVisible());
    EXPECT_EQ(TouchKeyboard::Text(), "이름");
    Play("1 keyboard \"이름을 바꿈\"\n2 keyboarddone\n3 keyboard \"late\"\n");
    runner.Frames(1);
    // The limit counts characters, not bytes: three Hangul syllables and the space make 4, though
    // they take 10 bytes in UTF-8.
    EXPECT_EQ(TouchKeyboard::Text(), "이름을 ") << "cut to the limit";
    runner.Frames(1);
    EXPECT_EQ(TouchKeyboard::Status(), TouchKeyboardStatus::Done);
    EXPECT_FALSE(TouchKeyboard::IsVisible());
    // The script tries to type on frame 3, after the keyboard was finished on frame 2, and the
    // text must stay as it was.
    runner.Frames(1);
    EXPECT_EQ(TouchKeyboard::Text(), "이름을 ") << "a finished keyboard takes no more text";

    EXPECT_GT(TouchKeyboard::Open("", TouchKeyboardType::NumberPad), session);
    // Closing from code ends the session as LostFocus, so a caller can tell it apart from Done.
    TouchKeyboard::Close();
    EXPECT_EQ(TouchKeyboard::Status(), TouchKeyboardStatus::LostFocus);
}

TEST_F(InputFixture, ATouchOnlyDeviceSeesTheLeftButtonAsAFingerAndNoMouse)
{
    input.touchOnly = true;
    // A mouse move without a pressed button has no meaning on a touch screen, so it yields neither
    // a mouse nor a touch.
    input.Push(InputEvent{.kind = InputEventKind::MouseMove, .position = {40, 50}});
    runner.Frames(1);
    EXPECT_FALSE(Input::MousePresent()) << "no hover";
    EXPECT_EQ(Input::TouchCount(), 0);

    input.Push(InputEvent{.kind = InputEventKind::MouseDown, .position = {60, 70}, .button = 0});
    // Pushed in the same frame as the left button. One touch must result, so the second button
    // adds no finger, and neither button is reported as a mouse button.
    input.Push(InputEvent{.kind = InputEventKind::MouseDown, .position = {60, 70}, .button = 1});
    runner.Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{60, 70}));
    EXPECT_FALSE(Input::GetMouseButton(0) || Input::GetMouseButton(1));

    // The position now follows the pointer because the left button is down, unlike the first move
    // above.
    input.Push(InputEvent{.kind = InputEventKind::MouseMove, .position = {90, 70}});
    runner.Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{90, 70}));

    input.Push(InputEvent{.kind = InputEventKind::MouseUp, .position = {90, 70}, .button = 0});
    runner.Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    runner.Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::MousePresent());
}

TEST_F(InputFixture, AScriptWrittenForOneScreenLandsInTheSamePlacesOnAnother)
{
    struct Case {
        // The script's first line, naming the screen it was written for, or no text at all when it
        // names none.
        const char* header;
        Vec2 screen;
        Vec2 centre, corner; ///< where (640, 360) and (1280, 0) land
    };
    const Case cases[] = {
        {"screen 1280 720\n", {540, 1170}, {270, 585}, {540, 0}},   // an upright phone
        {"screen 1280 720\n", {1170, 540}, {585, 270}, {1170, 0}},  // a landscape phone
        {"screen 1280 720\n", {1280, 720}, {640, 360}, {1280, 0}},  // the screen it was written for
        {"screen 1280 720\n", {0, 0}, {640, 360}, {1280, 0}},       // no screen known: as written
        {"", {540, 1170}, {640, 360}, {1280, 0}},                    // no screen named: as written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + std::to_string(c.screen.x));
        // Set before the script is played, so the positions are worked out for this case's screen.
        // Each axis scales by itself: 640 × 540 / 1280 = 270 and 360 × 1170 / 720 = 585 on the
        // upright phone.
        input.screenSize = c.screen;
        // Script frames count from the moment it is played, so frames 1 and 3 mean the same in
        // each round although the runner goes on counting.
        Play(std::string(c.header) + "1 tap 640 360\n3 tap 1280 0\n");
        runner.Frames(1);
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).position, c.centre);
        runner.Frames(2);
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).position, c.corner);
        // The second tap ends on frame 4 and is gone on frame 5, so the next case starts without a
        // leftover touch.
        runner.Frames(2);
    }
}
