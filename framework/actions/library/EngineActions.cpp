/*
 * Implements list actions that deal with the engine and player input, and registers them with the
 * action system. Movie, timeline and third-party actions finish at once and play nothing. The
 * input check and the quick-time event span several Run calls: isRunning records that the first
 * call has happened, a non-zero return asks for another call, and 0.0f ends the action. Their
 * outcome is then read through CheckCondition, which asks the live PlayerInput or PlayerQTE
 * instead of a stored result. Managers come from KickStarter at the moment of use and may be null,
 * so they are tested before use.
 */
#include "framework/actions/library/EngineActions.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/actions/library/WorldSupport.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/VaskDebug.h"
#include "framework/input/ActiveInput.h"
#include "framework/input/PlayerInput.h"
#include "framework/input/PlayerQTE.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace Vask {

namespace {

/// A warning given once per kind of missing playback and game world, so long lists do not flood the log.
void WarnOnce(const Engine::World*& warnedIn, const std::string& text)
{
    // The caller's pointer remembers the world of the last warning. A second call in the same
    // world matches it and stays silent, while a change of world lets the text through once more.
    // With no current world the pointer's initial null also matches, so nothing is logged.
    const Engine::World* world = Engine::World::Current();
    if (warnedIn == world)
        return;
    warnedIn = world;
    VaskDebug::LogWarning(text);
}

// One pointer for each kind of playback, so a movie warning does not silence the timeline warning
// in the same world. The address is only compared, never followed, so it does no harm if that
// world has since gone.
const Engine::World* movieWarned = nullptr;
const Engine::World* timelineWarned = nullptr;

} // namespace

// ---------------------------------------------------------------- Platform

ActionPlatformCheck::ActionPlatformCheck()
{
    isDisplayed = true;
    category = ActionCategory::Engine;
    title = "Check platform";
    description = "Queries either the platform the game is running on.";
}

void ActionPlatformCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("platformType", platformType);
}

// The answer depends on the chosen platformType alone; no device is queried at run time. For
// example, Android (7) and TouchScreen (1) give true, while iOS (6) and the default Desktop (0)
// give false.
bool ActionPlatformCheck::CheckCondition() { return platformType == PlatformType::TouchScreen || platformType == PlatformType::Android; }

// ---------------------------------------------------------------- Movie and timeline

ActionMovie::ActionMovie()
{
    isDisplayed = true;
    category = ActionCategory::Engine;
    title = "Play movie clip";
    description = "Plays movie clips either on a Texture, or full-screen on mobile devices.";
}

// The base class visits its own fields first. The playback settings are still visited although Run
// reads none of them, so they stay available to whatever walks the fields.
void ActionMovie::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("movieClipType", movieClipType);
    v.Field("movieMaterialMethod", movieMaterialMethod);
    v.Field("videoPlayer", videoPlayer);
    v.Field("videoPlayerConstantID", videoPlayerConstantID);
    v.Field("videoPlayerParameterID", videoPlayerParameterID);
    v.Field("prepareOnly", prepareOnly);
    v.Field("pauseWithGame", pauseWithGame);
    v.Field("filePath", filePath);
    v.Field("canSkip", canSkip);
    v.Field("skipKey", skipKey);
}

// Ends on its first call and never sets isRunning, so prepareOnly, canSkip, skipKey and the other
// settings have no effect on how long the list waits.
float ActionMovie::Run()
{
    // Waiting on a video this engine cannot play would hold the list for ever.
    WarnOnce(movieWarned, "Cannot play movie clips on this platform - the 'Engine: Play movie clip' Action ends at once.");
    return 0.0f;
}

ActionTimeline::ActionTimeline()
{
    isDisplayed = true;
    category = ActionCategory::Engine;
    title = "Control Timeline";
    description = "Controls a Timeline.";
}

void ActionTimeline::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("director", director);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("method", method);
    v.Field("restart", restart);
    v.Field("pause", pause);
    v.Field("updateBindings", updateBindings);
    v.Field("disableCamera", disableCamera);
}

// Play and Stop are treated alike: the director is not touched, and following actions must not
// count on a timeline having moved or bindings having been updated.
float ActionTimeline::Run()
{
    WarnOnce(timelineWarned, "Cannot play Timelines on this platform - the 'Engine: Control Timeline' Action ends at once.");
    return 0.0f;
}

