#pragma once
// A 2D body. The object's transform stays the truth for position: each step reads it, moves the body and
// writes it back, so scripts may move bodied objects freely between steps.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <optional>

namespace Engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
    ENGINE_TYPE(Rigidbody2D)
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    /// Kilograms; at least 0.0001.
    float mass = 1;
    /// Multiplies the world's gravity.
    float gravityScale = 1;
    /// Linear damping per second.
    float drag = 0;
    float angularDrag = 0.05f;
    /// Keeps the rotation about z fixed.
    bool freezeRotation = false;
    /// A body that is not simulated neither moves nor collides.
    bool simulated = true;
    /// World units per second.
    Vec2 velocity;
    /// Degrees per second about z.
    float angularVelocity = 0;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool on) { bodyType = on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }
    bool IsDynamic() const { return bodyType == RigidbodyType2D::Dynamic; }

    /// Force (newtons, applied over the next step) or impulse (changes velocity at once by impulse ÷ mass).
    void AddForce(const Vec2& force, ForceMode2D mode = ForceMode2D::Force);
    /// Same as AddForce with ForceMode2D::Impulse.
    void AddImpulse(const Vec2& impulse) { AddForce(impulse, ForceMode2D::Impulse); }
    /// Torque in degrees·kg per second² (force mode) or an angular impulse.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Kinematic and dynamic bodies move there in the next physics step.
    void MovePosition(const Vec2& position);
    void MoveRotation(float degrees);

    /// World x, y of the body's object.
    Vec2 GetPosition() const;
    void SetPosition(const Vec2& position);
    /// Degrees about z.
    float GetRotation() const;
    void SetRotation(float degrees);

    // Used by the physics world.
    Vec2 pendingForce;
    float pendingTorque = 0;
    std::optional<Vec2> requestedPosition;
    std::optional<float> requestedRotation;
    float InverseMass() const { return IsDynamic() ? 1.0f / (mass < 1e-4f ? 1e-4f : mass) : 0.0f; }
};

} // namespace Engine
