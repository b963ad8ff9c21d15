#pragma once
// Route search for large maps: each polygon (outline and holes) is cut into a constrained triangulation once,
// and a route is the exact shortest any-angle path over its triangles, found by an A* search over intervals
// of cell edges (the triangles merged into convex cells) seen from a root (the start or a corner the route turns at). Holes, ends, evasion shapes,
// the direct route and the fallbacks are the polygon engine's; only the search differs, so route lengths are
// the visibility graph's while memory and build time grow linearly with the map.
#include "framework/navigation/ConvexPolygons.h"
#include "framework/navigation/NavigationEngine_PolygonCollider.h"
#include "framework/navigation/Triangulation.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Vask {

class NavigationEngine_TriangleMesh : public NavigationEngine_PolygonCollider {
    ENGINE_TYPE(NavigationEngine_TriangleMesh)
public:
    /// Per polygon: its triangulation without evasion shapes, and the convex cells merged from it.
    std::vector<Triangulation> meshes;
    std::vector<ConvexPolygons> meshCells;
    /// Search nodes expanded by the last route (instrumentation).
    size_t lastExpansions = 0;

protected:
    void RebuildCache(int i, Engine::PolygonCollider2D* poly) override;
    bool CacheCurrent(size_t i, size_t meshPoints) const override;
    void KeepCache(int i) override { (void)i; }
    bool FindRoute(size_t p, const Engine::Vec2& o, const Engine::Vec2& t, bool useCache, std::vector<Engine::Vec2>& route) override;

private:
    using Point = Triangulation::Point;
    struct Node {
        int parent;
        /// Vertex the paths of this node last turned at; −1 for the start point.
        int root;
        Point r;
        /// The interval of the entry edge seen from the root: left and right ends, and the edge's vertices.
        Point L, R;
        int left, right;
        bool leftIsVertex, rightIsVertex;
        /// Cell the node expands into, and the one it came from.
        int tri, from;
        /// The root is a vertex of `tri`, so all of it is in sight.
        bool fan;
        bool final;
        double g, f;
    };

    /// The exact shortest route from o to t over the walkable triangles of m (o first); false when none.
    bool Search(const Triangulation& m, const Point& o, const Point& t, std::vector<Engine::Vec2>& route);
    /// A walkable triangle holding p, or one within `tolerance` of it; −1 when none.
    int WalkableAt(const Triangulation& m, const Point& p) const;
    void Expand(const Triangulation& m, const Node& n, int index);
    void ExpandFan(const Triangulation& m, const Node& n, int index);
    void PushInterval(const Triangulation& m, int parent, int root, const Point& r, double g, int poly, int from, int left,
                      int right, const Point& L, const Point& R);
    void PushFan(const Triangulation& m, int parent, int root, double g, int poly, int from);
    /// Position of vertex v in the cell's ring, or −1.
    int IndexIn(int poly, int v) const;
    void PushFinal(int parent, int root, const Point& r, double g);
    /// Keeps the best cost of reaching each turning vertex; false when g cannot beat it.
    bool WorthTurning(int vertex, double g);
    void Push(Node n);

    std::vector<size_t> meshPathCounts;
    Triangulation evaded;
    /// `evaded` and `evadedCells` are the first mesh's with the last request's shapes cut in (else they are
    /// copied afresh).
    bool evadedFromMesh = false;
    ConvexPolygons evadedCells;
    std::vector<int> changedTriangles, remarkedTriangles;
    /// The cells searched by the current request.
    const ConvexPolygons* cells = nullptr;
    double tolerance = 1e-5;
    // Scratch of one search.
    Point target;
    std::vector<Node> nodes;
    std::vector<std::pair<double, int>> open;
    std::vector<double> bestAtVertex;
    std::vector<int> touchedVertices;
    std::unordered_map<uint64_t, double> fanSeen;
    std::vector<uint32_t> targetStamp;
    uint32_t stamp = 0;
};

} // namespace Vask
