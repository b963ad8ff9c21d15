#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {

class Object;

/// Position, rotation and scale of an object relative to its parent. World values compose up the hierarchy.
class Transform {
public:
    Vec3 localPosition{0, 0, 0};
    Quat localRotation = Quat::Identity();
    Vec3 localScale{1, 1, 1};

    Object& GetObject() const { return *owner; }
    Transform* Parent() const;

    Vec3 GetPosition() const;
    void SetPosition(const Vec3& world);
    Quat GetRotation() const;
    void SetRotation(const Quat& world);
    /// World rotation as Euler degrees.
    Vec3 GetEulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    Vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    /// World scale, ignoring skew (product of the chain's local scales).
    Vec3 GetLossyScale() const;

    Vec3 Right() const;
    Vec3 Up() const;
    Vec3 Forward() const;

    /// Local point → world point.
    Vec3 TransformPoint(const Vec3& local) const;
    /// World point → local point.
    Vec3 InverseTransformPoint(const Vec3& world) const;
    /// Local direction → world direction (rotation only).
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;
    /// Local vector → world vector (rotation and scale).
    Vec3 TransformVector(const Vec3& local) const;
    Vec3 InverseTransformVector(const Vec3& world) const;

    void Translate(const Vec3& delta) { SetPosition(GetPosition() + delta); }
    /// Rotates about the world or local axes by Euler degrees.
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);

private:
    friend class Object;
    Object* owner = nullptr;
};

} // namespace Engine
