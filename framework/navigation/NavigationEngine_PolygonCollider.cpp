#include "framework/navigation/NavigationEngine_PolygonCollider.h"

#include "engine/core/Object.h"
#include "engine/physics/Geometry2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "engine/physics/ShapeColliders2D.h"
#include "framework/characters/Char.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/navigation/NavigationMesh.h"
#include "framework/scenes/SceneSettings.h"
#include "framework/variables/VarMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vask {

using Engine::Vec2;
using Engine::Vec3;

namespace {

Vec2 XY(const Vec3& v) { return Vec2(v.x, v.y); }

/// A collider's local point in world space (offset, then the object's transform).
Vec2 ColliderToWorld(const Engine::Collider2D& c, const Vec2& local)
{
    return XY(c.GetObject().transform.TransformPoint(Vec3(local.x + c.offset.x, local.y + c.offset.y, 0)));
}

/// A world point in a polygon's local path space (the inverse of ColliderToWorld).
Vec2 WorldToCollider(const Engine::Collider2D& c, const Vec2& world)
{
    Vec3 local = c.GetObject().transform.InverseTransformPoint(Vec3(world.x, world.y, c.GetObject().transform.GetPosition().z));
    return Vec2(local.x - c.offset.x, local.y - c.offset.y);
}

/// The message form of vectors: "(x, y)" in the general float form.
std::string Text(const Vec2& v) { return "(" + VarMath::FormatGeneral(v.x) + ", " + VarMath::FormatGeneral(v.y) + ")"; }
std::string Text(const Vec3& v)
{
    return "(" + VarMath::FormatGeneral(v.x) + ", " + VarMath::FormatGeneral(v.y) + ", " + VarMath::FormatGeneral(v.z) + ")";
}

bool ApproximatelyMinusOne(float w) { return VarMath::Approximately(w, -1.0f); }

} // namespace

NavigationMesh* NavigationEngine_PolygonCollider::ActiveMesh() const
{
    SceneSettings* settings = KickStarter::sceneSettings();
    return settings ? dynamic_cast<NavigationMesh*>(settings->navMesh.Get()) : nullptr;
}

int NavigationEngine_PolygonCollider::NavLayerMask() const
{
    NavigationMesh* mesh = ActiveMesh();
    if (!mesh)
        return Engine::LayerMask::AllLayers;
    return static_cast<int>(1u << static_cast<unsigned>(mesh->GetObject().layer));
}

void NavigationEngine_PolygonCollider::UpdateSearchRadius(const NavigationMesh* mesh)
{
    if (mesh)
        searchRadius = 0.1f - 0.08f * std::clamp(mesh->accuracy, 0.0f, 1.0f);
}

void NavigationEngine_PolygonCollider::PrepareRegion(NavigationMesh* mesh)
{
    regionShapes.clear();
    physics = nullptr;
    if (!mesh)
        return;
    physics = &Engine::PhysicsWorld2D::Of(mesh->GetWorld());
    float minX = std::numeric_limits<float>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    for (Engine::PolygonCollider2D* poly : mesh->PolygonColliders()) {
        if (!poly || !poly->IsUsable())
            continue;
        const Engine::Shape2D& shape = poly->WorldShape();
        if (shape.kind != Engine::ShapeKind::Polygon || shape.edges.EdgeCount() == 0)
            continue;
        regionShapes.push_back(&shape);
        const Engine::Rect b = shape.Bounds();
        minX = std::min(minX, b.x);
        minY = std::min(minY, b.y);
        maxX = std::max(maxX, b.XMax());
        maxY = std::max(maxY, b.YMax());
    }
    // A millionth of the area's size: above float rounding of edge samples, far below any wall worth keeping,
    // and the same in any map unit.
    const float extent = regionShapes.empty() ? 0.0f : std::max(maxX - minX, maxY - minY);
    lineTolerance = extent > 0 && std::isfinite(extent) ? extent * 1e-6f : Engine::kEdgeTolerance;
}

Engine::PhysicsWorld2D* NavigationEngine_PolygonCollider::QueryWorld() const
{
    return physics ? physics : Engine::PhysicsWorld2D::Current();
}

bool NavigationEngine_PolygonCollider::LineClearInRegion(const Vec2& a, const Vec2& b) const
{
    if (a.x == b.x && a.y == b.y)
        return true;
    return !regionShapes.empty() && Engine::SegmentInside(regionShapes, a, b, lineTolerance);
}

