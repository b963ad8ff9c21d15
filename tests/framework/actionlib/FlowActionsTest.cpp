/*
 * Runs small action lists that start, stop, pause, wait for or check other lists, send messages,
 * lock systems or change the time scale. Most tests put a step that writes global variable 1 or 2
 * behind the action under test, and the values left behind show which path was taken. Interact
 * already runs actions until one has to wait, so some checks come before any frame, while others
 * need frames to let waiting actions finish. Log messages are caught by a capture that must exist
 * before the list runs.
 */
#include "tests/framework/actionlib/ActionLibFixture.h"

#include "engine/core/Method.h"
#include "engine/core/Serialize.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/library/ActionCheckActionList.h"
#include "framework/actions/library/ActionComment.h"
#include "framework/actions/library/ActionEndGame.h"
#include "framework/actions/library/ActionEvent.h"
#include "framework/actions/library/ActionTimescale.h"
#include "framework/input/PlayerInput.h"
#include "engine/platform/Application.h"
#include "framework/actions/library/ActionParallel.h"
#include "framework/actions/library/ActionParamCheck.h"
#include "framework/actions/library/ActionParamSet.h"
#include "framework/actions/library/ActionPauseActionList.h"
#include "framework/actions/library/ActionRunActionList.h"
#include "framework/actions/library/ActionSendMessage.h"
#include "framework/actions/library/ActionStopActionList.h"
#include "framework/actions/library/ActionSystemLock.h"
#include "framework/core/SettingsManager.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/actions/library/ActionTemplates.h"
#include "framework/actions/library/ActionVarSet.h"
#include "framework/actions/library/ActionWaitMultiple.h"
#include "framework/core/StateHandler.h"
#include "framework/variables/GlobalVariables.h"

using namespace Vask;
using VarsTest::MakeVar;

namespace {

/// Receives messages by name, as game components do.
class MessageProbe : public Engine::Component {
    ENGINE_TYPE(MessageProbe)
public:
    // Counts calls of both methods, so a test can tell that something arrived even when no value
    // was sent.
    int pings = 0;
    // Stays at -1 until Ping is called, which separates "not called" from any value used in the
    // tests.
    int lastValue = -1;
    void Ping(int value)
    {
        ++pings;
        lastValue = value;
    }
    void TurnOn() { ++pings; }
    // Messages find methods through this table, so a method that is not listed here cannot be
    // called by name.
    ENGINE_METHODS(Engine::Component, Engine::Method("Ping", &MessageProbe::Ping), Engine::Method("TurnOn", &MessageProbe::TurnOn))
};

class FlowActions : public VarsTest::ActionLibWorld {
protected:
    // The base class builds the world that holds the variables, so it has to run before they are
    // added.
    void SetUp() override
    {
        ActionLibWorld::SetUp();
        AddGlobal(MakeVar(1, VariableType::Integer));
        AddGlobal(MakeVar(2, VariableType::Integer));
    }
    // Builds the step that marks a path. With IncreaseByValue it also shows how often the step
    // ran, which plain setting would hide.
    std::shared_ptr<ActionVarSet> SetInt(int id, int value, SetVarMethod method = SetVarMethod::SetValue)
    {
        auto a = Make<ActionVarSet>();
        a->variableID = id;
        a->intValue = value;
        a->setVarMethod = method;
        return a;
    }
    // Builds a Run action for a list in the scene. The target is held as a plain pointer and has
    // to outlive the run.
    std::shared_ptr<ActionRunActionList> RunOf(ActionList* target, bool parallel)
    {
        auto a = Make<ActionRunActionList>();
        a->listSource = ListSource::InScene;
        a->actionList = target;
        a->runInParallel = parallel;
        return a;
    }
    // The variable must exist, since the lookup result is used without a check; SetUp adds only 1
    // and 2.
    int Val(int id) { return GlobalVariables::GetVariable(id)->val; }
};

} // namespace

