#include "framework/navigation/ConvexPolygons.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Vask {

namespace {

using Point = Triangulation::Point;

double Orient(const Point& a, const Point& b, const Point& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

} // namespace

void ConvexPolygons::Build(const Triangulation& m)
{
    const size_t triangles = m.triangles.size();
    // Each walkable triangle starts as a polygon of its own; `across` holds the triangle beyond each edge.
    std::vector<std::vector<int>> ring(triangles), across(triangles), inside(triangles);
    std::vector<int> parent(triangles);
    std::iota(parent.begin(), parent.end(), 0);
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
            if (u > static_cast<int>(t)) {
                const int a = tri.v[i], b = tri.v[(i + 1) % 3];
                const Point &pa = m.points[static_cast<size_t>(a)], &pb = m.points[static_cast<size_t>(b)];
                edges.push_back({std::hypot(pa.x - pb.x, pa.y - pb.y), static_cast<int>(t), u, a, b});
            }
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) { return x.length > y.length; });
    std::vector<int> mergedRing, mergedAcross, mergedInside;
    for (const Edge& e : edges) {
        const int p = find(e.t), q = find(e.u);
        if (p == q)
            continue;
        const auto &P = ring[static_cast<size_t>(p)], &Q = ring[static_cast<size_t>(q)];
        // In P the edge runs a → b, in Q b → a.
        const auto ia = static_cast<size_t>(std::find(P.begin(), P.end(), e.a) - P.begin());
        const auto jb = static_cast<size_t>(std::find(Q.begin(), Q.end(), e.b) - Q.begin());
        if (ia >= P.size() || jb >= Q.size() || P[(ia + 1) % P.size()] != e.b || Q[(jb + 1) % Q.size()] != e.a)
            continue;
        // Merged ring: P from b round to a, then Q's vertices strictly between a and b.
        mergedRing.clear();
        mergedAcross.clear();
        mergedInside.clear();
        for (size_t k = 0; k < P.size(); ++k) {
            const size_t i = (ia + 1 + k) % P.size();
            mergedRing.push_back(P[i]);
            mergedAcross.push_back(across[static_cast<size_t>(p)][i]);
            mergedInside.push_back(inside[static_cast<size_t>(p)][i]);
        }
        // mergedRing now runs b … a; the last entry's edge (a → next) continues into Q.
        mergedAcross.back() = across[static_cast<size_t>(q)][(jb + 1) % Q.size()];
        mergedInside.back() = inside[static_cast<size_t>(q)][(jb + 1) % Q.size()];
        for (size_t k = 2; k < Q.size(); ++k) {
            const size_t j = (jb + k) % Q.size();
            mergedRing.push_back(Q[j]);
            mergedAcross.push_back(across[static_cast<size_t>(q)][j]);
            mergedInside.push_back(inside[static_cast<size_t>(q)][j]);
        }
        const size_t n = mergedRing.size();
        bool convex = true;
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
            index[t] = Count();
            verts.insert(verts.end(), ring[t].begin(), ring[t].end());
            nbrs.insert(nbrs.end(), across[t].begin(), across[t].end());
            for (int code : inside[t]) {
                edgeTriangle.push_back(code / 3);
                edgeIndex.push_back(static_cast<uint8_t>(code % 3));
            }
            start.push_back(static_cast<int>(verts.size()));
        }
    for (int& u : nbrs)
        u = u >= 0 ? index[static_cast<size_t>(find(u))] : -1;
    polygonOf.assign(triangles, -1);
    for (size_t t = 0; t < triangles; ++t)
        if (walkable(static_cast<int>(t)))
            polygonOf[t] = index[static_cast<size_t>(find(static_cast<int>(t)))];
}

void ConvexPolygons::Patch(const ConvexPolygons& base, const Triangulation& m, const std::vector<int>& changed, int baseTriangles)
{
    *this = base;
    const size_t triangles = m.triangles.size();
    auto walkable = [&](int t) { return t >= 0 && m.triangles[static_cast<size_t>(t)].walkable; };
    // Cells holding a triangle that was reshaped or changed sides are dissolved.
    std::vector<char> dead(static_cast<size_t>(base.Count()), 0);
    for (int t : changed)
        if (t < baseTriangles && base.polygonOf[static_cast<size_t>(t)] >= 0)
            dead[static_cast<size_t>(base.polygonOf[static_cast<size_t>(t)])] = 1;
    for (int t = 0; t < baseTriangles; ++t) {
        const int cell = base.polygonOf[static_cast<size_t>(t)];
        if (cell >= 0 && !walkable(t))
            dead[static_cast<size_t>(cell)] = 1;
    }
    polygonOf.resize(triangles, -1);
    std::vector<int> loose;
    for (size_t t = 0; t < triangles; ++t) {
        const int cell = static_cast<int>(t) < baseTriangles ? base.polygonOf[t] : -1;
        if (!walkable(static_cast<int>(t)))
            polygonOf[t] = -1;
        else if (cell < 0 || dead[static_cast<size_t>(cell)]) {
            polygonOf[t] = Count() + static_cast<int>(loose.size());
            loose.push_back(static_cast<int>(t));
        }
    }
    for (int t : loose) {
        const auto& tri = m.triangles[static_cast<size_t>(t)];
        for (int i = 0; i < 3; ++i) {
            const int across = tri.n[(i + 2) % 3];
            verts.push_back(tri.v[i]);
            nbrs.push_back(walkable(across) ? polygonOf[static_cast<size_t>(across)] : -1);
            edgeTriangle.push_back(t);
            edgeIndex.push_back(static_cast<uint8_t>((i + 2) % 3));
        }
        start.push_back(static_cast<int>(verts.size()));
    }
    // The kept cells bordering a dissolved one look across again.
    for (int d = 0; d < base.Count(); ++d) {
        if (!dead[static_cast<size_t>(d)])
            continue;
        for (int i = 0; i < base.Size(d); ++i) {
            const int c = base.Neighbour(d, i);
            if (c < 0 || dead[static_cast<size_t>(c)])
                continue;
            for (int j = start[static_cast<size_t>(c)]; j < start[static_cast<size_t>(c) + 1]; ++j) {
                if (nbrs[static_cast<size_t>(j)] < 0 || !dead[static_cast<size_t>(nbrs[static_cast<size_t>(j)])])
                    continue;
                const int across = m.triangles[static_cast<size_t>(edgeTriangle[static_cast<size_t>(j)])].n[edgeIndex[static_cast<size_t>(j)]];
                nbrs[static_cast<size_t>(j)] = walkable(across) ? polygonOf[static_cast<size_t>(across)] : -1;
            }
        }
    }
}

} // namespace Vask
