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
    /// Per cell of the last Build: its first entry in `cellTriangles`, which lists the cell's triangles.
    std::vector<int> cellTriangleStart, cellTriangles;

    void Build(const Triangulation& m);
    /// On cells equal to `base` (a copy, or after Restore(base)): the cells of `m` after paths were cut into
    /// the triangulation `base` was built from (`changed` are the triangles written, `remarked` those not
    /// written whose walkable mark changed, `baseTriangles` its triangle count then). Cells untouched by the
    /// cut stay, every other walkable triangle becomes a cell of its own; the work is that of the cut.
    void Patch(const ConvexPolygons& base, const Triangulation& m, const std::vector<int>& changed, const std::vector<int>& remarked,
               int baseTriangles);
    /// Puts back what Patch changed, so the cells equal `base` again.
    void Restore(const ConvexPolygons& base);
    int Count() const { return static_cast<int>(start.size()) - 1; }
    int Size(int p) const { return start[static_cast<size_t>(p) + 1] - start[static_cast<size_t>(p)]; }
    int Vertex(int p, int i) const { return verts[static_cast<size_t>(start[static_cast<size_t>(p)] + i)]; }
    int Neighbour(int p, int i) const { return nbrs[static_cast<size_t>(start[static_cast<size_t>(p)] + i)]; }

private:
    /// Entries of `polygonOf` and `nbrs` that Patch rewrote, for Restore.
    std::vector<int> patchedTriangles, patchedNeighbours;
};

} // namespace Vask