TEST_F(FlowActions, RunWithoutParallelEndsTheCallingList)
{
    ActionList* target = NewList({SetInt(1, 1)}, ActionListType::PauseGameplay, "Target");
    ActionList* caller = NewList({RunOf(target, false), SetInt(2, 1)}, ActionListType::PauseGameplay, "Caller");
    Run(caller);
    EXPECT_EQ(Val(1), 1);
    EXPECT_EQ(Val(2), 0) << "the upgraded Run action ends its list";
    // The action started with runInParallel off. Running it rewrote that into the equivalent
    // current form: parallel on, and Stop as the ending. The cast relies on the first action being
    // the one made by RunOf.
    auto* run = static_cast<ActionRunActionList*>(caller->actions[0].get());
    EXPECT_TRUE(run->runInParallel);
    EXPECT_EQ(run->endAction, ResultAction::Stop);

    // Cleared so that the 1 expected below can only come from the second run of the target.
    GlobalVariables::GetVariable(1)->val = 0;
    ActionList* parallelCaller = NewList({RunOf(target, true), SetInt(2, 1)}, ActionListType::PauseGameplay, "Parallel");
    Run(parallelCaller);
    EXPECT_EQ(Val(1), 1);
    EXPECT_EQ(Val(2), 1);
}

TEST_F(FlowActions, RunWaitsForItsTargetWhenAsked)
{
    // The template in front keeps the target busy beyond the first call, so there is something to
    // wait for.
    ActionList* target = NewList({Make<ActionTemplate>(), SetInt(1, 1)}, ActionListType::RunInBackground, "Target");
    auto run = RunOf(target, true);
    run->willWait = true;
    ActionList* caller = NewList({run, SetInt(2, 7)}, ActionListType::PauseGameplay, "Caller");
    caller->Interact();
    // The caller is still held at its Run action; a caller that did not wait would already have
    // written 7.
    EXPECT_EQ(Val(2), 0);
    runner->Frames(4);
    EXPECT_EQ(Val(1), 1);
    EXPECT_EQ(Val(2), 7);
    EXPECT_FALSE(manager->IsListRunning(caller));
}

TEST_F(FlowActions, RunOfItsOwnListDoesNotRestartIt)
{
    // Increasing instead of setting exposes a restart: the variable would then be 2 or more.
    ActionList* list = NewList({SetInt(1, 1, SetVarMethod::IncreaseByValue)});
    auto self = RunOf(list, true);
    self->willWait = true; // waiting for itself would never end
    // Appended afterwards, because the action needs a pointer to the list that will contain it.
    list->actions.push_back(self);
    list->actions.push_back(SetInt(2, 1));
    Run(list, 5);
    EXPECT_EQ(Val(1), 1);
    EXPECT_EQ(Val(2), 1);
    EXPECT_FALSE(manager->IsListRunning(list));
}

TEST_F(FlowActions, RunSendsParametersByTheTargetsTypes)
{
    // The target expects the IDs 3 and 5 in that order, while the caller supplies 5 first and then
    // 3. Values therefore have to be matched by ID: by position, the string would end up at the
    // integer.
    ActionList* target = NewList({Make<ActionTemplate>()}, ActionListType::RunInBackground, "Target");
    target->useParameters = true;
    target->parameters.resize(2);
    target->parameters[0].ID = 3;
    target->parameters[0].parameterType = ParameterType::Integer;
    target->parameters[1].ID = 5;
    target->parameters[1].parameterType = ParameterType::String;

    auto run = RunOf(target, true);
    run->localParameters.resize(2);
    run->localParameters[0].ID = 5;
    run->localParameters[0].stringValue = "hello";
    run->localParameters[1].ID = 3;
    run->localParameters[1].intValue = 12;
    // There is one link per value, and neither names a parameter; the values written above are
    // what must arrive.
    run->parameterIDs = {-1, -1};
    run->hasUpgradedAgain = true; // already aligned by ID: no positional upgrade
    Run(NewList({run}));
    EXPECT_EQ(target->parameters[0].intValue, 12);
    EXPECT_EQ(target->parameters[1].stringValue, "hello");
    ASSERT_EQ(run->localParameters.size(), 2u);
    EXPECT_EQ(run->localParameters[0].ID, 3) << "entries are rebuilt in the target's order";
}

