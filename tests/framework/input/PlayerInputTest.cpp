/*
 * Exercises the player input outside touch play: button and axis queries, simulated input, time
 * scale, mouse and controller clicks, direct movement, saving, and inputs bound to action lists.
 * Raw events wait in the engine's input system until a frame is stepped, so a test pushes first,
 * runs Frame() and only then reads the result. The fixture starts with a touch screen and
 * point-and-click movement, so tests of other methods change the shared settings before their
 * first frame. Simulated input skips the event queue and is set on the component itself.
 */
#include "tests/framework/input/InputFixture.h"

#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/dialogue/Conversation.h"
#include "framework/input/ActiveInput.h"
#include "framework/save/SaveData.h"
#include "tests/framework/actions/ProbeActions.h"

using namespace Vask;

namespace {
using Queries = InputTest::Fixture;

// Takes the input system as an argument instead of using the fixture's own. The event is only
// queued, so the caller must run a frame before the press can be seen.
void PushButton(Engine::InputSystem& system, Engine::InputEventKind kind, const std::string& name)
{
    Engine::InputEvent e;
    e.kind = kind;
    e.text = name;
    system.Push(e);
}
} // namespace

// Each capture lives in its own block, so its entry count covers only the queries made there. A
// missing name gives false in every case; the second argument decides whether a warning naming it
// is logged, and assumeInputsDefined silences even that.
TEST_F(Queries, UndefinedNamesAnswerNothingAndWarnOnlyWhenAsked)
{
    EXPECT_FALSE(input->InputGetButtonDown(""));
    EXPECT_EQ(input->InputGetAxis(""), 0.0f);
    {
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(input->InputGetButton("NoSuchButton"));
        EXPECT_EQ(log->entries.size(), 0u);
        EXPECT_FALSE(input->InputGetButtonDown("NoSuchButton", true));
        EXPECT_TRUE(log->Contains("NoSuchButton", Engine::LogLevel::Warning));
    }
    {
        w.settings->assumeInputsDefined = true;
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(input->InputGetButtonDown("NoSuchButton", true));
        EXPECT_EQ(log->entries.size(), 0u) << "assumed defined: asked of the engine unchecked";
    }
}

// The button reads as down after the first frame and as up after the second, with no release call.
// The axis keeps 0.75 through both frames and returns to 0 only once simulation is stopped and
// another frame has run.
TEST_F(Queries, SimulatedButtonPressesForOneFrameAndAxisHoldsUntilStopped)
{
    input->SimulateInputButton("Magic"); // not in the input map
    input->SimulateInputAxis("Horizontal", 0.75f);
    Frame();
    EXPECT_TRUE(input->InputGetButtonDown("Magic"));
    EXPECT_FLOAT_EQ(input->InputGetAxis("Horizontal"), 0.75f);
    Frame();
    EXPECT_FALSE(input->InputGetButton("Magic"));
    EXPECT_FLOAT_EQ(input->InputGetAxis("Horizontal"), 0.75f);
    input->StopSimulatingInput();
    Frame();
    EXPECT_FLOAT_EQ(input->InputGetAxis("Horizontal"), 0.0f);
}

// Two values are compared here: the component's timeScale, which is the wanted speed, and the
// engine's scale, which is the speed in force. They part during a pause, when 2.0 is stored while
// the engine stays at 0.
TEST_F(Queries, TimeScaleIsKeptWhilePausedAndFollowsACurve)
{
    input->SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    input->SetTimeScale(0.0f);
    EXPECT_FLOAT_EQ(input->timeScale, 0.5f) << "0 is refused";
    Pause();
    input->SetTimeScale(2.0f);
    EXPECT_FLOAT_EQ(input->timeScale, 2.0f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f) << "the pause holds";

    w.State().SetGameState(GameState::Normal);
    // The curve climbs from 0.25 at time 0 to 0.75 at time 0.1. One frame must leave the scale
    // short of the end value; after ten more the curve has dropped itself and its last value stays
    // in both scales.
    input->SetTimeCurve(Engine::Curve::Linear(0, 0.25f, 0.1f, 0.75f));
    EXPECT_TRUE(input->HasTimeCurve());
    Frame();
    EXPECT_LT(input->timeScale, 0.75f);
    Frames(10);
    EXPECT_FALSE(input->HasTimeCurve());
    EXPECT_FLOAT_EQ(input->timeScale, 0.75f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.75f);
}

