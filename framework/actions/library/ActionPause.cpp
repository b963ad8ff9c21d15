/*
 * Holds up its list for a set time. AssignValues may take that time from a parameter, and Run is
 * called twice: once to start the wait and once to end it.
 */
#include "framework/actions/library/ActionPause.h"

#include "engine/core/Serialize.h"

namespace Vask {

ActionPause::ActionPause()
{
    isDisplayed = true;
    category = ActionCategory::Engine;
    title = "Wait";
    description = "Waits a set time before continuing.";
}

void ActionPause::AssignValues(std::vector<ActionParameter>* parameters)
{
    timeToPause = AssignFloat(parameters, parameterID, timeToPause);
}

float ActionPause::Run()
{
    if (!isRunning) {
        isRunning = true;
        // A negative time selects the default pause.
        return timeToPause < 0.0f ? defaultPauseTime() : timeToPause;
    }
    // Clearing the flag lets the action wait again when it is next run.
    isRunning = false;
    return 0.0f;
}

void ActionPause::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("timeToPause", timeToPause);
    v.Field("parameterID", parameterID);
}

} // namespace Vask