TEST_F(FlowActions, WaitForPrecedingPassesOnOnceBothBranchesArrived)
{
    auto parallel = Make<ActionParallel>();
    // By index the list is 0 parallel, 1 slow, 2 fast, 3 wait, 4 count. Both branches start from
    // here; slow jumps to 3 past the fast step, which reaches 3 simply by going on.
    parallel->endings = {SkipTo(1), SkipTo(2)};
    auto slow = Make<ActionTemplate>();
    slow->endAction = ResultAction::Skip;
    slow->skipAction = 3;
    auto fast = SetInt(2, 1);
    auto wait = Make<ActionWaitMultiple>();
    // Increases the variable, so a wait that let each branch through separately would leave 2.
    auto count = SetInt(1, 1, SetVarMethod::IncreaseByValue);
    ActionList* list = NewList({parallel, slow, fast, wait, count});

    list->Interact();
    EXPECT_EQ(Val(2), 1);
    EXPECT_EQ(Val(1), 0) << "the fast branch waits for the slow one";
    runner->Frames(4);
    EXPECT_EQ(Val(1), 1) << "passes on exactly once";

    Engine::ScopedLogCapture log;
    // As the first action it has no preceding branch to wait for, which is reported as a warning.
    Run(NewList({Make<ActionWaitMultiple>(), SetInt(2, 5)}));
    EXPECT_TRUE(log->Contains("should not be first in an ActionList", Engine::LogLevel::Warning));
}

TEST_F(FlowActions, SendMessageReachesOnlyRegisteredMethods)
{
    Engine::Object* target = World().CreateObject("Target");
    auto* probe = target->AddComponent<MessageProbe>();
    Engine::Object* child = World().CreateObject("Child");
    // The child has its own probe, to show which messages go down the hierarchy.
    child->SetParent(target);
    auto* childProbe = child->AddComponent<MessageProbe>();

    auto ping = Make<ActionSendMessage>();
    ping->linkedObject = target;
    ping->messageToSend = ActionSendMessage::MessageToSend::Custom;
    ping->customMessage = "Ping";
    // Without this flag the custom value would not be passed along with the message.
    ping->sendValue = true;
    ping->customValue = 7;
    auto turnOn = Make<ActionSendMessage>();
    turnOn->linkedObject = target;
    turnOn->messageToSend = ActionSendMessage::MessageToSend::TurnOn;
    turnOn->affectChildren = true;
    Run(NewList({ping, turnOn}));
    EXPECT_EQ(probe->lastValue, 7);
    // The parent gets Ping and TurnOn, the child only TurnOn, because only that action has
    // affectChildren set.
    EXPECT_EQ(probe->pings, 2);
    EXPECT_EQ(childProbe->pings, 1);

    Engine::ScopedLogCapture log;
    auto unknown = Make<ActionSendMessage>();
    unknown->linkedObject = target;
    unknown->messageToSend = ActionSendMessage::MessageToSend::Custom;
    // The probe has no such entry in its method table, so the message ends in a warning and the
    // count stays at 2.
    unknown->customMessage = "DeleteAllSaves";
    Run(NewList({unknown}));
    EXPECT_GE(log->Count(Engine::LogLevel::Warning), 1u);
    EXPECT_EQ(probe->pings, 2);
}

TEST_F(FlowActions, ManageSystemsSwitchesOnlyWhatItNames)
{
    StateHandler* state = KickStarter::stateHandler();
    ASSERT_NE(state, nullptr);
    // Starting with the camera off makes the untouched state visible: an action that reset
    // everything to on would fail the check.
    state->SetCameraSystem(false);
    Run(NewList({Make<ActionSystemLock>()}));
    EXPECT_FALSE(state->cursorIsOff);
    EXPECT_TRUE(state->cameraIsOff) << "NoChange everywhere changes nothing";

    auto lock = Make<ActionSystemLock>();
    // Disabled switches a system off, so the matching IsOff flag becomes true. Input is left
    // unnamed and must keep its state.
    lock->cursorLock = LockType::Disabled;
    lock->cameraLock = LockType::Enabled;
    lock->playerLock = LockType::Disabled;
    Run(NewList({lock}));
    EXPECT_TRUE(state->cursorIsOff);
    EXPECT_FALSE(state->cameraIsOff);
    EXPECT_TRUE(state->playerIsOff);
    EXPECT_FALSE(state->inputIsOff);
}