// ---- Reset and activation ----

void NavigationEngine_PolygonCollider::OnReset(NavMeshBase* navMesh)
{
    is2D = true;
    auto* mesh = dynamic_cast<NavigationMesh*>(navMesh);
    if (!mesh) {
        VaskDebug::LogWarning("Could not initialise NavMesh - was one set as the Default in the Scene Manager?");
        return;
    }
    ResetHoles(mesh, true);
    if (mesh->characterEvasion == CharacterEvasion::None)
        return;
    const auto& polys = mesh->PolygonColliders();
    if (polys.size() > 1)
        VaskDebug::LogWarning("Character evasion is enabled for NavMesh '" + mesh->GetObject().name +
                                  "', but only its first Polygon Collider will be affected.",
                              &mesh->GetObject());
    for (Engine::PolygonCollider2D* p : polys) {
        if (!p->isTrigger)
            VaskDebug::LogWarning("The Polygon Collider on NavMesh '" + mesh->GetObject().name +
                                      "' is not a Trigger - it should be one for character evasion to work.",
                                  &mesh->GetObject());
        if (p->offset.x != 0 || p->offset.y != 0)
            VaskDebug::LogWarning("The Polygon Collider on NavMesh '" + mesh->GetObject().name +
                                      "' has a non-zero offset, which will cause pathfinding errors.",
                                  &mesh->GetObject());
    }
}

void NavigationEngine_PolygonCollider::TurnOn(NavMeshBase* navMesh)
{
    if (!navMesh)
        return;
    SettingsManager* settings = KickStarter::settingsManager();
    if (settings && !settings->navMeshLayer.empty()) {
        int layer = Engine::LayerMask::NameToLayer(settings->navMeshLayer);
        if (layer < 0)
            VaskDebug::LogError("Can't find layer " + settings->navMeshLayer + " - please define it in the Tags Manager and list it in the Settings Manager.");
        else
            navMesh->GetObject().layer = layer;
    }
    if (!navMesh->GetObject().GetComponent<Engine::Collider2D>())
        VaskDebug::LogWarning("A 2D Collider component must be attached to " + navMesh->GetObject().name +
                                  " for pathfinding to work - please attach one.",
                              &navMesh->GetObject());
}

// ---- Holes ----

void NavigationEngine_PolygonCollider::ResetHoles(NavMeshBase* navMesh)
{
    if (auto* mesh = dynamic_cast<NavigationMesh*>(navMesh))
        ResetHoles(mesh, true);
}

void NavigationEngine_PolygonCollider::ResetHoles(NavigationMesh* navMesh, bool rebuild)
{
    if (!navMesh)
        return;
    UpdateSearchRadius(navMesh);
    const auto& polys = navMesh->PolygonColliders();
    for (Engine::PolygonCollider2D* p : polys)
        p->SetPathCount(1);
    evasionBounds.clear();
    if (!polys.empty()) {
        Engine::PolygonCollider2D* first = polys[0];
        SettingsManager* settings = KickStarter::settingsManager();
        int offLayer = settings ? Engine::LayerMask::NameToLayer(settings->deactivatedLayer) : -1;
        for (auto& ref : navMesh->polygonColliderHoles) {
            Engine::PolygonCollider2D* hole = ref.Get();
            if (!hole || hole == first)
                continue;
            std::vector<Vec2> points;
            points.reserve(hole->Points().size());
            // Hole points pass through the mesh's inverse transform, so rotated meshes keep them in place.
            for (const Vec2& p : hole->Points())
                points.push_back(WorldToCollider(*first, ColliderToWorld(*hole, p)));
            first->SetPath(first->GetPathCount(), std::move(points));
            if (offLayer >= 0)
                hole->GetObject().layer = offLayer;
            hole->isTrigger = true;
        }
    }
    if (!rebuild)
        return;
    preparedMesh = navMesh;
    allVertexData.resize(polys.size());
    allCachedGraphs.resize(polys.size());
    for (size_t i = 0; i < polys.size(); ++i) {
        RebuildVertexArray(static_cast<int>(i), polys[i]);
        CreateCache(static_cast<int>(i));
    }
}