// One event object is reused throughout, so the later events keep the position {50, 60} and only
// the kind or the button changes.
TEST_F(Queries, MouseClicksRightClicksAndHolds)
{
    w.settings->inputMethod = InputMethod::MouseAndKeyboard;
    Engine::InputEvent e;
    e.kind = Engine::InputEventKind::MouseDown;
    e.position = {50, 60};
    system->Push(e);
    EXPECT_EQ(Frame(), MouseState::SingleClick);
    EXPECT_EQ(input->GetMousePosition(), (Engine::Vec2{50, 60}));
    // Only the last of the six frames is checked, which leaves open how many frames pass before a
    // press counts as held.
    auto held = Frames(6);
    EXPECT_EQ(held.back(), MouseState::HeldDown);
    e.kind = Engine::InputEventKind::MouseUp;
    system->Push(e);
    EXPECT_EQ(Frame(), MouseState::LetGo);
    e.kind = Engine::InputEventKind::MouseDown;
    e.button = 1;
    system->Push(e);
    EXPECT_EQ(Frame(), MouseState::RightClick);
}

TEST_F(Queries, ControllerMovesTheCursorByItsAxes)
{
    w.settings->inputMethod = InputMethod::KeyboardOrController;
    input->SetSimulatedCursorPosition({400, 300});
    // The controller cursor's axes are not in the default input map; the game can drive them as simulated input.
    input->SimulateInputAxis("CursorHorizontal", 1.0f);
    Frame();
    // One frame of 0.02 s at full deflection moves the cursor 4 * 0.02 * 300 = 24 pixels, from 400
    // to 424.
    EXPECT_FLOAT_EQ(input->GetMousePosition().x, 400 + 4 * 0.02f * 300);
    Frames(100);
    // Kept within the screen, the cursor stops one whole pixel inside its edge.
    EXPECT_FLOAT_EQ(input->GetMousePosition().x, static_cast<float>(Engine::Screen::Width() - 1)) << "clamped to the screen";
    // The simulated axis would go on pushing the cursor, so it is stopped before the button is
    // tried as a click.
    input->StopSimulatingInput();
    PushButton(*system, Engine::InputEventKind::ButtonDown, "InteractionA");
    EXPECT_EQ(Frame(), MouseState::SingleClick);
}

