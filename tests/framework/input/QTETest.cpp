/*
 * Runs quick time events of the single press, axis, hold and mash kinds and checks when they are
 * won, lost or refused. A test starts an event on the PlayerQTE component, feeds it input through
 * the fixture and steps frames, since the outcome is decided while frames run. The state stays
 * readable after the event ends, so win and lose are checked once it is no longer active. Frames
 * last 0.02 s, and the waits below are counted in them.
 */
#include "tests/framework/input/InputFixture.h"

#include "framework/input/PlayerQTE.h"

#include <set>

using namespace Vask;

namespace {

using Engine::InputEventKind;

// Adds the scene's PlayerQTE to the input fixture. The base SetUp must run first, because it loads
// the scene the component is looked up in.
struct QTE : InputTest::Fixture {
    PlayerQTE* qte = nullptr;

    void SetUp() override
    {
        InputTest::Fixture::SetUp();
        qte = KickStarter::playerQTE();
        ASSERT_NE(qte, nullptr);
    }
    /// One frame with `name` pressed (or nothing); it is let go in the next frame.
    void Press(const std::string& name = "")
    {
        // The release is queued after the frame, so the next frame takes it in together with
        // whatever is pressed then. Two presses of the same button therefore need a Frame()
        // between them to count as separate.
        if (!name.empty())
            Button(InputEventKind::ButtonDown, name);
        Frame();
        if (!name.empty())
            Button(InputEventKind::ButtonUp, name);
    }
};

} // namespace

// A refused start leaves no event active. A duration of zero is refused for any name, and an empty
// name is accepted only for a button event on a touch screen, where a tap stands in for it.
TEST_F(QTE, StartsOnlyWithADurationAndAName)
{
    EXPECT_EQ(qte->GetState(), QTEState::Win) << "no event yet counts as won";
    EXPECT_FALSE(qte->QTEIsActive());
    qte->StartSinglePressQTE("Jump", 0.0f);
    EXPECT_FALSE(qte->QTEIsActive());
    qte->StartSingleAxisQTE("", 2.0f, 0.5f);
    EXPECT_FALSE(qte->QTEIsActive()) << "the axis type gets no touch substitute";
    qte->StartSinglePressQTE("", 2.0f);
    ASSERT_TRUE(qte->QTEIsActive()) << "on a touch screen an empty name means a tap";
    EXPECT_EQ(qte->inputName, "TOUCHSCREENTAP");
    EXPECT_EQ(qte->GetState(), QTEState::None);

    w.settings->inputMethod = InputMethod::MouseAndKeyboard;
    // Ends the tap event still running, so that the check below sees only whether the hold event
    // was refused.
    qte->SkipQTE();
    qte->StartHoldKeyQTE("", 2.0f, 1.0f);
    EXPECT_FALSE(qte->QTEIsActive());
}

TEST_F(QTE, SinglePressWinsOnItsButtonAndLosesOnTimeOut)
{
    qte->StartSinglePressQTE("Jump", 1.0f);
    Press("Other");
    EXPECT_TRUE(qte->QTEIsActive()) << "other keys do not matter without wrongKeyFails";
    Press("Jump");
    EXPECT_EQ(qte->GetState(), QTEState::Win);
    EXPECT_FLOAT_EQ(qte->GetProgress(), 1.0f);

    qte->StartSinglePressQTE("Jump", 0.1f);
    // Seven frames are 0.14 s, past the 0.1 s limit.
    Frames(7);
    EXPECT_EQ(qte->GetState(), QTEState::Lose);
    EXPECT_FLOAT_EQ(qte->GetProgress(), 0.0f);
    EXPECT_FLOAT_EQ(qte->GetRemainingTimeFactor(), 1.0f) << "no event runs";
}

// The event outlasts a frame without a touch and is won as soon as a finger goes down, without
// waiting for its release.
TEST_F(QTE, TapAnswersATouchScreenEvent)
{
    qte->StartSinglePressQTE("", 1.0f);
    Frame();
    EXPECT_TRUE(qte->QTEIsActive());
    Down({10, 10});
    Frame();
    EXPECT_EQ(qte->GetState(), QTEState::Win);
}

TEST_F(QTE, HoldKeyWinsAfterTheHoldAndRestartsWhenLetGo)
{
    qte->StartHoldKeyQTE("Jump", 5.0f, 0.2f);
    Button(InputEventKind::ButtonDown, "Jump");
    // Five frames are 0.1 s, half of the 0.2 s hold.
    Frames(5);
    Button(InputEventKind::ButtonUp, "Jump");
    Frame();
    EXPECT_EQ(qte->lastPressTime, 0.0) << "letting go restarts the hold";
    EXPECT_FLOAT_EQ(qte->GetProgress(), 0.0f);
    Button(InputEventKind::ButtonDown, "Jump");
    Frames(7);
    EXPECT_GT(qte->GetProgress(), 0.5f);
    // About 0.14 s of the second hold has passed. Had the 0.1 s from the first hold been kept, the
    // event would already be won.
    EXPECT_TRUE(qte->QTEIsActive());
    Frames(7);
    EXPECT_EQ(qte->GetState(), QTEState::Win);

    qte->StartHoldKeyQTE("Jump", 0.5f, 3.0f);
    EXPECT_FLOAT_EQ(qte->holdDuration, 0.5f) << "never longer than the event";
}

