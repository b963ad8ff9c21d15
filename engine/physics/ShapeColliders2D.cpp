#include "engine/physics/ShapeColliders2D.h"

namespace Engine {

void BoxCollider2D::VisitFields(FieldVisitor& v)
{
    Collider2D::VisitFields(v);
    v.Field("size", size);
}

void BoxCollider2D::BuildShape(Shape2D& shape) const
{
    Vec2 h = size * 0.5f;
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
        MarkShapeDirty();
}

void PolygonCollider2D::SetPathCount(int count)
{
    paths.resize(static_cast<size_t>(count < 0 ? 0 : count));
    MarkShapeDirty();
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
    if (index >= GetPathCount())
        paths.resize(static_cast<size_t>(index) + 1);
    paths[static_cast<size_t>(index)].points = std::move(points);
    MarkShapeDirty();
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
    MarkShapeDirty();
}

void PolygonCollider2D::BuildShape(Shape2D& shape) const
{
    std::vector<std::vector<Vec2>> world;
    world.reserve(paths.size());
    for (auto& path : paths) {
        if (path.points.size() < 3)
            continue; // fewer than three points encloses nothing
        std::vector<Vec2> w;
        w.reserve(path.points.size());
        for (auto& p : path.points)
            w.push_back(ToWorld(p));
        world.push_back(std::move(w));
    }
    shape.edges.useIndex = useIndex;
    shape.SetPolygon(std::move(world));
}

void CapsuleCollider2D::VisitFields(FieldVisitor& v)
{
    Collider2D::VisitFields(v);
    v.Field("size", size);
    v.Field("direction", direction);
}

void CapsuleCollider2D::BuildShape(Shape2D& shape) const { shape = Shape2D{}; }

} // namespace Engine
