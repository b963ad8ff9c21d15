#pragma once
// Route search over 2D polygon colliders: a visibility graph over the polygon's vertices, solved with Dijkstra.
// Line of sight is exact: a segment is clear when it crosses no edge of the mesh polygons' outlines or holes
// and stays inside them, tested against each polygon's edge grid (touching or running along an edge is allowed).
//
// A route can bend only at a vertex where the walkable side's angle is 180° or more, and only along links
// tangent to the outline there, so the search runs over those vertices and links alone (drawn from the cached
// matrix) and tests the links of the ends lazily, as Dijkstra reaches them; ties still go to the lowest index.
//
// With character evasion the graph of the unchanged mesh stays cached: a request retests only the links that
// come near a character's evasion shape, and adds the links of the shapes' corners. The shapes come and go as
// the polygon's last paths, so the collider keeps its world shape and edge index of the mesh meanwhile.
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "framework/navigation/NavigationEngine.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {
class Collider2D;
class PhysicsWorld2D;
class PolygonCollider2D;
class Shape2D;
} // namespace Engine

namespace Vask {

class NavigationMesh;

class NavigationEngine_PolygonCollider : public NavigationEngine {
    ENGINE_TYPE(NavigationEngine_PolygonCollider)
public:
    /// Square weight matrix, row-major; n × n entries.
    struct Graph {
        int n = 0;
        std::vector<float> weights;
    };

    /// Kept for data; route read-back is sized to the node count instead.
    int MAXNODES = 1000;
    /// Per polygon: the visibility graph with two placeholder end nodes.
    std::vector<Graph> allCachedGraphs;
    /// Radius of the line-of-sight circle samples.
    float searchRadius = 0.02f;
    Engine::Vec2 dir_n{0, 1}, dir_nne{0.37f, 0.93f}, dir_ne{0.71f, 0.71f}, dir_nee{0.93f, 0.37f};
    Engine::Vec2 dir_e{1, 0}, dir_see{0.93f, -0.37f}, dir_se{0.71f, -0.71f}, dir_sse{0.37f, -0.93f};
    Engine::Vec2 dir_s{0, -1}, dir_ssw{-0.37f, -0.93f}, dir_sw{-0.71f, -0.71f}, dir_sww{-0.93f, -0.37f};
    Engine::Vec2 dir_w{-1, 0}, dir_nww{-0.93f, 0.37f}, dir_nw{-0.71f, 0.71f}, dir_nnw{-0.37f, 0.93f};
    /// Per polygon: every vertex of every path, in world space.
    std::vector<std::vector<Engine::Vec2>> allVertexData;
    /// With character evasion, reuse the cached graph and retest only the links near the characters; false
    /// builds the whole graph on every request (the reference behaviour, for tests and benchmarks).
    bool reuseGraphWithEvasion = true;

    void OnReset(NavMeshBase* navMesh) override;
    std::vector<Engine::Vec3> GetPointsArray(const Engine::Vec3& originPos, const Engine::Vec3& targetPos, Char* character = nullptr) override;
    Engine::Vec3 GetPointNear(const Engine::Vec3& point, float minDistance, float maxDistance) override;
    void TurnOn(NavMeshBase* navMesh) override;
    void ResetHoles(NavMeshBase* navMesh) override;
    /// Reduces every polygon to its outline, merges the mesh's holes into the first, and optionally rebuilds vertices and caches.
    void ResetHoles(NavigationMesh* navMesh, bool rebuild);