void NavigationEngine_PolygonCollider::RebuildVertexArray(int i, Engine::PolygonCollider2D* poly)
{
    if (i < 0 || !poly)
        return;
    if (allVertexData.size() <= static_cast<size_t>(i))
        allVertexData.resize(static_cast<size_t>(i) + 1);
    std::vector<Vec2>& out = allVertexData[static_cast<size_t>(i)];
    out.clear();
    for (int path = 0; path < poly->GetPathCount(); ++path)
        for (const Vec2& p : poly->GetPath(path))
            out.push_back(ColliderToWorld(*poly, p));
}

void NavigationEngine_PolygonCollider::CreateCache(int i)
{
    if (i < 0)
        return;
    if (allCachedGraphs.size() <= static_cast<size_t>(i))
        allCachedGraphs.resize(static_cast<size_t>(i) + 1);
    std::vector<Vec2> nodes{Vec2(0, 0), Vec2(0, 0)};
    if (static_cast<size_t>(i) < allVertexData.size())
        nodes.insert(nodes.end(), allVertexData[static_cast<size_t>(i)].begin(), allVertexData[static_cast<size_t>(i)].end());
    Graph& g = allCachedGraphs[static_cast<size_t>(i)];
    g.weights = pointsToWeight(nodes, false, i);
    g.n = static_cast<int>(nodes.size());
    if (cachedVertexCounts.size() <= static_cast<size_t>(i))
        cachedVertexCounts.resize(static_cast<size_t>(i) + 1, 0);
    cachedVertexCounts[static_cast<size_t>(i)] = nodes.size() - 2;
    NavigationMesh* mesh = ActiveMesh();
    if (mesh && mesh->characterEvasion != CharacterEvasion::None)
        VaskDebug::LogWarning("The NavMesh's 'Character evasion' setting should be set to 'None' for best performance on mobile devices.",
                              &mesh->GetObject());
}

// ---- Graph ----

bool NavigationEngine_PolygonCollider::IsLineClear(const Vec2& a, const Vec2& b)
{
    PrepareRegion(ActiveMesh());
    return LineClearInRegion(a, b);
}

const std::vector<float>& NavigationEngine_PolygonCollider::pointsToWeight(const std::vector<Vec2>& points, bool useCache, int polyIndex)
{
    const int n = static_cast<int>(points.size());
    const size_t un = static_cast<size_t>(n);
    PrepareRegion(ActiveMesh());
    auto edge = [&](int i, int j) {
        return LineClearInRegion(points[static_cast<size_t>(i)], points[static_cast<size_t>(j)])
                   ? Distance(points[static_cast<size_t>(i)], points[static_cast<size_t>(j)])
                   : -1.0f;
    };
    if (useCache && polyIndex >= 0 && static_cast<size_t>(polyIndex) < allCachedGraphs.size() &&
        allCachedGraphs[static_cast<size_t>(polyIndex)].n == n) {
        std::vector<float>& w = allCachedGraphs[static_cast<size_t>(polyIndex)].weights;
        for (int i = 0; i < 2 && i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (j < i)
                    continue; // (1, 0) was set with (0, 1)
                float value = i == j ? -1.0f : edge(i, j);
                w[static_cast<size_t>(i) * un + static_cast<size_t>(j)] = value;
                w[static_cast<size_t>(j) * un + static_cast<size_t>(i)] = value;
            }
        return w;
    }
    scratch.assign(un * un, -1.0f);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            float value = edge(i, j);
            scratch[static_cast<size_t>(i) * un + static_cast<size_t>(j)] = value;
            scratch[static_cast<size_t>(j) * un + static_cast<size_t>(i)] = value;
        }
    // A cache of the wrong size is replaced rather than indexed out of range.
    if (useCache && polyIndex >= 0) {
        if (allCachedGraphs.size() <= static_cast<size_t>(polyIndex))
            allCachedGraphs.resize(static_cast<size_t>(polyIndex) + 1);
        allCachedGraphs[static_cast<size_t>(polyIndex)] = Graph{n, scratch};
        if (cachedVertexCounts.size() <= static_cast<size_t>(polyIndex))
            cachedVertexCounts.resize(static_cast<size_t>(polyIndex) + 1, 0);
        cachedVertexCounts[static_cast<size_t>(polyIndex)] = un >= 2 ? un - 2 : 0;
        return allCachedGraphs[static_cast<size_t>(polyIndex)].weights;
    }
    return scratch;
}

