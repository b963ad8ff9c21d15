#pragma once
// The moveable-object and camera-view actions. This engine has no draggable tracks, pick-ups, split screens or
// third-person cameras, so these actions find no subject: checks are false and changes end at once.
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/actions/ActionCheck.h"
#include "framework/actions/library/ActionEnums.h"

namespace Engine {
class Object;
}

namespace Vask {

/// "Moveable: Check held by player" — nothing can be picked up here, so nothing is held.
class ActionMoveableCheck : public ActionCheck {
    ENGINE_TYPE(ActionMoveableCheck)
public:
    Engine::Ref<Engine::Object> dragObject;
    int constantID = 0;
    int parameterID = -1;

    ActionMoveableCheck();
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Moveable: Check track position" — a draggable object's position along its track.
class ActionTrackCheck : public ActionCheck {
    ENGINE_TYPE(ActionTrackCheck)
public:
    Engine::Ref<Engine::Object> dragObject;
    int constantID = 0;
    int parameterID = -1;
    float checkPosition = 0;
    float errorMargin = 0.05f;
    IntCondition condition = IntCondition::EqualTo;

    ActionTrackCheck();
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Moveable: Set track position" — no tracks here: the action ends at once.
class ActionTrackSet : public Action {
    ENGINE_TYPE(ActionTrackSet)
public:
    Engine::Ref<Engine::Object> dragObject;
    int constantID = 0;
    int parameterID = -1;
    float positionAlong = 0;
    float speed = 2;
    bool isInstant = false;
    bool removePlayerControl = false;
    bool stopOnCollide = false;

    ActionTrackSet();
    float Run() override { return 0.0f; }
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Camera: Split-screen" — one camera fills the screen in this build.
class ActionCameraSplit : public Action {
    ENGINE_TYPE(ActionCameraSplit)
public:
    enum class CameraSplitOrientation : int { Horizontal = 0, Vertical = 1 };
    CameraSplitOrientation orientation = CameraSplitOrientation::Horizontal;
    float splitAmount1 = 0.49f;
    float splitAmount2 = 0.49f;
    bool mainIsTopLeft = true;
    bool turnOff = false;

    ActionCameraSplit();
    float Run() override { return 0.0f; }
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Camera: Rotate third-person" — a 2D game has no third-person camera to turn.
class ActionCameraTP : public Action {
    ENGINE_TYPE(ActionCameraTP)
public:
    float newPitchAngle = 0;
    float newSpinAngle = 0;
    bool controlPitch = false;
    bool controlSpin = false;
    bool isRelativeToTarget = false;
    float transitionTime = 0;

    ActionCameraTP();
    float Run() override { return 0.0f; }
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Registers the moveable and camera-view actions (idempotent).
void RegisterMoveableActions();

} // namespace Vask