    /// Whether segment a → b stays in the active mesh's walkable area: it crosses no outline or hole edge and
    /// never leaves the polygons (touching or running along an edge is allowed). A zero-length line is clear.
    bool IsLineClear(const Engine::Vec2& a, const Engine::Vec2& b);
    /// Weight matrix of the points (−1 for no edge); with useCache only the rows of nodes 0 and 1 are recomputed.
    const std::vector<float>& pointsToWeight(const std::vector<Engine::Vec2>& points, bool useCache, int polyIndex);
    /// Dijkstra predecessor table, or empty when the destination cannot be reached.
    static std::vector<int> buildSpanningTree(int source, int destination, const std::vector<float>& weight);
    /// Node list from destination back to source.
    static std::vector<int> getShortestPath(int source, int destination, const std::vector<int>& precede);
    /// The vertex when it lies on the polygon, else the nearest sampled edge point.
    Engine::Vec2 GetNearestToMesh(const Engine::Vec2& vertex, Engine::PolygonCollider2D* poly, bool hasMultiple);
    /// Nearest of the edge samples at tenths of every edge of every path.
    static Engine::Vec2 GetNearestOffMesh(const Engine::Vec2& vertex, Engine::PolygonCollider2D* poly);
    /// [origin, target, vertices...], leaving out vertices equal to an end when asked; `vertexOfNode`, when
    /// given, receives each node's index in `vertices` (−1 for the ends).
    static std::vector<Engine::Vec2> AddEndsToList(const std::vector<Engine::Vec2>& vertices, const Engine::Vec2& origin,
                                                   const Engine::Vec2& target, bool checkForDuplicates,
                                                   std::vector<int>* vertexOfNode = nullptr);
    /// Cuts evasion holes for the scene's characters into the first polygon.
    void AddCharHoles(const std::vector<Engine::PolygonCollider2D*>& navPolys, Char* charToExclude, NavigationMesh* navigationMesh);
    /// The second sample from a towards b that overlaps the walkable area; none when there is none.
    std::optional<Engine::Vec2> GetLineIntersect(const Engine::Vec2& a, const Engine::Vec2& b);
    /// Refreshes the cached graph of polygon i.
    void CreateCache(int i);
    /// Refreshes the world-space vertices of polygon i.
    void RebuildVertexArray(int i, Engine::PolygonCollider2D* poly);

protected:
    /// Prepares polygon i for route searches once its vertices are rebuilt: its visibility graph here.
    virtual void RebuildCache(int i, Engine::PolygonCollider2D* poly);
    /// Whether what RebuildCache made for polygon i still holds its mesh of `meshPoints` points.
    virtual bool CacheCurrent(size_t i, size_t meshPoints) const;
    /// Called instead of RebuildCache for a polygon whose cache still holds its mesh.
    virtual void KeepCache(int i);
    /// Notes that polygon i's cache now holds its current mesh.
    void NoteCacheBuilt(size_t i);
    /// Whether polygon i's mesh is the `meshPoints` points its cache was built from.
    bool MeshUnchanged(size_t i, size_t meshPoints) const
    {
        return i < meshEdits.size() && i < cacheEdits.size() && meshEdits[i] == cacheEdits[i] && cachePoints[i] == meshPoints;
    }
    /// Whether the last request cut evasion shapes into the first polygon.
    bool HasEvasionShapes() const { return !evasionBounds.empty(); }
    /// The route over polygon p from the snapped origin o to the snapped target t (o first, t last), with the
    /// mesh's evasion shapes cut in; false when t cannot be reached from o.
    virtual bool FindRoute(size_t p, const Engine::Vec2& o, const Engine::Vec2& t, bool useCache, std::vector<Engine::Vec2>& route);
    NavigationMesh* ActiveMesh() const;

private:
    /// The mesh's usable polygons as world shapes, the tolerance of line tests, and the mesh's physics, taken
    /// once before a batch of line tests and queries (valid until the mesh's paths or pose change).
    void PrepareRegion(NavigationMesh* mesh);
    bool LineClearInRegion(const Engine::Vec2& a, const Engine::Vec2& b) const;
    /// Strictly inside one of the prepared shapes (even-odd, no tolerance).
    bool InsideRegion(const Engine::Vec2& p) const;
    /// Whether neither side of a line through p in direction `along` is walkable just beside it.
    bool OnSeam(const Engine::Vec2& p, const Engine::Vec2& along) const;
    /// Notes whether the prepared mesh has an edge with no walkable area on either side.
    void FindSeams();
    /// The physics of the prepared mesh's world (the current world's before any preparation).
    Engine::PhysicsWorld2D* QueryWorld() const;
    /// Per polygon: each vertex's neighbours on its path, which vertices can be a route's bend, and the cached
    /// links between those (clear and tangent at both ends), as lists per vertex.
    struct BendGraph {
        std::vector<int> prev, next;
        std::vector<char> bend;
        std::vector<int> offsets, linkTo;
        std::vector<float> linkWeight;
        /// False when the mesh has several polygons: every vertex and clear link is then kept.
        bool filtered = false;
    };
    /// Draws polygon p's bend graph from its cached matrix (the region prepared).
    void BuildBendGraph(int p);
    /// Whether the line from `from` through vertex v of polygon p leaves both of v's path neighbours on one side.
    bool TangentAt(int p, int v, const Engine::Vec2& from) const;
    /// Dijkstra from node 0 to node 1 over nodes = [origin, target, vertices of polygon p (without those equal
    /// to an end when vertexOfNode says so)]: the predecessor table, empty when the target cannot be reached.
    /// Links between unchanged mesh vertices come from the bend graph unless they pass near an evasion shape.
    std::vector<int> SearchRoute(const std::vector<Engine::Vec2>& nodes, const std::vector<int>& vertexOfNode, int p);
    /// Whether point p lies within the (padded) bounds of an evasion shape.
    bool NearEvasionShape(const Engine::Vec2& p) const;
    /// Whether the evasion shapes cut into polygon p change the walkable area right round a point.
    bool ChangedByEvasion(int p, const Engine::Vec2& at) const;
    /// Whether segment ab misses the (padded) bounds of every evasion shape.
    bool MissesEvasionShapes(const Engine::Vec2& a, const Engine::Vec2& b) const;
    /// Whether polygon p's cached graph and bend graph are those of its current mesh of `meshPoints` points.
    bool CacheHoldsMesh(size_t p, size_t meshPoints) const;
    void WarnAboutEvasion() const;
    int NavLayerMask() const;
    void UpdateSearchRadius(const NavigationMesh* mesh);