const std::vector<float>& NavigationEngine_PolygonCollider::EvasionWeights(const std::vector<Vec2>& nodes, const std::vector<int>& vertexOfNode, int p)
{
    const Graph& cache = allCachedGraphs[static_cast<size_t>(p)];
    const size_t cn = static_cast<size_t>(cache.n);
    const int meshVertices = static_cast<int>(cachedVertexCounts[static_cast<size_t>(p)]);
    const size_t n = nodes.size();
    const size_t boxes = evasionBounds.size();
    // Which side of each evasion shape's bounds every node lies on (bits: left, right, below, above). A link
    // that misses the bounds of every shape passes nowhere the shapes changed, so its cached weight holds.
    // Every other link is tested again.
    std::vector<uint8_t> sides(n * boxes, 0);
    const float pad = lineTolerance;
    for (size_t i = 0; i < n; ++i)
        for (size_t b = 0; b < boxes; ++b) {
            const Engine::Rect& r = evasionBounds[b];
            const Vec2& v = nodes[i];
            sides[i * boxes + b] = static_cast<uint8_t>((v.x < r.x - pad ? 1 : 0) | (v.x > r.XMax() + pad ? 2 : 0) |
                                                        (v.y < r.y - pad ? 4 : 0) | (v.y > r.YMax() + pad ? 8 : 0));
        }
    // A link misses a box when both ends lie beyond one of its sides, or all four corners lie on one side of
    // the link's line.
    auto missesBox = [&](size_t i, size_t j, size_t b) {
        if ((sides[i * boxes + b] & sides[j * boxes + b]) != 0)
            return true;
        const Engine::Rect& r = evasionBounds[b];
        const Vec2 &p = nodes[i], &q = nodes[j];
        const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
        const double x0 = r.x - pad, x1 = r.XMax() + pad, y0 = r.y - pad, y1 = r.YMax() + pad;
        auto side = [&](double x, double y) { return dx * (y - p.y) - dy * (x - p.x); };
        const double c0 = side(x0, y0), c1 = side(x1, y0), c2 = side(x1, y1), c3 = side(x0, y1);
        return (c0 > 0 && c1 > 0 && c2 > 0 && c3 > 0) || (c0 < 0 && c1 < 0 && c2 < 0 && c3 < 0);
    };
    auto awayFromShapes = [&](size_t i, size_t j) {
        for (size_t b = 0; b < boxes; ++b)
            if (!missesBox(i, j, b))
                return false;
        return true;
    };
    // In one polygon a blocked link stays blocked unless an end lies in a shape's bounds: entering a shape
    // from outside means crossing its edge, which blocks the link as well.
    const bool single = regionShapes.size() == 1;
    auto outsideAll = [&](size_t i) {
        for (size_t b = 0; b < boxes; ++b)
            if (sides[i * boxes + b] == 0)
                return false;
        return true;
    };
    scratch.assign(n * n, -1.0f);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const int vi = vertexOfNode[i], vj = vertexOfNode[j];
            float value;
            const bool meshLink = vi >= 0 && vj >= 0 && vi < meshVertices && vj < meshVertices;
            const float cached = meshLink ? cache.weights[(static_cast<size_t>(vi) + 2) * cn + static_cast<size_t>(vj) + 2] : -1.0f;
            if (meshLink && cached < 0 && single && outsideAll(i) && outsideAll(j))
                value = -1.0f;
            else if (meshLink && awayFromShapes(i, j))
                value = cached;
            else
                value = LineClearInRegion(nodes[i], nodes[j]) ? Distance(nodes[i], nodes[j]) : -1.0f;
            scratch[i * n + j] = value;
            scratch[j * n + i] = value;
        }
    return scratch;
}

std::vector<int> NavigationEngine_PolygonCollider::buildSpanningTree(int source, int destination, const std::vector<float>& weight)
{
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(weight.size()))));
    if (source < 0 || destination < 0 || source >= n || destination >= n)
        return {};
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> D(static_cast<size_t>(n), inf);
    std::vector<int> precede(static_cast<size_t>(n), 100000);
    std::vector<char> visited(static_cast<size_t>(n), 0);
    D[static_cast<size_t>(source)] = 0;
    int current = source;
    while (current != destination) {
        if (current < 0)
            return {};
        visited[static_cast<size_t>(current)] = 1;
        const float* row = &weight[static_cast<size_t>(current) * static_cast<size_t>(n)];
        float best = inf;
        int next = -1;
        for (int j = 0; j < n; ++j) {
            if (visited[static_cast<size_t>(j)])
                continue;
            float w = row[j];
            // Distances are never negative, so only a negative weight needs the "approximately −1" test.
            float candidate = w < 0 && ApproximatelyMinusOne(w) ? inf : D[static_cast<size_t>(current)] + w;
            if (candidate < D[static_cast<size_t>(j)]) {
                D[static_cast<size_t>(j)] = candidate;
                precede[static_cast<size_t>(j)] = current;
            }
            if (D[static_cast<size_t>(j)] < best) {
                best = D[static_cast<size_t>(j)];
                next = j;
            }
        }
        current = next;
    }
    return precede;
}

