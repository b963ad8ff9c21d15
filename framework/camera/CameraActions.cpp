/*
 * Carries out three script actions on the main camera: a timed or instant switch of game camera, a
 * shake and a crossfade. AssignValues has to come first, since it resolves the parameters into the
 * runtime fields that Run and Skip read. Run starts the effect on its first call and, if it has to
 * wait, sets isRunning and returns the seconds; the next call clears the flag and returns 0. Skip
 * acts at once and does not touch isRunning.
 */
#include "framework/camera/CameraActions.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "framework/camera/GameCamera2D.h"
#include "framework/camera/_Camera.h"
#include "framework/core/KickStarter.h"

#include <cmath>

namespace Vask {

namespace {
// Null both for a null object and for one that carries no _Camera, so callers need only one check.
_Camera* CameraOn(Engine::Object* object) { return object ? object->GetComponent<_Camera>() : nullptr; }

/// The camera named by an object parameter, a constant ID or the field, in that order.
Engine::Ref<_Camera> AssignCamera(std::vector<ActionParameter>* parameters, int parameterID, int constantID,
                                  const Engine::Ref<_Camera>& field)
{
    // AssignFile works on objects, so the field's camera is passed as its object and the _Camera
    // is looked up again on whatever object comes back.
    Engine::Object* current = field ? &field->GetObject() : nullptr;
    return CameraOn(Action::AssignFile(parameters, parameterID, constantID, current));
}

/// The last gameplay camera when returning to it, else the assigned one.
_Camera* ChooseCamera(bool returnToLast, const Engine::Ref<_Camera>& assigned)
{
    // The assigned camera is not a fallback here: with returnToLast set, a missing main camera or
    // last gameplay camera gives null, and the calling action then does nothing.
    if (returnToLast) {
        MainCamera* main = KickStarter::mainCamera();
        return main ? main->GetLastGameplayCamera() : nullptr;
    }
    return assigned.Get();
}
} // namespace

// ---- ActionCamera ----

ActionCamera::ActionCamera()
{
    category = ActionCategory::Camera;
    title = "Switch";
    description = "Moves the MainCamera to the position, rotation and field of view of a specified GameCamera.";
}

void ActionCamera::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("linkedCamera", linkedCamera);
    v.Field("transitionTime", transitionTime);
    v.Field("transitionTimeParameterID", transitionTimeParameterID);
    v.Field("moveMethod", moveMethod);
    v.Field("returnToLast", returnToLast);
    v.Field("retainPreviousSpeed", retainPreviousSpeed);
}

void ActionCamera::AssignValues(std::vector<ActionParameter>* parameters)
{
    // The last gameplay camera is not resolved here; ChosenCamera asks for it at the moment the
    // action runs or is skipped.
    runtimeCamera = AssignCamera(parameters, parameterID, constantID, linkedCamera);
    runtimeTime = AssignFloat(parameters, transitionTimeParameterID, transitionTime);
}

_Camera* ActionCamera::ChosenCamera() const { return ChooseCamera(returnToLast, runtimeCamera); }

float ActionCamera::Run()
{
    MainCamera* main = KickStarter::mainCamera();
    if (!isRunning) {
        _Camera* camera = ChosenCamera();
        // A camera that is already attached ends the action at once, even with willWait set, so no
        // transition is started towards the current view.
        if (!main || !camera || main->attachedCamera.Get() == camera)
            return 0;
        main->SetGameCamera(camera, runtimeTime, moveMethod, &timeCurve, retainPreviousSpeed);
        // With willWait off, the switch is still requested with its full time but the action
        // reports 0. With willWait on and a time of 2, this call returns 2 and the next one
        // returns 0.
        if (willWait && runtimeTime > 0) {
            isRunning = true;
            return runtimeTime;
        }
        return 0;
    }
    isRunning = false;
    return 0;
}

