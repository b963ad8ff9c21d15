/*
 * Answers geometric questions about flat shapes (point inside, ray hit, overlap, nearest boundary
 * point) and works out contacts between circles and convex outlines. A shape is either a circle or
 * a set of edges. An edge set keeps starts and ends in parallel arrays, puts them in a uniform
 * grid once there are 16 or more, and holds paths appended later as ranges beside that grid until
 * a rebuild. Grid cells and rows just pick candidates; exact segment tests then decide. Queries
 * are const yet write shared visit stamps and a test counter, so one set serves one grid query at
 * a time.
 */
#include "engine/physics/Geometry2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {
// Start value for the minimum and maximum searches below, and the ray parameter of a grid line
// that is never reached.
constexpr float kInf = std::numeric_limits<float>::infinity();
}

// Projects p onto the line through a and b and clamps the parameter to the segment. With a =
// (0,0), b = (4,0) and p = (5,3), t is 20 / 16 = 1.25, clamped to 1, so the answer is b.
Vec2 ClosestPointOnSegment(const Vec2& p, const Vec2& a, const Vec2& b)
{
    Vec2 e = b - a;
    float len2 = e.SqrMagnitude();
    // A segment of no length has no direction to project on, and dividing by len2 would fail.
    if (len2 <= 0)
        return a;
    float t = Dot(p - a, e) / len2;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + e * t;
}

float SegmentDistanceSq(const Vec2& p, const Vec2& a, const Vec2& b) { return (p - ClosestPointOnSegment(p, a, b)).SqrMagnitude(); }

// Solves o + d·t = a + e·s with cross products. For o = (0,0), d = (1,0), a = (2,-1), b = (2,1),
// denom is 2, t = 4 / 2 = 2 and s = 1 / 2, so the hit is at (2,0). t counts in lengths of d, so it
// is a true distance just for a unit d. hit is written only on success.
bool RaySegment(const Vec2& o, const Vec2& d, float maxDistance, const Vec2& a, const Vec2& b, ShapeHit& hit)
{
    Vec2 e = b - a;
    float denom = Cross(d, e);
    if (std::fabs(denom) < 1e-12f)
        return false; // parallel: a grazing ray along an edge is not a crossing
    Vec2 ao = a - o;
    float t = Cross(ao, e) / denom;
    float s = Cross(ao, d) / denom;
    if (t < 0 || t > maxDistance || s < 0 || s > 1)
        return false;
    hit.distance = t;
    hit.point = o + d * t;
    Vec2 n = Vec2{-e.y, e.x}.Normalized();
    // The normal is turned to face the ray's origin, so the order in which the edge's ends were
    // given does not matter.
    if (Dot(n, d) > 0)
        n = -n;
    hit.normal = n;
    return true;
}

// Compares on which side of each segment the other's ends lie. Touching ends and collinear overlap
// count as intersecting.
bool SegmentsIntersect(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d)
{
    auto orient = [](const Vec2& p, const Vec2& q, const Vec2& r) { return Cross(q - p, r - p); };
    // Tests just the box of p and r, which is enough because it is called only after orient gave
    // 0, that is, with q on their line.
    auto onSeg = [](const Vec2& p, const Vec2& q, const Vec2& r) {
        return std::min(p.x, r.x) <= q.x && q.x <= std::max(p.x, r.x) && std::min(p.y, r.y) <= q.y && q.y <= std::max(p.y, r.y);
    };
    float o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    // A proper crossing needs strictly opposite sides both ways; a zero means an end on the
    // other's line and is left to the checks below.
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    if (o1 == 0 && onSeg(a, c, b)) return true;
    if (o2 == 0 && onSeg(a, d, b)) return true;
    if (o3 == 0 && onSeg(c, a, d)) return true;
    if (o4 == 0 && onSeg(c, b, d)) return true;
    return false;
}

// ---- EdgeSet ----

void EdgeSet::Clear()
{
    starts.clear();
    ends.clear();
    // The grid arrays keep their old contents; while this is false the queries scan the edges and
    // do not read them.
    indexed = false;
    bounds = gridBounds = {};
    built = 0;
    appended.clear();
}

// Adds edges but leaves the bounds and the grid alone, so Build must follow, or AppendPath be used
// instead. Four points give four edges when closed and three when open.
void EdgeSet::AddPath(const std::vector<Vec2>& points, bool closed)
{
    if (points.size() < 2)
        return;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        starts.push_back(points[i]);
        ends.push_back(points[i + 1]);
    }
    // A pair of points is not closed: the way back would be the same edge again, and counting it
    // twice would upset the even-odd test.
    if (closed && points.size() > 2) {
        starts.push_back(points.back());
        ends.push_back(points.front());
    }
}

