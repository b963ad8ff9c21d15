/*
 * Build copies the boxes, lays a grid over the finite ones and lists in each cell the ids of the
 * boxes that reach it. Candidates then reads the cells under a query box, skips ids it has already
 * met, tests the rest exactly and sorts the result. Boxes with a non-finite side stay in a
 * separate list that is tested directly. Queries are const but write shared scratch members, so
 * two of them must not run on one object at the same time.
 */
#include "engine/physics/BroadPhase2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// Edges count, unlike in Rect::Overlaps: x ranges 0..1 and 1..2 touch. A NaN side fails its
// comparison, so such a box touches nothing.
bool Touch(const Rect& a, const Rect& b) { return a.x <= b.XMax() && b.x <= a.XMax() && a.y <= b.YMax() && b.y <= a.YMax(); }

// Tests the far edges rather than the sizes, so a finite corner and width whose sum overflows also
// count as non-finite.
bool Finite(const Rect& r) { return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.XMax()) && std::isfinite(r.YMax()); }

/// Cells per side at most, so a degenerate spread of boxes cannot ask for a huge grid.
constexpr int kMaxSide = 256;

} // namespace

void BroadPhase2D::Build(const std::vector<Rect>& boxes)
{
    rects = boxes;
    stamps.assign(rects.size(), 0);
    stamp = 0;
    nx = ny = 1;
    unbounded.clear();
    for (size_t id = 0; id < rects.size(); ++id)
        if (!Finite(rects[id]))
            unbounded.push_back(static_cast<int>(id));
    // Also taken when there are no boxes at all. Two zero offsets describe a single empty cell.
    if (unbounded.size() == rects.size()) {
        bounds = {};
        cellOffsets.assign(2, 0);
        cellItems.clear();
        return;
    }
    float minX = std::numeric_limits<float>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    double sumW = 0, sumH = 0;
    for (const Rect& r : rects) {
        if (!Finite(r))
            continue;
        minX = std::min(minX, r.x);
        minY = std::min(minY, r.y);
        maxX = std::max(maxX, r.XMax());
        maxY = std::max(maxY, r.YMax());
        sumW += r.width;
        sumH += r.height;
    }
    bounds = Rect::MinMax(minX, minY, maxX, maxY);
    // Cells about the size of an average box: each box lands in a few cells, each cell holds a few boxes.
    const double n = static_cast<double>(rects.size() - unbounded.size());
    // The floor keeps the divisions below from hitting zero when all boxes are points or lines.
    const double avgW = std::max(sumW / n, 1e-6), avgH = std::max(sumH / n, 1e-6);
    // Ties the grid to the number of boxes: 25 boxes allow 10 cells per side, about four cells per
    // box, and kMaxSide takes over above 16384 boxes.
    const int limit = std::clamp(static_cast<int>(std::ceil(std::sqrt(4 * n))), 1, kMaxSide);
    nx = std::clamp(static_cast<int>(std::ceil(bounds.width / avgW)), 1, limit);
    ny = std::clamp(static_cast<int>(std::ceil(bounds.height / avgH)), 1, limit);
    cellW = std::max(bounds.width / static_cast<float>(nx), 1e-6f);
    cellH = std::max(bounds.height / static_cast<float>(ny), 1e-6f);

    // Two passes: counts, then fill, so the lists are one allocation.
    cellOffsets.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny) + 1, 0);
    auto forCells = [&](const Rect& r, auto&& fn) {
        int x0, y0, x1, y1;
        CellRange(r, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                fn(static_cast<size_t>(y) * static_cast<size_t>(nx) + static_cast<size_t>(x));
    };
    // The count for a cell goes one slot further on, which leaves slot 0 at zero for the running
    // sum.
    for (const Rect& r : rects)
        if (Finite(r))
            forCells(r, [&](size_t cell) { ++cellOffsets[cell + 1]; });
    // Turns counts into start positions: counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2,
    // 2, 5, so cell 2 owns items 2 to 4.
    for (size_t i = 1; i < cellOffsets.size(); ++i)
        cellOffsets[i] += cellOffsets[i - 1];
    cellItems.assign(static_cast<size_t>(cellOffsets.back()), 0);
    // A copy of the starts serves as write positions, because cellOffsets itself must stay intact
    // for queries.
    std::vector<int> fill(cellOffsets.begin(), cellOffsets.end() - 1);
    for (size_t id = 0; id < rects.size(); ++id)
        if (Finite(rects[id]))
            forCells(rects[id], [&](size_t cell) { cellItems[static_cast<size_t>(fill[cell]++)] = static_cast<int>(id); });
}

// Building and querying share this mapping, so touching boxes meet in a common cell. The far edge
// of the bounds falls one past the last cell and is clamped back: with width 10 and 5 cells, x =
// 10 gives 5, then 4.
void BroadPhase2D::CellRange(const Rect& r, int& x0, int& y0, int& x1, int& y1) const
{
    auto cx = [&](float x) { return std::clamp(static_cast<int>(std::floor((x - bounds.x) / cellW)), 0, nx - 1); };
    auto cy = [&](float y) { return std::clamp(static_cast<int>(std::floor((y - bounds.y) / cellH)), 0, ny - 1); };
    x0 = cx(r.x);
    x1 = cx(r.XMax());
    y0 = cy(r.y);
    y1 = cy(r.YMax());
}

void BroadPhase2D::Candidates(const Rect& r, std::vector<int>& out) const
{
    out.clear();
    if (!Finite(r)) {
        // A query box without finite sides is compared with every box, as a plain loop would.
        for (size_t id = 0; id < rects.size(); ++id)
            if (Touch(r, rects[id]))
                out.push_back(static_cast<int>(id));
        return;
    }
    // Boxes with infinite or NaN sides are compared directly too.
    for (int id : unbounded)
        if (Touch(r, rects[static_cast<size_t>(id)]))
            out.push_back(id);
    if (rects.size() == unbounded.size() || !Touch(r, bounds)) {
        std::sort(out.begin(), out.end());
        return;
    }
    // A new stamp makes every box unseen without clearing the array. When the counter wraps to 0
    // the old marks are wiped, since they could equal a later stamp.
    if (++stamp == 0) {
        std::fill(stamps.begin(), stamps.end(), 0);
        stamp = 1;
    }
    int x0, y0, x1, y1;
    CellRange(r, x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t cell = static_cast<size_t>(y) * static_cast<size_t>(nx) + static_cast<size_t>(x);
            for (int i = cellOffsets[cell]; i < cellOffsets[cell + 1]; ++i) {
                const int id = cellItems[static_cast<size_t>(i)];
                if (stamps[static_cast<size_t>(id)] == stamp)
                    continue;
                stamps[static_cast<size_t>(id)] = stamp;
                if (Touch(r, rects[static_cast<size_t>(id)]))
                    out.push_back(id);
            }
        }
    // Ids arrive in cell order behind the unbounded ones, while Query promises increasing order.
    std::sort(out.begin(), out.end());
}

} // namespace Engine
