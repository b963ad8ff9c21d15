/*
 * Holds a body's motion state between physics steps and ties the body to its world's physics
 * system from Awake to OnDestroy. Impulses change the velocities at once, while forces, torques
 * and move requests wait in fields for the physics world. Position and rotation have no copy here:
 * their getters and setters go straight to the object's transform.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace Engine {

void Rigidbody2D::VisitFields(FieldVisitor& v)
{
    v.Field("bodyType", bodyType);
    v.Field("mass", mass);
    v.Field("gravityScale", gravityScale);
    v.Field("drag", drag);
    v.Field("angularDrag", angularDrag);
    v.Field("freezeRotation", freezeRotation);
    v.Field("simulated", simulated);
    v.Field("velocity", velocity);
    v.Field("angularVelocity", angularVelocity);
}

void Rigidbody2D::Awake() { PhysicsWorld2D::Of(GetWorld()).Register(this); }

void Rigidbody2D::OnDestroy()
{
    // A world without a physics system has nothing to unregister from.
    if (auto* physics = GetWorld().GetSystem<PhysicsWorld2D>())
        physics->Unregister(this);
}

void Rigidbody2D::AddForce(const Vec2& force, ForceMode2D mode)
{
    if (!IsDynamic())
        return;
    // An impulse of 10 on mass 2 adds 5 to the velocity. InverseMass counts a mass below 0.0001 as
    // 0.0001, so a zero mass does not divide by zero.
    if (mode == ForceMode2D::Impulse)
        velocity += force * InverseMass();
    else
        pendingForce += force;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode)
{
    if (!IsDynamic() || freezeRotation)
        return;
    if (mode == ForceMode2D::Impulse)
        angularVelocity += torque * InverseMass();
    else
        pendingTorque += torque;
}

// Only the latest request is kept: a second call before the step replaces the first.
void Rigidbody2D::MovePosition(const Vec2& position) { requestedPosition = position; }
void Rigidbody2D::MoveRotation(float degrees) { requestedRotation = degrees; }

Vec2 Rigidbody2D::GetPosition() const { return GetObject().transform.GetPosition().XY(); }

void Rigidbody2D::SetPosition(const Vec2& p)
{
    // The current z is read back and kept, as 2D physics owns only x and y.
    Vec3 cur = GetObject().transform.GetPosition();
    GetObject().transform.SetPosition({p.x, p.y, cur.z});
}

float Rigidbody2D::GetRotation() const { return GetObject().transform.GetEulerAngles().z; }

void Rigidbody2D::SetRotation(float degrees)
{
    Vec3 e = GetObject().transform.GetEulerAngles();
    GetObject().transform.SetEulerAngles({e.x, e.y, degrees});
}

} // namespace Engine