// Indexes all edges anew and folds the appended paths into the main range, so built equals the
// edge count afterwards. Two tables are made, both as offsets into one flat array: cells for box
// and ray queries, and bands (whole rows) for InsideEvenOdd.
void EdgeSet::Build()
{
    indexed = false;
    appended.clear();
    built = EdgeCount();
    if (starts.empty()) {
        bounds = gridBounds = {};
        return;
    }
    bounds = gridBounds = BoxOf(0, EdgeCount());
    stamps.assign(starts.size(), 0);
    stamp = 0;
    const int count = EdgeCount();
    if (count < 16)
        return; // a scan is as fast as any index here
    // Aims at about two edges per cell: 200 edges give sqrt(100) = 10, a grid of 10 by 10. The cap
    // of 128 is reached at 32768 edges.
    int side = static_cast<int>(std::ceil(std::sqrt(count / 2.0)));
    side = std::clamp(side, 1, 128);
    nx = ny = side;
    // The floor keeps CellRange from dividing by zero when the edges all lie on one horizontal or
    // vertical line.
    cellW = std::max(gridBounds.width / nx, 1e-6f);
    cellH = std::max(gridBounds.height / ny, 1e-6f);

    // Grid cells: two passes, counts then fill.
    cellOffsets.assign(static_cast<size_t>(nx * ny + 1), 0);
    // One entry more than there are bands, so the end of the last band can be read as the start of
    // the next.
    bandOffsets.assign(static_cast<size_t>(ny + 1), 0);
    // Registers an edge in every cell its bounding box covers, not just those it passes through. A
    // slanted edge thus sits in several cells, which is why visits need stamps.
    auto forCells = [&](int e, auto&& fn) {
        int x0, y0, x1, y1;
        CellRange(std::min(starts[e].x, ends[e].x), std::min(starts[e].y, ends[e].y), std::max(starts[e].x, ends[e].x),
                  std::max(starts[e].y, ends[e].y), x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                fn(x, y);
    };
    // Just the y range matters here; gridBounds.x is passed to fill the x arguments.
    auto forBands = [&](int e, auto&& fn) {
        int x0, y0, x1, y1;
        CellRange(gridBounds.x, std::min(starts[e].y, ends[e].y), gridBounds.x, std::max(starts[e].y, ends[e].y), x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            fn(y);
    };
    for (int e = 0; e < count; ++e) {
        // Counts go one slot ahead, so that the running sum below turns them into starts. Counts
        // 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5: cell 2 owns entries 2 to 4.
        forCells(e, [&](int x, int y) { ++cellOffsets[static_cast<size_t>(y * nx + x + 1)]; });
        forBands(e, [&](int y) { ++bandOffsets[static_cast<size_t>(y + 1)]; });
    }
    for (size_t i = 1; i < cellOffsets.size(); ++i)
        cellOffsets[i] += cellOffsets[i - 1];
    for (size_t i = 1; i < bandOffsets.size(); ++i)
        bandOffsets[i] += bandOffsets[i - 1];
    cellEdges.assign(static_cast<size_t>(cellOffsets.back()), 0);
    bandEdges.assign(static_cast<size_t>(bandOffsets.back()), 0);
    // Write positions that advance as cells fill; working on copies leaves the offsets intact for
    // the queries.
    std::vector<int> cellFill(cellOffsets.begin(), cellOffsets.end() - 1);
    std::vector<int> bandFill(bandOffsets.begin(), bandOffsets.end() - 1);
    // The second pass must visit the same cells as the first, or entries would run over into a
    // neighbour's range.
    for (int e = 0; e < count; ++e) {
        forCells(e, [&](int x, int y) { cellEdges[static_cast<size_t>(cellFill[static_cast<size_t>(y * nx + x)]++)] = e; });
        forBands(e, [&](int y) { bandEdges[static_cast<size_t>(bandFill[static_cast<size_t>(y)]++)] = e; });
    }
    indexed = true;
}

// Adds a path without redoing the grid where it can: the new edges become a range with its own
// box, which queries check beside the grid. A set with no grid is simply rebuilt.
void EdgeSet::AppendPath(const std::vector<Vec2>& points, bool closed)
{
    if (!indexed) {
        AddPath(points, closed);
        Build();
        return;
    }
    const int first = EdgeCount();
    AddPath(points, closed);
    const int end = EdgeCount();
    // A path of fewer than two points added nothing, and an empty range would have no valid box.
    if (end == first)
        return;
    // Every query looks at the appended paths' bounds, so only a few are kept beside the grid.
    if (appended.size() >= 32 || end - built > std::max(64, built / 2)) {
        // With built = 200 the limit is 100 loose edges, so the 101st brings a rebuild, as does a
        // path arriving when 32 ranges are already kept.
        Build();
        return;
    }
    // Ranges are half-open and follow one another from built upwards; Truncate relies on that
    // order.
    appended.push_back({first, end, BoxOf(first, end)});
    UpdateBounds();
}

// The range must not be empty: the infinities would come through as an inverted box. Callers check
// this first.
Rect EdgeSet::BoxOf(int first, int end) const
{
    float minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
    for (int e = first; e < end; ++e)
        for (const Vec2& p : {starts[static_cast<size_t>(e)], ends[static_cast<size_t>(e)]}) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    return Rect::MinMax(minX, minY, maxX, maxY);
}

// Keeps the first count edges, taking a negative count as 0. Asking for as many as there are, or
// more, changes nothing.
void EdgeSet::Truncate(int count)
{
    count = std::max(count, 0);
    if (count >= EdgeCount())
        return;
    starts.resize(static_cast<size_t>(count));
    ends.resize(static_cast<size_t>(count));
    // Cutting into the indexed part would leave cells naming edges that are gone, so the grid is
    // made again.
    if (!indexed || count < built) {
        Build();
        return;
    }
    // Ranges that start at or past the cut go entirely; at most one remains that spans it and is
    // shortened. With ranges [100,110) and [110,130), a cut at 115 leaves [110,115), and a cut at
    // 110 drops the second.
    while (!appended.empty() && appended.back().first >= count)
        appended.pop_back();
    if (!appended.empty() && appended.back().end > count) {
        Appended& a = appended.back();
        a.end = count;
        a.box = BoxOf(a.first, a.end);
    }
    UpdateBounds();
}

// Starts again from the grid's own box rather than the current bounds, so the result can shrink
// after Truncate as well as grow after AppendPath.
void EdgeSet::UpdateBounds()
{
    float minX = gridBounds.x, minY = gridBounds.y, maxX = gridBounds.XMax(), maxY = gridBounds.YMax();
    for (const Appended& a : appended) {
        minX = std::min(minX, a.box.x);
        minY = std::min(minY, a.box.y);
        maxX = std::max(maxX, a.box.XMax());
        maxY = std::max(maxY, a.box.YMax());
    }
    bounds = Rect::MinMax(minX, minY, maxX, maxY);
}

// Returns false once f asks to stop, so callers skip the grid too. No stamps are needed, since an
// appended edge belongs to exactly one range.
template <class F>
bool EdgeSet::VisitAppended(float minX, float minY, float maxX, float maxY, F& f) const
{
    for (const Appended& a : appended) {
        if (maxX < a.box.x || maxY < a.box.y || minX > a.box.XMax() || minY > a.box.YMax())
            continue;
        for (int e = a.first; e < a.end; ++e) {
            ++edgeTests;
            if (!f(e))
                return false;
        }
    }
    return true;
}

// Clamps to the grid, so whatever lies outside lands in the border cells: with a grid from 0,
// cells 2 wide and nx = 10, x = 25 gives 12, clamped to 9. A caller that must tell a miss from a
// border cell has to test gridBounds itself.
void EdgeSet::CellRange(float minX, float minY, float maxX, float maxY, int& x0, int& y0, int& x1, int& y1) const
{
    auto cx = [&](float x) { return std::clamp(static_cast<int>(std::floor((x - gridBounds.x) / cellW)), 0, nx - 1); };
    auto cy = [&](float y) { return std::clamp(static_cast<int>(std::floor((y - gridBounds.y) / cellH)), 0, ny - 1); };
    x0 = cx(minX);
    x1 = cx(maxX);
    y0 = cy(minY);
    y1 = cy(maxY);
}

// Moving the counter on makes all earlier marks stale at once, without clearing the array for each
// query.
bool EdgeSet::NewStamp() const
{
    // When the counter comes round to 0, old marks could match new values, so they are wiped. 0 is
    // kept to mean not visited.
    if (++stamp == 0) {
        std::fill(stamps.begin(), stamps.end(), 0);
        stamp = 1;
    }
    return true;
}

bool EdgeSet::BeginGridVisit(float minX, float minY, float maxX, float maxY, int& x0, int& y0, int& x1, int& y1) const
{
    // Without this test a box beyond the grid would be clamped into the border cells and their
    // edges visited for nothing.
    if (maxX < gridBounds.x || maxY < gridBounds.y || minX > gridBounds.XMax() || minY > gridBounds.YMax())
        return false;
    NewStamp();
    CellRange(minX, minY, maxX, maxY, x0, y0, x1, y1);
    return true;
}

// Hands f the cell's edges that this visit has not met yet; BeginGridVisit or NewStamp must have
// started the visit. Returns false when f stopped it.
template <class F>
bool EdgeSet::VisitCell(size_t cell, F& f) const
{
    for (int i = cellOffsets[cell]; i < cellOffsets[cell + 1]; ++i) {
        int e = cellEdges[static_cast<size_t>(i)];
        if (stamps[static_cast<size_t>(e)] == stamp)
            continue;
        // Marked before f runs, so an edge shared with a neighbouring cell is tested once per
        // visit.
        stamps[static_cast<size_t>(e)] = stamp;
        ++edgeTests;
        if (!f(e))
            return false;
    }
    return true;
}

// Offers candidates, not answers: a scan passes edges wherever they lie, and a cell may hold edges
// outside the box. f must do the exact test itself.
template <class F>
void EdgeSet::ForEdgesInBox(float minX, float minY, float maxX, float maxY, F&& f) const
{
    // f returns false to stop.
    if (!indexed || !useIndex) {
        for (int e = 0; e < EdgeCount(); ++e) {
            ++edgeTests;
            if (!f(e))
                return;
        }
        return;
    }
    if (!VisitAppended(minX, minY, maxX, maxY, f))
        return;
    int x0, y0, x1, y1;
    if (!BeginGridVisit(minX, minY, maxX, maxY, x0, y0, x1, y1))
        return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!VisitCell(static_cast<size_t>(y * nx + x), f))
                return;
}

// Counts the edges crossed by a ray from p towards +x; an odd count means inside. In the square
// (0,0) to (4,4) with p = (1,2), the side at x = 0 is not to the right and the one at x = 4 is:
// one crossing, inside.
bool EdgeSet::InsideEvenOdd(const Vec2& p) const
{
    if (starts.empty() || p.y < bounds.y || p.y > bounds.YMax() || p.x < bounds.x || p.x > bounds.XMax())
        return false;
    bool inside = false;
    auto test = [&](int e) {
        const Vec2& a = starts[static_cast<size_t>(e)];
        const Vec2& b = ends[static_cast<size_t>(e)];
        // An end exactly at p.y counts as not above it, so a vertex shared by two edges is not
        // counted twice where the outline passes through. Horizontal edges fail the test, which
        // also keeps b.y - a.y from being zero below.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    };
    if (!indexed || !useIndex) {
        for (int e = 0; e < EdgeCount(); ++e) {
            ++edgeTests;
            test(e);
        }
        return inside;
    }
    // The band's edges (none of which spans p.y when p lies beyond the grid), then the appended paths that
    // reach right of p.
    int x0, y0, x1, y1;
    CellRange(p.x, p.y, p.x, p.y, x0, y0, x1, y1);
    // A band lists an edge once, so the parity comes out right without stamps.
    for (int i = bandOffsets[static_cast<size_t>(y0)]; i < bandOffsets[static_cast<size_t>(y0 + 1)]; ++i) {
        ++edgeTests;
        test(bandEdges[static_cast<size_t>(i)]);
    }
    auto visit = [&](int e) {
        test(e);
        return true;
    };
    // The box is a line from p to the far right at p's height; a path whose box lies wholly to the
    // left cannot change the parity.
    VisitAppended(p.x, p.y, kInf, p.y, visit);
    return inside;
}

// Gathers candidates from the square around the circle, then compares squared distances, which
// spares the root. A distance of exactly r counts, and the first edge found ends the search.
bool EdgeSet::AnyEdgeWithin(const Vec2& c, float r) const
{
    bool found = false;
    const float r2 = r * r;
    ForEdgesInBox(c.x - r, c.y - r, c.x + r, c.y + r, [&](int e) {
        if (SegmentDistanceSq(c, starts[static_cast<size_t>(e)], ends[static_cast<size_t>(e)]) <= r2) {
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

// Passes the segment's own box without padding; that is enough, as any point the two share lies in
// both boxes.
bool EdgeSet::AnySegmentIntersects(const Vec2& a, const Vec2& b) const
{
    bool found = false;
    ForEdgesInBox(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), [&](int e) {
        if (SegmentsIntersect(a, b, starts[static_cast<size_t>(e)], ends[static_cast<size_t>(e)])) {
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

// Scans the edges one by one without the grid. On a tie the earlier edge wins; with no edges it
// returns false and leaves out as it was.
bool EdgeSet::ClosestPoint(const Vec2& p, Vec2& out) const
{
    float best = kInf;
    for (int e = 0; e < EdgeCount(); ++e) {
        Vec2 q = ClosestPointOnSegment(p, starts[static_cast<size_t>(e)], ends[static_cast<size_t>(e)]);
        float d = (q - p).SqrMagnitude();
        if (d < best) {
            best = d;
            out = q;
        }
    }
    return best < kInf;
}

// Like ForEdgesInBox for the segment's padded box, but it walks the rows and visits just the strip
// around the segment. For a long slanted segment this leaves out most of the box's cells.
template <class F>
void EdgeSet::ForEdgesNearSegment(const Vec2& a, const Vec2& b, float pad, F&& f) const
{
    const float minX = std::min(a.x, b.x) - pad, maxX = std::max(a.x, b.x) + pad;
    const float minY = std::min(a.y, b.y) - pad, maxY = std::max(a.y, b.y) + pad;
    if (!indexed || !useIndex) {
        ForEdgesInBox(minX, minY, maxX, maxY, f);
        return;
    }
    if (!VisitAppended(minX, minY, maxX, maxY, f))
        return;
    int x0, y0, x1, y1;
    if (!BeginGridVisit(minX, minY, maxX, maxY, x0, y0, x1, y1))
        return;
    const float dy = b.y - a.y, dx = b.x - a.x;
    // Row by row, the cells under the part of the segment within the row (widened by pad): every cell the
    // segment passes through, and those an edge within pad of it could be registered in.
    for (int y = y0; y <= y1; ++y) {
        float lo = minX, hi = maxX;
        // A horizontal segment has no row crossings to compute, so each row keeps the full padded
        // width.
        if (std::fabs(dy) > 0) {
            // The first and last rows reach to infinity because CellRange clamps whatever lies
            // beyond the grid into them.
            const float rowLo = y == 0 ? -kInf : gridBounds.y + static_cast<float>(y) * cellH - pad;
            const float rowHi = y == ny - 1 ? kInf : gridBounds.y + static_cast<float>(y + 1) * cellH + pad;
            // Parameters where the segment enters and leaves the row. With pad 0, rows 2 high from
            // 0 and a segment from (0,0) to (8,8), row 1 spans y 2 to 4, so t runs from 0.25 to
            // 0.5 and x from 2 to 4.
            float t0 = (rowLo - a.y) / dy, t1 = (rowHi - a.y) / dy;
            if (t0 > t1)
                std::swap(t0, t1);
            t0 = std::max(t0, 0.0f);
            t1 = std::min(t1, 1.0f);
            // The segment does not reach this row, even widened by pad.
            if (t0 > t1)
                continue;
            const float xa = a.x + dx * t0, xb = a.x + dx * t1;
            lo = std::min(xa, xb) - pad;
            hi = std::max(xa, xb) + pad;
        }
        int cx0, cy0, cx1, cy1;
        CellRange(lo, gridBounds.y, hi, gridBounds.y, cx0, cy0, cx1, cy1);
        for (int x = cx0; x <= cx1; ++x)
            if (!VisitCell(static_cast<size_t>(y * nx + x), f))
                return;
    }
}

// Adds to breaks the places along ab, as parameters from 0 to 1, where an edge crosses or comes
// within tolerance. They arrive unsorted, may repeat and are added to what is there. Returns
// whether some edge crosses with all four ends clear of the other's line by more than tolerance;
// stopAtCrossing ends the search at the first one.
bool EdgeSet::SegmentContacts(const Vec2& a, const Vec2& b, float tolerance, std::vector<float>& breaks, bool stopAtCrossing) const
{
    // Doubles, so a long segment's distances keep the precision the tolerance asks for.
    const double ax = a.x, ay = a.y, abx = double(b.x) - ax, aby = double(b.y) - ay;
    const double length = std::sqrt(abx * abx + aby * aby);
    if (length <= 0)
        return false;
    const double tol = tolerance;
    // Projects a point onto ab; the clamp is for points within tolerance but just past an end.
    auto paramOf = [&](double px, double py) { return static_cast<float>(std::clamp(((px - ax) * abx + (py - ay) * aby) / (length * length), 0.0, 1.0)); };
    auto nearSegment = [](double px, double py, double sx, double sy, double ex, double ey, double t) {
        const double vx = ex - sx, vy = ey - sy, len2 = vx * vx + vy * vy;
        double u = len2 > 0 ? ((px - sx) * vx + (py - sy) * vy) / len2 : 0;
        u = std::clamp(u, 0.0, 1.0);
        const double qx = sx + vx * u - px, qy = sy + vy * u - py;
        return qx * qx + qy * qy <= t * t;
    };
    bool crossed = false;
    const float loX = std::min(a.x, b.x) - tolerance, hiX = std::max(a.x, b.x) + tolerance;
    const float loY = std::min(a.y, b.y) - tolerance, hiY = std::max(a.y, b.y) + tolerance;
    ForEdgesNearSegment(a, b, tolerance, [&](int e) {
        const Vec2& s0 = starts[static_cast<size_t>(e)];
        const Vec2& s1 = ends[static_cast<size_t>(e)];
        // Cheap rejection first, as the cells, or a plain scan, also offer edges far from the
        // segment.
        if (std::max(s0.x, s1.x) < loX || std::min(s0.x, s1.x) > hiX || std::max(s0.y, s1.y) < loY || std::min(s0.y, s1.y) > hiY)
            return true; // the boxes are apart
        const double px = s0.x, py = s0.y, qx = s1.x, qy = s1.y;
        // Signed distances of p and q from ab's line: both beyond tolerance on one side means no contact.
        const double dp = (abx * (py - ay) - aby * (px - ax)) / length;
        const double dq = (abx * (qy - ay) - aby * (qx - ax)) / length;
        if ((dp > tol && dq > tol) || (dp < -tol && dq < -tol))
            return true;
        // An edge of no length has no line to measure from; it skips this block and is treated as
        // a point by the touch tests below.
        const double ex = qx - px, ey = qy - py, edgeLength = std::sqrt(ex * ex + ey * ey);
        if (edgeLength > 0) {
            // Signed distances of a and b from the edge's line.
            const double da = (ex * (ay - py) - ey * (ax - px)) / edgeLength;
            const double db = (ex * (ay + aby - py) - ey * (ax + abx - px)) / edgeLength;
            if ((da > tol && db > tol) || (da < -tol && db < -tol))
                return true;
            // Both ends must be beyond tolerance on opposite sides. An end that merely comes near
            // the line is recorded as a touch, not as a crossing.
            const bool straddleAB = (da > tol && db < -tol) || (da < -tol && db > tol);
            const bool straddlePQ = (dp > tol && dq < -tol) || (dp < -tol && dq > tol);
            if (straddleAB && straddlePQ) {
                crossed = true;
                // The distance changes evenly from da to db, so it is zero at da / (da - db): 3
                // and -1 give 0.75 of the way along ab.
                breaks.push_back(static_cast<float>(da / (da - db)));
                return !stopAtCrossing;
            }
        }
        // Touches: either end of the edge near ab, or either end of ab near the edge. An edge
        // running along ab thus marks where the shared stretch begins and ends.
        if (nearSegment(px, py, ax, ay, ax + abx, ay + aby, tol))
            breaks.push_back(paramOf(px, py));
        if (nearSegment(qx, qy, ax, ay, ax + abx, ay + aby, tol))
            breaks.push_back(paramOf(qx, qy));
        if (nearSegment(ax, ay, px, py, qx, qy, tol))
            breaks.push_back(0.0f);
        if (nearSegment(ax + abx, ay + aby, px, py, qx, qy, tol))
            breaks.push_back(1.0f);
        return true;
    });
    return crossed;
}

bool EdgeSet::Raycast(const Vec2& o, const Vec2& d, float maxDistance, ShapeHit& hit) const
{
    if (starts.empty())
        return false;
    bool found = false;
    float best = maxDistance;
    auto test = [&](int e) {
        ShapeHit h;
        // best shrinks with each hit and serves as the ray's reach, so farther edges fail early.
        // Before the first hit a distance equal to maxDistance is accepted; later ties keep the
        // earlier hit.
        if (RaySegment(o, d, best, starts[static_cast<size_t>(e)], ends[static_cast<size_t>(e)], h) && (!found || h.distance < best)) {
            best = h.distance;
            hit = h;
            found = true;
        }
    };
    if (!indexed || !useIndex) {
        for (int e = 0; e < EdgeCount(); ++e) {
            ++edgeTests;
            test(e);
        }
        return found;
    }
    // The appended paths the ray meets first, then the grid: the ray clipped to its bounds and the cells it
    // crosses walked in order.
    float tMin = 0, tMax = maxDistance;
    for (const Appended& a : appended)
        if (ClipRayToBox(o, d, maxDistance, a.box, tMin, tMax))
            for (int e = a.first; e < a.end; ++e) {
                ++edgeTests;
                test(e);
            }
    tMin = 0;
    tMax = maxDistance;
    if (!ClipRayToBox(o, d, maxDistance, gridBounds, tMin, tMax))
        return found;
    // The walk calls VisitCell directly rather than through BeginGridVisit, so it has to start its
    // own stamp.
    NewStamp();
    Vec2 start = o + d * tMin;
    // The entry point may lie on the grid's far side, where the division gives nx or ny; the clamp
    // brings it back to the last cell.
    int cx = std::clamp(static_cast<int>(std::floor((start.x - gridBounds.x) / cellW)), 0, nx - 1);
    int cy = std::clamp(static_cast<int>(std::floor((start.y - gridBounds.y) / cellH)), 0, ny - 1);
    const int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
    const int stepY = d.y > 0 ? 1 : (d.y < 0 ? -1 : 0);
    // Ray parameter of the next grid line ahead on one axis: the cell's far side when moving up,
    // its near side when moving down. From origin 0 in cell 1 of width 2 with dir 0.5, the line is
    // at 4 and t is 8.
    auto boundaryT = [&](int c, int step, float origin, float dir, float base, float size) {
        if (step == 0)
            return kInf;
        float edge = base + (step > 0 ? (c + 1) : c) * size;
        return (edge - origin) / dir;
    };
    float nextX = boundaryT(cx, stepX, o.x, d.x, gridBounds.x, cellW);
    float nextY = boundaryT(cy, stepY, o.y, d.y, gridBounds.y, cellH);
    const float deltaX = stepX ? cellW / std::fabs(d.x) : kInf;
    const float deltaY = stepY ? cellH / std::fabs(d.y) : kInf;
    auto visit = [&](int e) {
        test(e);
        return true;
    };
    while (true) {
        // A hit found here may lie several cells ahead, as edges are registered by their boxes. A
        // hit alone therefore does not end the walk; it must also come no later than the exit from
        // this cell.
        VisitCell(static_cast<size_t>(cy * nx + cx), visit);
        float cellExit = std::min(nextX, nextY);
        // Any edge not yet seen crosses the ray only beyond this cell.
        if ((found && best <= cellExit) || cellExit > tMax)
            break;
        // Steps over whichever grid line comes first. On a tie y goes first and x follows in the
        // next round.
        if (nextX < nextY) {
            cx += stepX;
            nextX += deltaX;
        } else {
            cy += stepY;
            nextY += deltaY;
        }
        if (cx < 0 || cx >= nx || cy < 0 || cy >= ny)
            break;
    }
    return found;
}

// ---- Segments in regions ----

bool SegmentInside(const std::vector<const Shape2D*>& shapes, const Vec2& a, const Vec2& b, float tolerance)
{
    // The shapes count as one joined region: a point is inside if any of them holds it. This
    // overload of ContainsPoint accepts polygons only.
    auto containedAt = [&](const Vec2& p) {
        for (const Shape2D* s : shapes)
            if (s->ContainsPoint(p, tolerance))
                return true;
        return false;
    };
    const float length = (b - a).Magnitude();
    // A segment no longer than the tolerance is judged by its start alone. Written as a negation,
    // the test also catches a length that is not a number.
    if (!(length > tolerance))
        return containedAt(a);
    // Between two consecutive places where the segment meets an edge it is wholly inside or wholly outside
    // (or running along an edge), so a point in the middle of each piece decides it. In a single shape a proper
    // crossing always flips the even-odd parity, so it leaves the region there and then.
    thread_local std::vector<float> breaks;
    // The two ends are breaks as well, so the pieces cover the whole segment. The vector is kept
    // per thread so its memory is reused between calls.
    breaks.assign({0.0f, 1.0f});
    const bool single = shapes.size() == 1;
    // With several shapes, leaving one may mean entering another, so a crossing is just a break
    // there and the midpoints decide.
    for (const Shape2D* s : shapes)
        if (s->kind == ShapeKind::Polygon && s->edges.SegmentContacts(a, b, tolerance, breaks, single) && single)
            return false;
    std::sort(breaks.begin(), breaks.end());
    // Turns the tolerance into a parameter length: 0.1 on a segment 10 long is 0.01. Pieces that
    // short lie between breaks that are as good as the same place.
    const float minPiece = tolerance / length;
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        if (breaks[i + 1] - breaks[i] <= minPiece)
            continue;
        if (!containedAt(a + (b - a) * ((breaks[i] + breaks[i + 1]) * 0.5f)))
            return false;
    }
    return true;
}

// ---- Shape2D ----

void Shape2D::SetCircle(const Vec2& c, float r)
{
    kind = ShapeKind::Circle;
    center = c;
    // Later tests square the radius or add it to another, which needs it to be non-negative.
    radius = std::fabs(r);
    edges.Clear();
    paths.clear();
}

// Takes over the paths and closes each one. As inside is decided by parity, a path within another
// cuts a hole. The grid is built once, after the last path.
void Shape2D::SetPolygon(std::vector<std::vector<Vec2>> worldPaths)
{
    kind = ShapeKind::Polygon;
    paths = std::move(worldPaths);
    bool useIndex = edges.useIndex;
    edges.Clear();
    edges.useIndex = useIndex;
    for (auto& p : paths)
        edges.AddPath(p, true);
    edges.Build();
}

// Chains stay open and enclose nothing: a point counts as contained only when it lies close to an
// edge.
void Shape2D::SetEdges(std::vector<std::vector<Vec2>> worldChains)
{
    kind = ShapeKind::Edges;
    paths = std::move(worldChains);
    bool useIndex = edges.useIndex;
    edges.Clear();
    edges.useIndex = useIndex;
    for (auto& p : paths)
        edges.AddPath(p, false);
    edges.Build();
}

void Shape2D::AppendPolygonPath(std::vector<Vec2> worldPath)
{
    kind = ShapeKind::Polygon;
    // The edges must be read before the path is moved into the list below. Edges and paths stay in
    // the same order, which TruncatePolygon needs.
    edges.AppendPath(worldPath, true);
    paths.push_back(std::move(worldPath));
}

// Keeps the first pathCount paths by working out how many edges they made. Paths of 4, 2 and 5
// points cut to two paths keep 4 + 1 = 5 edges.
void Shape2D::TruncatePolygon(size_t pathCount)
{
    if (pathCount >= paths.size())
        return;
    int kept = 0;
    for (size_t i = 0; i < pathCount; ++i) {
        // As AddPath makes them: a closed path of n points has n edges, a pair one.
        const int n = static_cast<int>(paths[i].size());
        kept += n < 2 ? 0 : n == 2 ? 1 : n;
    }
    paths.resize(pathCount);
    edges.Truncate(kept);
}

// Narrows the ray's range by the box's extent on x, then y; an empty range is a miss. For a box x
// 2 to 4, y -1 to 1 and a ray from (0,0) along (1,0), the range becomes 2 to 4. tMin and tMax are
// overwritten whatever they held, and on a miss may be left half narrowed.
bool ClipRayToBox(const Vec2& o, const Vec2& d, float maxDistance, const Rect& box, float& tMin, float& tMax)
{
    tMin = 0;
    tMax = maxDistance;
    const float lo[2] = {box.x, box.y}, hi[2] = {box.XMax(), box.YMax()};
    const float oo[2] = {o.x, o.y}, dd[2] = {d.x, d.y};
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this pair of sides: the ray is between them along its whole length or not at
        // all, and dividing would blow up.
        if (std::fabs(dd[axis]) < 1e-12f) {
            if (oo[axis] < lo[axis] || oo[axis] > hi[axis])
                return false;
            continue;
        }
        float t1 = (lo[axis] - oo[axis]) / dd[axis], t2 = (hi[axis] - oo[axis]) / dd[axis];
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    return true;
}

Rect Shape2D::Bounds() const
{
    if (kind == ShapeKind::Circle)
        return {center.x - radius, center.y - radius, radius * 2, radius * 2};
    return edges.Bounds();
}

// Borders count as inside. A polygon adds a thin band of kEdgeTolerance along its edges, since
// parity alone can go either way for a point on one.
bool Shape2D::ContainsPoint(const Vec2& p) const
{
    switch (kind) {
    case ShapeKind::Circle:
        return (p - center).SqrMagnitude() <= radius * radius;
    case ShapeKind::Polygon:
        return edges.InsideEvenOdd(p) || edges.AnyEdgeWithin(p, kEdgeTolerance);
    case ShapeKind::Edges:
        return edges.AnyEdgeWithin(p, kEdgeTolerance);
    default:
        return false;
    }
}

bool Shape2D::ContainsPoint(const Vec2& p, float tolerance) const
{
    return kind == ShapeKind::Polygon && (edges.InsideEvenOdd(p) || edges.AnyEdgeWithin(p, tolerance));
}

// For a polygon, a centre in the fill settles it however far the edges are; otherwise some edge
// must come within r. A tiny r is raised to kEdgeTolerance, so a circle of radius 0 acts like
// ContainsPoint.
bool Shape2D::OverlapsCircle(const Vec2& c, float r) const
{
    switch (kind) {
    case ShapeKind::Circle: {
        float s = radius + r;
        return (c - center).SqrMagnitude() <= s * s;
    }
    case ShapeKind::Polygon:
        return edges.InsideEvenOdd(c) || edges.AnyEdgeWithin(c, std::max(r, kEdgeTolerance));
    case ShapeKind::Edges:
        return edges.AnyEdgeWithin(c, std::max(r, kEdgeTolerance));
    default:
        return false;
    }
}

bool Shape2D::Raycast(const Vec2& o, const Vec2& d, float maxDistance, ShapeHit& hit) const
{
    if (kind == ShapeKind::None)
        return false;
    // A ray that starts in a filled shape hits at once, at distance 0, facing back along d. Edge
    // chains are left out, so a ray starting on a chain goes to the edge test. A zero d turns the
    // query into a point test with a zero normal.
    if (d.SqrMagnitude() == 0 || (kind != ShapeKind::Edges && ContainsPoint(o))) {
        if (!ContainsPoint(o))
            return false;
        hit.point = o;
        hit.distance = 0;
        hit.normal = d.SqrMagnitude() > 0 ? -d : Vec2{};
        return true;
    }
    if (kind == ShapeKind::Circle) {
        Vec2 m = o - center;
        // Solves t² + 2bt + c = 0, which assumes d has length 1. For a circle at (5,0) of radius 1
        // and a ray from (0,0) along (1,0), b = -5, c = 24, disc = 1 and t = 5 - 1 = 4.
        float b = Dot(m, d);
        float c = m.SqrMagnitude() - radius * radius;
        // The origin is outside and the ray heads away from the centre, so both roots are
        // negative.
        if (c > 0 && b > 0)
            return false;
        float disc = b * b - c;
        if (disc < 0)
            return false;
        float t = -b - std::sqrt(disc);
        if (t < 0)
            t = 0;
        if (t > maxDistance)
            return false;
        hit.distance = t;
        hit.point = o + d * t;
        hit.normal = (hit.point - center).Normalized();
        return true;
    }
    return edges.Raycast(o, d, maxDistance, hit);
}

// Works from cheap tests to dear ones: boxes, circles, one corner, edge crossings, then every
// vertex.
bool Shape2D::Overlaps(const Shape2D& other) const
{
    if (kind == ShapeKind::None || other.kind == ShapeKind::None)
        return false;
    // Inclusive: shapes that only touch still overlap.
    Rect a = Bounds(), b = other.Bounds();
    if (a.XMax() < b.x || b.XMax() < a.x || a.YMax() < b.y || b.YMax() < a.y)
        return false;
    if (kind == ShapeKind::Circle)
        return other.OverlapsCircle(center, radius);
    if (other.kind == ShapeKind::Circle)
        return OverlapsCircle(other.center, other.radius);
    // Both are edge sets: crossing edges, or one inside the other's fill.
    const Shape2D& small = edges.EdgeCount() <= other.edges.EdgeCount() ? *this : other;
    const Shape2D& large = &small == this ? other : *this;
    // The common case first: a small shape with a corner inside a large area (a hotspot on the walkable floor).
    if (large.kind == ShapeKind::Polygon && !small.paths.empty() && !small.paths[0].empty() && large.edges.InsideEvenOdd(small.paths[0][0]))
        return true;
    // Loops over the set with fewer edges and queries the other, so the longer list is the one
    // searched through its grid.
    for (int e = 0; e < small.edges.EdgeCount(); ++e)
        if (large.edges.AnySegmentIntersects(small.edges.EdgeStart(e), small.edges.EdgeEnd(e)))
            return true;
    // With no edges crossing, one shape can still lie inside the other. All paths are checked
    // since separate ones may lie far apart, and both directions since either shape may be the
    // inner one.
    auto anyVertexInside = [](const Shape2D& from, const Shape2D& into) {
        if (into.kind != ShapeKind::Polygon)
            return false;
        for (auto& path : from.paths)
            for (auto& p : path)
                if (into.edges.InsideEvenOdd(p))
                    return true;
        return false;
    };
    return anyVertexInside(*this, other) || anyVertexInside(other, *this);
}

Vec2 Shape2D::ClosestBoundaryPoint(const Vec2& p) const
{
    if (kind == ShapeKind::Circle) {
        Vec2 d = p - center;
        // At the exact centre every boundary point is equally near, so the one towards +x is
        // taken.
        return d.SqrMagnitude() > 0 ? center + d.Normalized() * radius : center + Vec2{radius, 0};
    }
    // out starts as p, so a shape without edges returns the point unchanged.
    Vec2 out = p;
    edges.ClosestPoint(p, out);
    return out;
}

// ---- Contacts ----

bool CollideCircles(const Vec2& ca, float ra, const Vec2& cb, float rb, Manifold& m)
{
    Vec2 d = cb - ca;
    float dist2 = d.SqrMagnitude();
    float r = ra + rb;
    // Circles that just touch make no contact here, while Shape2D::Overlaps counts touching.
    if (dist2 >= r * r)
        return false;
    float dist = std::sqrt(dist2);
    // The normal points from a to b; coincident centres give no direction, so a fixed one is used.
    // Radii of 2 at (0,0) and (3,0) give normal (1,0), penetration 1 and point (2,0).
    m.normal = dist > 1e-6f ? d / dist : Vec2{0, 1};
    m.penetration = r - dist;
    m.point = ca + m.normal * ra;
    return true;
}

namespace {

// p is inside when it lies on the same side of each edge, whichever way the outline winds. A zero,
// with p on an edge's line, casts no vote, so points on the border pass.
bool InsideConvex(const Vec2& p, const std::vector<Vec2>& poly)
{
    if (poly.size() < 3)
        return false;
    float sign = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        float c = Cross(poly[(i + 1) % poly.size()] - poly[i], p - poly[i]);
        if (c == 0)
            continue;
        if (sign == 0)
            sign = c;
        else if ((c > 0) != (sign > 0))
            return false;
    }
    return true;
}

// Gives the outline's extent along axis. The values are distances only if axis has length 1.
void Project(const std::vector<Vec2>& poly, const Vec2& axis, float& lo, float& hi)
{
    lo = kInf;
    hi = -kInf;
    for (auto& p : poly) {
        float v = Dot(p, axis);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

// Mean of the corners, not the centre of area; it is used just to tell which side a shape lies on.
Vec2 Centroid(const std::vector<Vec2>& poly)
{
    Vec2 c;
    for (auto& p : poly)
        c += p;
    return poly.empty() ? c : c / static_cast<float>(poly.size());
}

} // namespace

// Finds the nearest boundary point and takes the normal from the circle towards the outline. A
// pair of points is handled as a single edge, which has no inside.
bool CollideCircleConvex(const Vec2& c, float r, const std::vector<Vec2>& poly, Manifold& m)
{
    if (poly.size() < 2)
        return false;
    const size_t n = poly.size();
    const size_t edgesCount = n == 2 ? 1 : n;
    Vec2 best;
    float bestD = kInf;
    for (size_t i = 0; i < edgesCount; ++i) {
        Vec2 q = ClosestPointOnSegment(c, poly[i], poly[(i + 1) % n]);
        float d = (q - c).SqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    bool inside = InsideConvex(c, poly);
    float dist = std::sqrt(bestD);
    if (!inside && dist >= r)
        return false;
    Vec2 toSurface = best - c;
    if (inside) {
        // The centre is inside: push out through the nearest face.
        m.normal = dist > 1e-6f ? -(toSurface / dist) : (Centroid(poly) - c).Normalized();
        // The centre has to travel back to the face and then a further r. With r = 1 and the
        // centre 0.5 inside the right face, the normal is (-1,0) and the depth 1.5; moving against
        // the normal leaves the centre 1 beyond the face.
        m.penetration = r + dist;
    } else {
        m.normal = dist > 1e-6f ? toSurface / dist : (Centroid(poly) - c).Normalized();
        m.penetration = r - dist;
    }
    // The centre can coincide with both the nearest point and the centroid; some direction is
    // still needed, so a fixed one is given.
    if (m.normal.SqrMagnitude() == 0)
        m.normal = {0, -1};
    m.point = best;
    return true;
}

// Tries the normal of each edge of both outlines as a separating axis. One axis with a gap proves
// them apart; otherwise the axis of least overlap becomes the normal. Both outlines must be convex
// for that to hold.
bool CollideConvex(const std::vector<Vec2>& a, const std::vector<Vec2>& b, Manifold& m)
{
    if (a.size() < 2 || b.size() < 2)
        return false;
    float bestOverlap = kInf;
    Vec2 bestAxis;
    auto testAxes = [&](const std::vector<Vec2>& poly) {
        const size_t n = poly.size();
        const size_t count = n == 2 ? 1 : n;
        for (size_t i = 0; i < count; ++i) {
            Vec2 e = poly[(i + 1) % n] - poly[i];
            Vec2 axis = Vec2{-e.y, e.x}.Normalized();
            // Repeated points make an edge without a direction, which offers no axis.
            if (axis.SqrMagnitude() == 0)
                continue;
            float aLo, aHi, bLo, bHi;
            Project(a, axis, aLo, aHi);
            Project(b, axis, bLo, bHi);
            // Intervals that merely meet count as a gap, so touching outlines give no contact.
            if (aHi <= bLo || bHi <= aLo)
                return false;
            // The shorter push that separates them along this axis (a segment has no width of its own).
            float overlap = std::min(aHi - bLo, bHi - aLo);
            if (overlap < bestOverlap) {
                bestOverlap = overlap;
                bestAxis = axis;
            }
        }
        return true;
    };
    if (!testAxes(a) || !testAxes(b))
        return false;
    // Orient from a towards b. For a segment the centroids may coincide along the axis; then use a's motion-free
    // guess of the side b's centroid lies on.
    Vec2 dir = Centroid(b) - Centroid(a);
    // An edge normal may point either way, so it is flipped to run from a to b.
    if (Dot(dir, bestAxis) < 0)
        bestAxis = -bestAxis;
    if (b.size() == 2) {
        // Against a segment, the overlap along its normal must be measured to the side a's centre is on.
        Vec2 e = b[1] - b[0];
        Vec2 segN = Vec2{-e.y, e.x}.Normalized();
        float side = Dot(Centroid(a) - b[0], segN);
        // Applies just when the chosen axis is the segment's own normal, in either direction;
        // 0.999 leaves room for rounding.
        if (std::fabs(Dot(bestAxis, segN)) > 0.999f) {
            Vec2 n = side >= 0 ? -segN : segN; // from a into the segment
            float aLo, aHi;
            Project(a, n, aLo, aHi);
            float segV = Dot(b[0], n);
            bestAxis = n;
            // Depth of a past the segment's line. For a segment on y = 0 and an a spanning y -0.2
            // to 2 with its centre above, n is (0,-1), aHi is 0.2 and segV is 0, so the depth is
            // 0.2.
            bestOverlap = aHi - segV;
            if (bestOverlap <= 0)
                return false;
        }
    }
    m.normal = bestAxis;
    m.penetration = bestOverlap;
    // Report the deepest point of a along the normal.
    float deepest = -kInf;
    for (auto& p : a) {
        float v = Dot(p, bestAxis);
        // On a tie, as with a face lying flat against b, the first corner in the list is reported.
        if (v > deepest) {
            deepest = v;
            m.point = p;
        }
    }
    return true;
}

// Compares the turn at each corner with the first one that is not straight; a turn the other way
// means a dent. Either winding is accepted.
bool IsConvex(const std::vector<Vec2>& path)
{
    const size_t n = path.size();
    if (n < 3)
        return false;
    float sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = Cross(path[(i + 1) % n] - path[i], path[(i + 2) % n] - path[(i + 1) % n]);
        // Nearly straight corners and repeated points say nothing about the direction and are
        // passed over.
        if (std::fabs(c) < 1e-9f)
            continue;
        if (sign == 0)
            sign = c;
        else if ((c > 0) != (sign > 0))
            return false;
    }
    // If no corner turned, the points lie on one line and enclose nothing.
    return sign != 0;
}

} // namespace Engine