// The target is three presses, and the cool-down takes one back after 0.1 s without a press. A
// button held over several frames counts once.
TEST_F(QTE, ButtonMashCountsSeparatePressesAndCoolsDown)
{
    qte->StartButtonMashQTE("Jump", 10.0f, 3, true, 0.1f);
    Frame();
    Button(InputEventKind::ButtonDown, "Jump");
    Frames(3); // one long press
    Button(InputEventKind::ButtonUp, "Jump");
    EXPECT_EQ(qte->numPresses, 1);
    Frames(8); // 0.16 s idle: one press taken back
    EXPECT_EQ(qte->numPresses, 0);
    Frames(20);
    EXPECT_EQ(qte->numPresses, 0) << "never below zero";
    // Each round takes 0.04 s, well inside the 0.1 s cool-down, so no press is lost on the way to
    // three.
    for (int i = 0; i < 3; ++i) {
        Press("Jump");
        Frame();
    }
    EXPECT_EQ(qte->GetState(), QTEState::Win);
}

// Both rounds need two presses, and the first must already count. If it were missed, the count
// after it would be 0 and the second press would not win.
TEST_F(QTE, TheFirstPressOfAMashCountsEvenRightAfterAnotherMash)
{
    for (int round = 0; round < 2; ++round) {
        // A fresh component has never seen the button up, and the winning press of the round before left the
        // mash waiting for a release that no running event saw: starting a round arms it.
        qte->StartButtonMashQTE("Jump", 10.0f, 2, false, 0.0f);
        Press("Jump");
        EXPECT_EQ(qte->numPresses, 1) << "round " << round;
        Frame();
        Press("Jump");
        EXPECT_EQ(qte->GetState(), QTEState::Win) << "round " << round;
        Frame(); // let go
    }
}

// The last argument turns on wrongKeyFails. The expected button must not trip it, while a raw key
// that is not the named button loses the event at once.
TEST_F(QTE, WrongKeyLosesAMash)
{
    qte->StartButtonMashQTE("Jump", 10.0f, 3, false, 0.0f, nullptr, true);
    Press("Jump");
    EXPECT_TRUE(qte->QTEIsActive());
    Engine::InputEvent key;
    key.kind = Engine::InputEventKind::KeyDown;
    key.key = Engine::KeyCode::Q;
    system->Push(key);
    Frame();
    EXPECT_EQ(qte->GetState(), QTEState::Lose);
}

TEST_F(QTE, AxisThresholdDecidesBySign)
{
    struct Case {
        float threshold, value;
        bool wrongKeyFails;
        QTEState expected;
        bool active;
    };
    const Case cases[] = {
        {0.5f, 0.6f, false, QTEState::Win, false},   {0.5f, 0.4f, false, QTEState::None, true},
        {0.5f, -0.6f, true, QTEState::Lose, false},  {0.5f, -0.6f, false, QTEState::None, true},
        {-0.5f, -0.6f, false, QTEState::Win, false}, {-0.5f, 0.6f, true, QTEState::Lose, false},
        {0.0f, 1.0f, true, QTEState::None, true},
    };
    for (const Case& c : cases) {
        // An axis keeps its last value, so it is released first; otherwise the previous row's push
        // could decide the new event.
        Axis("Horizontal", 0.0f);
        Frame();
        qte->StartSingleAxisQTE("Horizontal", 5.0f, c.threshold, nullptr, c.wrongKeyFails);
        Axis("Horizontal", c.value);
        Frame();
        EXPECT_EQ(qte->GetState(), c.expected) << c.threshold << " " << c.value;
        EXPECT_EQ(qte->QTEIsActive(), c.active) << c.threshold << " " << c.value;
        // Some rows leave their event running, and it must not reach into the next row.
        qte->SkipQTE();
    }
}

// Zero presses out of zero count as full progress instead of a division by zero, and the next
// frame wins without any input.
TEST_F(QTE, ProgressWithAZeroTargetIsComplete)
{
    qte->StartButtonMashQTE("Jump", 5.0f, 0, false, 0.0f);
    EXPECT_FLOAT_EQ(qte->GetProgress(), 1.0f);
    Frame();
    EXPECT_EQ(qte->GetState(), QTEState::Win);
}

TEST_F(QTE, RemainingTimeFallsFromOneToZero)
{
    Frame();
    qte->StartSinglePressQTE("Jump", 1.0f);
    EXPECT_FLOAT_EQ(qte->GetRemainingTimeFactor(), 1.0f);
    Frames(25);
    // 25 frames are 0.5 s of the 1 s event. The tolerance of 0.03 leaves room for one frame, which
    // is worth 0.02.
    EXPECT_NEAR(qte->GetRemainingTimeFactor(), 0.5f, 0.03f);
}