    /// Single result slot of overlap queries, so they allocate nothing.
    static inline std::vector<Engine::Collider2D*> results{nullptr};
    std::vector<float> scratch;
    std::vector<const Engine::Shape2D*> regionShapes;
    float lineTolerance = 1e-5f;
    /// The mesh has seams (edges with no walkable area on either side) that line tests must not run along.
    bool seams = false;
    Engine::PhysicsWorld2D* physics = nullptr;
    std::vector<BendGraph> bendGraphs;
    /// Hole paths as merged into the first polygon by the last hole reset, in list order.
    struct MergedHole {
        const Engine::PolygonCollider2D* hole = nullptr;
        uint64_t holeVersion = 0, meshVersion = 0;
        Engine::Vec2 holeOffset, meshOffset;
        std::vector<Engine::Vec2> source, local;
    };
    std::vector<MergedHole> mergedHoles;
    /// Per polygon: each path's local points and their world points, for the pose `version` and `offset`, and
    /// where each path ends in the polygon's vertex array.
    struct WorldPaths {
        uint64_t version = 0;
        Engine::Vec2 offset;
        std::vector<std::pair<std::vector<Engine::Vec2>, std::vector<Engine::Vec2>>> paths;
        std::vector<int> ends;
    };
    std::vector<WorldPaths> worldPaths;
    /// Per polygon: how many of its vertices the cached graph holds (the mesh without evasion shapes).
    std::vector<size_t> cachedVertexCounts;
    /// Per polygon: how often the points its cache was built from changed, how often they had when it was
    /// built, and how many there were.
    std::vector<uint64_t> meshEdits, cacheEdits;
    std::vector<size_t> cachePoints;
    /// The first polygon's points before the evasion shapes of the last request.
    size_t meshPointsOfFirst = 0;
    /// Bounds of the evasion shapes cut by the last request (world space); empty when none are cut.
    std::vector<Engine::Rect> evasionBounds;
    /// The mesh whose vertices and graphs are held; another active mesh is prepared before its first route.
    Engine::Ref<NavigationMesh> preparedMesh;
};

} // namespace Vask