std::vector<int> NavigationEngine_PolygonCollider::getShortestPath(int source, int destination, const std::vector<int>& precede)
{
    std::vector<int> path;
    const int n = static_cast<int>(precede.size());
    if (destination < 0 || destination >= n)
        return path;
    // The walk is bounded by the node count: a route can visit each node at most once.
    int node = destination;
    for (int steps = 0; steps <= n; ++steps) {
        path.push_back(node);
        if (node == source)
            return path;
        int prev = precede[static_cast<size_t>(node)];
        if (prev < 0 || prev >= n)
            break;
        node = prev;
    }
    return {};
}

// ---- Ends ----

Vec2 NavigationEngine_PolygonCollider::GetNearestToMesh(const Vec2& vertex, Engine::PolygonCollider2D* poly, bool hasMultiple)
{
    int mask = NavLayerMask();
    Engine::PhysicsWorld2D* world = QueryWorld();
    Engine::RaycastHit2D hit;
    if (world) {
        hit = world->Raycast(vertex - Vec2(0.005f, 0), Vec2(1, 0), 0.01f, mask);
        if (!hit.collider)
            hit = world->Raycast(vertex - Vec2(0, 0.005f), Vec2(0, 1), 0.01f, mask);
    }
    if (hit.collider && (!hasMultiple || hit.collider == poly))
        return vertex;
    return GetNearestOffMesh(vertex, poly);
}

Vec2 NavigationEngine_PolygonCollider::GetNearestOffMesh(const Vec2& vertex, Engine::PolygonCollider2D* poly)
{
    if (!poly)
        return vertex;
    Vec2 best = vertex;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int path = 0; path < poly->GetPathCount(); ++path) {
        const auto& local = poly->GetPath(path);
        for (size_t i = 0; i < local.size(); ++i) {
            Vec2 a = ColliderToWorld(*poly, local[i]);
            Vec2 b = ColliderToWorld(*poly, local[(i + 1) % local.size()]);
            for (int k = 0; k <= 10; ++k) {
                float f = static_cast<float>(k) / 10.0f;
                Vec2 sample(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
                float d = Distance(sample, vertex);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = sample;
                }
            }
        }
    }
    return best;
}

std::vector<Vec2> NavigationEngine_PolygonCollider::AddEndsToList(const std::vector<Vec2>& vertices, const Vec2& origin, const Vec2& target,
                                                                  bool checkForDuplicates, std::vector<int>* vertexOfNode)
{
    std::vector<Vec2> nodes;
    nodes.reserve(vertices.size() + 2);
    nodes.push_back(origin);
    nodes.push_back(target);
    if (vertexOfNode)
        vertexOfNode->assign({-1, -1});
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec2& v = vertices[i];
        if (checkForDuplicates && ((v.x == origin.x && v.y == origin.y) || (v.x == target.x && v.y == target.y)))
            continue;
        nodes.push_back(v);
        if (vertexOfNode)
            vertexOfNode->push_back(static_cast<int>(i));
    }
    return nodes;
}

// ---- Routes ----