TEST_F(FlowActions, ManageSystemsLocksManualSavingAndKeyboardMenusAndReinitialisesTheCursorLock)
{
    auto* menus = persistent->AddComponent<PlayerMenus>();
    auto* input = gameEngine->AddComponent<PlayerInput>();
    // The action reaches both components through KickStarter, so the lookups must find the ones
    // just added.
    ASSERT_EQ(KickStarter::playerMenus(), menus);
    ASSERT_EQ(KickStarter::playerInput(), input);
    ASSERT_FALSE(menus->IsSavingLocked());

    auto lock = Make<ActionSystemLock>();
    lock->saveLock = LockType::Disabled;
    lock->keyboardGameplayMenusLock = LockType::Enabled;
    lock->changeMovementMethod = true;
    lock->newMovementMethod = MovementMethod::PointAndClick;
    // The new lock state is taken from this setting. Since the chosen movement method is not first
    // person, a locked cursor also brings the warning checked below.
    input->toggleCursorOn = true;
    Engine::ScopedLogCapture log;
    Run(NewList({lock}));
    EXPECT_TRUE(menus->IsSavingLocked()) << "saving disabled by hand";
    EXPECT_TRUE(input->canKeyboardControlMenusDuringGameplay);
    EXPECT_TRUE(input->cursorIsLocked) << "the cursor lock is initialised again for the new method";
    EXPECT_TRUE(log->Contains("Starting a non-First Person game with a locked cursor - is this correct?", Engine::LogLevel::Warning));

    // The opposite settings undo both switches. The movement method is not mentioned this time.
    auto unlock = Make<ActionSystemLock>();
    unlock->saveLock = LockType::Enabled;
    unlock->keyboardGameplayMenusLock = LockType::Disabled;
    Run(NewList({unlock}));
    EXPECT_FALSE(menus->IsSavingLocked());
    EXPECT_FALSE(input->canKeyboardControlMenusDuringGameplay);
}

TEST_F(FlowActions, CommentLogsWithTokensByLogType)
{
    GlobalVariables::GetVariable(1)->val = 42;
    auto info = Make<ActionComment>();
    // The token is replaced when the action runs, so the text shows the value 42 that was assigned
    // above.
    info->commentText = "value is [var:1]";
    auto warning = Make<ActionComment>();
    warning->commentText = "careful";
    warning->vaskLogType = ActionComment::VaskLogType::AsWarning;
    auto silent = Make<ActionComment>();
    silent->commentText = "hidden";
    silent->vaskLogType = ActionComment::VaskLogType::No;
    Engine::ScopedLogCapture log;
    Run(NewList({info, warning, silent}));
    EXPECT_TRUE(log->Contains("value is 42", Engine::LogLevel::Info));
    EXPECT_TRUE(log->Contains("careful", Engine::LogLevel::Warning));
    // No level is given, so the text must be absent from the log altogether.
    EXPECT_FALSE(log->Contains("hidden"));
}

TEST_F(FlowActions, SetParameterThenCheckIt)
{
    // Created empty, because the parameters belong to the list and its actions refer to them by
    // ID.
    ActionList* list = NewList({});
    list->useParameters = true;
    list->parameters.resize(2);
    list->parameters[0].ID = 0;
    list->parameters[0].parameterType = ParameterType::Integer;
    list->parameters[1].ID = 1;
    list->parameters[1].parameterType = ParameterType::Integer;

    auto random = Make<ActionParamSet>();
    random->changeOwn = true;
    random->parameterID = 0;
    random->setParamMethod = SetParamMethod::Random;
    // The bounds are given the wrong way round. The draw must still lie between 4 and 9, with a
    // warning about the order.
    random->intValue = 9;
    random->intValueMax = 4; // reversed
    auto copy = Make<ActionParamSet>();
    copy->changeOwn = true;
    // parameterID is the one written to and parameterToCopyID the one read, so the drawn value
    // goes from 0 to 1.
    copy->parameterID = 1;
    copy->parameterToCopyID = 0;
    copy->setParamMethod = SetParamMethod::CopiedFromParameter;
    auto check = Make<ActionParamCheck>();
    check->parameterID = 0;
    check->compareParameterID = 1;
    check->resultActionTrue = ResultAction::Continue;
    // Stopping on a failed comparison leaves variable 1 at 0, so the final step proves that both
    // parameters were equal.
    check->resultActionFail = ResultAction::Stop;
    list->actions = {random, copy, check, SetInt(1, 1)};

    Engine::ScopedLogCapture log;
    Run(list);
    // The value is random, so the test checks its range and then uses it as the expected result of
    // the copy.
    const int drawn = list->parameters[0].intValue;
    EXPECT_GE(drawn, 4);
    EXPECT_LE(drawn, 9);
    EXPECT_TRUE(log->Contains("reversed", Engine::LogLevel::Warning));
    EXPECT_EQ(list->parameters[1].intValue, drawn);
    EXPECT_EQ(Val(1), 1) << "the copied parameter compares equal";

    auto badType = Make<ActionParamSet>();
    badType->changeOwn = true;
    badType->parameterID = 0;
    badType->setParamMethod = SetParamMethod::Random;
    // The same parameter changes its type, and a random draw has no meaning for it; the action
    // must refuse with a warning.
    list->parameters[0].parameterType = ParameterType::Vector3;
    list->actions = {badType};
    Run(list);
    EXPECT_TRUE(log->Contains("Parameters of type 'Vector3' cannot be set randomly.", Engine::LogLevel::Warning));
}

