#pragma once
// Base of the 2D colliders. A collider's world shape is its local shape moved by `offset` and then by the
// object's full transform (rotation and scale included); it is rebuilt only when the pose or shape changes.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Geometry2D.h"

#include <cstdint>

namespace Engine {

class Rigidbody2D;
struct RaycastHit2D;

class Collider2D : public Component {
public:
    Collider2D();
    std::string_view TypeName() const override { return "Collider2D"; }

    /// Triggers report overlaps (enter/stay/exit) and never push bodies.
    bool isTrigger = false;
    /// Local offset of the shape, before the object's transform.
    Vec2 offset;
    /// Friction 0..1 used against dynamic bodies (the pair uses the geometric mean).
    float friction = 0.4f;
    /// Restitution 0..1 (the pair uses the larger).
    float bounciness = 0.0f;

    void VisitFields(FieldVisitor& v) override;

    /// The body on this object or its nearest ancestor; null when static.
    Rigidbody2D* AttachedRigidbody() const;
    /// Whether a component on this object or on its body's object declares a trigger or collision callback.
    bool HasContactListeners() const;
    /// The physics layer (the object's layer, read at query time).
    int Layer() const;
    /// Enabled, on an active object, not destroyed.
    bool IsUsable() const { return IsActiveAndEnabled(); }
    /// The world shape for the current pose (valid until the pose or shape changes).
    const Shape2D& WorldShape() const;
    /// World bounds of the shape.
    Rect Bounds() const { return WorldShape().Bounds(); }
    /// Whether the world point lies in this collider (inside or on its boundary).
    bool OverlapPoint(const Vec2& point) const;
    /// Ray against this collider alone; a zero direction is a point query. Distance may be infinite.
    bool Raycast(const Vec2& origin, const Vec2& direction, float distance, RaycastHit2D& hit) const;
    /// Call after changing shape fields or the offset in code (sizes, radii, points, paths).
    void MarkShapeDirty();
    /// Creation order, unique per run; later colliders have larger serials.
    uint64_t Serial() const { return serial; }
    /// World depth used to order overlapping colliders (smaller is nearer the camera).
    float Depth() const;

    void Awake() override;
    void OnDestroy() override;

protected:
    /// Builds the world shape from the local shape; `ToWorld` maps a local point (offset applied) to world.
    virtual void BuildShape(Shape2D& shape) const = 0;
    Vec2 ToWorld(const Vec2& local) const;
    /// Largest absolute world scale of x and y, for radii.
    float RadiusScale() const;

private:
    friend class PhysicsWorld2D;
    uint64_t serial = 0;
    bool registered = false;
    mutable Rigidbody2D* body = nullptr;
    mutable uint64_t bodyFor = 0; ///< the world's structure version the body was looked up for
    mutable bool listeners = true;
    mutable uint64_t listenersFor = 0; ///< the world's structure version listeners was found for
    mutable Shape2D shape;
    mutable bool shapeDirty = true;
    mutable uint64_t shapeVersion = 0; ///< the transforms' chain version the shape was built for
    mutable Vec2 lastOffset;
    /// Grows with every shape edit, so the physics index sees edits that a query has already rebuilt.
    uint64_t shapeEdits = 0;
    // The physics world's index entry.
    int proxy = -1;                  ///< tree proxy; -1 when not in the tree
    bool unboundedEntry = false;     ///< bounds with a non-finite side, kept beside the tree
    uint64_t registration = 0;       ///< registration order, which fixes the order of equal candidates
    uint64_t indexedVersion = 0;
    uint64_t indexedAt = 0;          ///< the world's index update count when this entry was last rebuilt
    uint64_t indexedEdits = 0;
    Vec2 indexedOffset;
    Rect indexedBounds;
    bool pairable = false;           ///< usable with a shape, as of the start of the current trigger pass
    // What the last trigger pass saw of this collider: when nothing of it changed since, its pairs with other
    // such colliders are the ones that pass found, with the same overlaps.
    bool pairedPairable = false;
    bool pairedAsTrigger = false;
    bool settled = false;            ///< unchanged since the last trigger pass, as of the start of the current one
};

} // namespace Engine
