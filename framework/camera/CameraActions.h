/*
 * Declares actions built on one pattern: public fields hold the settings, AssignValues resolves
 * them into private runtime fields, and Run and Skip work from those. A positive result from Run
 * is a time to wait in seconds, and the call after it returns 0. The switch and the crossfade pick
 * their target through ChosenCamera, while the shake acts on the main camera itself.
 */
#pragma once
// Script actions that switch, shake and crossfade the view.
#include "engine/core/Handle.h"
#include "engine/math/Curve.h"
#include "framework/actions/Action.h"
#include "framework/camera/MainCamera.h"

namespace Vask {

class _Camera;

/// Attaches the main camera to a game camera, at once or by a timed blend.
class ActionCamera : public Action {
    ENGINE_TYPE(ActionCamera)
public:
    int constantID = 0;
    int parameterID = -1;
    Engine::Ref<_Camera> linkedCamera;
    // Seconds; at 0 or less Run does not wait, whatever willWait says.
    float transitionTime = 0;
    int transitionTimeParameterID = -1;
    Engine::Curve timeCurve{{Engine::Keyframe{0, 0, 1, 1}, Engine::Keyframe{1, 1, 1, 1}}};
    MoveMethod moveMethod = MoveMethod::Linear;
    // Takes precedence over linkedCamera, which is then ignored.
    bool returnToLast = false;
    bool retainPreviousSpeed = false;

    ActionCamera();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    _Camera* ChosenCamera() const;
    // Empty until AssignValues has run, and not listed in VisitFields, because it is derived from
    // the fields above.
    Engine::Ref<_Camera> runtimeCamera;
    float runtimeTime = 0;
};

/// Shakes the main camera.
class ActionCameraShake : public Action {
    ENGINE_TYPE(ActionCameraShake)
public:
    // A whole number that DoShake scales down before it reaches the main camera.
    int shakeIntensity = 0;
    int shakeIntensityParameterID = -1;
    float duration = 1;
    int durationParameterID = -1;
    CameraShakeEffect cameraShakeEffect = CameraShakeEffect::TranslateAndRotate;

    ActionCameraShake();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void DoShake(float intensity, float seconds);
    int runtimeIntensity = 0;
    float runtimeDuration = 1;
};

/// Switches camera at once under a fading picture of the last frame.
class ActionCameraCrossfade : public Action {
    ENGINE_TYPE(ActionCameraCrossfade)
public:
    int parameterID = -1;
    int constantID = 0;
    Engine::Ref<_Camera> linkedCamera;
    float transitionTime = 0;
    int transitionTimeParameterID = -1;
    bool returnToLast = false;

    ActionCameraCrossfade();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    // May return null; Run and Skip then leave the view unchanged.
    _Camera* ChosenCamera() const;
    Engine::Ref<_Camera> runtimeCamera;
    float runtimeTime = 0;
};

} // namespace Vask