TEST_F(FlowActions, CheckRunningAndKill)
{
    ActionList* background = NewList({Make<ActionTemplate>(), Make<ActionTemplate>()}, ActionListType::RunInBackground, "Background");
    background->actions[1]->endAction = ResultAction::Skip;
    // The second action jumps back to the first, so this list never ends by itself and only the
    // Kill action can stop it.
    background->actions[1]->skipAction = 0; // keeps running
    background->Interact();

    auto check = Make<ActionCheckActionList>();
    check->actionList = background;
    check->resultActionTrue = ResultAction::Continue;
    check->resultActionFail = ResultAction::Stop;
    auto kill = Make<ActionStopActionList>();
    kill->actionList = background;
    // The check runs before the kill within one list: variable 1 shows that the background list
    // was found running.
    Run(NewList({check, SetInt(1, 1), kill}));
    EXPECT_EQ(Val(1), 1);
    EXPECT_FALSE(manager->IsListRunning(background));

    // The same check object is used again after the kill. It now fails and stops before variable 2
    // is written.
    Run(NewList({check, SetInt(2, 1)}));
    EXPECT_EQ(Val(2), 0) << "a list that no longer runs checks false";
}

TEST_F(FlowActions, PauseAndResumeAnotherList)
{
    auto step = SetInt(1, 1, SetVarMethod::IncreaseByValue);
    auto wait = Make<ActionTemplate>();
    wait->endAction = ResultAction::Skip;
    // Jumping back to the step makes the list count its own rounds, so variable 1 grows for as
    // long as the list runs.
    wait->skipAction = 0;
    ActionList* counter = NewList({step, wait}, ActionListType::RunInBackground, "Counter");
    counter->Interact();
    runner->Frames(3);
    const int before = Val(1);
    // Only a lower bound is checked, because the number of rounds depends on how many frames a
    // template takes.
    EXPECT_GE(before, 2);

    auto pause = Make<ActionPauseActionList>();
    pause->actionList = counter;
    // The pausing list waits for the pause to take hold, so that the count read afterwards is
    // final.
    pause->willWait = true;
    Run(NewList({pause}), 3);
    const int paused = Val(1);
    runner->Frames(5);
    EXPECT_EQ(Val(1), paused) << "a paused list makes no progress";

    auto resume = Make<ActionPauseActionList>();
    resume->actionList = counter;
    resume->pauseResume = ActionPauseActionList::PauseResume::Resume;
    Run(NewList({resume}), 4);
    // The count must move again, which shows that the list continued rather than ended during the
    // pause.
    EXPECT_GT(Val(1), paused);
}

