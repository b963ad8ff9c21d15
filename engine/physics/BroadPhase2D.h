#pragma once
// A uniform grid over a snapshot of bounding boxes, so a box query visits only the boxes in the cells it
// touches. Rebuilt from scratch each time (linear in the boxes); cell size follows the boxes' average size, so
// a few huge boxes (a walkable area, a room trigger) do not make every small box share one cell.
#include "engine/math/Rect.h"

#include <cstdint>
#include <vector>

namespace Engine {

class BroadPhase2D {
public:
    /// Indexes the boxes (their positions in `boxes` are the ids queries report).
    void Build(const std::vector<Rect>& boxes);
    /// Calls f(id) once for every box whose bounds touch r (closed intervals), in increasing id order.
    template <class F>
    void Query(const Rect& r, F&& f) const
    {
        Candidates(r, found);
        for (int id : found)
            f(id);
    }
    /// Number of boxes indexed.
    int Count() const { return static_cast<int>(rects.size()); }

private:
    void Candidates(const Rect& r, std::vector<int>& out) const;
    void CellRange(const Rect& r, int& x0, int& y0, int& x1, int& y1) const;

    std::vector<Rect> rects;
    Rect bounds;
    int nx = 1, ny = 1;
    float cellW = 1, cellH = 1;
    std::vector<int> cellOffsets, cellItems; ///< CSR lists of box ids per cell
    std::vector<int> unbounded;              ///< boxes with a non-finite side, outside the grid
    mutable std::vector<uint32_t> stamps;
    mutable uint32_t stamp = 0;
    mutable std::vector<int> found;
};

} // namespace Engine
