/*
 * Intersects rays with 3D boxes and answers scene-wide ray queries. A box test carries the ray
 * into the box's local space, cuts it with three pairs of planes, and takes the hit back to world
 * space to measure its distance. RaycastAll offers the ray to the current world's colliders whose
 * layer is in the mask and sorts the hits by distance; both Raycast overloads take their answer
 * from that list.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void BoxCollider::VisitFields(FieldVisitor& v)
{
    Collider::VisitFields(v);
    v.Field("center", center);
    v.Field("size", size);
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    if (!IsActiveAndEnabled())
        return false;
    const Transform& t = GetObject().transform;
    Vec3 dirWorld = ray.direction.Normalized();
    if (dirWorld.SqrMagnitude() == 0)
        return false;
    // Work in the box's local space; distances are converted back through world points.
    Vec3 o = t.InverseTransformPoint(ray.origin);
    // Subtracting two transformed points cancels the translation and leaves a pure direction.
    Vec3 d = t.InverseTransformPoint(ray.origin + dirWorld) - o;
    const float lo[3] = {center.x - std::fabs(size.x) / 2, center.y - std::fabs(size.y) / 2, center.z - std::fabs(size.z) / 2};
    const float hi[3] = {center.x + std::fabs(size.x) / 2, center.y + std::fabs(size.y) / 2, center.z + std::fabs(size.z) / 2};
    const float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
    // tMin..tMax is the stretch of the ray inside the slabs handled so far; starting at 0 drops
    // what lies behind the origin. With local x from -1 to 1, a ray from x = -5 with d.x = 1 gives
    // t1 = 4 and t2 = 6, so tMin becomes 4 with sign -1, the face towards the ray.
    float tMin = 0, tMax = std::numeric_limits<float>::infinity();
    int axisHit = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of planes is between them for its whole length or misses;
        // dividing by dd would give no usable range.
        if (std::fabs(dd[i]) < 1e-12f) {
            if (oo[i] < lo[i] || oo[i] > hi[i])
                return false;
            continue;
        }
        float t1 = (lo[i] - oo[i]) / dd[i], t2 = (hi[i] - oo[i]) / dd[i];
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tMin) {
            tMin = t1;
            axisHit = i;
            sign = s;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    Vec3 local = o + d * tMin;
    Vec3 world = t.TransformPoint(local);
    float dist = Distance(world, ray.origin);
    if (dist > maxDistance)
        return false;
    hit.collider = const_cast<BoxCollider*>(this);
    hit.point = world;
    hit.distance = dist;
    Vec3 nLocal{};
    if (axisHit == 0) nLocal.x = sign;
    else if (axisHit == 1) nLocal.y = sign;
    else if (axisHit == 2) nLocal.z = sign;
    // axisHit stays -1 when the ray starts inside, where there is no entry face to take a normal
    // from.
    hit.normal = axisHit < 0 ? -dirWorld : t.TransformDirection(nLocal).Normalized();
    float w = hi[0] - lo[0], h = hi[1] - lo[1];
    hit.textureCoord = {w > 0 ? (local.x - lo[0]) / w : 0.0f, h > 0 ? (local.y - lo[1]) / h : 0.0f};
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask)
{
    std::vector<RaycastHit> out;
    World* w = World::Current();
    if (!w)
        return out;
    for (Collider* c : w->FindObjectsOfType<Collider>()) {
        int layer = c->GetObject().layer;
        // The range check keeps the shift defined. The default mask of -1 becomes 32 set bits.
        if (layer < 0 || layer >= 32 || !((static_cast<unsigned>(layerMask) >> layer) & 1u))
            continue;
        RaycastHit h;
        if (c->Raycast(ray, h, maxDistance))
            out.push_back(h);
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask)
{
    auto all = RaycastAll(ray, maxDistance, layerMask);
    if (all.empty()) {
        hit = {};
        return false;
    }
    hit = all.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask)
{
    RaycastHit h;
    return Raycast(ray, h, maxDistance, layerMask);
}

} // namespace Engine
