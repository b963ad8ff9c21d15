/*
 * Describes the draggable-object actions and two camera actions to the rest of the framework: each
 * constructor sets the category, title and description, and each VisitFields lists the settings
 * under fixed names. The two checks give a constant answer that does not depend on those settings.
 * RegisterMoveableActions makes all five classes known to the type registry, and repeated calls do
 * nothing.
 */
#include "framework/actions/library/MoveableActions.h"

#include "engine/core/Serialize.h"

namespace Vask {

ActionMoveableCheck::ActionMoveableCheck()
{
    isDisplayed = true;
    category = ActionCategory::Moveable;
    title = "Check held by player";
    description = "Queries whether or not a Draggable or PickUp object is currently being manipulated.";
}

void ActionMoveableCheck::VisitFields(Engine::FieldVisitor& v)
{
    // Checks call ActionCheck's version and the plain actions below call Action's, so that each
    // passes on what its direct base lists before adding its own fields.
    ActionCheck::VisitFields(v);
    v.Field("dragObject", dragObject);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
}

// The result is false whatever dragObject, constantID and parameterID hold; here those fields
// matter only to the visitor.
bool ActionMoveableCheck::CheckCondition() { return false; }

ActionTrackCheck::ActionTrackCheck()
{
    isDisplayed = true;
    category = ActionCategory::Moveable;
    title = "Check track position";
    description = "Queries how far a Draggable object is along its track.";
}

void ActionTrackCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("dragObject", dragObject);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    // The position, margin and condition are listed like any other setting, but CheckCondition
    // below reads none of them.
    v.Field("checkPosition", checkPosition);
    v.Field("errorMargin", errorMargin);
    v.Field("condition", condition);
}

// No draggable object lies on a track in this build.
bool ActionTrackCheck::CheckCondition() { return false; }

ActionTrackSet::ActionTrackSet()
{
    isDisplayed = true;
    category = ActionCategory::Moveable;
    title = "Set track position";
    description = "Moves a Draggable object along its track automatically to a specific point.";
}

void ActionTrackSet::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("dragObject", dragObject);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("positionAlong", positionAlong);
    v.Field("speed", speed);
    v.Field("isInstant", isInstant);
    v.Field("removePlayerControl", removePlayerControl);
    v.Field("stopOnCollide", stopOnCollide);
}

ActionCameraSplit::ActionCameraSplit()
{
    isDisplayed = true;
    // This action and the next belong to the Camera category, although they are registered
    // together with the Moveable ones.
    category = ActionCategory::Camera;
    title = "Split-screen";
    description = "Displays two cameras on the screen at once, arranged either horizontally or vertically.";
}

void ActionCameraSplit::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("orientation", orientation);
    v.Field("splitAmount1", splitAmount1);
    v.Field("splitAmount2", splitAmount2);
    v.Field("mainIsTopLeft", mainIsTopLeft);
    v.Field("turnOff", turnOff);
}

ActionCameraTP::ActionCameraTP()
{
    isDisplayed = true;
    category = ActionCategory::Camera;
    title = "Rotate third-person";
    description = "Manipulates the spin and/or pitch of a third-person camera.";
}

void ActionCameraTP::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("newPitchAngle", newPitchAngle);
    v.Field("newSpinAngle", newSpinAngle);
    v.Field("controlPitch", controlPitch);
    v.Field("controlSpin", controlSpin);
    v.Field("isRelativeToTarget", isRelativeToTarget);
    v.Field("transitionTime", transitionTime);
}

void RegisterMoveableActions()
{
    // Shared by all calls, so the five registrations run at most once in the life of the program.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAction<ActionMoveableCheck>();
    RegisterAction<ActionTrackCheck>();
    RegisterAction<ActionTrackSet>();
    RegisterAction<ActionCameraSplit>();
    RegisterAction<ActionCameraTP>();
}

} // namespace Vask
