#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Engine {

class Object;

/// Position, rotation and scale of an object relative to its parent. World values compose up the hierarchy.
/// Every write goes through a setter, so caches of world poses (collider shapes, the physics index) can tell
/// cheaply whether anything moved.
class Transform {
public:
    const Vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vec3& p)
    {
        localPosition = p;
        Touch();
    }
    const Quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quat& q)
    {
        localRotation = q;
        Touch();
    }
    const Vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vec3& s)
    {
        localScale = s;
        Touch();
    }

    /// Grows with every write of this transform's local pose and every change of its parent.
    uint64_t Version() const { return version; }
    /// Largest Version() of this transform and its ancestors: it changes whenever the world pose may have.
    uint64_t ChainVersion() const;
    /// Grows with every write of any transform (the largest Version() handed out so far).
    static uint64_t Epoch() { return epoch; }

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
    friend class World;
    /// Versions come from one counter that only grows, so a cached version never matches a later pose.
    void Touch() { version = ++epoch; }

    Vec3 localPosition{0, 0, 0};
    Quat localRotation = Quat::Identity();
    Vec3 localScale{1, 1, 1};
    Object* owner = nullptr;
    uint64_t version = 0;
    static inline uint64_t epoch = 0;
};

} // namespace Engine
