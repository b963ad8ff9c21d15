#pragma once
// Pure 2D geometry on world-space shapes: filled polygons (any number of paths, concave, even-odd fill so later
// paths carve holes), circles and open edge chains. Large edge sets keep a uniform-grid index so queries visit
// only the cells they touch.
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// Where a ray met a shape: world point, unit surface normal facing the ray, distance along the ray.
struct ShapeHit {
    Vec2 point;
    Vec2 normal;
    float distance = 0;
};

/// Points within this distance (world units) of an edge count as on it: inside a filled shape.
inline constexpr float kEdgeTolerance = 1e-5f;

/// Closest point to p on segment ab.
Vec2 ClosestPointOnSegment(const Vec2& p, const Vec2& a, const Vec2& b);
/// Squared distance from p to segment ab.
float SegmentDistanceSq(const Vec2& p, const Vec2& a, const Vec2& b);
/// Ray o + t·d (d unit) against segment ab, 0 ≤ t ≤ maxDistance; the normal faces against d.
bool RaySegment(const Vec2& o, const Vec2& d, float maxDistance, const Vec2& a, const Vec2& b, ShapeHit& hit);
/// Whether segments ab and cd meet (touching counts).
bool SegmentsIntersect(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d);

/// A set of segments with an optional grid index over them.
class EdgeSet {
public:
    /// Queries use the grid when true (the default); false scans every edge (reference behaviour, benchmarks).
    bool useIndex = true;

    void Clear();
    /// Adds a path's segments; a closed path also joins its last point to its first.
    void AddPath(const std::vector<Vec2>& points, bool closed);
    /// Builds the bounds and the index; call after the last AddPath.
    void Build();
    /// Adds a path after Build without rebuilding the index: its edges stay beside the grid, with their own
    /// bounds, until too many have gathered there, when everything is indexed again.
    void AppendPath(const std::vector<Vec2>& points, bool closed);
    /// Keeps the first `count` edges: edges added since the last Build simply go, earlier ones rebuild the index.
    void Truncate(int count);
    /// Edges that the last Build took in (the rest were appended since).
    int BuiltEdgeCount() const { return built; }

    int EdgeCount() const { return static_cast<int>(starts.size()); }
    const Rect& Bounds() const { return bounds; }
    Vec2 EdgeStart(int i) const { return starts[i]; }
    Vec2 EdgeEnd(int i) const { return ends[i]; }

    /// Even-odd parity of the crossings of a ray from p towards +x (closed paths only).
    bool InsideEvenOdd(const Vec2& p) const;
    /// Whether any edge comes within r of c.
    bool AnyEdgeWithin(const Vec2& c, float r) const;
    /// Nearest edge crossing of the ray (d unit) within maxDistance (may be infinite).
    bool Raycast(const Vec2& o, const Vec2& d, float maxDistance, ShapeHit& hit) const;
    /// Whether segment ab meets any edge.
    bool AnySegmentIntersects(const Vec2& a, const Vec2& b) const;
    /// Nearest point on any edge to p; false when there are no edges.
    bool ClosestPoint(const Vec2& p, Vec2& out) const;
    /// Where segment ab meets the edges, points within `tolerance` (world units) counting as touching: appends
    /// to `breaks` the parameters (0..1 along ab) of every touch and crossing. An edge crossing ab's interior
    /// with each end strictly beyond tolerance on either side is a proper crossing: the result is true, and with
    /// stopAtCrossing the search ends there.
    bool SegmentContacts(const Vec2& a, const Vec2& b, float tolerance, std::vector<float>& breaks, bool stopAtCrossing) const;

    /// Edges visited by queries since the last reset (instrumentation).
    mutable uint64_t edgeTests = 0;

private:
    void CellRange(float minX, float minY, float maxX, float maxY, int& x0, int& y0, int& x1, int& y1) const;
    /// Starts a visit of the cells under a box: false when it misses the edges' bounds, else a new stamp and the range.
    bool BeginGridVisit(float minX, float minY, float maxX, float maxY, int& x0, int& y0, int& x1, int& y1) const;
    /// Visits the edges of one cell not yet seen under the current stamp; false once f asked to stop.
    template <class F>
    bool VisitCell(size_t cell, F& f) const;
    template <class F>
    void ForEdgesInBox(float minX, float minY, float maxX, float maxY, F&& f) const;
    /// Visits each edge registered in a cell that segment ab, widened by pad, passes through (f returns false to stop).
    template <class F>
    void ForEdgesNearSegment(const Vec2& a, const Vec2& b, float pad, F&& f) const;
    bool NewStamp() const;