// Unlike the constructors of the working actions, this one leaves isDisplayed at the value the
// base class gave it. The same holds for ActionPlayMaker.
ActionCinemaDirector::ActionCinemaDirector()
{
    category = ActionCategory::ThirdParty;
    title = "Cinema Director";
    description = "Not available in this build.";
}

ActionPlayMaker::ActionPlayMaker()
{
    category = ActionCategory::ThirdParty;
    title = "PlayMaker";
    description = "Not available in this build.";
}

// ---------------------------------------------------------------- Input check

ActionInputCheck::ActionInputCheck()
{
    isDisplayed = true;
    category = ActionCategory::Input;
    title = "Check";
    description = "Checks if any defined input button is currently being clicked on.";
}

void ActionInputCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("inputName", inputName);
    v.Field("parameterID", parameterID);
    v.Field("checkType", checkType);
    v.Field("axisCondition", axisCondition);
    v.Field("axisValue", axisValue);
}

// The resolved name is written back over inputName, so it is both the input to this call and the
// value CheckCondition reads later. It has to run before the check for a parameter to count.
void ActionInputCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    inputName = AssignString(parameters, parameterID, inputName);
}

// Needs two calls. The first sets isRunning and returns a non-zero wait, and the second clears the
// flag and returns 0.0f. Clearing it matters because the same action object may run again, and a
// flag left set would make the next run skip its wait.
float ActionInputCheck::Run()
{
    if (!isRunning) {
        isRunning = true;
        return -1.0f / 6.0f;
    }
    isRunning = false;
    return 0.0f;
}

// Without a PlayerInput the result is false for each check type, including the conditions that
// test for a difference.
bool ActionInputCheck::CheckCondition()
{
    PlayerInput* input = KickStarter::playerInput();
    if (!input)
        return false;
    switch (checkType) {
    case InputCheckType::Button: return !inputName.empty() && input->InputGetButton(inputName);
    case InputCheckType::Axis: {
        // An empty name is rejected before the axis is read, so even NotEqualTo gives false here
        // instead of comparing against a meaningless value.
        if (inputName.empty())
            return false;
        // Equality uses Approximately because an axis is a float and rarely hits a value exactly.
        // LessThan and MoreThan are strict: with axisValue 0.5, a reading of 0.7 passes MoreThan,
        // but a reading of exactly 0.5 passes neither.
        float value = input->InputGetAxis(inputName);
        switch (axisCondition) {
        case IntCondition::EqualTo: return Engine::Mathf::Approximately(value, axisValue);
        case IntCondition::NotEqualTo: return !Engine::Mathf::Approximately(value, axisValue);
        case IntCondition::LessThan: return value < axisValue;
        case IntCondition::MoreThan: return value > axisValue;
        }
        return false;
    }
    // Both tap checks need a lastclickTime above zero and differ only in LastClickWasDouble, so
    // one click cannot satisfy both at the same moment.
    case InputCheckType::SingleTapOrClick: return input->lastclickTime > 0 && !input->LastClickWasDouble();
    case InputCheckType::DoubleTapOrClick: return input->lastclickTime > 0 && input->LastClickWasDouble();
    }
    return false;
}

// ---------------------------------------------------------------- Active input

ActionInputActive::ActionInputActive()
{
    isDisplayed = true;
    category = ActionCategory::Input;
    title = "Toggle active";
    description = "Enables or disables an Active Input.";
}

void ActionInputActive::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("activeInputID", activeInputID);
    v.Field("newState", newState);
}

// An absent settings manager and an empty list share one warning, while an unknown ID gets its
// own. In each case the action still ends, so a bad ID cannot stall the list.
float ActionInputActive::Run()
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (!settings || settings->activeInputs.empty()) {
        VaskDebug::LogWarning("No Active Inputs found! Is the Settings Manager assigned properly?");
        return 0.0f;
    }
    // Iterates by reference so that SetIsEnabled acts on the manager's own entry and not on a
    // copy. The first matching ID wins, and a duplicate further down is left alone.
    for (ActiveInput& active : settings->activeInputs)
        if (active.ID == activeInputID) {
            active.SetIsEnabled(newState);
            return 0.0f;
        }
    VaskDebug::LogWarning("Couldn't find the Active Input with ID=" + std::to_string(activeInputID));
    return 0.0f;
}

