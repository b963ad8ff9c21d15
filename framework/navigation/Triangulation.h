#pragma once
// A constrained triangulation of filled 2D paths (even-odd, so later paths carve holes): the points are
// inserted one by one into a Delaunay triangulation inside an enclosing triangle, every path edge is then
// forced in by flipping the edges it crosses (split where two path edges cross), and each triangle is
// walkable when an odd number of path edges separates it from the outside. More paths can be cut into a
// built triangulation, which is how a cached mesh takes a request's evasion shapes, and taken out again by
// putting back what they changed.
#include "engine/math/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vask {

class Triangulation {
public:
    struct Point {
        double x = 0, y = 0;
    };
    struct Triangle {
        /// Vertices, counter-clockwise.
        int v[3];
        /// Neighbour across the edge opposite v[i]; −1 beyond the enclosing triangle.
        int n[3];
        /// How many path edges run along the edge opposite v[i].
        uint16_t c[3];
        bool walkable;
    };

    /// Points, the enclosing triangle's three first; world coordinates.
    std::vector<Point> points;
    std::vector<Triangle> triangles;
    /// Per point: the far ends of the two walkable-area boundary edges at it, or −1 and −1 when it has some
    /// other number of them.
    std::vector<std::array<int, 2>> walls;

    /// Triangulates the paths (each closed, world space) from scratch and marks the walkable triangles.
    void Build(const std::vector<std::vector<Engine::Vec2>>& paths);
    /// Marks every triangle again after a cut instead of those the cut can reach (the reference behaviour,
    /// for tests and benchmarks).
    bool classifyWhole = false;

    /// Cuts more closed paths into a built triangulation and marks the walkable triangles again where the
    /// cut reaches (the triangles it wrote and those inside the new paths); `changed`, when given, receives
    /// every triangle index written (new or reshaped), and `remarked` those not written whose walkable mark
    /// changed.
    void AddPaths(const std::vector<std::vector<Engine::Vec2>>& paths, std::vector<int>* changed = nullptr,
                  std::vector<int>* remarked = nullptr);
    /// Makes this triangulation, a copy of `base` with paths added since, equal to `base` again, at the cost
    /// of what the added paths changed.
    void Restore(const Triangulation& base);
    /// The triangle whose closed area holds p (a walkable one where p lies on a shared edge or vertex), or −1
    /// when p lies beyond the enclosing triangle.
    int Locate(const Point& p) const;
    /// Vertex index of the point equal to p in triangle t, or −1.
    int VertexAt(int t, const Point& p) const;
    /// Index (0..2) of vertex v in triangle t, or −1.
    int IndexOf(int t, int v) const;
    /// Triangles, walkable or not (the enclosing ones included).
    int TriangleCount() const { return static_cast<int>(triangles.size()); }

private:
    int InsertPoint(const Point& p, int hint);
    void InsertPaths(const std::vector<std::vector<Engine::Vec2>>& paths);
    void InsertSegment(int a, int b);
    void Classify();
    /// Classify for the triangles a cut by `paths` can have changed: those written (`cut`) and, spreading from
    /// them, those the new paths enclose; then the walls at their corners. False when the cut has no
    /// unchanged triangle beside it to start from.
    bool ClassifyCut(const std::vector<int>& cut, const std::vector<std::vector<Engine::Vec2>>& paths, std::vector<int>& remarked);
    /// The walls at vertex v, as the whole-mesh pass finds them (in triangle and edge order).
    void WallsAt(int v);
    /// Notes a triangle or a point as altered since the last Build or Restore, while tracking.
    void Touch(int t);
    void TouchPoint(int v);
    void SplitTriangle(int t, int p);
    void SplitEdge(int t, int i, int p);
    void Flip(int t, int i);
    void Legalize(int p);
    /// Replaces the neighbour link across edge (a, b) of triangle t with `to`.
    void Relink(int t, int a, int b, int to);
    /// A triangle with vertices a, b, c (counter-clockwise) and the given neighbours and edge counts.
    void Set(int t, int a, int b, int c, int na, int nb, int nc, uint16_t ca, uint16_t cb, uint16_t cc);
    int Walk(const Point& p, int from) const;

    std::vector<int> vertexTriangle; ///< one triangle at each vertex
    std::vector<int> legalize;       ///< scratch stack of triangles to check
    int lastTriangle = 0;
    mutable uint32_t walkTurn = 0;
    std::vector<int>* written = nullptr;
    /// Triangles and points altered since the last Build or Restore (while `tracking`), each once.
    std::vector<int> touched, touchedPoints;
    std::vector<uint8_t> isTouched, isTouchedPoint;
    bool tracking = false;
    // Scratch of ClassifyCut: stamps of the triangles cut and of those whose parity is known, and the parities.
    std::vector<uint32_t> cutStamp, knownStamp;
    std::vector<int8_t> parity;
    uint32_t turn = 0;
};

} // namespace Vask