// Axis events hold their value until another one arrives, so one call to hold() serves all three
// table rows.
TEST_F(Queries, DirectionKeysFollowAxesLocksAndTheDirectionLimit)
{
    w.settings->inputMethod = InputMethod::MouseAndKeyboard;
    w.settings->movementMethod = MovementMethod::Direct;
    auto hold = [&](Engine::Vec2 axes) {
        Axis("Horizontal", axes.x);
        Axis("Vertical", axes.y);
    };
    hold({0.9f, 0.3f});
    struct Case {
        LimitDirectMovement limit;
        bool rightLocked;
        Engine::Vec2 expected;
    };
    // With (0.9, 0.3) held, four directions keep the larger axis and zero the other, giving (0.9,
    // 0). The right lock removes only the positive x part and leaves y at 0.3.
    const Case cases[] = {
        {LimitDirectMovement::NoLimit, false, {0.9f, 0.3f}},
        {LimitDirectMovement::FourDirections, false, {0.9f, 0.0f}},
        {LimitDirectMovement::NoLimit, true, {0.0f, 0.3f}},
    };
    for (const Case& c : cases) {
        w.settings->limitDirectMovement = c.limit;
        input->SetRightLock(c.rightLocked);
        Frame();
        EXPECT_NEAR(input->GetMoveKeys().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(input->GetMoveKeys().y, c.expected.y, 1e-5f);
    }
    // The last table row left the right lock on, and it would zero x in the diagonal check.
    input->SetRightLock(false);
    w.settings->limitDirectMovement = LimitDirectMovement::EightDirections;
    // (1.0, 0.9) points about 42 degrees up from the x axis, nearer to the diagonal than to the
    // axis, so both parts must come out equal.
    hold({1.0f, 0.9f});
    Frame();
    EXPECT_NEAR(input->GetMoveKeys().x, input->GetMoveKeys().y, 1e-5f) << "snapped to the diagonal";

    input->runLock = PlayerMoveLock::AlwaysRun;
    Frame();
    EXPECT_TRUE(input->IsPlayerControlledRunning());
}

// The state is spread over two records, and both must be saved and loaded to restore it. Loading
// goes into a separate PlayerInput, so the values checked as set cannot be left over from the one
// that was saved.
TEST_F(Queries, LocksAndSpeedSurviveASave)
{
    input->SetUpLock(true);
    input->SetLeftLock(true);
    input->runLock = PlayerMoveLock::AlwaysWalk;
    input->SetFreeAimLock(true);
    input->SetTimeScale(0.5f);
    input->canKeyboardControlMenusDuringGameplay = true;
    PlayerData player;
    MainData main;
    input->SavePlayerData(player);
    input->SaveMainData(main);

    PlayerInput fresh;
    fresh.LoadPlayerData(player);
    // Set by hand after saving, so this checks the loading of the cursor flag alone.
    main.toggleCursorState = 1;
    fresh.LoadMainData(main);
    EXPECT_TRUE(fresh.isUpLocked);
    EXPECT_TRUE(fresh.isLeftLocked);
    EXPECT_FALSE(fresh.isDownLocked);
    EXPECT_EQ(fresh.runLock, PlayerMoveLock::AlwaysWalk);
    EXPECT_TRUE(fresh.freeAimLock);
    EXPECT_FLOAT_EQ(fresh.timeScale, 0.5f);
    EXPECT_TRUE(fresh.canKeyboardControlMenusDuringGameplay);
    EXPECT_TRUE(fresh.toggleCursorOn);

    player.playerRunLock = 42;
    fresh.LoadPlayerData(player);
    EXPECT_EQ(fresh.runLock, PlayerMoveLock::Free) << "an unknown stored value is not cast into the enum";
}

// An input without a name refuses to be enabled and logs one warning that carries its ID. The
// saved form is id:flag pairs joined by a bar, and loading matches them by ID, not by position.
TEST(ActiveInputs, LabelEnablingAndSavedFlags)
{
    SpineTest::World w;
    ActiveInput a;
    a.ID = 3;
    EXPECT_EQ(a.Label(), "(Untitled)");
    a.SetIsEnabled(false);
    a.SetIsEnabled(true);
    EXPECT_FALSE(a.IsEnabled());
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Active input 3 has no input name!"), 1u);
    a.inputName = "Menu";
    EXPECT_EQ(a.Label(), "Menu");
    EXPECT_EQ(a.label, "Menu") << "the input name becomes the label";

    ActiveInput b;
    b.ID = 7;
    b.inputName = "Jump";
    b.SetIsEnabled(true);
    // The vector holds copies, so loading changes the list's entries and not a and b.
    std::vector<ActiveInput> list{a, b};
    EXPECT_EQ(ActiveInput::GetSaveData(list), "3:0|7:1");
    // The first two pairs swap the flags although their order differs from the list's. The rest
    // must change nothing: an ID that is no number, an ID not in the list, a pair without a flag,
    // a flag of 2 and an empty tail.
    ActiveInput::LoadSaveData(list, "7:0|3:1|x:1|9:1|3|7:2|");
    EXPECT_TRUE(list[0].IsEnabled());
    EXPECT_FALSE(list[1].IsEnabled());
    EXPECT_EQ(ActiveInput::GetSaveData({}), "");
}

TEST_F(Queries, ActiveInputRunsItsListInItsStateOnce)
{
    SpineTest::RegisterProbes();
    // The trace is shared by whoever uses the probes, so entries from earlier runs must go before
    // counting.
    SpineTest::Trace().clear();
    w.AddTemplate("RuntimeActionList", R"({"name": "RuntimeActionList", "components": [{"$type": "RuntimeActionList"}]})");
    auto asset = std::make_shared<ActionListAsset>();
    asset->actionListType = ActionListType::RunInBackground;
    asset->actions = {SpineTest::Probe("fired", 1.0f)};
    asset->MarkActionsAsAssetFile();
    w.world->GetResources().AddAsset("OnMenu", asset);
    ActiveInput bind;
    bind.ID = 1;
    bind.inputName = "Menu";
    bind.actionListAsset = asset;
    bind.gameState = GameState::Normal;
    bind.isEnabled = true;
    // The settings take a copy of bind, so later changes have to be made on activeInputs[0].
    w.settings->activeInputs = {bind};

    // Pressed again and again while its list runs.
    auto mash = [&](int presses) {
        for (int i = 0; i < presses; ++i) {
            Button(Engine::InputEventKind::ButtonDown, "Menu");
            Frame();
            Button(Engine::InputEventKind::ButtonUp, "Menu");
            Frame();
        }
    };
    mash(2);
    EXPECT_EQ(std::count(SpineTest::Trace().begin(), SpineTest::Trace().end(), "fired"), 1) << "not again while it runs";

    // 60 frames make 1.2 s against the 1.0 given to the probe, so it is the changed game state,
    // and not a list still running, that stops the next press.
    Frames(60);
    w.settings->activeInputs[0].gameState = GameState::Cutscene;
    mash(1);
    EXPECT_EQ(std::count(SpineTest::Trace().begin(), SpineTest::Trace().end(), "fired"), 1) << "only in its own game state";
}