std::vector<Vec3> NavigationEngine_PolygonCollider::GetPointsArray(const Vec3& originPos, const Vec3& targetPos, Char* character)
{
    NavigationMesh* mesh = ActiveMesh();
    if (!KickStarter::sceneSettings() || !mesh || mesh->PolygonColliders().empty()) {
        std::vector<Vec3> base = NavigationEngine::GetPointsArray(originPos, targetPos, character);
        lastStatus = NavRouteStatus::NoMesh;
        return base;
    }
    if (preparedMesh.Get() != mesh)
        ResetHoles(mesh, true);
    std::vector<Engine::PolygonCollider2D*> polys = mesh->PolygonColliders();
    UpdateSearchRadius(mesh);
    // Evasion switched off since the last request: its shapes go before anything reads the area.
    if (mesh->characterEvasion == CharacterEvasion::None && !evasionBounds.empty()) {
        ResetHoles(mesh, false);
        RebuildVertexArray(0, polys[0]);
    }
    physics = &Engine::PhysicsWorld2D::Of(mesh->GetWorld());
    AddCharHoles(polys, character, mesh);
    PrepareRegion(mesh);

    Vec2 origin = XY(originPos);
    Vec2 target = XY(targetPos);
    if (LineClearInRegion(origin, target)) {
        lastStatus = NavRouteStatus::Direct;
        return {targetPos};
    }

    const bool hasMultiple = polys.size() > 1;
    size_t p = 0;
    Vec2 o = origin;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < polys.size(); ++i) {
        Vec2 candidate = GetNearestToMesh(origin, polys[i], hasMultiple);
        float d = Distance(candidate, origin);
        if (d < bestDistance) {
            bestDistance = d;
            o = candidate;
            p = i;
        }
    }
    Vec2 t = GetNearestToMesh(target, polys[p], hasMultiple);

    const bool useCache = mesh->characterEvasion == CharacterEvasion::None;
    static const std::vector<Vec2> none;
    const std::vector<Vec2>& vertices = p < allVertexData.size() ? allVertexData[p] : none;
    // With the cache, vertices equal to an end stay, so node indices match the cached matrix.
    std::vector<int> vertexOfNode;
    std::vector<Vec2> nodes = AddEndsToList(vertices, o, t, !useCache, &vertexOfNode);
    const bool cacheHoldsMesh = p < allCachedGraphs.size() && p < cachedVertexCounts.size() &&
                                allCachedGraphs[p].n == static_cast<int>(cachedVertexCounts[p]) + 2 &&
                                cachedVertexCounts[p] <= vertices.size();
    const std::vector<float>& weights = !useCache && reuseGraphWithEvasion && cacheHoldsMesh
                                            ? EvasionWeights(nodes, vertexOfNode, static_cast<int>(p))
                                            : pointsToWeight(nodes, useCache, static_cast<int>(p));
    std::vector<int> precede = buildSpanningTree(0, 1, weights);
    if (precede.empty()) {
        VaskDebug::LogWarning("Pathfinding error - cannot build spanning tree from " + Text(o) + " to " + Text(t));
        lastStatus = NavRouteStatus::Unreachable;
        return {targetPos};
    }

    std::vector<int> path = getShortestPath(0, 1, precede);
    std::vector<Vec3> route;
    route.reserve(path.size());
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const Vec2& node = nodes[static_cast<size_t>(*it)];
        route.emplace_back(node.x, node.y, originPos.z);
    }
    // The first point is the snapped origin itself.
    if (route.size() >= 2)
        route.erase(route.begin());
    if (route.empty()) {
        VaskDebug::LogError("Error attempting to pathfind to point " + Text(targetPos) + " corrected = " + Text(t));
        lastStatus = NavRouteStatus::Unreachable;
        return {Vec3(o.x, o.y, originPos.z)};
    }
    lastStatus = NavRouteStatus::Found;
    return route;
}

// ---- Character evasion ----

