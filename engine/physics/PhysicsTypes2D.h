#pragma once
// Small value types of 2D physics: ray hits, contacts and layer masks.
#include "engine/math/Vector.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Collider2D;
class Rigidbody2D;
class Object;

/// One ray hit. `collider` is null for "no hit" (never a point at the origin). Valid until the end of the frame.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    /// World point where the ray met the collider (the origin when it started inside).
    Vec2 point;
    /// Unit surface normal facing the ray (the reversed direction when it started inside; zero for point queries).
    Vec2 normal;
    /// World units from the origin.
    float distance = 0;
    /// distance ÷ the ray's length (0 for an unbounded ray).
    float fraction = 0;
    Rigidbody2D* rigidbody = nullptr;
    explicit operator bool() const { return collider != nullptr; }
};

/// A point of contact between two colliders.
struct ContactPoint2D {
    Vec2 point;
    /// Unit normal pointing from the other collider towards this one.
    Vec2 normal;
    float separation = 0;
};

/// A contact between a collider of the receiving object (`otherCollider`) and another (`collider`).
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    /// Velocity of the other body relative to this one (world units per second).
    Vec2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;
    /// The object of `collider`.
    Object* GetObject() const;
};

/// Bit set of physics layers (bit i = layer i).
struct LayerMask {
    int value = -1;
    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(value) >> layer) & 1u); }

    static constexpr int AllLayers = -1;
    /// Layer index of a name in the current world's project table; −1 when unknown.
    static int NameToLayer(std::string_view name);
    /// Name of a layer index; "" when none.
    static std::string LayerToName(int layer);
    /// Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
};

} // namespace Engine
