/*
 * Turns each collider's local fields into a world-space shape by mapping its points with ToWorld.
 * Box, circle and edge colliders build theirs from scratch. The polygon remembers what its last
 * build was made from and, while the shape, pose, offset and index setting are the same, redoes
 * only the paths from the first changed one on. Each change to its paths must therefore be
 * reported through PathsChangedFrom, or a stale path stays in the shape.
 */
#include "engine/physics/ShapeColliders2D.h"

#include "engine/core/Object.h"

#include <algorithm>

namespace Engine {

void BoxCollider2D::VisitFields(FieldVisitor& v)
{
    Collider2D::VisitFields(v);
    v.Field("size", size);
}

void BoxCollider2D::BuildShape(Shape2D& shape) const
{
    Vec2 h = size * 0.5f;
    // Each corner is mapped on its own, so rotation and scale apply to the box. A size of 2 by 1
    // gives local corners from (-1, -0.5) to (1, 0.5), counter-clockwise.
    shape.SetPolygon({{ToWorld({-h.x, -h.y}), ToWorld({h.x, -h.y}), ToWorld({h.x, h.y}), ToWorld({-h.x, h.y})}});
}

void CircleCollider2D::VisitFields(FieldVisitor& v)
{
    Collider2D::VisitFields(v);
    v.Field("radius", radius);
}

void CircleCollider2D::BuildShape(Shape2D& shape) const { shape.SetCircle(ToWorld({0, 0}), radius * RadiusScale()); }

void EdgeCollider2D::VisitFields(FieldVisitor& v)
{
    Collider2D::VisitFields(v);
    v.Field("points", points);
    // Reading replaces the points directly, so the world shape made from the old ones must be
    // marked here.
    if (v.IsReading())
        MarkShapeDirty();
}

void EdgeCollider2D::BuildShape(Shape2D& shape) const
{
    std::vector<Vec2> world;
    world.reserve(points.size());
    for (auto& p : points)
        world.push_back(ToWorld(p));
    shape.SetEdges({std::move(world)});
}

PolygonCollider2D::PolygonCollider2D()
{
    // A new polygon is a unit square, so a fresh component is usable before its paths are set.
    paths.push_back({{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}});
}

void PolygonCollider2D::VisitFields(FieldVisitor& v)
{
    Collider2D::VisitFields(v);
    v.Field("paths", paths);
    if (v.IsReading())
        PathsChangedFrom(0);
}

void PolygonCollider2D::PathsChangedFrom(size_t index)
{
    // The minimum keeps the earliest change when several edits come before one build: with 4 paths
    // built, edits at 2, 1 and 3 leave 1 path unchanged.
    unchangedPaths = std::min(unchangedPaths, index);
    MarkShapeDirty();
}

void PolygonCollider2D::SetPathCount(int count)
{
    const size_t wanted = static_cast<size_t>(count < 0 ? 0 : count);
    if (wanted == paths.size())
        return;
    paths.resize(wanted);
    // Shrinking from 3 paths to 2 leaves 2 unchanged, so the build can just cut the tail. Growing
    // leaves all the old ones unchanged.
    PathsChangedFrom(wanted);
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const
{
    static const std::vector<Vec2> empty;
    return index >= 0 && index < GetPathCount() ? paths[static_cast<size_t>(index)].points : empty;
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points)
{
    if (index < 0)
        return;
    const size_t at = static_cast<size_t>(index);
    if (at < paths.size() && paths[at].points == points)
        return;
    // Setting path 3 of a one-path polygon leaves paths 1 and 2 empty, and those add nothing to
    // the shape.
    if (at >= paths.size())
        paths.resize(at + 1);
    paths[at].points = std::move(points);
    PathsChangedFrom(at);
}

int PolygonCollider2D::GetTotalPointCount() const
{
    int n = 0;
    for (auto& p : paths)
        n += static_cast<int>(p.points.size());
    return n;
}

void PolygonCollider2D::SetUseIndex(bool on)
{
    useIndex = on;
    PathsChangedFrom(0);
}

void PolygonCollider2D::BuildShape(Shape2D& shape) const
{
    auto worldPath = [&](const PolygonPath& path) {
        std::vector<Vec2> w;
        w.reserve(path.points.size());
        for (auto& p : path.points)
            w.push_back(ToWorld(p));
        return w;
    };
    // Fewer than three points enclose nothing, so such paths make no shape path.
    auto encloses = [](const PolygonPath& path) { return path.points.size() >= 3; };
    const uint64_t pose = GetObject().transform.ChainVersion();
    // World points can be kept only if nothing that went into them has changed. The last check
    // keeps the index keep - 1 inside shapePathsAfter.
    const bool samePose = shapeFor == &shape && shape.kind == ShapeKind::Polygon && shapePose == pose && shapeOffset == offset &&
                          shapeIndexed == useIndex && unchangedPaths > 0 && unchangedPaths <= shapePathsAfter.size();
    size_t keep = samePose ? unchangedPaths : 0;
    if (keep > 0) {
        // Edges before the last full build are in its index: cutting into them costs a full build anyway.
        int keptEdges = 0;
        // A closed path has as many edges as points. If 100 edges would be kept and the built
        // count is 110, the shape is built in full; at a built count of 100 the kept part can
        // stay.
        for (size_t i = 0; i < shapePathsAfter[keep - 1]; ++i)
            keptEdges += static_cast<int>(shape.paths[i].size());
        if (keptEdges < shape.edges.BuiltEdgeCount())
            keep = 0;
    }
    if (keep > 0) {
        // Short paths are skipped, so local and shape path counts can differ. Paths of 4, 2 and 3
        // points give shapePathsAfter 1, 1, 2; changing the last one keeps 2 local paths, cuts the
        // shape to 1 path and appends the new one.
        shape.TruncatePolygon(shapePathsAfter[keep - 1]);
        shapePathsAfter.resize(keep);
        for (size_t i = keep; i < paths.size(); ++i) {
            if (encloses(paths[i]))
                shape.AppendPolygonPath(worldPath(paths[i]));
            shapePathsAfter.push_back(shape.paths.size());
        }
    } else {
        std::vector<std::vector<Vec2>> world;
        world.reserve(paths.size());
        shapePathsAfter.clear();
        for (auto& path : paths) {
            if (encloses(path))
                world.push_back(worldPath(path));
            shapePathsAfter.push_back(world.size());
        }
        shape.edges.useIndex = useIndex;
        shape.SetPolygon(std::move(world));
    }
    // Both branches end here, so the next build compares against what the shape holds now.
    shapeFor = &shape;
    shapePose = pose;
    shapeOffset = offset;
    shapeIndexed = useIndex;
    unchangedPaths = paths.size();
}

void CapsuleCollider2D::VisitFields(FieldVisitor& v)
{
    Collider2D::VisitFields(v);
    v.Field("size", size);
    v.Field("direction", direction);
}

// The shape is reset to a default one, so size and direction never reach the physics.
void CapsuleCollider2D::BuildShape(Shape2D& shape) const { shape = Shape2D{}; }

} // namespace Engine
