/*
 * Computes world poses on demand by recursing from a transform towards its root; no world value is
 * stored. At each level a point is scaled, then rotated, then moved, and the inverse functions
 * undo this from the root down. World setters convert the value into the parent's space and write
 * through the local setters, which raise the version that ChainVersion reports.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"

namespace Engine {

namespace {
Vec3 Scale(const Vec3& a, const Vec3& b) { return Vec3{a.x * b.x, a.y * b.y, a.z * b.z}; }
Vec3 Divide(const Vec3& a, const Vec3& b)
{
    // A zero scale has no inverse, so that axis maps to 0 rather than to infinity or NaN.
    auto safe = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
    return Vec3{safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
} // namespace

Transform* Transform::Parent() const { return owner && owner->Parent() ? &owner->Parent()->transform : nullptr; }

Vec3 Transform::TransformPoint(const Vec3& p) const
{
    Vec3 local = localPosition + localRotation * Scale(localScale, p);
    return Parent() ? Parent()->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const
{
    Vec3 inParent = Parent() ? Parent()->InverseTransformPoint(world) : world;
    return Divide(localRotation.Inverse() * (inParent - localPosition), localScale);
}

uint64_t Transform::ChainVersion() const
{
    uint64_t v = version;
    // Taking the maximum is enough because versions share one growing counter: own 5 and parent 9
    // give 9, and a later write to either gives at least 10.
    for (const Transform* t = Parent(); t; t = t->Parent())
        v = v > t->version ? v : t->version;
    return v;
}

Vec3 Transform::GetPosition() const { return Parent() ? Parent()->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(const Vec3& world) { SetLocalPosition(Parent() ? Parent()->InverseTransformPoint(world) : world); }

Quat Transform::GetRotation() const { return Parent() ? Parent()->GetRotation() * localRotation : localRotation; }

// Solves parent * local = world for local, so the inverse must stand on the left.
void Transform::SetRotation(const Quat& world) { SetLocalRotation(Parent() ? Parent()->GetRotation().Inverse() * world : world); }

Vec3 Transform::GetEulerAngles() const { return GetRotation().EulerAngles(); }
void Transform::SetEulerAngles(const Vec3& d) { SetRotation(Quat::Euler(d)); }
Vec3 Transform::GetLocalEulerAngles() const { return localRotation.EulerAngles(); }
void Transform::SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(Quat::Euler(d)); }

Vec3 Transform::GetLossyScale() const { return Parent() ? Scale(Parent()->GetLossyScale(), localScale) : localScale; }

Vec3 Transform::Right() const { return GetRotation() * Vec3{1, 0, 0}; }
Vec3 Transform::Up() const { return GetRotation() * Vec3{0, 1, 0}; }
Vec3 Transform::Forward() const { return GetRotation() * Vec3{0, 0, 1}; }

Vec3 Transform::TransformDirection(const Vec3& d) const { return GetRotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return GetRotation().Inverse() * d; }

Vec3 Transform::TransformVector(const Vec3& v) const
{
    Vec3 local = localRotation * Scale(localScale, v);
    return Parent() ? Parent()->TransformVector(local) : local;
}

Vec3 Transform::InverseTransformVector(const Vec3& v) const
{
    Vec3 inParent = Parent() ? Parent()->InverseTransformVector(v) : v;
    return Divide(localRotation.Inverse() * inParent, localScale);
}

void Transform::Rotate(const Vec3& euler, bool worldSpace)
{
    Quat q = Quat::Euler(euler);
    // Multiplying on the left turns about world axes, on the right about the object's own axes.
    if (worldSpace)
        SetRotation(q * GetRotation());
    else
        SetLocalRotation(localRotation * q);
}

} // namespace Engine
