/*
 * Finds shortest routes by spreading intervals of sight from corner to corner over a triangulation
 * whose cells join triangles into larger convex polygons. RebuildCache builds triangulation and
 * cells per mesh polygon; FindRoute picks the pair to search, cutting evasion shapes into a copy
 * first, and Search runs the best-first loop. Expand turns each popped node into further ones
 * through PushInterval, PushFan and PushFinal, which share one node list and one heap. The member
 * `cells` must match the triangulation passed along, so FindRoute sets it before Search, and the
 * search state is reset at the start of each run.
 */
#include "framework/navigation/NavigationEngine_TriangleMesh.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Geometry2D.h"
#include "engine/physics/ShapeColliders2D.h"
#include "framework/navigation/NavigationMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vask {

namespace {

using Point = Triangulation::Point;

// Twice the signed area of abc: positive when c lies left of the line a to b, negative when right,
// 0 when on it. The left and right tests below rest on this sign.
double Orient(const Point& a, const Point& b, const Point& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
double Dist(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }
// Exact on purpose: Cut hands back an edge's end unchanged when the ray meets it, so equality
// tells a corner from a point within an edge.
bool Same(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
// Neighbour n[k] of a triangle lies across the edge opposite corner v[k], that is, the edge
// between Next(k) and Prev(k).
int Next(int i) { return i == 2 ? 0 : i + 1; }
int Prev(int i) { return i == 0 ? 2 : i - 1; }

/// Where the line from r through q meets segment xy (clamped to it; the ends exactly when it meets them).
Point Cut(const Point& r, const Point& q, const Point& x, const Point& y)
{
    // Orient changes linearly along xy, so the crossing lies at ox / (ox - oy). With r (1,-1), q
    // (1,0), x (0,0), y (4,0): ox = 1, oy = -3, u = 0.25, giving (1,0). Equal values (a parallel
    // line) give x.
    const double ox = Orient(r, q, x), oy = Orient(r, q, y);
    const double u = ox != oy ? ox / (ox - oy) : 0;
    if (!(u > 0))
        return x;
    if (!(u < 1))
        return y;
    return {x.x + (y.x - x.x) * u, x.y + (y.y - x.y) * u};
}

/// Distance from p to the closed triangle abc (0 inside).
double DistanceToTriangle(const Point& p, const Point& a, const Point& b, const Point& c)
{
    // Counts as inside only for a counterclockwise triangle; points on an edge are inside too.
    if (Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0)
        return 0;
    auto seg = [&](const Point& x, const Point& y) {
        const double dx = y.x - x.x, dy = y.y - x.y, len = dx * dx + dy * dy;
        // Projects p on the edge; the clamp below keeps the foot between the ends, and an edge of
        // no length is measured from x.
        double u = len > 0 ? ((p.x - x.x) * dx + (p.y - x.y) * dy) / len : 0;
        u = std::clamp(u, 0.0, 1.0);
        return std::hypot(p.x - (x.x + dx * u), p.y - (x.y + dy * u));
    };
    return std::min({seg(a, b), seg(b, c), seg(c, a)});
}

} // namespace

// ---- Triangulations ----

void NavigationEngine_TriangleMesh::RebuildCache(int i, Engine::PolygonCollider2D* poly)
{
    if (i < 0 || !poly)
        return;
    // The three arrays grow together, so an index valid for one is valid for all.
    if (meshes.size() <= static_cast<size_t>(i)) {
        meshes.resize(static_cast<size_t>(i) + 1);
        meshCells.resize(static_cast<size_t>(i) + 1);
        meshPathCounts.resize(static_cast<size_t>(i) + 1, 0);
    }
    const Engine::Shape2D& shape = poly->WorldShape();
    meshes[static_cast<size_t>(i)].Build(shape.paths);
    NoteCacheBuilt(static_cast<size_t>(i));
    // The evasion copy stems from the old triangulation, so the next evasion request must copy
    // afresh rather than restore.
    if (i == 0)
        evadedFromMesh = false;
    meshCells[static_cast<size_t>(i)].Build(meshes[static_cast<size_t>(i)]);
    // Marks where the mesh's own paths end; FindRoute takes the paths after this count as evasion
    // shapes.
    meshPathCounts[static_cast<size_t>(i)] = shape.paths.size();
    const Engine::Rect b = shape.Bounds();
    const double extent = std::max(b.width, b.height);
    // A millionth of the map's size, as for the polygon engine's line tests.
    tolerance = extent > 0 && std::isfinite(extent) ? extent * 1e-6 : Engine::kEdgeTolerance;
}

bool NavigationEngine_TriangleMesh::CacheCurrent(size_t i, size_t meshPoints) const
{
    // An empty triangulation counts as stale even when the mesh's points did not change.
    return i < meshes.size() && !meshes[i].triangles.empty() && MeshUnchanged(i, meshPoints);
}

bool NavigationEngine_TriangleMesh::FindRoute(size_t p, const Engine::Vec2& o, const Engine::Vec2& t, bool useCache, std::vector<Engine::Vec2>& route)
{
    (void)useCache;
    NavigationMesh* mesh = ActiveMesh();
    if (!mesh || p >= mesh->PolygonColliders().size())
        return false;
    Engine::PolygonCollider2D* poly = mesh->PolygonColliders()[p];
    if (p >= meshes.size() || meshes[p].triangles.empty())
        RebuildCache(static_cast<int>(p), poly);
    // RebuildCache returns without growing the arrays when it gets no collider.
    if (p >= meshes.size())
        return false;
    const Triangulation* m = &meshes[p];
    // Polygon numbers mean something only within their own cells, so this pointer must switch
    // together with m.
    cells = &meshCells[p];
    // Evasion shapes are cut into a copy of the first polygon's triangulation, which stays as it was; the copy
    // is made once and each request puts back what the last one's shapes changed.
    if (p == 0 && HasEvasionShapes()) {
        const auto& paths = poly->WorldShape().paths;
        // With 3 paths cached and 5 now in the collider, paths 3 and 4 are cut in. The min keeps
        // the range valid if the collider has fewer paths than were cached.
        const size_t first = std::min(meshPathCounts[0], paths.size());
        if (evadedFromMesh) {
            evaded.Restore(meshes[0]);
            evadedCells.Restore(meshCells[0]);
        } else {
            evaded = meshes[0];
            evadedCells = meshCells[0];
            evadedFromMesh = true;
        }
        // AddPaths gets both lists to fill and Patch then takes them, so they must start empty and
        // the two calls must keep this order.
        changedTriangles.clear();
        remarkedTriangles.clear();
        evaded.AddPaths(std::vector<std::vector<Engine::Vec2>>(paths.begin() + static_cast<std::ptrdiff_t>(first), paths.end()),
                        &changedTriangles, &remarkedTriangles);
        evadedCells.Patch(meshCells[0], evaded, changedTriangles, remarkedTriangles, meshes[0].TriangleCount());
        m = &evaded;
        cells = &evadedCells;
    }
    return Search(*m, {o.x, o.y}, {t.x, t.y}, route);
}

// ---- Interval search ----

int NavigationEngine_TriangleMesh::WalkableAt(const Triangulation& m, const Point& p) const
{
    // Gives a walkable triangle for p, or -1 when p is outside the triangulation or too far from
    // walkable ground.
    const int t = m.Locate(p);
    if (t < 0)
        return -1;
    if (m.triangles[static_cast<size_t>(t)].walkable)
        return t;
    // A snapped end may lie a rounding error off the area: the nearest walkable triangle about it then.
    int best = -1;
    // The starting value is also the limit: a triangle more than ten tolerances away is not taken.
    double bestDistance = tolerance * 10;
    auto consider = [&](int u) {
        if (u < 0 || !m.triangles[static_cast<size_t>(u)].walkable)
            return;
        const auto& tri = m.triangles[static_cast<size_t>(u)];
        const double d = DistanceToTriangle(p, m.points[static_cast<size_t>(tri.v[0])], m.points[static_cast<size_t>(tri.v[1])],
                                            m.points[static_cast<size_t>(tri.v[2])]);
        if (d <= bestDistance)
            bestDistance = d, best = u;
    };
    const auto& tri = m.triangles[static_cast<size_t>(t)];
    for (int k = 0; k < 3; ++k) {
        consider(tri.n[k]);
        // Round each corner of the triangle.
        const int v = tri.v[k];
        int u = t;
        for (int steps = 0; steps < 64; ++steps) {
            // Crossing the edge opposite the corner after v leads to a triangle that still has v,
            // so the walk circles v until it meets the outside or is back at t. The step limit
            // bounds it in any case.
            const int kv = m.IndexOf(u, v);
            u = m.triangles[static_cast<size_t>(u)].n[Next(kv)];
            if (u < 0 || u == t)
                break;
            consider(u);
        }
    }
    return best;
}

bool NavigationEngine_TriangleMesh::WorthTurning(int vertex, double g)
{
    // Records the cost g of reaching a corner and tells whether to go on from there. Callers test
    // it last, because a call that passes lowers the bar for later paths.
    double& best = bestAtVertex[static_cast<size_t>(vertex)];
    // Infinity means not reached in this search; noting the corner now lets the next Search reset
    // just the entries that were used.
    if (best == std::numeric_limits<double>::infinity())
        touchedVertices.push_back(vertex);
    // A path reaching a corner later than another cannot be part of a shortest route: the other path to the
    // corner followed by the same continuation is shorter.
    if (g > best + 1e-9 * (1 + best))
        return false;
    // Paths within the slack pass although slightly longer, so the minimum keeps the bar from
    // creeping up. With best 10 the slack is 1.1e-8.
    best = std::min(best, g);
    return true;
}

void NavigationEngine_TriangleMesh::Push(Node n)
{
    // Nodes stay in the list for the whole search, since parents are indices into it. The heap
    // holds pairs of f and index with the smallest on top, so equal f goes to the older node.
    nodes.push_back(n);
    open.push_back({n.f, static_cast<int>(nodes.size() - 1)});
    std::push_heap(open.begin(), open.end(), std::greater<>());
}

void NavigationEngine_TriangleMesh::PushFinal(int parent, int root, const Point& r, double g)
{
    // The rest of the way is a straight line from the root, so f is the full route length: g = 2
    // and a target 5 away give 7. The route is accepted when this node is popped, not here, so
    // cheaper candidates still go first.
    Node n{};
    n.parent = parent, n.root = root, n.r = r, n.final = true;
    n.g = g + Dist(r, target);
    n.f = n.g;
    n.tri = n.from = -1;
    Push(n);
}

void NavigationEngine_TriangleMesh::PushFan(const Triangulation& m, int parent, int root, double g, int poly, int from)
{
    // A negative polygon means there is nothing across that edge.
    if (poly < 0)
        return;
    // Root in the upper 32 bits, polygon in the lower: root 3 and polygon 5 give 3 * 2^32 + 5.
    // Going through uint32_t keeps a sign from spilling into the upper half.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(root)) << 32) | static_cast<uint32_t>(poly);
    auto [it, fresh] = fanSeen.try_emplace(key, g);
    if (!fresh) {
        // A fan is pushed again only when clearly cheaper. This also ends the walk round a corner
        // once it comes back to a polygon it has already entered at the same cost.
        if (g >= it->second - 1e-9 * (1 + g))
            return;
        it->second = g;
    }
    Node n{};
    n.parent = parent, n.root = root, n.r = m.points[static_cast<size_t>(root)], n.tri = poly, n.from = from, n.fan = true;
    n.g = g;
    n.f = g + Dist(n.r, target);
    Push(n);
}

void NavigationEngine_TriangleMesh::PushInterval(const Triangulation& m, int parent, int root, const Point& r, double g, int poly, int from,
                                                 int left, int right, const Point& L, const Point& R)
{
    if (poly < 0)
        return;
    // The node enters `poly` through the edge left to right, of which the root sees only the part
    // from L to R.
    Node n{};
    n.parent = parent, n.root = root, n.r = r, n.tri = poly, n.from = from;
    n.left = left, n.right = right, n.L = L, n.R = R;
    const Point &A = m.points[static_cast<size_t>(left)], &B = m.points[static_cast<size_t>(right)];
    // A route can bend at an end of the interval only if that end is a corner; an end within the
    // edge is just where sight stops.
    n.leftIsVertex = Same(L, A);
    n.rightIsVertex = Same(R, B);
    n.g = g;
    // The target seen through the interval, mirrored across the edge when it lies on the root's side.
    Point t = target;
    // A target on the root's side must be reached by touching the edge and coming back, which is
    // as long as going to its mirror image. With the edge on the x axis, root (0,-1) and target
    // (3,-3), the mirror is (3,3) and the straight distance 5.
    const double side = Orient(B, A, t);
    if (side * Orient(B, A, r) > 0) {
        const double dx = A.x - B.x, dy = A.y - B.y, len = dx * dx + dy * dy;
        if (len > 0) {
            const double u = ((t.x - B.x) * dx + (t.y - B.y) * dy) / len;
            const Point foot{B.x + dx * u, B.y + dy * u};
            t = {2 * foot.x - t.x, 2 * foot.y - t.y};
        }
    }
    // The shortest way through the interval with walls ignored: straight if the line passes
    // between L and R, else bent at the end it misses. It does not overestimate, so f stays a
    // lower bound.
    double h;
    if (Orient(r, L, t) > 0)
        h = Dist(r, L) + Dist(L, t);
    else if (Orient(r, R, t) < 0)
        h = Dist(r, R) + Dist(R, t);
    else
        h = Dist(r, t);
    n.f = g + h;
    Push(n);
}

int NavigationEngine_TriangleMesh::IndexIn(int poly, int v) const
{
    const int size = cells->Size(poly);
    for (int i = 0; i < size; ++i)
        if (cells->Vertex(poly, i) == v)
            return i;
    return -1;
}

void NavigationEngine_TriangleMesh::ExpandFan(const Triangulation& m, const Node& n, int index)
{
    // The root is a corner of this convex polygon, so it sees all of it and no cost is added. Edge
    // i runs counterclockwise from corner i to i + 1, which puts y on the left when looking out.
    const int size = cells->Size(n.tri), at = IndexIn(n.tri, n.root);
    // Every edge away from the root in full; round the root through the two edges at it.
    for (int i = 0; i < size; ++i) {
        const int x = cells->Vertex(n.tri, i), y = cells->Vertex(n.tri, (i + 1) % size);
        if (i == at || (i + 1) % size == at) {
            // Skipping the polygon the fan came from keeps it going one way round the corner.
            if (cells->Neighbour(n.tri, i) != n.from)
                PushFan(m, index, n.root, n.g, cells->Neighbour(n.tri, i), n.tri);
        } else {
            PushInterval(m, index, n.root, n.r, n.g, cells->Neighbour(n.tri, i), n.tri, y, x, m.points[static_cast<size_t>(y)],
                         m.points[static_cast<size_t>(x)]);
        }
    }
}

void NavigationEngine_TriangleMesh::Expand(const Triangulation& m, const Node& n, int index)
{
    // Three cases follow: the root touches this polygon, the polygon holds the target, or the
    // interval is carried on to the far edges.
    const int poly = n.tri, size = cells->Size(poly);
    const bool reachesTarget = targetStamp[static_cast<size_t>(poly)] == stamp;
    if (n.fan || (n.root >= 0 && IndexIn(poly, n.root) >= 0)) {
        // Within a convex polygon the straight line to the target is clear, so nothing else needs
        // to be pushed.
        if (reachesTarget)
            return PushFinal(index, n.root, n.r, n.g);
        Node fan = n;
        fan.fan = true;
        return ExpandFan(m, fan, index);
    }
    // Seen from this polygon the entry edge runs from left to right; a node whose edge is not
    // found in that order is dropped.
    const int e = IndexIn(poly, n.left);
    if (e < 0 || cells->Vertex(poly, (e + 1) % size) != n.right)
        return;
    const int a = n.left, b = n.right;
    const Point &pA = m.points[static_cast<size_t>(a)], &pB = m.points[static_cast<size_t>(b)];
    const Point& r = n.r;
    // Seen along the entry edge's own line nothing lies beyond it; the corners at its ends take over.
    if (Orient(pA, pB, r) == 0)
        return;
    if (reachesTarget) {
        // A target outside the two rays is reached by turning at the end on its side, and only if
        // that end is a corner. Otherwise this node gives no route and is dropped.
        if (Orient(r, n.R, target) < 0) {
            if (n.rightIsVertex && WorthTurning(b, n.g + Dist(r, pB)))
                PushFinal(index, b, pB, n.g + Dist(r, pB));
        } else if (Orient(r, n.L, target) > 0) {
            if (n.leftIsVertex && WorthTurning(a, n.g + Dist(r, pA)))
                PushFinal(index, a, pA, n.g + Dist(r, pA));
        } else {
            PushFinal(index, n.root, r, n.g);
        }
        return;
    }
    // The far boundary runs from b round to a: far edge f goes from vertex (e + 1 + f) to (e + 2 + f).
    const int far = size - 1;
    // For a square entered at e = 1, far edges 0, 1, 2 start at corners 2, 3, 0, and the last one
    // ends at corner 1, which is a.
    auto vertexAt = [&](int f) { return cells->Vertex(poly, (e + 1 + f) % size); };
    auto pointAt = [&](int f) -> const Point& { return m.points[static_cast<size_t>(vertexAt(f))]; };
    auto neighbourAt = [&](int f) { return cells->Neighbour(poly, (e + 1 + f) % size); };
    // The far edge a ray from the root leaves through: the first whose end lies strictly left of it.
    auto exitOf = [&](const Point& through) {
        // A ray exactly through a corner counts as leaving by the edge that starts there. The last
        // edge needs no test, being the only one left.
        for (int f = 0; f + 1 < far; ++f)
            if (Orient(r, through, pointAt(f + 1)) > 0)
                return f;
        return far - 1;
    };
    // The far edges run from right to left, so the right ray leaves no later than the left one.
    const int jr = exitOf(n.R), jl = exitOf(n.L);
    const Point pR = Cut(r, n.R, pointAt(jr), pointAt(jr + 1));
    const Point pL = Cut(r, n.L, pointAt(jl), pointAt(jl + 1));
    // In sight of the root: the far edges between the two rays.
    for (int f = jr; f <= jl; ++f)
        PushInterval(m, index, n.root, r, n.g, neighbourAt(f), poly, vertexAt(f + 1), vertexAt(f), f == jl ? pL : pointAt(f + 1),
                     f == jr ? pR : pointAt(f));
    // Out of sight beyond an end of the interval that is a corner: turning there, when the area's boundary at
    // the corner lies wholly on the side turned to (elsewhere the turn could be cut short).
    auto taut = [&](int corner, const Point& at, double side) {
        // Turning right passes side -1, turning left 1. With the ray along the x axis and a right
        // turn, walls leading to y <= 0 pass, while one leading to y = 2 stops the turn. A
        // negative first entry skips the test.
        const auto& w = m.walls[static_cast<size_t>(corner)];
        if (w[0] < 0)
            return true;
        return Orient(r, at, m.points[static_cast<size_t>(w[0])]) * side >= 0 && Orient(r, at, m.points[static_cast<size_t>(w[1])]) * side >= 0;
    };
    if (n.rightIsVertex && taut(b, pB, -1)) {
        const double g = n.g + Dist(r, pB);
        if (WorthTurning(b, g)) {
            // Far edge 0 starts at b itself, so b cannot look through it as an interval; the fan
            // carries the turn round the corner instead.
            PushFan(m, index, b, g, neighbourAt(0), poly);
            // The edges right of the right ray, now seen from b. With jr = 2, edge 1 goes in whole
            // and edge 2 from its start up to pR, unless pR is that start and nothing is left.
            for (int f = 1; f <= jr; ++f)
                if (f < jr || !Same(pR, pointAt(f)))
                    PushInterval(m, index, b, pB, g, neighbourAt(f), poly, vertexAt(f + 1), vertexAt(f), f == jr ? pR : pointAt(f + 1),
                                 pointAt(f));
        }
    }
    if (n.leftIsVertex && taut(a, pA, 1)) {
        const double g = n.g + Dist(r, pA);
        if (WorthTurning(a, g)) {
            // The mirror of the right turn: the last far edge ends at a and gets the fan, and the
            // edges left of the left ray follow as intervals.
            PushFan(m, index, a, g, neighbourAt(far - 1), poly);
            for (int f = jl; f < far - 1; ++f)
                if (f > jl || !Same(pL, pointAt(f + 1)))
                    PushInterval(m, index, a, pA, g, neighbourAt(f), poly, vertexAt(f + 1), vertexAt(f), pointAt(f + 1),
                                 f == jl ? pL : pointAt(f));
        }
    }
}

bool NavigationEngine_TriangleMesh::Search(const Triangulation& m, const Point& o, const Point& t, std::vector<Engine::Vec2>& route)
{
    lastExpansions = 0;
    route.clear();
    const int start = WalkableAt(m, o), goal = WalkableAt(m, t);
    if (start < 0 || goal < 0)
        return false;
    target = t;
    nodes.clear();
    open.clear();
    fanSeen.clear();
    // Grows but does not shrink here, so corners noted by a search over a larger triangulation can
    // still be reset below.
    if (bestAtVertex.size() < m.points.size())
        bestAtVertex.resize(m.points.size(), std::numeric_limits<double>::infinity());
    for (int v : touchedVertices)
        bestAtVertex[static_cast<size_t>(v)] = std::numeric_limits<double>::infinity();
    touchedVertices.clear();
    if (targetStamp.size() < static_cast<size_t>(cells->Count()))
        targetStamp.resize(static_cast<size_t>(cells->Count()), 0);
    // Raising the stamp unmarks the polygons of earlier targets without clearing the table.
    ++stamp;
    auto polygonOf = [&](int tri) { return cells->polygonOf[static_cast<size_t>(tri)]; };
    // The target's triangles: the one holding it, and its neighbours where it lies on their edge or corner.
    auto around = [&](int tri, const Point& p, auto&& visit) {
        // May visit a triangle more than once, so visitors must tolerate repeats.
        visit(tri);
        const auto& T = m.triangles[static_cast<size_t>(tri)];
        for (int k = 0; k < 3; ++k) {
            const Point &x = m.points[static_cast<size_t>(T.v[Next(k)])], &y = m.points[static_cast<size_t>(T.v[Prev(k)])];
            if (T.n[k] >= 0 && Orient(x, y, p) == 0 && m.triangles[static_cast<size_t>(T.n[k])].walkable)
                visit(T.n[k]);
        }
        const int v = m.VertexAt(tri, p);
        if (v < 0)
            return;
        // Both ways round, because a wall stops each walk and would hide the triangles on its far
        // side.
        for (int dir : {0, 1}) {
            int u = tri;
            for (size_t steps = 0; steps < m.triangles.size(); ++steps) {
                const int kv = m.IndexOf(u, v);
                u = m.triangles[static_cast<size_t>(u)].n[dir == 0 ? Next(kv) : Prev(kv)];
                if (u < 0 || u == tri || !m.triangles[static_cast<size_t>(u)].walkable)
                    break;
                visit(u);
            }
        }
    };
    around(goal, t, [&](int u) { targetStamp[static_cast<size_t>(polygonOf(u))] = stamp; });

    // The first nodes: from a start on a corner, round that corner; else every edge of its polygon(s).
    bool direct = false;
    const int startVertex = m.VertexAt(start, o);
    if (startVertex >= 0) {
        around(start, o, [&](int u) { direct = direct || targetStamp[static_cast<size_t>(polygonOf(u))] == stamp; });
        // Cost 0 turns away any path that comes back to the start corner. It bypasses
        // WorthTurning, so the corner is noted for the reset by hand.
        bestAtVertex[static_cast<size_t>(startVertex)] = 0;
        touchedVertices.push_back(startVertex);
        PushFan(m, -1, startVertex, 0, polygonOf(start), -1);
    } else {
        // A start on an edge between two polygons belongs to both, and the search must leave
        // through the edges of either.
        std::vector<int> starts;
        around(start, o, [&](int u) {
            if (std::find(starts.begin(), starts.end(), polygonOf(u)) == starts.end())
                starts.push_back(polygonOf(u));
        });
        for (int s : starts) {
            direct = direct || targetStamp[static_cast<size_t>(s)] == stamp;
            const int size = cells->Size(s);
            for (int i = 0; i < size; ++i) {
                const int x = cells->Vertex(s, i), y = cells->Vertex(s, (i + 1) % size);
                // An edge in line with the start shows no width, and an edge between two start
                // polygons leads nowhere new; both are left out.
                if (Orient(m.points[static_cast<size_t>(x)], m.points[static_cast<size_t>(y)], o) == 0 ||
                    std::find(starts.begin(), starts.end(), cells->Neighbour(s, i)) != starts.end())
                    continue;
                // Root -1 stands for a start that is no mesh corner, so the checks kept per corner
                // do not apply to it.
                PushInterval(m, -1, -1, o, 0, cells->Neighbour(s, i), s, y, x, m.points[static_cast<size_t>(y)], m.points[static_cast<size_t>(x)]);
            }
        }
    }
    // Start and target share a convex polygon, so the straight line is the route. Nodes already
    // pushed are cleared by the next search.
    if (direct) {
        route = {Engine::Vec2(static_cast<float>(o.x), static_cast<float>(o.y)), Engine::Vec2(static_cast<float>(t.x), static_cast<float>(t.y))};
        return true;
    }
    // Bounds the work: 100 polygons allow 2624 expansions. Running out is reported like an
    // unreachable target.
    const size_t budget = 16 * static_cast<size_t>(cells->Count()) + 1024;
    while (!open.empty() && lastExpansions < budget) {
        std::pop_heap(open.begin(), open.end(), std::greater<>());
        const int index = open.back().second;
        open.pop_back();
        // A copy, because Expand appends to `nodes`, which can move its contents.
        const Node n = nodes[static_cast<size_t>(index)];
        if (n.final) {
            // Read the corners back from the target to the start.
            std::vector<Engine::Vec2> back{Engine::Vec2(static_cast<float>(t.x), static_cast<float>(t.y))};
            // Differs from every root, including -1. Nodes in a row with the same root add one
            // corner: roots 7, 7, 4, -1 from the target back give the route start, 4, 7, target.
            int lastRoot = -2;
            for (int i = index; i >= 0; i = nodes[static_cast<size_t>(i)].parent) {
                const Node& at = nodes[static_cast<size_t>(i)];
                if (at.root != lastRoot && at.root >= 0)
                    back.emplace_back(static_cast<float>(at.r.x), static_cast<float>(at.r.y));
                lastRoot = at.root;
            }
            const Engine::Vec2 origin(static_cast<float>(o.x), static_cast<float>(o.y));
            // A start on a corner was already added as the root of the first nodes, so it must not
            // appear twice.
            if (back.back() != origin)
                back.push_back(origin);
            route.assign(back.rbegin(), back.rend());
            return true;
        }
        // The root was reached by a shorter path after this node was pushed, so its continuation
        // is longer too. Skipped nodes do not count against the budget.
        if (n.root >= 0 && !n.fan && n.g > bestAtVertex[static_cast<size_t>(n.root)] + 1e-9 * (1 + n.g))
            continue;
        ++lastExpansions;
        Expand(m, n, index);
    }
    // The heap ran empty or the budget was used up; route is still empty from the start of the
    // search.
    return false;
}

} // namespace Vask
