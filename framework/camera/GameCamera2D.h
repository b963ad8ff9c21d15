#pragma once
#include "framework/camera/_Camera.h"

namespace Vask {

/// Eases one value towards a target: a change takes 2 ÷ speed seconds, eased unless linearMotion.
struct CameraAxisLerp {
    bool linearMotion = false;
    float moveSpeed = 0;
    bool isRunning = false;
    float percentageComplete = 0;
    float startValue = 0;
    float targetValue = 0;

    float Update(float current, float target, float speed);
};

/// A 2D camera that follows its target with a dead zone, damping, limits and pixel snapping.
class GameCamera2D : public CursorInfluenceCamera {
    ENGINE_TYPE(GameCamera2D)
public:
    bool lockHorizontal = true;
    bool lockVertical = true;
    bool limitHorizontal = false;
    bool limitVertical = false;
    Engine::Vec2 constrainHorizontal{0, 0};
    Engine::Vec2 constrainVertical{0, 0};
    /// Half-width of the dead zone per axis.
    Engine::Vec2 freedom{0, 0};
    /// 0 or less: no damping.
    float dampSpeed = 0.9f;
    Engine::Vec2 directionInfluence{0, 0};
    Engine::Vec2 afterOffset{0, 0};
    bool doSnapping = false;
    float unitSnap = 0.1f;
    /// The current offset.
    Engine::Vec2 perspectiveOffset{0, 0};
    /// Taken once.
    Engine::Vec3 originalPosition{0, 0, 0};
    Engine::Vec2 desiredOffset{0, 0};
    bool haveSetOriginalPosition = false;
    CameraAxisLerp xLerp;
    CameraAxisLerp yLerp;

    void Awake() override;
    void Start() override;
    bool Is2D() const override { return true; }
    /// Moves in the late pass instead (MoveCamera).
    void _Update() override {}
    void MoveCameraInstant() override;
    Engine::Vec2 GetPerspectiveOffset() const override { return GetSnapOffset(); }
    void SetPerspectiveOffset(const Engine::Vec2& offset);

    /// Each late pass while attached: follows the target.
    void MoveCamera();
    /// perspectiveOffset, rounded to whole multiples of unitSnap (halves to even) with doSnapping.
    Engine::Vec2 GetSnapOffset() const;
    /// The view offset that centres a world position.
    Engine::Vec2 GetOffsetForPosition(const Engine::Vec3& position) const;

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void SetOriginalPosition();
    void SetDesired();
    void SetProjection();
    bool AllLocked() const { return lockHorizontal && lockVertical; }
};

} // namespace Vask
