#pragma once
// The concrete 2D colliders: box, circle, edge chain, polygon with paths, and a capsule kept for data only.
#include "engine/physics/Collider2D.h"

#include <vector>

namespace Engine {

/// Axis-aligned box in local space (rotated and scaled with its object).
class BoxCollider2D : public Collider2D {
    ENGINE_TYPE(BoxCollider2D)
public:
    /// Local width and height.
    Vec2 size{1, 1};
    void VisitFields(FieldVisitor& v) override;

protected:
    void BuildShape(Shape2D& shape) const override;
};

/// Disc; the radius scales with the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
    ENGINE_TYPE(CircleCollider2D)
public:
    float radius = 0.5f;
    void VisitFields(FieldVisitor& v) override;

protected:
    void BuildShape(Shape2D& shape) const override;
};

/// Open chain of segments with no interior.
class EdgeCollider2D : public Collider2D {
    ENGINE_TYPE(EdgeCollider2D)
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
    void VisitFields(FieldVisitor& v) override;
    int EdgeCount() const { return points.size() < 2 ? 0 : static_cast<int>(points.size()) - 1; }

protected:
    void BuildShape(Shape2D& shape) const override;
};

/// One local polygon path, as stored in data.
struct PolygonPath {
    std::vector<Vec2> points;
    void VisitFields(FieldVisitor& v) { v.Field("points", points); }
};

/// Filled polygon of any number of closed paths, concave allowed, filled by the even-odd rule (later paths
/// inside earlier ones are holes). Paths replaced or dropped at the end (as holes come and go) update the
/// world shape in place: the paths before them keep their world points and index.
class PolygonCollider2D : public Collider2D {
    ENGINE_TYPE(PolygonCollider2D)
public:
    PolygonCollider2D();
    void VisitFields(FieldVisitor& v) override;

    int GetPathCount() const { return static_cast<int>(paths.size()); }
    /// Grows with empty paths or drops the last ones.
    void SetPathCount(int count);
    /// Local points of a path (empty when out of range).
    const std::vector<Vec2>& GetPath(int index) const;
    /// Replaces a path, growing the path count when needed (negative indices are ignored); the same points
    /// again change nothing.
    void SetPath(int index, std::vector<Vec2> points);
    int GetTotalPointCount() const;
    /// Path 0.
    const std::vector<Vec2>& Points() const { return GetPath(0); }
    void SetPoints(std::vector<Vec2> points) { SetPath(0, std::move(points)); }
    /// Makes queries on this polygon scan every edge instead of using the grid index (benchmarks).
    void SetUseIndex(bool on);

protected:
    void BuildShape(Shape2D& shape) const override;

private:
    /// Notes that paths from `index` on changed since the world shape was made.
    void PathsChangedFrom(size_t index);

    std::vector<PolygonPath> paths;
    bool useIndex = true;
    // What the world shape was made from: the shape, pose and setting, how many leading paths it still holds
    // unchanged, and how many of its paths follow from each of those.
    mutable const Shape2D* shapeFor = nullptr;
    mutable uint64_t shapePose = 0;
    mutable Vec2 shapeOffset;
    mutable bool shapeIndexed = true;
    mutable size_t unchangedPaths = 0;
    mutable std::vector<size_t> shapePathsAfter;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

/// Capsule fields kept for data and saves; it takes part in no query or contact.
class CapsuleCollider2D : public Collider2D {
    ENGINE_TYPE(CapsuleCollider2D)
public:
    Vec2 size{0.5f, 1};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
    void VisitFields(FieldVisitor& v) override;

protected:
    void BuildShape(Shape2D& shape) const override;
};

} // namespace Engine