TEST_F(FlowActions, TemplatesBehaveAsBlanks)
{
    auto check = Make<ActionCheckTemplate>();
    check->resultActionTrue = ResultAction::Continue;
    check->resultActionFail = ResultAction::Skip;
    // Both results of the check lead to index 2, the multiple template, so this test does not
    // depend on which one it gives.
    check->skipActionFail = 2;
    auto multiple = Make<ActionCheckMultipleTemplate>();
    // The endings point to index 4 and index 3. Only variable 2 is written, so the first ending
    // was taken and the step at index 3 was jumped over.
    multiple->endings = {SkipTo(4), SkipTo(3)};
    Run(NewList({Make<ActionTemplate>(), check, multiple, SetInt(1, 1), SetInt(2, 1)}));
    EXPECT_EQ(Val(1), 0);
    EXPECT_EQ(Val(2), 1);
}

TEST_F(FlowActions, ActionsLoadFromListJsonByClassName)
{
    // Enum fields are stored as numbers: setVarMethod 1 loads as IncreaseByValue, and vaskLogType
    // 2 logs as a warning. The "$type" entry chooses the class to create.
    const char* json = R"({"actions": [
        {"$type": "ActionVarSet", "variableID": 1, "intValue": 3, "setVarMethod": 1},
        {"$type": "ActionVarSequence", "variableID": 2, "numSockets": 2, "doLoop": true,
         "endings": [{"resultAction": 0}, {"resultAction": 0}]},
        {"$type": "ActionComment", "commentText": "loaded [var:1]", "vaskLogType": 2}
    ]})";
    ActionSequence actions;
    Engine::ScopedLogCapture log;
    ASSERT_TRUE(Engine::ReadJsonFields(json, "test.json", [&](Engine::FieldVisitor& v) { VisitActions(v, "actions", actions); }));
    ASSERT_EQ(actions.size(), 3u);
    // The cast succeeds only if the loader created the real class and not a bare action.
    auto* set = dynamic_cast<ActionVarSet*>(actions[0].get());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->setVarMethod, SetVarMethod::IncreaseByValue);
    EXPECT_EQ(set->title, "Set");

    ActionList* list = NewList({});
    list->actions = actions;
    Run(list);
    // Variable 1 goes from 0 to 3 by increasing, the sequence leaves variable 2 at 2, and the
    // comment shows the new 3 because its token is read after the first step.
    EXPECT_EQ(Val(1), 3);
    EXPECT_EQ(Val(2), 2);
    EXPECT_TRUE(log->Contains("loaded 3", Engine::LogLevel::Warning));

    // Saved lists name their actions by these strings, so each one must create an object that
    // reports the same name. A renamed or unregistered class fails here.
    for (const char* kind : {"ActionVarSet", "ActionVarCheck", "ActionVarCopy", "ActionVarPreset", "ActionVarSequence", "ActionVarPopup",
                             "ActionRandomCheck", "ActionParamSet", "ActionParamCheck", "ActionRunActionList", "ActionCheckActionList",
                             "ActionStopActionList", "ActionPauseActionList", "ActionWaitMultiple", "ActionParallel", "ActionComment",
                             "ActionEndGame", "ActionSystemLock", "ActionTimescale", "ActionSendMessage", "ActionEvent",
                             "ActionTemplate", "ActionCheckTemplate", "ActionCheckMultipleTemplate"}) {
        auto made = Engine::TypeRegistry::Instance().CreateAs<Action>(kind);
        ASSERT_NE(made, nullptr) << kind;
        EXPECT_EQ(made->TypeName(), kind);
    }
}

TEST_F(FlowActions, EndGameQuitsAndAlwaysEndsItsList)
{
    // Quit requests are counted in static state. It is cleared before the run to start from zero,
    // and again at the end so that later tests do not see the request.
    Engine::Application::Reset();
    auto end = Make<ActionEndGame>();
    end->endGameType = ActionEndGame::Vask_EndGameType::QuitGame;
    auto after = SetInt(1, 1);
    Run(NewList({end, after}));
    EXPECT_EQ(Engine::Application::QuitRequestCount(), 1);
    EXPECT_EQ(Val(1), 0) << "nothing follows End game";
    Engine::Application::Reset();
}