// ---------------------------------------------------------------- QTE

ActionQTE::ActionQTE()
{
    isDisplayed = true;
    category = ActionCategory::Input;
    title = "QTE";
    description = "Initiates a Quick Time Event for a set duration.";
}

void ActionQTE::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("qteType", qteType);
    v.Field("inputName", inputName);
    v.Field("inputNameParameterID", inputNameParameterID);
    v.Field("duration", duration);
    v.Field("durationParameterID", durationParameterID);
    v.Field("holdDuration", holdDuration);
    v.Field("targetPresses", targetPresses);
    v.Field("doCooldown", doCooldown);
    v.Field("cooldownTime", cooldownTime);
    v.Field("axisThreshold", axisThreshold);
    v.Field("wrongKeyFails", wrongKeyFails);
    v.Field("menuName", menuName);
}

// Only the input name and the duration can come from parameters. Hold time, press count, cooldown
// and axis threshold are used as set on the action.
void ActionQTE::AssignValues(std::vector<ActionParameter>* parameters)
{
    inputName = AssignString(parameters, inputNameParameterID, inputName);
    duration = AssignFloat(parameters, durationParameterID, duration);
}

// The first call opens the menu and starts the event; later calls only poll it. A null PlayerQTE
// ends the action at once, and CheckCondition then reports false.
float ActionQTE::Run()
{
    PlayerQTE* qte = KickStarter::playerQTE();
    if (!qte)
        return 0.0f;
    // This branch must come before the start code, otherwise each poll would restart the event and
    // it could never finish. Once the event is no longer active the flag is cleared, so that the
    // next run starts a new one.
    if (isRunning) {
        if (qte->QTEIsActive())
            return defaultPauseTime();
        isRunning = false;
        return 0.0f;
    }
    // The menu is optional: an empty name, no PlayerMenus or an unknown menu is passed over and
    // the event starts regardless. Nothing in this action turns the menu off again.
    if (!menuName.empty())
        if (PlayerMenus* menus = KickStarter::playerMenus())
            if (Menu* menu = menus->GetMenuWithName(menuName))
                menu->TurnOn();
    switch (qteType) {
    case QTEType::SingleKeypress: qte->StartSinglePressQTE(inputName, duration, nullptr, wrongKeyFails); break;
    case QTEType::HoldKey: qte->StartHoldKeyQTE(inputName, duration, holdDuration, nullptr, wrongKeyFails); break;
    case QTEType::ButtonMash: qte->StartButtonMashQTE(inputName, duration, targetPresses, doCooldown, cooldownTime, nullptr, wrongKeyFails); break;
    case QTEType::SingleAxis: qte->StartSingleAxisQTE(inputName, duration, axisThreshold, nullptr, wrongKeyFails); break;
    }
    // A start call may leave no event active. isRunning is then not set, so the action ends here
    // instead of waiting for something that never began.
    if (!qte->QTEIsActive())
        return 0.0f;
    isRunning = true;
    return defaultPauseTime();
}

// Clears isRunning first so that a later Run starts afresh instead of polling. SkipQTE is called
// only while an event is active, which leaves an already finished event and its result alone.
void ActionQTE::Skip()
{
    isRunning = false;
    if (PlayerQTE* qte = KickStarter::playerQTE())
        if (qte->QTEIsActive())
            qte->SkipQTE();
}

// Only the Win state counts as true, so a lost event, or one with no outcome yet, takes the false
// branch. The state belongs to PlayerQTE and is not kept in this action, so starting another event
// before this check would change the answer.
bool ActionQTE::CheckCondition()
{
    PlayerQTE* qte = KickStarter::playerQTE();
    return qte && qte->GetState() == QTEState::Win;
}

// The static flag makes repeated calls harmless, so several start-up paths may call this. A new
// action class in this group needs its own line below to be registered along with the others.
void RegisterEngineActions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAction<ActionPlatformCheck>();
    RegisterAction<ActionMovie>();
    RegisterAction<ActionTimeline>();
    RegisterAction<ActionCinemaDirector>();
    RegisterAction<ActionPlayMaker>();
    RegisterAction<ActionInputCheck>();
    RegisterAction<ActionInputActive>();
    RegisterAction<ActionQTE>();
}

} // namespace Vask
