/*
 * Sets up the blank actions' display data and gives the plain template a two-call Run.
 */
#include "framework/actions/library/ActionTemplates.h"

namespace Vask {

ActionTemplate::ActionTemplate()
{
    isDisplayed = true;
    category = ActionCategory::Custom;
    title = "Template";
    description = "A blank action to build on.";
}

float ActionTemplate::Run()
{
    // isRunning carries the state between calls. The second call clears it, so a later run of the
    // same action begins with the wait again.
    if (!isRunning) {
        isRunning = true;
        return defaultPauseTime();
    }
    isRunning = false;
    return 0.0f;
}

ActionCheckTemplate::ActionCheckTemplate()
{
    isDisplayed = true;
    category = ActionCategory::Custom;
    title = "Check template";
    description = "A blank check to build on.";
}

ActionCheckMultipleTemplate::ActionCheckMultipleTemplate()
{
    isDisplayed = true;
    category = ActionCategory::Custom;
    title = "Check multiple template";
    description = "A blank multiple check to build on.";
}

} // namespace Vask