void ActionCamera::Skip()
{
    MainCamera* main = KickStarter::mainCamera();
    _Camera* camera = ChosenCamera();
    if (!main || !camera)
        return;
    // Puts the camera in its final place before it is attached, so that a following camera does
    // not start from an outdated position.
    camera->MoveCameraInstant();
    main->SetGameCamera(camera);
}

// ---- ActionCameraShake ----

ActionCameraShake::ActionCameraShake()
{
    category = ActionCategory::Camera;
    title = "Shake";
    description = "Causes the camera to shake, giving an earthquake screen effect.";
}

void ActionCameraShake::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("shakeIntensity", shakeIntensity);
    v.Field("shakeIntensityParameterID", shakeIntensityParameterID);
    v.Field("duration", duration);
    v.Field("durationParameterID", durationParameterID);
    v.Field("cameraShakeEffect", cameraShakeEffect);
}

void ActionCameraShake::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeIntensity = AssignInteger(parameters, shakeIntensityParameterID, shakeIntensity);
    runtimeDuration = AssignFloat(parameters, durationParameterID, duration);
}

void ActionCameraShake::DoShake(float intensity, float seconds)
{
    MainCamera* main = KickStarter::mainCamera();
    if (!main)
        return;
    // A 2D camera's view is in world units rather than degrees, so the same number shakes it about twice as hard.
    float k = dynamic_cast<GameCamera2D*>(main->attachedCamera.Get()) ? 33.0f : 67.0f;
    // An intensity of 10 becomes 10 / 33, about 0.30, with a GameCamera2D attached, and 10 / 67,
    // about 0.15, otherwise. With nothing attached the cast gives null, so 67 applies.
    main->Shake(intensity / k, seconds, cameraShakeEffect);
}

float ActionCameraShake::Run()
{
    if (!isRunning) {
        DoShake(static_cast<float>(runtimeIntensity), runtimeDuration);
        if (willWait && runtimeDuration > 0) {
            isRunning = true;
            return runtimeDuration;
        }
        return 0;
    }
    isRunning = false;
    return 0;
}

// Requests zero strength and length instead of the assigned values, so the skipped shake is not
// played.
void ActionCameraShake::Skip() { DoShake(0, 0); }

// ---- ActionCameraCrossfade ----

ActionCameraCrossfade::ActionCameraCrossfade()
{
    category = ActionCategory::Camera;
    title = "Crossfade";
    description = "Crossfades the camera from its current GameCamera to a new one, over a specified time.";
}

void ActionCameraCrossfade::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("parameterID", parameterID);
    v.Field("constantID", constantID);
    v.Field("linkedCamera", linkedCamera);
    v.Field("transitionTime", transitionTime);
    v.Field("transitionTimeParameterID", transitionTimeParameterID);
    v.Field("returnToLast", returnToLast);
}

void ActionCameraCrossfade::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeCamera = AssignCamera(parameters, parameterID, constantID, linkedCamera);
    runtimeTime = AssignFloat(parameters, transitionTimeParameterID, transitionTime);
}

_Camera* ActionCameraCrossfade::ChosenCamera() const { return ChooseCamera(returnToLast, runtimeCamera); }

float ActionCameraCrossfade::Run()
{
    MainCamera* main = KickStarter::mainCamera();
    if (!isRunning) {
        _Camera* camera = ChosenCamera();
        if (!main || !camera || main->attachedCamera.Get() == camera)
            return 0;
        // The view changes at once under the fading picture, so the new camera must already be in
        // position; otherwise its move into place would show through the fade.
        camera->MoveCameraInstant();
        main->Crossfade(runtimeTime, camera);
        if (willWait && runtimeTime > 0) {
            isRunning = true;
            return runtimeTime;
        }
        return 0;
    }
    isRunning = false;
    return 0;
}

void ActionCameraCrossfade::Skip()
{
    MainCamera* main = KickStarter::mainCamera();
    _Camera* camera = ChosenCamera();
    // Attaches the camera directly, without a fade; if either one is missing, the view stays as it
    // is.
    if (main && camera)
        main->SetGameCamera(camera);
}

} // namespace Vask
