/*
 * Invokes authored callbacks and finishes at once. Run uses callbackEvent, while Skip may put
 * skipEvent in its place.
 */
#include "framework/actions/library/ActionEvent.h"

namespace Vask {

ActionEvent::ActionEvent()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Call event";
    description = "Invokes a list of authored calls.";
}

float ActionEvent::Run()
{
    callbackEvent.Invoke();
    return 0.0f;
}

void ActionEvent::Skip()
{
    // With the flag off, skipping has the same effect as running; with it on, callbackEvent is not
    // invoked.
    if (ignoreWhenSkipping)
        skipEvent.Invoke();
    else
        callbackEvent.Invoke();
}

void ActionEvent::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("callbackEvent", callbackEvent);
    v.Field("skipEvent", skipEvent);
    v.Field("ignoreWhenSkipping", ignoreWhenSkipping);
}

} // namespace Vask
