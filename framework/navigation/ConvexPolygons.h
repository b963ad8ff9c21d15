#pragma once
// The walkable triangles of a triangulation merged into convex polygons (greedily, across the longest inner
// edges first), so a route search crosses fewer and larger cells.
#include "framework/navigation/Triangulation.h"

#include <cstdint>
#include <vector>

namespace Vask {

class ConvexPolygons {
public:
    /// Per polygon: its first entry in `verts` and `nbrs` (one more entry closes the last polygon).
    std::vector<int> start;
    /// Vertex indices of the triangulation, counter-clockwise per polygon.
    std::vector<int> verts;
    /// The polygon across the edge from verts[i] to the polygon's next vertex; −1 at the area's boundary.
    std::vector<int> nbrs;
    /// Per triangle: the polygon holding it, −1 for triangles off the area.
    std::vector<int> polygonOf;

    /// Per ring entry: the cell's own triangle at that edge and the edge's index in it.
    std::vector<int> edgeTriangle;
    std::vector<uint8_t> edgeIndex;

    void Build(const Triangulation& m);
    /// The cells of `m` after paths were cut into the triangulation `base` was built from (`changed` are the
    /// triangles written, `baseTriangles` its triangle count then): cells untouched by the cut stay, every
    /// other walkable triangle becomes a cell of its own.
    void Patch(const ConvexPolygons& base, const Triangulation& m, const std::vector<int>& changed, int baseTriangles);
    int Count() const { return static_cast<int>(start.size()) - 1; }
    int Size(int p) const { return start[static_cast<size_t>(p) + 1] - start[static_cast<size_t>(p)]; }
    int Vertex(int p, int i) const { return verts[static_cast<size_t>(start[static_cast<size_t>(p)] + i)]; }
    int Neighbour(int p, int i) const { return nbrs[static_cast<size_t>(start[static_cast<size_t>(p)] + i)]; }
};

} // namespace Vask