void NavigationEngine_PolygonCollider::AddCharHoles(const std::vector<Engine::PolygonCollider2D*>& navPolys, Char* charToExclude,
                                                    NavigationMesh* navigationMesh)
{
    if (!navigationMesh || navigationMesh->characterEvasion == CharacterEvasion::None)
        return;
    ResetHoles(navigationMesh, false);
    if (navPolys.empty())
        return;
    Engine::PolygonCollider2D* first = navPolys[0];
    Vec3 scale = navigationMesh->GetObject().transform.GetLossyScale();
    StateHandler* state = KickStarter::stateHandler();
    if (scale.x != 1 || scale.y != 1 || scale.z != 1) {
        VaskDebug::LogWarning("Cannot create evasion Polygons inside NavMesh '" + navigationMesh->GetObject().name +
                                  "' because it has a non-unit scale.",
                              &navigationMesh->GetObject());
    } else if (state) {
        std::vector<Vec2> dirs;
        switch (navigationMesh->characterEvasionPoints) {
        case CharacterEvasionPoints::Four: dirs = {dir_n, dir_e, dir_s, dir_w}; break;
        case CharacterEvasionPoints::Eight: dirs = {dir_n, dir_ne, dir_e, dir_se, dir_s, dir_sw, dir_w, dir_nw}; break;
        case CharacterEvasionPoints::Sixteen:
            dirs = {dir_n, dir_nne, dir_ne, dir_nee, dir_e, dir_see, dir_se, dir_sse,
                    dir_s, dir_ssw, dir_sw, dir_sww, dir_w, dir_nww, dir_nw, dir_nnw};
            break;
        }
        const int mask = NavLayerMask();
        Engine::PhysicsWorld2D* world = QueryWorld();
        auto onArea = [&](const Vec2& p) { return world && world->OverlapPoint(p, mask); };
        for (Char* c : state->Characters()) {
            if (!c || c == charToExclude)
                continue;
            auto* circle = c->GetObject().GetComponent<Engine::CircleCollider2D>();
            if (!circle)
                continue;
            if (navigationMesh->characterEvasion == CharacterEvasion::OnlyStationaryCharacters && c->isMoving)
                continue;
            Vec2 position = XY(c->GetObject().transform.GetPosition());
            if (!onArea(position))
                continue;
            circle->isTrigger = true;
            Vec2 centre = XY(c->GetObject().transform.TransformPoint(Vec3(circle->offset.x, circle->offset.y, 0)));
            float r = circle->radius * c->GetObject().transform.localScale.x;
            std::vector<Vec2> corners;
            corners.reserve(dirs.size());
            float minX = std::numeric_limits<float>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
            for (const Vec2& d : dirs) {
                Vec2 corner(centre.x + r * d.x, centre.y + navigationMesh->characterEvasionYScale * r * d.y);
                if (!onArea(corner)) {
                    std::optional<Vec2> edge = GetLineIntersect(corner, centre);
                    if (!edge)
                        continue;
                    corner = *edge;
                }
                corners.push_back(WorldToCollider(*first, corner));
                minX = std::min(minX, corner.x);
                minY = std::min(minY, corner.y);
                maxX = std::max(maxX, corner.x);
                maxY = std::max(maxY, corner.y);
            }
            // One corner or none would carve nothing.
            if (corners.size() > 1) {
                first->SetPath(first->GetPathCount(), std::move(corners));
                evasionBounds.push_back(Engine::Rect::MinMax(minX, minY, maxX, maxY));
            }
        }
    }
    RebuildVertexArray(0, first);
}

std::optional<Vec2> NavigationEngine_PolygonCollider::GetLineIntersect(const Vec2& a, const Vec2& b)
{
    float length = Distance(a, b);
    float r = length * 0.02f;
    if (!(r > 0))
        return std::nullopt;
    Vec2 dir((b.x - a.x) / length, (b.y - a.y) / length);
    int mask = NavLayerMask();
    Engine::PhysicsWorld2D* world = QueryWorld();
    if (!world)
        return std::nullopt;
    int found = 0;
    for (int k = 0;; ++k) {
        float t = static_cast<float>(k) * 2.0f * r;
        if (!(t < length))
            break;
        Vec2 sample(a.x + dir.x * t, a.y + dir.y * t);
        if (world->OverlapCircleNonAlloc(sample, r, results, mask) > 0 && ++found == 2)
            return sample;
    }
    return std::nullopt;
}

// ---- Random nearby point ----

Vec3 NavigationEngine_PolygonCollider::GetPointNear(const Vec3& point, float minDistance, float maxDistance)
{
    Vec2 unit;
    do {
        unit = Vec2(VarMath::RandomFloat(-1, 1), VarMath::RandomFloat(-1, 1));
    } while (unit.SqrMagnitude() > 1);
    float distance = VarMath::RandomFloat(minDistance, maxDistance);
    Vec2 from = XY(point);
    Vec2 candidate(from.x + unit.x * distance, from.y + unit.y * distance);
    NavigationMesh* mesh = ActiveMesh();
    physics = mesh ? &Engine::PhysicsWorld2D::Of(mesh->GetWorld()) : nullptr;
    PrepareRegion(mesh);
    if (LineClearInRegion(from, candidate))
        return Vec3(candidate.x, candidate.y, point.z);
    if (std::optional<Vec2> edge = GetLineIntersect(candidate, from))
        return Vec3(edge->x, edge->y, point.z);
    return point;
}

} // namespace Vask