TEST_F(FlowActions, TimescaleRefusesZeroAndFollowsItsCurve)
{
    // The time scale that the action changes is kept in this component.
    auto* input = gameEngine->AddComponent<PlayerInput>();
    auto zero = Make<ActionTimescale>();
    zero->timeScale = 0;
    Engine::ScopedLogCapture log;
    Run(NewList({zero}));
    EXPECT_TRUE(log->Contains("Cannot set timescale to zero!", Engine::LogLevel::Warning));
    // The refused zero leaves the scale at its normal 1 instead of being clamped to some small
    // number.
    EXPECT_EQ(input->timeScale, 1.0f);

    auto half = Make<ActionTimescale>();
    half->timeScale = 0.5f;
    Run(NewList({half}));
    EXPECT_EQ(input->timeScale, 0.5f);

    auto curve = Make<ActionTimescale>();
    curve->useTimeCurve = true;
    // Rises from 0.2 at time 0 to 1.0 at half a second. The first value applies as soon as the
    // list starts, replacing the 0.5 left by the previous action.
    curve->timeCurve = Engine::Curve::Linear(0, 0.2f, 0.5f, 1.0f);
    curve->willWait = true;
    ActionList* list = NewList({curve, SetInt(1, 1)});
    list->Interact();
    EXPECT_NEAR(input->timeScale, 0.2f, 1e-4f);
    EXPECT_EQ(Val(1), 0);
    // Enough frames to pass the end of the curve, where the scale must rest at the last value.
    runner->Frames(60);
    EXPECT_NEAR(input->timeScale, 1.0f, 1e-4f);
    EXPECT_EQ(Val(1), 1) << "the list waited for the curve";
}

TEST_F(FlowActions, CallEventInvokesTheSkipListWhenSkipped)
{
    Engine::Object* target = World().CreateObject("Target");
    auto* probe = target->AddComponent<MessageProbe>();
    Engine::MethodBinding ping;
    ping.target = target;
    ping.method = "Ping";
    // The argument kind tells the binding which of its stored values to pass. The second binding
    // sets none, since TurnOn takes no argument.
    ping.argKind = Engine::MethodBinding::ArgKind::Int;
    ping.intArg = 3;
    Engine::MethodBinding turnOn;
    turnOn.target = target;
    turnOn.method = "TurnOn";

    auto event = Make<ActionEvent>();
    event->callbackEvent.bindings = {ping};
    event->skipEvent.bindings = {turnOn};
    event->ignoreWhenSkipping = true;
    ActionList* list = NewList({event});
    Run(list);
    EXPECT_EQ(probe->lastValue, 3);
    EXPECT_EQ(probe->pings, 1);

    // Back to the unused marker, so that another call to Ping would be noticed.
    probe->lastValue = -1;
    // Runs the list again in skipping mode. TurnOn brings the count to 2 and leaves lastValue
    // alone.
    list->Skip();
    EXPECT_EQ(probe->pings, 2);
    EXPECT_EQ(probe->lastValue, -1) << "the skip list ran instead of the main one";
}

TEST_F(FlowActions, RunAndKillAnAssetList)
{
    auto asset = std::make_shared<ActionListAsset>();
    asset->name = "Counting";
    auto wait = Make<ActionTemplate>();
    // The asset counts its starts in variable 1, waits in the template and writes 5 to variable 2
    // only at its very end.
    asset->actions = {SetInt(1, 1, SetVarMethod::IncreaseByValue), wait, SetInt(2, 5)};
    asset->actionListType = ActionListType::RunInBackground;
    asset->MarkActionsAsAssetFile();

    auto run = Make<ActionRunActionList>();
    run->listSource = ListSource::AssetFile;
    run->invActionList = asset;
    run->runInParallel = true;
    run->willWait = true;
    // The order of the writes is the proof: the asset writes 5 first and the caller then writes 9.
    // A caller that did not wait would be overwritten and leave 5.
    Run(NewList({run, SetInt(2, 9)}), 5);
    EXPECT_EQ(Val(1), 1);
    EXPECT_EQ(Val(2), 9) << "the caller went on after the asset's copy ended";

    // A second copy of a single-instance asset replaces the running one; Kill ends it.
    auto startOf = [&] {
        // A new action each time, without waiting, so that the caller goes straight on to the next
        // start and then to the kill.
        auto start = Make<ActionRunActionList>();
        start->listSource = ListSource::AssetFile;
        start->invActionList = asset;
        start->runInParallel = true;
        return start;
    };
    auto kill = Make<ActionStopActionList>();
    kill->listSource = ListSource::AssetFile;
    kill->invActionList = asset;
    ActionList* caller = NewList({startOf(), startOf(), kill});
    caller->Interact();
    // One count is left from the first part, and each of the two new copies ran its first step
    // before it was replaced or killed. All of this happens within Interact, with no frame run.
    EXPECT_EQ(Val(1), 3);
    auto* assets = KickStarter::actionListAssetManager();
    ASSERT_NE(assets, nullptr);
    EXPECT_FALSE(assets->IsListRunning(asset.get()));
    runner->Frames(3);
    // Had either copy survived, it would have written 5 over the 9 during these frames.
    EXPECT_EQ(Val(2), 9) << "the killed copy never reached its last action";
}

