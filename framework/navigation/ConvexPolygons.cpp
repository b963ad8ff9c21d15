/*
 * Merges the walkable triangles of a triangulation into convex cells kept in flat arrays: cell p
 * owns the entries from start[p] up to start[p + 1] in verts, nbrs, edgeTriangle and edgeIndex
 * alike. Build makes the cells from scratch. Patch takes cells equal to a base, gives up those a
 * cut touched and appends single triangles in their place, logging the old entries it overwrites.
 * Restore reads that log, so it has to run between two patches against the same base.
 */
#include "framework/navigation/ConvexPolygons.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Vask {

namespace {

using Point = Triangulation::Point;

// Twice the signed area of the triangle: positive for a left turn at b, 0 for points on one line.
// (0,0), (1,0), (1,1) gives 1.
double Orient(const Point& a, const Point& b, const Point& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

} // namespace

void ConvexPolygons::Build(const Triangulation& m)
{
    const size_t triangles = m.triangles.size();
    // Each walkable triangle starts as a polygon of its own; `across` holds the triangle beyond each edge.
    std::vector<std::vector<int>> ring(triangles), across(triangles), inside(triangles);
    std::vector<int> parent(triangles);
    std::iota(parent.begin(), parent.end(), 0);
    // Union-find lookup that points each visited entry at its grandparent, which keeps later walks
    // short. Only a root's ring is current.
    auto find = [&](int t) {
        while (parent[static_cast<size_t>(t)] != t)
            t = parent[static_cast<size_t>(t)] = parent[static_cast<size_t>(parent[static_cast<size_t>(t)])];
        return t;
    };
    auto walkable = [&](int t) { return t >= 0 && m.triangles[static_cast<size_t>(t)].walkable; };
    struct Edge {
        double length;
        int t, u, a, b;
    };
    std::vector<Edge> edges;
    for (size_t t = 0; t < triangles; ++t) {
        const auto& tri = m.triangles[t];
        if (!tri.walkable)
            continue;
        ring[t] = {tri.v[0], tri.v[1], tri.v[2]};
        // Edge v[i] → v[i+1] lies opposite v[i+2].
        across[t] = {walkable(tri.n[2]) ? tri.n[2] : -1, walkable(tri.n[0]) ? tri.n[0] : -1, walkable(tri.n[1]) ? tri.n[1] : -1};
        // Ring entry i as (triangle, edge index) × 3: the edge from v[i] lies opposite v[i + 2].
        inside[t] = {static_cast<int>(t) * 3 + 2, static_cast<int>(t) * 3, static_cast<int>(t) * 3 + 1};
        for (int i = 0; i < 3; ++i) {
            const int u = across[t][static_cast<size_t>(i)];
            // A shared edge is listed once, from its lower-numbered triangle; −1 fails the test
            // too.
            if (u > static_cast<int>(t)) {
                const int a = tri.v[i], b = tri.v[(i + 1) % 3];
                const Point &pa = m.points[static_cast<size_t>(a)], &pb = m.points[static_cast<size_t>(b)];
                edges.push_back({std::hypot(pa.x - pb.x, pa.y - pb.y), static_cast<int>(t), u, a, b});
            }
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) { return x.length > y.length; });
    // Candidates are assembled in these reused buffers, so both rings stay intact when the
    // convexity test rejects a merge.
    std::vector<int> mergedRing, mergedAcross, mergedInside;
    for (const Edge& e : edges) {
        const int p = find(e.t), q = find(e.u);
        if (p == q)
            continue;
        const auto &P = ring[static_cast<size_t>(p)], &Q = ring[static_cast<size_t>(q)];
        // In P the edge runs a → b, in Q b → a.
        const auto ia = static_cast<size_t>(std::find(P.begin(), P.end(), e.a) - P.begin());
        const auto jb = static_cast<size_t>(std::find(Q.begin(), Q.end(), e.b) - Q.begin());
        // The edge must still run in opposite directions in the two rings, or they cannot be
        // spliced here.
        if (ia >= P.size() || jb >= Q.size() || P[(ia + 1) % P.size()] != e.b || Q[(jb + 1) % Q.size()] != e.a)
            continue;
        // Merged ring: P from b round to a, then Q's vertices strictly between a and b.
        mergedRing.clear();
        mergedAcross.clear();
        mergedInside.clear();
        // With P = a, b, c and Q = b, a, d this pushes b, c, a, and the loop over Q adds d.
        for (size_t k = 0; k < P.size(); ++k) {
            const size_t i = (ia + 1 + k) % P.size();
            mergedRing.push_back(P[i]);
            mergedAcross.push_back(across[static_cast<size_t>(p)][i]);
            mergedInside.push_back(inside[static_cast<size_t>(p)][i]);
        }
        // mergedRing now runs b … a; the last entry's edge (a → next) continues into Q.
        mergedAcross.back() = across[static_cast<size_t>(q)][(jb + 1) % Q.size()];
        mergedInside.back() = inside[static_cast<size_t>(q)][(jb + 1) % Q.size()];
        // Starts at 2 because Q's entries jb and jb + 1 are b and a, which P has already supplied.
        for (size_t k = 2; k < Q.size(); ++k) {
            const size_t j = (jb + k) % Q.size();
            mergedRing.push_back(Q[j]);
            mergedAcross.push_back(across[static_cast<size_t>(q)][j]);
            mergedInside.push_back(inside[static_cast<size_t>(q)][j]);
        }
        const size_t n = mergedRing.size();
        bool convex = true;
        // Strictly greater than 0, so a merge that leaves a vertex in the middle of a straight
        // side is refused as well.
        for (size_t k = 0; k < n && convex; ++k)
            convex = Orient(m.points[static_cast<size_t>(mergedRing[(k + n - 1) % n])], m.points[static_cast<size_t>(mergedRing[k])],
                            m.points[static_cast<size_t>(mergedRing[(k + 1) % n])]) > 0;
        if (!convex)
            continue;
        parent[static_cast<size_t>(q)] = p;
        ring[static_cast<size_t>(p)] = mergedRing;
        across[static_cast<size_t>(p)] = mergedAcross;
        inside[static_cast<size_t>(p)] = mergedInside;
        ring[static_cast<size_t>(q)].clear();
        across[static_cast<size_t>(q)].clear();
        inside[static_cast<size_t>(q)].clear();
    }
    std::vector<int> index(triangles, -1);
    start.assign(1, 0);
    verts.clear();
    nbrs.clear();
    edgeTriangle.clear();
    edgeIndex.clear();
    for (size_t t = 0; t < triangles; ++t)
        if (walkable(static_cast<int>(t)) && find(static_cast<int>(t)) == static_cast<int>(t)) {
            // Count() is the number of closed cells, hence this cell's own number until its end is
            // pushed to `start` below.
            index[t] = Count();
            verts.insert(verts.end(), ring[t].begin(), ring[t].end());
            nbrs.insert(nbrs.end(), across[t].begin(), across[t].end());
            // Undoes triangle × 3 + edge: code 7 is edge 1 of triangle 2.
            for (int code : inside[t]) {
                edgeTriangle.push_back(code / 3);
                edgeIndex.push_back(static_cast<uint8_t>(code % 3));
            }
            start.push_back(static_cast<int>(verts.size()));
        }
    // Needs a pass of its own: a neighbour's root may get its number later than the cell that
    // refers to it.
    for (int& u : nbrs)
        u = u >= 0 ? index[static_cast<size_t>(find(u))] : -1;
    polygonOf.assign(triangles, -1);
    for (size_t t = 0; t < triangles; ++t)
        if (walkable(static_cast<int>(t)))
            polygonOf[t] = index[static_cast<size_t>(find(static_cast<int>(t)))];
    // Each cell's triangles, for patches that dissolve cells.
    cellTriangleStart.assign(static_cast<size_t>(Count()) + 1, 0);
    for (int cell : polygonOf)
        if (cell >= 0)
            ++cellTriangleStart[static_cast<size_t>(cell) + 1];
    // Running sums turn counts into first entries: cells of 2, 1 and 3 triangles go from 0, 2, 1,
    // 3 to 0, 2, 3, 6.
    for (size_t c = 1; c < cellTriangleStart.size(); ++c)
        cellTriangleStart[c] += cellTriangleStart[c - 1];
    cellTriangles.assign(static_cast<size_t>(cellTriangleStart.back()), 0);
    // One write cursor per cell; the starts themselves must stay unmoved.
    std::vector<int> fill(cellTriangleStart.begin(), cellTriangleStart.end() - 1);
    for (size_t t = 0; t < triangles; ++t)
        if (polygonOf[t] >= 0)
            cellTriangles[static_cast<size_t>(fill[static_cast<size_t>(polygonOf[t])]++)] = static_cast<int>(t);
    // An old log would make Restore write to entries that now mean something else.
    patchedTriangles.clear();
    patchedNeighbours.clear();
}

// Base cell numbers stay valid throughout: a dissolved cell keeps its slot in the arrays, though
// no triangle maps to it any more, and new cells are numbered after the last base cell.
// `polygonOf` is brought fully up to date before neighbours are read from it.
void ConvexPolygons::Patch(const ConvexPolygons& base, const Triangulation& m, const std::vector<int>& changed, const std::vector<int>& remarked,
                           int baseTriangles)
{
    const size_t triangles = m.triangles.size();
    auto walkable = [&](int t) { return t >= 0 && m.triangles[static_cast<size_t>(t)].walkable; };
    // Triangles numbered from baseTriangles on did not exist in the base, so they have no cell
    // there.
    auto baseCell = [&](int t) { return t < baseTriangles ? base.polygonOf[static_cast<size_t>(t)] : -1; };
    // Cells holding a triangle that was reshaped or changed sides are dissolved.
    std::vector<int> dead;
    for (const std::vector<int>* list : {&changed, &remarked})
        for (int t : *list)
            if (baseCell(t) >= 0)
                dead.push_back(baseCell(t));
    // Sorted for the binary search in isDead.
    std::sort(dead.begin(), dead.end());
    dead.erase(std::unique(dead.begin(), dead.end()), dead.end());
    auto isDead = [&](int cell) { return cell >= 0 && std::binary_search(dead.begin(), dead.end(), cell); };
    // The triangles whose cell may change: those written or remarked, and every triangle of a dissolved cell.
    std::vector<int> affected(changed.begin(), changed.end());
    affected.insert(affected.end(), remarked.begin(), remarked.end());
    for (int cell : dead)
        for (int i = base.cellTriangleStart[static_cast<size_t>(cell)]; i < base.cellTriangleStart[static_cast<size_t>(cell) + 1]; ++i)
            affected.push_back(base.cellTriangles[static_cast<size_t>(i)]);
    // A triangle listed twice would become two cells, and the sorted order decides the new
    // numbers.
    std::sort(affected.begin(), affected.end());
    affected.erase(std::unique(affected.begin(), affected.end()), affected.end());
    polygonOf.resize(triangles, -1);
    // Loose triangles become cells in triangle order, as a pass over every triangle would number them.
    std::vector<int> loose;
    for (int t : affected) {
        const int cell = baseCell(t);
        int now = polygonOf[static_cast<size_t>(t)];
        if (!walkable(t))
            now = -1;
        else if (cell < 0 || isDead(cell)) {
            // Count() stands still during this loop, since `start` grows only in the next one:
            // with 10 cells, the third loose triangle gets 12.
            now = Count() + static_cast<int>(loose.size());
            loose.push_back(t);
        }
        if (now != polygonOf[static_cast<size_t>(t)]) {
            polygonOf[static_cast<size_t>(t)] = now;
            // Entries past the base's end need no log, as Restore cuts them off.
            if (t < baseTriangles)
                patchedTriangles.push_back(t);
        }
    }
    for (int t : loose) {
        const auto& tri = m.triangles[static_cast<size_t>(t)];
        for (int i = 0; i < 3; ++i) {
            // The edge from v[i] lies opposite v[i + 2], so i = 0 looks across n[2].
            const int across = tri.n[(i + 2) % 3];
            verts.push_back(tri.v[i]);
            nbrs.push_back(walkable(across) ? polygonOf[static_cast<size_t>(across)] : -1);
            edgeTriangle.push_back(t);
            edgeIndex.push_back(static_cast<uint8_t>((i + 2) % 3));
        }
        start.push_back(static_cast<int>(verts.size()));
    }
    // The kept cells bordering a dissolved one look across again.
    for (int d : dead) {
        for (int i = 0; i < base.Size(d); ++i) {
            const int c = base.Neighbour(d, i);
            if (c < 0 || isDead(c))
                continue;
            for (int j = start[static_cast<size_t>(c)]; j < start[static_cast<size_t>(c) + 1]; ++j) {
                // An entry already redirected no longer names a dissolved cell, so a kept cell
                // reached twice is not logged twice.
                if (nbrs[static_cast<size_t>(j)] < 0 || !isDead(nbrs[static_cast<size_t>(j)]))
                    continue;
                // A kept cell's own triangle and edge index still hold, so the triangulation can
                // tell what lies across now.
                const int across = m.triangles[static_cast<size_t>(edgeTriangle[static_cast<size_t>(j)])].n[edgeIndex[static_cast<size_t>(j)]];
                nbrs[static_cast<size_t>(j)] = walkable(across) ? polygonOf[static_cast<size_t>(across)] : -1;
                patchedNeighbours.push_back(j);
            }
        }
    }
}

// Logged entries are copied back first, then everything Patch appended is cut off. The cost of
// copying follows the size of the cut, not of the mesh. `cellTriangles` needs nothing, as Patch
// leaves it alone.
void ConvexPolygons::Restore(const ConvexPolygons& base)
{
    for (int t : patchedTriangles)
        polygonOf[static_cast<size_t>(t)] = base.polygonOf[static_cast<size_t>(t)];
    for (int j : patchedNeighbours)
        nbrs[static_cast<size_t>(j)] = base.nbrs[static_cast<size_t>(j)];
    patchedTriangles.clear();
    patchedNeighbours.clear();
    polygonOf.resize(base.polygonOf.size());
    start.resize(base.start.size());
    verts.resize(base.verts.size());
    nbrs.resize(base.nbrs.size());
    edgeTriangle.resize(base.edgeTriangle.size());
    edgeIndex.resize(base.edgeIndex.size());
}

} // namespace Vask
