#pragma once
#include "framework/camera/_Camera.h"

namespace Vask {

/// How a drag-panned axis moves.
enum class RotationLock { Free = 0, Locked = 1, Limited = 2 };

/// A 2D camera panned by dragging the screen, with inertia and soft limits.
class GameCamera2DDrag : public _Camera {
    ENGINE_TYPE(GameCamera2DDrag)
public:
    RotationLock xLock = RotationLock::Free;
    RotationLock yLock = RotationLock::Free;
    float xSpeed = 5;
    float ySpeed = 5;
    float xAcceleration = 5;
    float xDeceleration = 5;
    float yAcceleration = 5;
    float yDeceleration = 5;
    bool invertX = false;
    bool invertY = false;
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    float xOffset = 0;
    float yOffset = 0;
    /// Current speed per axis.
    float deltaX = 0;
    float deltaY = 0;
    /// Accumulated pan.
    float xPos = 0;
    float yPos = 0;
    Engine::Vec2 perspectiveOffset{0, 0};
    Engine::Vec3 originalPosition{0, 0, 0};
    /// The scene is native 2D.
    bool _is2D = false;
    Engine::Vec2 lastMousePosition{0, 0};
    Engine::Vec2 noInput{0, 0};

    void Awake() override;
    bool Is2D() const override { return true; }
    /// Every frame: pans by the drag.
    void _Update() override;
    Engine::Vec2 GetPerspectiveOffset() const override { return perspectiveOffset; }
    /// The pointer's drag velocity (pixels per second) while the screen is dragged in gameplay, else zero.
    virtual Engine::Vec2 GetInputVector();
    /// Pans by the given input (pixels per second) over one frame.
    void ApplyInput(const Engine::Vec2& input);
    void SetPosition(const Engine::Vec2& position) { xPos = position.x; yPos = position.y; }
    Engine::Vec2 GetPosition() const { return {xPos, yPos}; }

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    static void UpdateAxis(float input, RotationLock lock, float speed, float acceleration, float deceleration, bool invert, float min, float max,
                           float& delta, float& pos);
};

} // namespace Vask