TEST_F(FlowActions, CheckParameterOfVariableTypes)
{
    struct Case {
        int compareVariableID;
        bool withCompareParameter;
        // The check skips to index 1 when true and to index 2 when false, and these steps write 1
        // and 2; a stopped list writes nothing.
        int expected; // value of global 1 afterwards: 1 true, 2 false, 0 stopped
    } cases[] = {
        {-1, false, 0}, // nothing to compare with: stop
        {-1, true, 1},  // the comparison parameter of the same type is compared
        {2, false, 1},  // the fetched variable's ID
        {7, false, 2},  // no such variable: false
    };
    for (const Case& c : cases) {
        // All cases share this variable, so it is cleared to tell a stopped list from the result
        // of the case before.
        GlobalVariables::GetVariable(1)->val = 0;
        ActionList* list = NewList({});
        list->useParameters = true;
        list->parameters.resize(2);
        list->parameters[0].ID = 0;
        list->parameters[0].parameterType = ParameterType::GlobalVariable;
        list->parameters[0].intValue = 2;
        list->parameters[1].ID = 1;
        list->parameters[1].parameterType = ParameterType::GlobalVariable;
        // Both parameters refer to global variable 2, so comparing one with the other gives true.
        list->parameters[1].intValue = 2;
        auto check = Make<ActionParamCheck>();
        check->parameterID = 0;
        // No parameter has the ID 5, so this choice takes the comparison parameter away.
        check->compareParameterID = c.withCompareParameter ? 1 : 5;
        check->compareVariableID = c.compareVariableID;
        check->resultActionTrue = ResultAction::Skip;
        check->skipActionTrue = 1;
        check->resultActionFail = ResultAction::Skip;
        check->skipActionFail = 2;
        auto yes = SetInt(1, 1);
        // Without this stop the list would go on to the next step and turn the 1 into a 2.
        yes->endAction = ResultAction::Stop;
        list->actions = {check, yes, SetInt(1, 2)};
        Run(list);
        EXPECT_EQ(Val(1), c.expected) << c.compareVariableID << " " << c.withCompareParameter;
    }
}

TEST_F(FlowActions, SelfSkippingCheckIsEvaluatedAfreshWhenSkipped)
{
    auto check = Make<ActionCheckActionList>();
    // The check asks about the skipping of its own list, so no other list is assigned.
    check->checkSelfSkipping = true;
    check->resultActionTrue = ResultAction::Skip;
    check->skipActionTrue = 3;
    check->resultActionFail = ResultAction::Continue;
    // By index: 0 the check, 1 writes variable 2, 2 holds the list, 3 writes variable 1. The false
    // branch passes through all of them, the true branch jumps straight to 3.
    ActionList* list = NewList({check, SetInt(2, 9), Make<ActionTemplate>(), SetInt(1, 7)});

    list->Interact();
    EXPECT_EQ(Val(2), 9) << "not skipping: the false branch";
    // Cleared so that a second pass through the false branch would write the 9 again and be seen.
    GlobalVariables::GetVariable(2)->val = 0;
    // The template still holds the list at this point, so it can be skipped; a finished list would
    // leave nothing to end.
    ASSERT_TRUE(manager->HasSkipQueue());
    // Runs the skipped list to its end within the call, which is why no frames follow.
    manager->EndCutscene();
    EXPECT_EQ(Val(1), 7);
    EXPECT_EQ(Val(2), 0) << "while skipping the check takes its true branch instead of the stored one";
}