    /// Visits the appended edges whose path's bounds meet the box (f returns false to stop); false when stopped.
    template <class F>
    bool VisitAppended(float minX, float minY, float maxX, float maxY, F& f) const;
    void UpdateBounds();
    Rect BoxOf(int firstEdge, int endEdge) const;

    std::vector<Vec2> starts, ends;
    /// All edges' bounds, and those of the edges the grid covers.
    Rect bounds, gridBounds;
    bool indexed = false;
    int built = 0;
    /// Paths appended since the last Build: their edges [first, end) and bounds.
    struct Appended {
        int first = 0, end = 0;
        Rect box;
    };
    std::vector<Appended> appended;
    int nx = 0, ny = 0;
    float cellW = 1, cellH = 1;
    std::vector<int> cellOffsets, cellEdges; ///< CSR lists of edges per grid cell
    std::vector<int> bandOffsets, bandEdges; ///< CSR lists of edges per horizontal band (parity tests)
    mutable std::vector<uint32_t> stamps;
    mutable uint32_t stamp = 0;
};

enum class ShapeKind { None = 0, Polygon = 1, Circle = 2, Edges = 3 };

/// A collider's shape in world space.
class Shape2D {
public:
    ShapeKind kind = ShapeKind::None;
    /// Circle: centre and radius (world units).
    Vec2 center;
    float radius = 0;
    /// Polygon (closed, filled) or edge chains (open, no interior).
    EdgeSet edges;
    /// Polygon and edge chains: the points of each path, for vertex tests.
    std::vector<std::vector<Vec2>> paths;

    void SetCircle(const Vec2& c, float r);
    /// Replaces the shape with filled paths (even-odd).
    void SetPolygon(std::vector<std::vector<Vec2>> worldPaths);
    /// Replaces the shape with open chains.
    void SetEdges(std::vector<std::vector<Vec2>> worldChains);
    /// Adds one filled path to a polygon, leaving the index of the paths already there as it is.
    void AppendPolygonPath(std::vector<Vec2> worldPath);
    /// Keeps a polygon's first `pathCount` paths.
    void TruncatePolygon(size_t pathCount);
    Rect Bounds() const;

    /// Inside the filled region or on its boundary (edge chains: on a segment).
    bool ContainsPoint(const Vec2& p) const;
    /// A disc overlaps when its centre is inside or an edge is within r of it.
    bool OverlapsCircle(const Vec2& c, float r) const;
    /// First hit along the ray (d unit); a ray starting inside hits at distance 0 with point = o.
    bool Raycast(const Vec2& o, const Vec2& d, float maxDistance, ShapeHit& hit) const;
    /// Whether two shapes share any point.
    bool Overlaps(const Shape2D& other) const;
    /// Inside the filled region, or within `tolerance` of its boundary.
    bool ContainsPoint(const Vec2& p, float tolerance) const;
    /// Nearest boundary point to p (the centre itself for an empty shape).
    Vec2 ClosestBoundaryPoint(const Vec2& p) const;
};

/// Clips the ray o + t·d, 0 ≤ t ≤ maxDistance (may be infinite), to the closed box: false when it misses,
/// else the part inside is tMin..tMax. An axis the ray does not move along must hold o within the box.
bool ClipRayToBox(const Vec2& o, const Vec2& d, float maxDistance, const Rect& box, float& tMin, float& tMax);

/// Whether segment ab stays in the union of the filled shapes (others are ignored): it may touch an edge, run
/// along one, or pass from one shape into another that adjoins it, but never enters a hole or leaves them all.
/// Points within `tolerance` (world units) of an edge count as on it. A zero-length segment is a point test.
bool SegmentInside(const std::vector<const Shape2D*>& shapes, const Vec2& a, const Vec2& b, float tolerance);

/// Result of a contact test between a moving shape A and another shape B.
struct Manifold {
    /// Unit normal pointing from A into B: moving A by −normal × penetration separates them.
    Vec2 normal;
    float penetration = 0;
    Vec2 point;
};

/// Contact of circle (ca, ra) against circle (cb, rb).
bool CollideCircles(const Vec2& ca, float ra, const Vec2& cb, float rb, Manifold& m);
/// Contact of a circle against a convex polygon (counter-clockwise or clockwise; 2 points = a segment).
bool CollideCircleConvex(const Vec2& c, float r, const std::vector<Vec2>& poly, Manifold& m);
/// Contact of convex polygon a against convex polygon b by separating axes (2 points = a segment).
bool CollideConvex(const std::vector<Vec2>& a, const std::vector<Vec2>& b, Manifold& m);
/// True when the closed path is convex (collinear points allowed).
bool IsConvex(const std::vector<Vec2>& path);

} // namespace Engine
