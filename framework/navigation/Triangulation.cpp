/*
 * Cuts closed paths into a constrained triangulation and marks the triangles inside them as
 * walkable. Build encloses the paths in one large triangle, inserts their points, forces their
 * edges into the mesh and marks triangles by crossing parity. AddPaths cuts more paths into a
 * built mesh, re-marking just round the cut where it can, and Restore undoes that from the touched
 * lists and the mesh this one was copied from. Triangles run counter-clockwise; n[k] and c[k] are
 * the neighbour and path count of the edge opposite v[k]. Points 0 to 2 are the enclosing corners.
 */
#include "framework/navigation/Triangulation.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

namespace Vask {

namespace {

using Point = Triangulation::Point;

/// Twice the signed area of a, b, c: positive when counter-clockwise. Exact for float inputs of similar size.
double Orient(const Point& a, const Point& b, const Point& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

/// Positive when d lies inside the circle through the counter-clockwise triangle a, b, c.
double InCircle(const Point& a, const Point& b, const Point& c, const Point& d)
{
    // Taking d as the origin keeps the products small. For a (1, 0), b (0, 1), c (-1, 0) and d (0,
    // 0) the result is 1 - 0 + 1 = 2, so d is inside; a point on the circle gives 0.
    const double ax = a.x - d.x, ay = a.y - d.y, bx = b.x - d.x, by = b.y - d.y, cx = c.x - d.x, cy = c.y - d.y;
    return (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) + (cx * cx + cy * cy) * (ax * by - bx * ay);
}

/// Position along the Hilbert curve of a 65,536 × 65,536 grid, so points inserted in this order lie near each other.
uint64_t HilbertIndex(uint32_t x, uint32_t y)
{
    uint64_t d = 0;
    for (uint32_t s = 1u << 15; s > 0; s >>= 1) {
        const uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
        // Each quadrant holds s × s cells, and (3 * rx) ^ ry numbers them along the curve: (0, 0)
        // is 0, (0, 1) is 1, (1, 1) is 2 and (1, 0) is 3.
        d += static_cast<uint64_t>(s) * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            // The two lower quadrants are turned, and the right one mirrored as well, so that the
            // curve inside each quadrant ends next to where the following one starts.
            if (rx == 1) {
                x = s - 1 - (x & (s - 1)) + (x & ~(s - 1));
                y = s - 1 - (y & (s - 1)) + (y & ~(s - 1));
            }
            std::swap(x, y);
        }
    }
    return d;
}

// Next steps counter-clockwise round a triangle and Prev clockwise. Edge k therefore runs from
// v[Next(k)] to v[Prev(k)] with the triangle on its left.
int Next(int i) { return i == 2 ? 0 : i + 1; }
int Prev(int i) { return i == 0 ? 2 : i - 1; }

/// Index of the edge of u shared with triangle t (0 if, against the mesh's invariants, there is none).
int EdgeTo(const Triangulation::Triangle& u, int t) { return u.n[1] == t ? 1 : u.n[2] == t ? 2 : 0; }

} // namespace

// Rewrites triangle t whole; na and ca belong to the edge opposite a, and so on. The walkable mark
// is dropped, so a classification must follow. The neighbours' links back to t are not touched:
// callers mend those with Relink.
void Triangulation::Set(int t, int a, int b, int c, int na, int nb, int nc, uint16_t ca, uint16_t cb, uint16_t cc)
{
    Triangle& tri = triangles[static_cast<size_t>(t)];
    tri.v[0] = a, tri.v[1] = b, tri.v[2] = c;
    tri.n[0] = na, tri.n[1] = nb, tri.n[2] = nc;
    tri.c[0] = ca, tri.c[1] = cb, tri.c[2] = cc;
    tri.walkable = false;
    // Each write is logged, so a triangle rewritten twice appears twice in the list.
    if (written)
        written->push_back(t);
    if (tracking) {
        Touch(t);
        TouchPoint(a), TouchPoint(b), TouchPoint(c);
    }
    // Every fan walk starts from vertexTriangle, so it has to name a triangle that still holds the
    // vertex.
    vertexTriangle[static_cast<size_t>(a)] = vertexTriangle[static_cast<size_t>(b)] = vertexTriangle[static_cast<size_t>(c)] = t;
}

// Makes neighbour t point at `to` across its edge a-b. The edge is found by its two vertices in
// either order, as the neighbour sees it reversed. A negative t is the outer rim, which has
// nothing to mend.
void Triangulation::Relink(int t, int a, int b, int to)
{
    if (t < 0)
        return;
    Triangle& tri = triangles[static_cast<size_t>(t)];
    for (int k = 0; k < 3; ++k) {
        const int x = tri.v[Next(k)], y = tri.v[Prev(k)];
        if ((x == a && y == b) || (x == b && y == a)) {
            tri.n[k] = to;
            Touch(t);
            return;
        }
    }
}

namespace {

/// Adds index i to the list once, by its flag (grown to at least `size` entries as needed).
void NoteOnce(std::vector<uint8_t>& flags, std::vector<int>& list, int i, size_t size)
{
    if (flags.size() <= static_cast<size_t>(i))
        flags.resize(std::max(size, static_cast<size_t>(i) + 1), 0);
    if (!flags[static_cast<size_t>(i)]) {
        flags[static_cast<size_t>(i)] = 1;
        list.push_back(i);
    }
}

} // namespace

// Notes a triangle for Restore. A changed link or path count needs this as much as a full rewrite,
// or Restore would leave the change behind.
void Triangulation::Touch(int t)
{
    if (tracking)
        NoteOnce(isTouched, touched, t, triangles.size());
}

void Triangulation::TouchPoint(int v)
{
    if (tracking)
        NoteOnce(isTouchedPoint, touchedPoints, v, points.size());
}

int Triangulation::IndexOf(int t, int v) const
{
    const Triangle& tri = triangles[static_cast<size_t>(t)];
    return tri.v[0] == v ? 0 : tri.v[1] == v ? 1 : tri.v[2] == v ? 2 : -1;
}

// Coordinates are compared exactly, so a point one rounding step away from a corner is not taken
// for it.
int Triangulation::VertexAt(int t, const Point& p) const
{
    for (int v : triangles[static_cast<size_t>(t)].v)
        if (points[static_cast<size_t>(v)].x == p.x && points[static_cast<size_t>(v)].y == p.y)
            return v;
    return -1;
}

// Steps from triangle to triangle towards p, each time across an edge that has p on its outer
// side. Returns -1 when p lies outside the enclosing triangle or the step limit runs out. An
// unusable `from` starts at triangle 0.
int Triangulation::Walk(const Point& p, int from) const
{
    int t = from >= 0 && from < TriangleCount() ? from : 0;
    // The edge tried first turns from step to step, so the walk cannot circle in a non-Delaunay triangulation.
    for (size_t steps = 0; steps < 4 * triangles.size() + 16; ++steps) {
        const Triangle& tri = triangles[static_cast<size_t>(t)];
        const int k0 = static_cast<int>(walkTurn++ % 3);
        int next = t;
        for (int j = 0; j < 3; ++j) {
            const int k = (k0 + j) % 3;
            // Strictly negative, so a point on an edge or corner counts as inside. Which of the
            // triangles sharing it is returned depends on the way the walk came.
            if (Orient(points[static_cast<size_t>(tri.v[Next(k)])], points[static_cast<size_t>(tri.v[Prev(k)])], p) < 0) {
                next = tri.n[k];
                break;
            }
        }
        if (next == t)
            return t;
        if (next < 0)
            return -1;
        t = next;
    }
    return -1;
}

// The triangle holding p, or -1. When p lies exactly on an edge or corner of an unwalkable
// triangle, the walkable neighbours there are tried first, so a point on the rim of the area is
// still found walkable.
int Triangulation::Locate(const Point& p) const
{
    if (triangles.empty())
        return -1;
    const int t = Walk(p, lastTriangle);
    if (t < 0 || triangles[static_cast<size_t>(t)].walkable)
        return t;
    // On a shared edge or vertex the walkable side is the one wanted.
    const Triangle& tri = triangles[static_cast<size_t>(t)];
    for (int k = 0; k < 3; ++k) {
        const int u = tri.n[k];
        if (u >= 0 && triangles[static_cast<size_t>(u)].walkable &&
            Orient(points[static_cast<size_t>(tri.v[Next(k)])], points[static_cast<size_t>(tri.v[Prev(k)])], p) == 0)
            return u;
    }
    const int v = VertexAt(t, p);
    if (v >= 0) {
        int u = t;
        for (size_t steps = 0; steps < triangles.size(); ++steps) {
            const int k = IndexOf(u, v);
            // Crossing the edge opposite Next(k) keeps v as a corner, so this turns
            // counter-clockwise round v until it closes or meets the outer rim.
            u = triangles[static_cast<size_t>(u)].n[Next(k)];
            if (u < 0 || u == t)
                break;
            if (triangles[static_cast<size_t>(u)].walkable)
                return u;
        }
    }
    return t;
}

// Replaces t by three triangles round an inner point p. With ten triangles and t = 4, the parts
// are 4, 10 and 11. The three spokes start with path count 0, while each outer edge keeps its own.
void Triangulation::SplitTriangle(int t, int p)
{
    // Copied by value: the resize may move the storage and the first Set overwrites t.
    const Triangle old = triangles[static_cast<size_t>(t)];
    const int p0 = old.v[0], p1 = old.v[1], p2 = old.v[2];
    const int a = t, b = TriangleCount(), c = b + 1;
    triangles.resize(triangles.size() + 2);
    Set(a, p0, p1, p, b, c, old.n[2], 0, 0, old.c[2]);
    Set(b, p1, p2, p, c, a, old.n[0], 0, 0, old.c[0]);
    Set(c, p2, p0, p, a, b, old.n[1], 0, 0, old.c[1]);
    // The neighbour across the edge p0-p1 needs no mending, since that part keeps the index t.
    Relink(old.n[0], p1, p2, b);
    Relink(old.n[1], p2, p0, c);
    legalize.insert(legalize.end(), {a, b, c});
}

// Splits edge k of t at p, making two triangles of t and two of the neighbour u; on the outer rim
// there is no u. Both halves of the edge inherit its path count ce, so a path edge stays one when
// it is cut.
void Triangulation::SplitEdge(int t, int k, int p)
{
    const Triangle old = triangles[static_cast<size_t>(t)];
    const int p0 = old.v[k], p1 = old.v[Next(k)], p2 = old.v[Prev(k)];
    const int tN1 = old.n[Next(k)], tN2 = old.n[Prev(k)];
    const uint16_t cN1 = old.c[Next(k)], cN2 = old.c[Prev(k)], ce = old.c[k];
    const int u = old.n[k];
    const int t1 = t, t2 = TriangleCount();
    triangles.resize(triangles.size() + 1);
    if (u < 0) {
        Set(t1, p0, p1, p, -1, t2, tN2, ce, 0, cN2);
        Set(t2, p0, p, p2, -1, tN1, t1, ce, cN1, 0);
        Relink(tN1, p2, p0, t2);
        legalize.insert(legalize.end(), {t1, t2});
        return;
    }
    const Triangle ou = triangles[static_cast<size_t>(u)];
    const int j = EdgeTo(ou, t);
    const int q = ou.v[j];
    const int uN1 = ou.n[Next(j)], uN2 = ou.n[Prev(j)];
    const uint16_t cu1 = ou.c[Next(j)], cu2 = ou.c[Prev(j)];
    const int u1 = u, u2 = TriangleCount();
    triangles.resize(triangles.size() + 1);
    // Here t1 and u1 keep the old indices, so only the outer neighbours of t2 and u2 are relinked.
    Set(t1, p0, p1, p, u2, t2, tN2, ce, 0, cN2);
    Set(t2, p0, p, p2, u1, tN1, t1, ce, cN1, 0);
    Set(u1, q, p2, p, t2, u2, uN2, ce, 0, cu2);
    Set(u2, q, p, p1, t1, uN1, u1, ce, cu1, 0);
    Relink(tN1, p2, p0, t2);
    Relink(uN1, p1, q, u2);
    legalize.insert(legalize.end(), {t1, t2, u1, u2});
}

// Swaps the edge shared by t and u for the other diagonal, p0-q, reusing both indices. The new
// diagonal gets count 0 and the old edge's count is lost, so callers flip only edges with no path
// on them, and only in a strictly convex quadrilateral.
void Triangulation::Flip(int t, int i)
{
    const Triangle ot = triangles[static_cast<size_t>(t)];
    const int u = ot.n[i];
    const Triangle ou = triangles[static_cast<size_t>(u)];
    const int j = EdgeTo(ou, t);
    const int p0 = ot.v[i], p1 = ot.v[Next(i)], p2 = ot.v[Prev(i)], q = ou.v[j];
    const int nt1 = ot.n[Next(i)], nt2 = ot.n[Prev(i)], nu1 = ou.n[Next(j)], nu2 = ou.n[Prev(j)];
    Set(t, p0, p1, q, nu1, u, nt2, ou.c[Next(j)], 0, ot.c[Prev(i)]);
    Set(u, q, p2, p0, nt1, t, nu2, ot.c[Next(i)], 0, ou.c[Prev(j)]);
    Relink(nu1, p1, q, t);
    Relink(nt1, p2, p0, u);
}

// Restores the Delaunay property round the new vertex p. The stack holds triangles that may still
// need their edge opposite p flipped; a flip puts both its triangles back, since each then has a
// new edge opposite p.
void Triangulation::Legalize(int p)
{
    while (!legalize.empty()) {
        const int t = legalize.back();
        legalize.pop_back();
        const int i = IndexOf(t, p);
        if (i < 0)
            continue;
        const Triangle& tri = triangles[static_cast<size_t>(t)];
        const int u = tri.n[i];
        // Rim edges have nothing to flip with, and path edges are fixed.
        if (u < 0 || tri.c[i] > 0)
            continue;
        const Triangle& other = triangles[static_cast<size_t>(u)];
        const int j = EdgeTo(other, t);
        const Point &a = points[static_cast<size_t>(tri.v[0])], &b = points[static_cast<size_t>(tri.v[1])], &c = points[static_cast<size_t>(tri.v[2])];
        const Point& q = points[static_cast<size_t>(other.v[j])];
        // Four points on one circle give 0 and are left alone, which stops the two diagonals from
        // being flipped back and forth.
        if (!(InCircle(a, b, c, q) > 0))
            continue;
        // Only a convex quadrilateral may flip: rounding near the enclosing triangle must not fold a triangle over.
        const Point &x = points[static_cast<size_t>(tri.v[Next(i)])], &y = points[static_cast<size_t>(tri.v[Prev(i)])];
        const Point& pp = points[static_cast<size_t>(p)];
        if (!(Orient(pp, q, x) * Orient(pp, q, y) < 0))
            continue;
        Flip(t, i);
        legalize.push_back(t);
        legalize.push_back(u);
    }
}

// Returns the vertex at p, adding it when needed, or -1 when Walk finds no triangle. A duplicate
// yields the existing vertex, so paths that touch at a point share it.
int Triangulation::InsertPoint(const Point& p, int hint)
{
    const int t = Walk(p, hint);
    if (t < 0)
        return -1;
    if (int v = VertexAt(t, p); v >= 0)
        return v;
    const int id = static_cast<int>(points.size());
    points.push_back(p);
    vertexTriangle.push_back(t);
    const Triangle& tri = triangles[static_cast<size_t>(t)];
    // A point exactly on an edge must split that edge; splitting the triangle instead would make a
    // flat one with no area.
    int onEdge = -1;
    for (int k = 0; k < 3; ++k)
        if (Orient(points[static_cast<size_t>(tri.v[Next(k)])], points[static_cast<size_t>(tri.v[Prev(k)])], p) == 0)
            onEdge = k;
    if (onEdge >= 0)
        SplitEdge(t, onEdge, id);
    else
        SplitTriangle(t, id);
    Legalize(id);
    // The next insertion starts its walk here, which is short when the points come in a spatial
    // order.
    lastTriangle = vertexTriangle[static_cast<size_t>(id)];
    return id;
}

// Forces the edge a0-b0 into the mesh and raises its path count. Pieces wait on the `work` stack:
// a segment is broken at any vertex it passes through and at any path edge it crosses. For each
// piece the crossed edges are collected first and then flipped away. Legalize is not run after
// these flips, so triangles near a path need not be Delaunay.
void Triangulation::InsertSegment(int a0, int b0)
{
    std::vector<std::pair<int, int>> work{{a0, b0}};
    std::vector<std::pair<int, int>> crossed;
    // The triangle holding edge (x, y) as its edge i, found round x.
    auto findEdge = [&](int x, int y, int& t, int& i) {
        const int start = vertexTriangle[static_cast<size_t>(x)];
        int u = start;
        for (size_t steps = 0; steps <= triangles.size(); ++steps) {
            const int k = IndexOf(u, x);
            const Triangle& tri = triangles[static_cast<size_t>(u)];
            if (tri.v[Next(k)] == y) {
                t = u, i = Prev(k);
                return true;
            }
            if (tri.v[Prev(k)] == y) {
                t = u, i = Next(k);
                return true;
            }
            u = tri.n[Next(k)];
            if (u < 0 || u == start)
                break;
        }
        return false;
    };
    auto mark = [&](int t, int i) {
        Triangle& tri = triangles[static_cast<size_t>(t)];
        // A count rather than a flag: an edge laid twice has count 2, which is even and so
        // separates nothing in the parity pass. Both sides must carry the same number.
        ++tri.c[i];
        Touch(t);
        const int u = tri.n[i];
        if (u >= 0)
            for (int k = 0; k < 3; ++k)
                if (triangles[static_cast<size_t>(u)].n[k] == t) {
                    ++triangles[static_cast<size_t>(u)].c[k];
                    Touch(u);
                }
    };
    size_t guard = 0;
    // The guard bounds the number of pieces, so rounding that keeps producing new ones cannot loop
    // for ever.
    while (!work.empty() && ++guard < 64 * (triangles.size() + 16)) {
        auto [a, b] = work.back();
        work.pop_back();
        if (a == b)
            continue;
        const Point &pa = points[static_cast<size_t>(a)], &pb = points[static_cast<size_t>(b)];
        int et = -1, ei = -1;
        if (findEdge(a, b, et, ei)) {
            mark(et, ei);
            continue;
        }
        // The triangle round a that the segment leaves through its far edge, or a vertex lying on the segment.
        int cur = -1, k = -1, split = -1;
        {
            const int start = vertexTriangle[static_cast<size_t>(a)];
            int u = start;
            for (size_t steps = 0; steps <= triangles.size() && cur < 0 && split < 0; ++steps) {
                const int ka = IndexOf(u, a);
                const Triangle& tri = triangles[static_cast<size_t>(u)];
                const int x = tri.v[Next(ka)], y = tri.v[Prev(ka)];
                const Point &px = points[static_cast<size_t>(x)], &py = points[static_cast<size_t>(y)];
                auto between = [&](const Point& p) {
                    return Orient(pa, pb, p) == 0 && (p.x - pa.x) * (pb.x - pa.x) + (p.y - pa.y) * (pb.y - pa.y) > 0 &&
                           (p.x - pb.x) * (pa.x - pb.x) + (p.y - pb.y) * (pa.y - pb.y) > 0;
                };
                // A vertex on the segment must be a joint, because no edge can pass through a
                // vertex. `between` wants it strictly inside the segment, so a and b do not count.
                if (between(px))
                    split = x;
                else if (between(py))
                    split = y;
                else if (Orient(pa, px, pb) > 0 && Orient(pa, py, pb) < 0)
                    cur = u, k = ka;
                u = tri.n[Next(ka)];
                if (u < 0 || u == start)
                    break;
            }
        }
        if (split >= 0) {
            work.push_back({split, b});
            work.push_back({a, split});
            continue;
        }
        if (cur < 0)
            continue; // a broken fan: the edge is left out rather than looping
        // Walk along the segment collecting the edges it crosses; x lies right of a → b, y left.
        crossed.clear();
        int end = b;
        bool restart = false;
        for (size_t steps = 0; steps <= triangles.size(); ++steps) {
            const Triangle& tri = triangles[static_cast<size_t>(cur)];
            const int x = tri.v[Next(k)], y = tri.v[Prev(k)];
            if (tri.c[k] > 0) {
                // Another path's edge crosses here: both are split at the crossing.
                const Point &px = points[static_cast<size_t>(x)], &py = points[static_cast<size_t>(y)];
                // x lies right of the segment and y left, so the two values differ in sign and s
                // is the fraction from x to y. With -2 at x and 6 at y, d is -8 and s is 0.25, a
                // quarter of the way.
                const double d = Orient(pa, pb, px) - Orient(pa, pb, py);
                const double s = d != 0 ? Orient(pa, pb, px) / d : 0.5;
                int cut;
                // A crossing this close to an end uses that vertex, as a new point there would
                // leave a sliver.
                if (s <= 1e-9)
                    cut = x;
                else if (s >= 1 - 1e-9)
                    cut = y;
                else {
                    cut = static_cast<int>(points.size());
                    points.push_back({px.x + (py.x - px.x) * s, px.y + (py.y - px.y) * s});
                    vertexTriangle.push_back(cur);
                    // The edge is known, so it is split directly: the rounded crossing may not lie
                    // exactly on it, and InsertPoint's exact test could then split a triangle
                    // instead.
                    SplitEdge(cur, k, cut);
                    Legalize(cut);
                }
                work.push_back({cut, b});
                work.push_back({a, cut});
                // Nothing has been flipped or marked for this piece yet, so the collected edges
                // can be dropped. The references pa and pb must not be read again either, as
                // adding the point may have moved the points.
                restart = true;
                break;
            }
            crossed.push_back({x, y});
            const int u = tri.n[k];
            // The segment ran off the mesh; this piece is dropped without queuing a replacement.
            if (u < 0) {
                restart = true;
                break;
            }
            const Triangle& next = triangles[static_cast<size_t>(u)];
            const int j = EdgeTo(next, cur);
            const int z = next.v[j];
            if (z == b)
                break;
            const double oz = Orient(pa, pb, points[static_cast<size_t>(z)]);
            // The segment meets vertex z exactly: a to z is finished in this pass and z to b waits
            // on the stack.
            if (oz == 0) {
                end = z;
                work.push_back({z, b});
                break;
            }
            // If z is left of the segment, the way out is the edge x-z, which lies opposite y; if
            // z is right, it is y-z, opposite x.
            cur = u;
            // The segment leaves through the edge between z and whichever of x, y lies on z's other side.
            k = oz > 0 ? IndexOf(u, y) : IndexOf(u, x);
        }
        if (restart)
            continue;
        const Point& pe = points[static_cast<size_t>(end)];
        // Flip the crossed edges away (a crossed edge whose quadrilateral is not convex waits its turn).
        std::deque<std::pair<int, int>> queue(crossed.begin(), crossed.end());
        // Counts refusals in a row. With three edges waiting, the loop gives up at the fifth, so a
        // set of edges that cannot be flipped does not spin.
        size_t stuck = 0;
        while (!queue.empty() && stuck <= queue.size() + 1) {
            auto [x, y] = queue.front();
            queue.pop_front();
            int t, i;
            // Looked up by its vertices each time, since earlier flips reuse triangle indices. An
            // edge that is no longer there needs no work.
            if (!findEdge(x, y, t, i)) {
                stuck = 0;
                continue;
            }
            const Triangle& tri = triangles[static_cast<size_t>(t)];
            const int u = tri.n[i];
            const Triangle& other = triangles[static_cast<size_t>(u)];
            const int j = EdgeTo(other, t);
            const int p0 = tri.v[i], q = other.v[j];
            const Point &P0 = points[static_cast<size_t>(p0)], &Q = points[static_cast<size_t>(q)];
            const Point &X = points[static_cast<size_t>(x)], &Y = points[static_cast<size_t>(y)];
            // Both diagonals must strictly cross each other; otherwise the flip would turn a
            // triangle over or flatten it.
            if (!(Orient(P0, Q, X) * Orient(P0, Q, Y) < 0 && Orient(X, Y, P0) * Orient(X, Y, Q) < 0)) {
                queue.push_back({x, y});
                ++stuck;
                continue;
            }
            stuck = 0;
            Flip(t, i);
            // The new diagonal may cross the segment too, and then has to be flipped later. One
            // that ends at a or `end` cannot cross it.
            if (p0 != a && q != a && p0 != end && q != end && Orient(pa, pe, P0) * Orient(pa, pe, Q) < 0)
                queue.push_back({p0, q});
        }
        // The path is counted only if the edge really came about.
        if (findEdge(a, end, et, ei))
            mark(et, ei);
    }
}

// Inserts all points first and the closing edges afterwards, so each segment meets the vertices
// already in place. Points go in along the Hilbert curve, but `ids` keeps each path's own order
// for joining them up.
void Triangulation::InsertPaths(const std::vector<std::vector<Engine::Vec2>>& paths)
{
    struct Item {
        uint64_t order;
        size_t path, index;
    };
    std::vector<Item> items;
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    for (const auto& path : paths)
        for (const Engine::Vec2& p : path) {
            minX = std::min(minX, double(p.x)), maxX = std::max(maxX, double(p.x));
            minY = std::min(minY, double(p.y)), maxY = std::max(maxY, double(p.y));
        }
    // The floor avoids dividing by zero when all points coincide.
    const double span = std::max({maxX - minX, maxY - minY, 1e-9});
    for (size_t i = 0; i < paths.size(); ++i)
        for (size_t j = 0; j < paths[i].size(); ++j) {
            // Scales to the grid by the larger side. With a span of 200, a point 50 from the left
            // gives 0.25 * 65535 = 16383.75, so column 16383.
            const auto gx = static_cast<uint32_t>((paths[i][j].x - minX) / span * 65535.0);
            const auto gy = static_cast<uint32_t>((paths[i][j].y - minY) / span * 65535.0);
            items.push_back({HilbertIndex(gx, gy), i, j});
        }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    std::vector<std::vector<int>> ids(paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        ids[i].assign(paths[i].size(), -1);
    for (const Item& item : items) {
        const Engine::Vec2& p = paths[item.path][item.index];
        ids[item.path][item.index] = InsertPoint({p.x, p.y}, lastTriangle);
    }
    for (const auto& path : ids)
        for (size_t j = 0; j < path.size(); ++j) {
            // The modulo joins the last point to the first. Points that were not inserted, and
            // neighbours that fell on one vertex, make no edge.
            const int a = path[j], b = path[(j + 1) % path.size()];
            if (a >= 0 && b >= 0 && a != b)
                InsertSegment(a, b);
        }
}

// Marks the whole mesh afresh. Parity counts path edges between a triangle and the outside: inside
// an outline it is 1, in a hole within it 2 and so even, on an island in that hole 3 and odd
// again. Odd triangles are walkable. It then records the two boundary neighbours of each vertex in
// `walls`.
void Triangulation::Classify()
{
    // Parity of the path edges crossed from the outside, spread across the triangles.
    std::vector<int8_t> parity(triangles.size(), -1);
    std::vector<int> stack;
    const int start = vertexTriangle.empty() ? -1 : vertexTriangle[0];
    if (start < 0)
        return;
    // A triangle at enclosing corner 0 lies outside all paths, so the spread starts from parity 0.
    parity[static_cast<size_t>(start)] = 0;
    stack.push_back(start);
    while (!stack.empty()) {
        const int t = stack.back();
        stack.pop_back();
        const Triangle& tri = triangles[static_cast<size_t>(t)];
        for (int k = 0; k < 3; ++k) {
            const int u = tri.n[k];
            if (u >= 0 && parity[static_cast<size_t>(u)] < 0) {
                parity[static_cast<size_t>(u)] = static_cast<int8_t>(parity[static_cast<size_t>(t)] ^ (tri.c[k] & 1));
                stack.push_back(u);
            }
        }
    }
    for (size_t t = 0; t < triangles.size(); ++t) {
        Triangle& tri = triangles[t];
        tri.walkable = parity[t] == 1 && tri.v[0] >= 3 && tri.v[1] >= 3 && tri.v[2] >= 3;
    }
    // The boundary edges, each seen once from its walkable side.
    walls.assign(points.size(), {-1, -1});
    std::vector<uint8_t> count(points.size(), 0);
    auto add = [&](int v, int w) {
        if (count[static_cast<size_t>(v)] < 2)
            walls[static_cast<size_t>(v)][count[static_cast<size_t>(v)]] = w;
        // Capped at 3, which is enough to tell "more than two" and keeps the byte from wrapping at
        // a vertex with many edges.
        count[static_cast<size_t>(v)] = static_cast<uint8_t>(std::min(3, count[static_cast<size_t>(v)] + 1));
    };
    for (const Triangle& tri : triangles) {
        if (!tri.walkable)
            continue;
        for (int k = 0; k < 3; ++k)
            if (tri.n[k] < 0 || !triangles[static_cast<size_t>(tri.n[k])].walkable) {
                add(tri.v[Next(k)], tri.v[Prev(k)]);
                add(tri.v[Prev(k)], tri.v[Next(k)]);
            }
    }
    // Two boundary edges make a plain corner. Where areas touch at one point there are four, so no
    // single pair of walls exists and the vertex gets -1 twice.
    for (size_t v = 0; v < points.size(); ++v)
        if (count[v] != 2)
            walls[v] = {-1, -1};
}

// Starts over from nothing but the paths. With no points at all it stops with an empty mesh, on
// which Locate returns -1.
void Triangulation::Build(const std::vector<std::vector<Engine::Vec2>>& paths)
{
    points.clear();
    triangles.clear();
    vertexTriangle.clear();
    touched.clear();
    touchedPoints.clear();
    isTouched.clear();
    isTouchedPoint.clear();
    // Building is not something to undo, so its writes stay out of the touched lists.
    tracking = false;
    lastTriangle = 0;
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    for (const auto& path : paths)
        for (const Engine::Vec2& p : path) {
            minX = std::min(minX, double(p.x)), maxX = std::max(maxX, double(p.x));
            minY = std::min(minY, double(p.y)), maxY = std::max(maxY, double(p.y));
        }
    if (!(minX <= maxX))
        return;
    // The enclosing triangle is far larger than the map, so no path reaches its corners. A 100 by
    // 60 map centred on (0, 0) has s = 100 and corners (-2000, -1000), (2000, -1000) and (0,
    // 2000).
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2, s = std::max({maxX - minX, maxY - minY, 1.0});
    points = {{cx - 20 * s, cy - 10 * s}, {cx + 20 * s, cy - 10 * s}, {cx, cy + 20 * s}};
    vertexTriangle.assign(3, 0);
    triangles.resize(1);
    Set(0, 0, 1, 2, -1, -1, -1, 0, 0, 0);
    InsertPaths(paths);
    Classify();
}

// Cuts more paths into the mesh and appends to `changed` the triangles written, repeats included,
// and to `remarked` the old, unwritten ones whose walkable mark changed. Tracking stays on
// afterwards, so several calls add up until Restore. An empty mesh is simply built, and both lists
// stay as they were.
void Triangulation::AddPaths(const std::vector<std::vector<Engine::Vec2>>& paths, std::vector<int>* changed, std::vector<int>* remarked)
{
    if (triangles.empty())
        return Build(paths);
    std::vector<int> cut, marks;
    written = &cut;
    tracking = true;
    const size_t before = triangles.size();
    InsertPaths(paths);
    written = nullptr;
    // ClassifyCut gives up before altering any mark, so the unwritten triangles still hold their
    // old ones for the comparison below.
    if (classifyWhole || !ClassifyCut(cut, paths, marks)) {
        // Every triangle and point may change: all of them are noted for Restore, and the marks compared.
        std::vector<char> was(triangles.size(), 0), wrote(triangles.size(), 0);
        for (int t : cut)
            wrote[static_cast<size_t>(t)] = 1;
        for (size_t t = 0; t < triangles.size(); ++t)
            was[t] = triangles[t].walkable ? 1 : 0;
        for (int t = 0; t < TriangleCount(); ++t)
            Touch(t);
        for (int v = 0; v < static_cast<int>(points.size()); ++v)
            TouchPoint(v);
        Classify();
        marks.clear();
        // New and rewritten triangles are already in `cut`, so only old, unwritten ones are
        // compared.
        for (size_t t = 0; t < before; ++t)
            if (!wrote[t] && (triangles[t].walkable ? 1 : 0) != was[t])
                marks.push_back(static_cast<int>(t));
    }
    if (changed)
        changed->insert(changed->end(), cut.begin(), cut.end());
    if (remarked)
        remarked->insert(remarked->end(), marks.begin(), marks.end());
}

// Undoes AddPaths by copying back just the touched entries and cutting off what was added, so the
// cost follows the size of the cut and not of the map. `base` must be the mesh this one was copied
// from, unchanged since, as the same indices have to mean the same triangles and points.
void Triangulation::Restore(const Triangulation& base)
{
    const size_t baseTriangles = base.triangles.size(), basePoints = base.points.size();
    for (int t : touched) {
        if (static_cast<size_t>(t) < baseTriangles && static_cast<size_t>(t) < triangles.size())
            triangles[static_cast<size_t>(t)] = base.triangles[static_cast<size_t>(t)];
        // The flags are cleared through the list, which therefore has to be emptied after this
        // loop and not before.
        isTouched[static_cast<size_t>(t)] = 0;
    }
    for (int v : touchedPoints) {
        if (static_cast<size_t>(v) < basePoints && static_cast<size_t>(v) < points.size()) {
            // Without this, a kept vertex could still name a triangle that the resize below
            // removes.
            vertexTriangle[static_cast<size_t>(v)] = base.vertexTriangle[static_cast<size_t>(v)];
            walls[static_cast<size_t>(v)] = base.walls[static_cast<size_t>(v)];
        }
        isTouchedPoint[static_cast<size_t>(v)] = 0;
    }
    touched.clear();
    touchedPoints.clear();
    triangles.resize(baseTriangles);
    points.resize(basePoints);
    vertexTriangle.resize(base.vertexTriangle.size());
    walls.resize(base.walls.size());
    legalize.clear();
    lastTriangle = base.lastTriangle;
    walkTurn = base.walkTurn;
    tracking = false;
}

namespace {

/// Even-odd parity of closed world paths at p (a ray towards +x).
bool InsidePaths(const std::vector<std::vector<Engine::Vec2>>& paths, const Point& p)
{
    bool inside = false;
    for (const auto& path : paths)
        for (size_t i = 0, n = path.size(); i < n; ++i) {
            const double ax = path[i].x, ay = path[i].y, bx = path[(i + 1) % n].x, by = path[(i + 1) % n].y;
            // The first test takes one end of an edge as above and the other as not, so a vertex
            // on the ray is counted consistently and level edges are skipped; by - ay is then
            // never 0 in the division.
            if ((ay > p.y) != (by > p.y) && p.x < ax + (p.y - ay) * (bx - ax) / (by - ay))
                inside = !inside;
        }
    return inside;
}

} // namespace

// Marks only the triangles round a cut, with the same result as Classify. Parity is taken from
// unwritten triangles bordering the cut, then carried inwards. Returns false, with all marks still
// unchanged, when the cut has no such border or some written triangle is not reached; the caller
// then runs the whole pass.
bool Triangulation::ClassifyCut(const std::vector<int>& cut, const std::vector<std::vector<Engine::Vec2>>& paths, std::vector<int>& remarked)
{
    const size_t count = triangles.size();
    if (knownStamp.size() < count) {
        knownStamp.resize(count, 0);
        cutStamp.resize(count, 0);
        parity.resize(count, 0);
    }
    // An entry is valid only if it equals `turn`, so the arrays need no clearing per call. When
    // the counter wraps to 0 old stamps could match again, so they are wiped and counting restarts
    // at 1.
    if (++turn == 0) {
        std::fill(knownStamp.begin(), knownStamp.end(), 0);
        std::fill(cutStamp.begin(), cutStamp.end(), 0);
        turn = 1;
    }
    for (int t : cut)
        cutStamp[static_cast<size_t>(t)] = turn;
    auto inCut = [&](int t) { return cutStamp[static_cast<size_t>(t)] == turn; };
    // A triangle the cut did not write keeps its old parity (its walkable mark, as no path reaches the
    // enclosing corners) unless the new paths enclose it, which its centre tells as no new edge crosses it.
    auto parityOfUncut = [&](int t) {
        const Triangle& tri = triangles[static_cast<size_t>(t)];
        const Point &a = points[static_cast<size_t>(tri.v[0])], &b = points[static_cast<size_t>(tri.v[1])], &c = points[static_cast<size_t>(tri.v[2])];
        // A walkable triangle inside one new path gives 1 ^ 1 = 0 and is closed; one outside it
        // gives 1 ^ 0 = 1 and stays open.
        const bool enclosed = InsidePaths(paths, {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3});
        return static_cast<int8_t>((tri.walkable ? 1 : 0) ^ (enclosed ? 1 : 0));
    };
    std::vector<int> queue;
    auto learn = [&](int t, int8_t p) {
        knownStamp[static_cast<size_t>(t)] = turn;
        parity[static_cast<size_t>(t)] = p;
        queue.push_back(t);
    };
    for (int t : cut)
        for (int u : triangles[static_cast<size_t>(t)].n)
            if (u >= 0 && !inCut(u) && knownStamp[static_cast<size_t>(u)] != turn)
                learn(u, parityOfUncut(u));
    if (queue.empty())
        return false;
    // Parity crosses into written triangles by their edges' path counts, and on into unwritten ones only from
    // where it changed (inside the new paths).
    for (size_t i = 0; i < queue.size(); ++i) {
        const int t = queue[i];
        const Triangle& tri = triangles[static_cast<size_t>(t)];
        // An unwritten triangle whose parity is unchanged passes nothing on to other unwritten
        // ones. That ends the spread at the edge of the affected area.
        const bool changedHere = inCut(t) || parity[static_cast<size_t>(t)] != (tri.walkable ? 1 : 0);
        for (int k = 0; k < 3; ++k) {
            const int u = tri.n[k];
            if (u < 0 || knownStamp[static_cast<size_t>(u)] == turn)
                continue;
            if (inCut(u))
                learn(u, static_cast<int8_t>(parity[static_cast<size_t>(t)] ^ (tri.c[k] & 1)));
            else if (changedHere)
                learn(u, parityOfUncut(u));
        }
    }
    for (int t : cut)
        if (knownStamp[static_cast<size_t>(t)] != turn)
            return false;
    // The new marks, then the walls at every corner of a triangle that changed.
    std::vector<int> corners;
    for (int t : queue) {
        Triangle& tri = triangles[static_cast<size_t>(t)];
        const bool walkable = parity[static_cast<size_t>(t)] == 1 && tri.v[0] >= 3 && tri.v[1] >= 3 && tri.v[2] >= 3;
        // Written triangles are always handled, since Set cleared their mark and their corners may
        // have new walls.
        if (!inCut(t) && walkable == tri.walkable)
            continue;
        if (!inCut(t))
            remarked.push_back(t);
        tri.walkable = walkable;
        Touch(t);
        corners.insert(corners.end(), tri.v, tri.v + 3);
    }
    // Points added by the cut need an entry before WallsAt writes to it.
    walls.resize(points.size(), {-1, -1});
    // Neighbouring triangles share corners; without repeats each fan is walked once.
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    for (int v : corners) {
        TouchPoint(v);
        WallsAt(v);
    }
    return true;
}

// Recomputes the walls of one vertex by turning round it, after the marks of all triangles there
// are final. Any number of boundary edges other than two leaves -1 twice, as in Classify.
void Triangulation::WallsAt(int v)
{
    walls[static_cast<size_t>(v)] = {-1, -1};
    if (v < 3)
        return; // the enclosing corners touch no walkable triangle
    // The boundary edges at v seen from their walkable side, in the order of the whole-mesh pass.
    struct Wall {
        int t, k, far;
    };
    std::vector<Wall> found;
    const int start = vertexTriangle[static_cast<size_t>(v)];
    int u = start;
    for (size_t steps = 0; steps <= triangles.size(); ++steps) {
        const int kv = IndexOf(u, v);
        if (kv < 0)
            break;
        const Triangle& tri = triangles[static_cast<size_t>(u)];
        if (tri.walkable)
            for (int k : {Next(kv), Prev(kv)}) {
                const int across = tri.n[k];
                // k is one of the two edges that meet at v, and `far` is that edge's other end:
                // v[Prev(kv)] for edge Next(kv), and v[Next(kv)] for the other.
                if (across < 0 || !triangles[static_cast<size_t>(across)].walkable)
                    found.push_back({u, k, k == Next(kv) ? tri.v[Prev(kv)] : tri.v[Next(kv)]});
            }
        u = tri.n[Next(kv)];
        if (u < 0 || u == start)
            break;
    }
    if (found.size() != 2)
        return;
    // The turn round v starts at an arbitrary triangle. Sorting by triangle and then edge gives
    // the pair in the order Classify finds it, so both ways store the same walls.
    std::sort(found.begin(), found.end(), [](const Wall& a, const Wall& b) { return a.t != b.t ? a.t < b.t : a.k < b.k; });
    walls[static_cast<size_t>(v)] = {found[0].far, found[1].far};
}

} // namespace Vask
