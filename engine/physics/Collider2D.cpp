/*
 * Connects a collider to its object's transform, its body and the world's physics system. Answers
 * that depend on the pose or the hierarchy are cached beside a version number and worked out again
 * when that number differs, so const queries do write to mutable members. Awake registers the
 * collider and OnDestroy reverses it.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <atomic>
#include <cmath>

namespace Engine {

namespace {
// Atomic, so colliders constructed on different threads still get distinct serials.
std::atomic<uint64_t> nextSerial{1};
}

Collider2D::Collider2D() : serial(nextSerial++) {}

void Collider2D::VisitFields(FieldVisitor& v)
{
    v.Field("isTrigger", isTrigger);
    v.Field("offset", offset);
    v.Field("friction", friction);
    v.Field("bounciness", bounciness);
    if (v.IsReading())
        MarkShapeDirty();
}

void Collider2D::MarkShapeDirty()
{
    shapeDirty = true;
    ++shapeEdits;
    PhysicsWorld2D::NoteShapeEdit();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const
{
    // Trigger and contact passes ask for every pair; the answer changes only with the hierarchy's components.
    const uint64_t version = GetWorld().StructureVersion();
    // A null result is cached too, so static colliders do not repeat the walk up the parents.
    if (bodyFor != version) {
        body = GetObject().GetComponentInParent<Rigidbody2D>();
        bodyFor = version;
    }
    return body;
}

bool Collider2D::HasContactListeners() const
{
    // Every contact of every step asks; which components an object has changes only with the structure.
    const uint64_t version = GetWorld().StructureVersion();
    if (listenersFor != version) {
        auto declares = [](const Object& o) {
            for (const auto& c : o.Components())
                if (c->Declares(CallsContacts))
                    return true;
            return false;
        };
        Rigidbody2D* b = AttachedRigidbody();
        listeners = declares(GetObject()) || (b && declares(b->GetObject()));
        listenersFor = version;
    }
    return listeners;
}

int Collider2D::Layer() const { return GetObject().layer; }

float Collider2D::Depth() const { return GetObject().transform.GetPosition().z; }

void Collider2D::Awake()
{
    PhysicsWorld2D::Of(GetWorld()).Register(this);
    registered = true;
}

void Collider2D::OnDestroy()
{
    // Covers a collider whose Awake never ran as well as a repeated call.
    if (!registered)
        return;
    registered = false;
    if (auto* physics = GetWorld().GetSystem<PhysicsWorld2D>()) {
        physics->ColliderDestroyed(this);
        physics->Unregister(this);
    }
}

Vec2 Collider2D::ToWorld(const Vec2& local) const
{
    Vec3 p = GetObject().transform.TransformPoint(Vec3{local.x + offset.x, local.y + offset.y, 0});
    return {p.x, p.y};
}

// A radius can take only one factor, so the larger one wins: scale (2, -3) gives 3, with the
// mirroring sign dropped.
float Collider2D::RadiusScale() const
{
    Vec3 s = GetObject().transform.GetLossyScale();
    return std::fmax(std::fabs(s.x), std::fabs(s.y));
}

const Shape2D& Collider2D::WorldShape() const
{
    const uint64_t version = GetObject().transform.ChainVersion();
    // Comparing the offset catches direct writes to that public field; changes to a derived
    // collider's own shape fields show up only through MarkShapeDirty.
    if (shapeDirty || version != shapeVersion || !(offset == lastOffset)) {
        BuildShape(shape);
        shapeVersion = version;
        lastOffset = offset;
        shapeDirty = false;
    }
    return shape;
}

bool Collider2D::OverlapPoint(const Vec2& point) const { return IsUsable() && WorldShape().ContainsPoint(point); }

bool Collider2D::Raycast(const Vec2& origin, const Vec2& direction, float distance, RaycastHit2D& hit) const
{
    hit = {};
    if (!IsUsable())
        return false;
    ShapeHit h;
    // A zero direction stays zero here, which is what makes the call a point query.
    Vec2 d = direction.Normalized();
    if (!WorldShape().Raycast(origin, d, distance < 0 ? 0 : distance, h))
        return false;
    hit.collider = const_cast<Collider2D*>(this);
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    // A hit at 2 along a ray of length 8 gives 0.25. Infinite and zero lengths have no meaningful
    // share and report 0.
    hit.fraction = std::isfinite(distance) && distance > 0 ? h.distance / distance : 0.0f;
    hit.rigidbody = AttachedRigidbody();
    return true;
}

} // namespace Engine
