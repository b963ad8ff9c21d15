#pragma once
// Game cameras: scene objects that only compute where the view should be. The main camera copies the one it
// is attached to; their own render cameras are switched off at start.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"

namespace Engine {
class Camera;
class Transform;
}

namespace Vask {

class Char;

class _Camera : public Engine::Component {
    ENGINE_TYPE(_Camera)
public:
    /// The render camera; found on the same object when not set.
    Engine::Ref<Engine::Camera> _camera;
    /// The target is the current player.
    bool targetIsPlayer = true;
    Engine::Ref<Engine::Object> target;
    /// Steered by a screen drag.
    bool isDragControlled = false;
    float focalDistance = 10;
    /// The Char on the target, when it has one.
    Engine::Ref<Char> targetChar;
    /// The input read this frame.
    Engine::Vec2 inputMovement{0, 0};
    bool is2D = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// Pointer-driven view offset added by the main camera's snapshot (base: zero).
    virtual Engine::Vec2 CreateRotationOffset() { return {0, 0}; }
    /// Stores the target and its Char.
    virtual void SwitchTarget(Engine::Object* newTarget);
    virtual bool Is2D() const { return is2D; }
    /// Per-frame update from the state handler (base: nothing).
    virtual void _Update() {}
    /// Re-targets the current player when targetIsPlayer.
    virtual void ResetTarget();
    /// Jumps straight to the framing it would reach (base: nothing).
    virtual void MoveCameraInstant() {}
    /// The 2D view offset (base: zero).
    virtual Engine::Vec2 GetPerspectiveOffset() const { return {0, 0}; }

    /// The player's object when targetIsPlayer, else target.
    Engine::Object* Target() const;
    /// The target's forward vector, zero without a target.
    Engine::Vec3 TargetForward() const;
    /// The main camera is attached to this camera.
    bool IsActive() const;
    /// desired clamped into the range (ends in either order); equal ends give range.x.
    static float ConstrainAxis(float desired, const Engine::Vec2& range);
    /// A world point in this camera's local space.
    Engine::Vec3 PositionRelativeToCamera(const Engine::Vec3& worldPosition) const;
    Engine::Vec3 ForwardVector() const;
    Engine::Vec3 RightVector() const;
    /// The render camera (looked up on the object when unset).
    Engine::Camera* Camera() const;
    Engine::Camera* Camera();

    void VisitFields(Engine::FieldVisitor& v) override;
};

/// A game camera whose framing leans towards the pointer.
class CursorInfluenceCamera : public _Camera {
    ENGINE_TYPE(CursorInfluenceCamera)
public:
    bool followCursor = false;
    Engine::Vec2 cursorInfluence{0.3f, 0.1f};
    bool constrainCursorInfluenceX = false;
    Engine::Vec2 limitCursorInfluenceX{-0.1f, 0.1f};
    bool constrainCursorInfluenceY = false;
    Engine::Vec2 limitCursorInfluenceY{-0.1f, 0.1f};
    float followCursorSpeed = 3;
    /// Run-time: the eased pointer offset.
    Engine::Vec2 actualCursorOffset{0, 0};

    Engine::Vec2 CreateRotationOffset() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask

// Kept reachable through this header for the callers that include it for the other camera-side components.
#include "framework/camera/BackgroundCamera.h"
#include "framework/camera/LimitVisibility.h"
#include "framework/camera/Parallax2D.h"
