#pragma once
// 3D physics for 2D-first scenes: a box collider (also a flat quad when one size is 0) and ray queries that
// report the texture coordinate of the hit on the box's front face. Other 3D shapes are not simulated.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <limits>
#include <vector>

namespace Engine {

struct Ray {
    Vec3 origin;
    /// Normalised on use.
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    /// The hit's local x, y over the box's local rectangle, 0..1 from its bottom-left.
    Vec2 textureCoord;
    explicit operator bool() const { return collider != nullptr; }
};

/// Base of 3D colliders.
class Collider : public Component {
public:
    std::string_view TypeName() const override { return "Collider"; }
    bool isTrigger = false;
    void VisitFields(FieldVisitor& v) override { v.Field("isTrigger", isTrigger); }
    /// Ray against this collider alone.
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const { return false; }
};

/// Box in local space, centred on `center`.
class BoxCollider : public Collider {
    ENGINE_TYPE(BoxCollider)
public:
    Vec3 center;
    Vec3 size{1, 1, 1};
    void VisitFields(FieldVisitor& v) override;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

class Physics {
public:
    /// Nearest hit of an enabled collider on an active object whose layer is in the mask.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = -1);
    static bool Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = -1);
    /// Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                              int layerMask = -1);
};

} // namespace Engine
