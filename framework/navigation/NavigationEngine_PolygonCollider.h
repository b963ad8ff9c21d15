#pragma once
// Route search over 2D polygon colliders: a visibility graph over the polygon's vertices, solved with Dijkstra,
// with line of sight tested by sampled circle overlaps on the navigation layer.
#include "engine/core/Handle.h"
#include "framework/navigation/NavigationEngine.h"

#include <optional>
#include <vector>

namespace Engine {
class Collider2D;
class PolygonCollider2D;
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

    void OnReset(NavMeshBase* navMesh) override;
    std::vector<Engine::Vec3> GetPointsArray(const Engine::Vec3& originPos, const Engine::Vec3& targetPos, Char* character = nullptr) override;
    Engine::Vec3 GetPointNear(const Engine::Vec3& point, float minDistance, float maxDistance) override;
    void TurnOn(NavMeshBase* navMesh) override;
    void ResetHoles(NavMeshBase* navMesh) override;
    /// Reduces every polygon to its outline, merges the mesh's holes into the first, and optionally rebuilds vertices and caches.
    void ResetHoles(NavigationMesh* navMesh, bool rebuild);

    /// Whether every circle sample along a → b overlaps the walkable area.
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
    /// [origin, target, vertices...], leaving out vertices equal to an end when asked.
    static std::vector<Engine::Vec2> AddEndsToList(const std::vector<Engine::Vec2>& vertices, const Engine::Vec2& origin,
                                                   const Engine::Vec2& target, bool checkForDuplicates);
    /// Cuts evasion holes for the scene's characters into the first polygon.
    void AddCharHoles(const std::vector<Engine::PolygonCollider2D*>& navPolys, Char* charToExclude, NavigationMesh* navigationMesh);
    /// The second sample from a towards b that overlaps the walkable area; none when there is none.
    std::optional<Engine::Vec2> GetLineIntersect(const Engine::Vec2& a, const Engine::Vec2& b);
    /// Refreshes the cached graph of polygon i.
    void CreateCache(int i);
    /// Refreshes the world-space vertices of polygon i.
    void RebuildVertexArray(int i, Engine::PolygonCollider2D* poly);

private:
    NavigationMesh* ActiveMesh() const;
    int NavLayerMask() const;
    void UpdateSearchRadius(const NavigationMesh* mesh);

    /// Single result slot of overlap queries, so they allocate nothing.
    static inline std::vector<Engine::Collider2D*> results{nullptr};
    std::vector<float> scratch;
    /// The mesh whose vertices and graphs are held; another active mesh is prepared before its first route.
    Engine::Ref<NavigationMesh> preparedMesh;
};

} // namespace Vask
