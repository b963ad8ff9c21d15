#include "framework/navigation/NavigationEngine_PolygonCollider.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Geometry2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "engine/physics/ShapeColliders2D.h"
#include "framework/characters/Char.h"
#include "framework/characters/Player.h"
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
#include <queue>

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

bool NavigationEngine_PolygonCollider::InsideRegion(const Vec2& p) const
{
    for (const Engine::Shape2D* s : regionShapes)
        if (s->edges.InsideEvenOdd(p))
            return true;
    return false;
}

bool NavigationEngine_PolygonCollider::OnSeam(const Vec2& p, const Vec2& along) const
{
    const float length = along.Magnitude();
    if (!(length > 0))
        return false;
    const Vec2 side(-along.y / length * 50 * lineTolerance, along.x / length * 50 * lineTolerance);
    return !InsideRegion(p + side) && !InsideRegion(p - side);
}

void NavigationEngine_PolygonCollider::FindSeams()
{
    seams = false;
    for (const Engine::Shape2D* s : regionShapes)
        for (int i = 0; i < s->edges.EdgeCount() && !seams; ++i) {
            const Vec2 from = s->edges.EdgeStart(i), to = s->edges.EdgeEnd(i);
            seams = OnSeam((from + to) * 0.5f, to - from);
        }
}

bool NavigationEngine_PolygonCollider::LineClearInRegion(const Vec2& a, const Vec2& b) const
{
    if (a.x == b.x && a.y == b.y)
        return true;
    if (regionShapes.empty() || !Engine::SegmentInside(regionShapes, a, b, lineTolerance))
        return false;
    if (!seams)
        return true;
    // Running along an edge counts as inside, but not along a seam, where a hole meets the outline or another
    // hole and neither side is walkable: each stretch of the line between its contacts needs area beside it.
    thread_local std::vector<float> breaks;
    breaks.assign({0.0f, 1.0f});
    for (const Engine::Shape2D* s : regionShapes)
        s->edges.SegmentContacts(a, b, lineTolerance, breaks, false);
    std::sort(breaks.begin(), breaks.end());
    const float minPiece = lineTolerance / Distance(a, b);
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        if (breaks[i + 1] - breaks[i] <= minPiece)
            continue;
        const Vec2 middle = a + (b - a) * ((breaks[i] + breaks[i + 1]) * 0.5f);
        if (!InsideRegion(middle) && OnSeam(middle, b - a))
            return false;
    }
    return true;
}

// ---- Reset and activation ----

void NavigationEngine_PolygonCollider::OnReset(NavMeshBase* navMesh)
{
    is2D = true;
    auto* mesh = dynamic_cast<NavigationMesh*>(navMesh);
    if (!mesh) {
        // A room needs a walkable area; a title or cutscene scene that a player only passes through does not.
        Player* player = KickStarter::player();
        const Engine::Scene* playerScene = player ? player->GetObject().GetScene() : nullptr;
        if (SceneSettings::PlacesPlayer() || (playerScene && !playerScene->isPersistentScene))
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
    for (size_t i = 1; i < polys.size(); ++i)
        polys[i]->SetPathCount(1);
    evasionBounds.clear();
    if (!polys.empty()) {
        Engine::PolygonCollider2D* first = polys[0];
        SettingsManager* settings = KickStarter::settingsManager();
        int offLayer = settings ? Engine::LayerMask::NameToLayer(settings->deactivatedLayer) : -1;
        size_t holes = 0;
        for (auto& ref : navMesh->polygonColliderHoles) {
            Engine::PolygonCollider2D* hole = ref.Get();
            if (!hole || hole == first)
                continue;
            // Hole points pass through the mesh's inverse transform, so rotated meshes keep them in place. The
            // result is kept while neither object moves and the hole keeps its points, as between requests.
            const size_t slot = holes++;
            if (mergedHoles.size() <= slot)
                mergedHoles.resize(slot + 1);
            MergedHole& merged = mergedHoles[slot];
            const uint64_t holeVersion = hole->GetObject().transform.ChainVersion(), meshVersion = first->GetObject().transform.ChainVersion();
            if (merged.hole != hole || merged.holeVersion != holeVersion || merged.meshVersion != meshVersion || merged.holeOffset != hole->offset ||
                merged.meshOffset != first->offset || merged.source != hole->Points()) {
                merged = {hole, holeVersion, meshVersion, hole->offset, first->offset, hole->Points(), {}};
                merged.local.reserve(hole->Points().size());
                for (const Vec2& p : hole->Points())
                    merged.local.push_back(WorldToCollider(*first, ColliderToWorld(*hole, p)));
            }
            if (offLayer >= 0)
                hole->GetObject().layer = offLayer;
            hole->isTrigger = true;
        }
        // Paths that already hold their hole stay as they are, so the collider's shape keeps them (and their
        // index) and only what follows them is made again: the outline and holes, then the holes that changed.
        int keep = 1;
        while (keep < first->GetPathCount() && static_cast<size_t>(keep) <= holes &&
               first->GetPath(keep) == mergedHoles[static_cast<size_t>(keep - 1)].local)
            ++keep;
        first->SetPathCount(keep);
        for (size_t k = static_cast<size_t>(keep - 1); k < holes; ++k)
            first->SetPath(static_cast<int>(k + 1), mergedHoles[k].local);
    }
    if (!rebuild)
        return;
    const bool samePolygons = preparedMesh.Get() == navMesh && allVertexData.size() == polys.size();
    preparedMesh = navMesh;
    PrepareRegion(navMesh);
    FindSeams();
    allVertexData.resize(polys.size());
    allCachedGraphs.resize(polys.size());
    for (size_t i = 0; i < polys.size(); ++i) {
        RebuildVertexArray(static_cast<int>(i), polys[i]);
        // A polygon whose points are those its cached graph was built from keeps the graph (a reset as the
        // scene starts, after the one as it woke, changes nothing).
        if (samePolygons && CacheCurrent(i, allVertexData[i].size()))
            KeepCache(static_cast<int>(i));
        else
            RebuildCache(static_cast<int>(i), polys[i]);
    }
}

bool NavigationEngine_PolygonCollider::CacheCurrent(size_t p, size_t meshPoints) const { return CacheHoldsMesh(p, meshPoints); }

void NavigationEngine_PolygonCollider::KeepCache(int i)
{
    (void)i;
    // A kept graph warns as a refreshed one would.
    WarnAboutEvasion();
}

bool NavigationEngine_PolygonCollider::CacheHoldsMesh(size_t p, size_t meshPoints) const
{
    return p < allCachedGraphs.size() && p < cachedVertexCounts.size() && p < bendGraphs.size() && MeshUnchanged(p, meshPoints) &&
           cachedVertexCounts[p] == meshPoints &&
           allCachedGraphs[p].n == static_cast<int>(cachedVertexCounts[p]) + 2 && bendGraphs[p].bend.size() == cachedVertexCounts[p] &&
           p < allVertexData.size() && bendGraphs[p].prev.size() == allVertexData[p].size();
}

void NavigationEngine_PolygonCollider::WarnAboutEvasion() const
{
    NavigationMesh* mesh = ActiveMesh();
    if (mesh && mesh->characterEvasion != CharacterEvasion::None)
        VaskDebug::LogWarning("The NavMesh's 'Character evasion' setting should be set to 'None' for best performance on mobile devices.",
                              &mesh->GetObject());
}

void NavigationEngine_PolygonCollider::RebuildVertexArray(int i, Engine::PolygonCollider2D* poly)
{
    if (i < 0 || !poly)
        return;
    if (allVertexData.size() <= static_cast<size_t>(i))
        allVertexData.resize(static_cast<size_t>(i) + 1);
    std::vector<Vec2>& out = allVertexData[static_cast<size_t>(i)];
    if (bendGraphs.size() <= static_cast<size_t>(i))
        bendGraphs.resize(static_cast<size_t>(i) + 1);
    BendGraph& g = bendGraphs[static_cast<size_t>(i)];
    // World points of paths that are unchanged since the last rebuild (the mesh and its holes, between evasion
    // requests) are reused while the polygon has not moved, and the leading ones stay in place with their links.
    if (worldPaths.size() <= static_cast<size_t>(i))
        worldPaths.resize(static_cast<size_t>(i) + 1);
    WorldPaths& cache = worldPaths[static_cast<size_t>(i)];
    const uint64_t version = poly->GetObject().transform.ChainVersion();
    if (cache.version != version || cache.offset != poly->offset) {
        cache.paths.clear();
        cache.ends.clear();
        cache.version = version;
        cache.offset = poly->offset;
    }
    const size_t pathCount = static_cast<size_t>(poly->GetPathCount());
    size_t kept = 0;
    if (!cache.ends.empty() && out.size() == static_cast<size_t>(cache.ends.back()) && g.prev.size() == out.size() && g.next.size() == out.size())
        while (kept < pathCount && kept < cache.ends.size() && cache.paths[kept].first == poly->GetPath(static_cast<int>(kept)))
            ++kept;
    const size_t keptPoints = kept > 0 ? static_cast<size_t>(cache.ends[kept - 1]) : 0;
    // Points the cached graph was built from that change make it stale.
    if (meshEdits.size() <= static_cast<size_t>(i))
        meshEdits.resize(static_cast<size_t>(i) + 1, 0);
    if (static_cast<size_t>(i) < cachePoints.size() && keptPoints < cachePoints[static_cast<size_t>(i)])
        ++meshEdits[static_cast<size_t>(i)];
    out.resize(keptPoints);
    g.prev.resize(keptPoints);
    g.next.resize(keptPoints);
    cache.ends.resize(kept);
    cache.paths.resize(pathCount);
    for (size_t path = kept; path < pathCount; ++path) {
        const int first = static_cast<int>(out.size());
        const auto& points = poly->GetPath(static_cast<int>(path));
        auto& cached = cache.paths[path];
        if (cached.first != points) {
            cached.first = points;
            cached.second.clear();
            for (const Vec2& p : points)
                cached.second.push_back(ColliderToWorld(*poly, p));
        }
        out.insert(out.end(), cached.second.begin(), cached.second.end());
        const int count = static_cast<int>(points.size());
        for (int k = 0; k < count; ++k) {
            g.prev.push_back(first + (k + count - 1) % count);
            g.next.push_back(first + (k + 1) % count);
        }
        cache.ends.push_back(static_cast<int>(out.size()));
    }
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
    NoteCacheBuilt(static_cast<size_t>(i));
    BuildBendGraph(i);
    WarnAboutEvasion();
}

void NavigationEngine_PolygonCollider::NoteCacheBuilt(size_t i)
{
    if (meshEdits.size() <= i)
        meshEdits.resize(i + 1, 0);
    if (cacheEdits.size() <= i) {
        cacheEdits.resize(i + 1, 0);
        cachePoints.resize(i + 1, 0);
    }
    cacheEdits[i] = meshEdits[i];
    cachePoints[i] = i < allVertexData.size() ? allVertexData[i].size() : 0;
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
        NoteCacheBuilt(static_cast<size_t>(polyIndex));
        return allCachedGraphs[static_cast<size_t>(polyIndex)].weights;
    }
    return scratch;
}

// ---- Search graph ----

namespace {

/// Side, but 0 for three points within `tolerance` of one line (one of them that near the line through the
/// other two): a snapped end on an edge, say, lies on it though its float point is a hair to one side.
double SideOf(const Vec2& o, const Vec2& a, const Vec2& b, float tolerance)
{
    const double oax = double(a.x) - o.x, oay = double(a.y) - o.y, abx = double(b.x) - a.x, aby = double(b.y) - a.y;
    const double side = oax * (aby + oay) - oay * (abx + oax);
    // The lengths' sum of coordinate steps bounds both lengths, so most points are clear of the line at once.
    const double tol = tolerance;
    if (std::fabs(side) > tol * (std::fabs(oax) + std::fabs(oay) + std::fabs(abx) + std::fabs(aby)))
        return side;
    return side * side <= tol * tol * std::max(oax * oax + oay * oay, abx * abx + aby * aby) ? 0.0 : side;
}

/// Whether the line from `from` through `at` leaves both of at's path neighbours on one side (or on it).
bool TangentThrough(const Vec2& from, const Vec2& at, const Vec2& prev, const Vec2& next, float tolerance)
{
    const double a = SideOf(from, at, prev, tolerance), b = SideOf(from, at, next, tolerance);
    return !((a > 0 && b < 0) || (a < 0 && b > 0));
}

} // namespace

bool NavigationEngine_PolygonCollider::TangentAt(int p, int v, const Vec2& from) const
{
    const BendGraph& g = bendGraphs[static_cast<size_t>(p)];
    const std::vector<Vec2>& verts = allVertexData[static_cast<size_t>(p)];
    return TangentThrough(from, verts[static_cast<size_t>(v)], verts[static_cast<size_t>(g.prev[static_cast<size_t>(v)])],
                          verts[static_cast<size_t>(g.next[static_cast<size_t>(v)])], lineTolerance);
}

void NavigationEngine_PolygonCollider::BuildBendGraph(int p)
{
    if (bendGraphs.size() <= static_cast<size_t>(p))
        bendGraphs.resize(static_cast<size_t>(p) + 1);
    BendGraph& g = bendGraphs[static_cast<size_t>(p)];
    const std::vector<Vec2>& verts = allVertexData[static_cast<size_t>(p)];
    const size_t m = cachedVertexCounts[static_cast<size_t>(p)];
    NavigationMesh* mesh = ActiveMesh();
    // Across several polygons a route may have to bend anywhere on this polygon's vertices (the others' are
    // no nodes), so nothing is left out there.
    g.filtered = regionShapes.size() == 1 && mesh && mesh->PolygonColliders().size() == 1 && g.prev.size() >= m;
    g.bend.assign(m, 1);
    if (g.filtered) {
        const Engine::EdgeSet& edges = regionShapes[0]->edges;
        for (size_t v = 0; v < m; ++v) {
            const Vec2 at = verts[v];
            const Vec2 toPrev = verts[static_cast<size_t>(g.prev[v])] - at, toNext = verts[static_cast<size_t>(g.next[v])] - at;
            const float lp = toPrev.Magnitude(), ln = toNext.Magnitude();
            if (!(lp > 0 && ln > 0))
                continue;
            const Vec2 up = toPrev / lp, un = toNext / ln;
            // Straight and spike vertices stay: a route may run through them.
            if (std::fabs(up.x * un.y - up.y * un.x) < 1e-6f)
                continue;
            // A probe just inside the sharp wedge between the edges and one just outside it: the vertex is
            // convex to the walkable area (no route bends there) when only the inner probe is walkable.
            const Vec2 bisector = (up + un).Normalized();
            const float reach = 1e-3f * std::min(lp, ln);
            if (!(reach > 100 * lineTolerance))
                continue;
            const bool inner = edges.InsideEvenOdd(at + bisector * reach), outer = edges.InsideEvenOdd(at - bisector * reach);
            if (inner && !outer)
                g.bend[v] = 0;
        }
    }
    const Graph& cache = allCachedGraphs[static_cast<size_t>(p)];
    const size_t cn = static_cast<size_t>(cache.n);
    g.offsets.assign(m + 1, 0);
    g.linkTo.clear();
    g.linkWeight.clear();
    for (size_t i = 0; i < m; ++i) {
        if (g.bend[i])
            for (size_t j = 0; j < m; ++j) {
                const float w = cache.weights[(i + 2) * cn + j + 2];
                if (j == i || !g.bend[j] || w < 0)
                    continue;
                if (g.filtered && !(TangentAt(p, static_cast<int>(i), verts[j]) && TangentAt(p, static_cast<int>(j), verts[i])))
                    continue;
                g.linkTo.push_back(static_cast<int>(j));
                g.linkWeight.push_back(w);
            }
        g.offsets[i + 1] = static_cast<int>(g.linkTo.size());
    }
}

bool NavigationEngine_PolygonCollider::NearEvasionShape(const Vec2& p) const
{
    const float pad = lineTolerance;
    for (const Engine::Rect& r : evasionBounds)
        if (p.x >= r.x - pad && p.x <= r.XMax() + pad && p.y >= r.y - pad && p.y <= r.YMax() + pad)
            return true;
    return false;
}

bool NavigationEngine_PolygonCollider::ChangedByEvasion(int p, const Vec2& at) const
{
    // The area round a point stays as it was unless an evasion edge passes near it or the shapes (even-odd,
    // like every path) cover it.
    const BendGraph& g = bendGraphs[static_cast<size_t>(p)];
    const std::vector<Vec2>& verts = allVertexData[static_cast<size_t>(p)];
    const float pad = 4 * std::max(lineTolerance, Engine::kEdgeTolerance);
    bool covered = false;
    for (size_t v = g.bend.size(); v < verts.size(); ++v) {
        const Vec2& a = verts[v];
        const Vec2& b = verts[static_cast<size_t>(g.next[v])];
        if (Engine::SegmentDistanceSq(at, a, b) <= pad * pad)
            return true;
        if ((a.y > at.y) != (b.y > at.y) && at.x < a.x + (at.y - a.y) * (b.x - a.x) / (b.y - a.y))
            covered = !covered;
    }
    return covered;
}

bool NavigationEngine_PolygonCollider::MissesEvasionShapes(const Vec2& a, const Vec2& b) const
{
    const float pad = lineTolerance;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    for (const Engine::Rect& r : evasionBounds) {
        const double x0 = r.x - pad, x1 = r.XMax() + pad, y0 = r.y - pad, y1 = r.YMax() + pad;
        // Both ends beyond one side of the box, or the whole box on one side of the line.
        if ((a.x < x0 && b.x < x0) || (a.x > x1 && b.x > x1) || (a.y < y0 && b.y < y0) || (a.y > y1 && b.y > y1))
            continue;
        auto side = [&](double x, double y) { return dx * (y - a.y) - dy * (x - a.x); };
        const double c0 = side(x0, y0), c1 = side(x1, y0), c2 = side(x1, y1), c3 = side(x0, y1);
        if ((c0 > 0 && c1 > 0 && c2 > 0 && c3 > 0) || (c0 < 0 && c1 < 0 && c2 < 0 && c3 < 0))
            continue;
        return false;
    }
    return true;
}

std::vector<int> NavigationEngine_PolygonCollider::SearchRoute(const std::vector<Vec2>& nodes, const std::vector<int>& vertexOfNode, int p)
{
    const BendGraph& g = bendGraphs[static_cast<size_t>(p)];
    const size_t n = nodes.size();
    const size_t meshVertices = g.bend.size();
    const size_t allVertices = allVertexData[static_cast<size_t>(p)].size();
    const bool evasion = !evasionBounds.empty();
    // Node roles: the ends test their links to every node; plain mesh vertices take their links from the bend
    // graph; special nodes (evasion corners and mesh vertices near an evasion shape, where the area changed)
    // test theirs like the ends; vertices where no route bends are no nodes at all.
    enum Role : char { Off, End, Plain, Special };
    std::vector<char> role(n, Off);
    std::vector<int> nodeOfVertex(allVertices, -1);
    std::vector<int> open; // every node that is not an end, in index order
    role[0] = role[1] = End;
    for (size_t k = 2; k < n; ++k) {
        const int v = vertexOfNode[k];
        if (v < 0 || static_cast<size_t>(v) >= allVertices)
            continue;
        nodeOfVertex[static_cast<size_t>(v)] = static_cast<int>(k);
        if (static_cast<size_t>(v) >= meshVertices || (evasion && NearEvasionShape(nodes[k]) && ChangedByEvasion(p, nodes[k])))
            role[k] = Special;
        else if (g.bend[static_cast<size_t>(v)])
            role[k] = Plain;
        if (role[k] != Off)
            open.push_back(static_cast<int>(k));
    }
    std::vector<int> special;
    for (int k : open)
        if (role[static_cast<size_t>(k)] == Special)
            special.push_back(k);

    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> D(n, inf);
    std::vector<int> precede(n, 100000);
    std::vector<char> visited(n, 0);
    // Candidates wait in the queue with their link untested; a link is tested only when its candidate is the
    // best left for its node. Ordered by distance, node index, then how early the link's start was settled:
    // the order in which scanning for the lowest index among ties settles nodes and picks predecessors.
    struct Entry {
        float d;
        int node, order, from;
        bool untested;
        bool operator>(const Entry& o) const
        {
            return d != o.d ? d > o.d : node != o.node ? node > o.node : order > o.order;
        }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    queue.push({0.0f, 0, -1, 100000, false});
    D[0] = 0;
    int settled = 0;
    const Vec2 target = nodes[1];
    std::vector<float> toTarget(n);
    for (size_t k = 0; k < n; ++k)
        toTarget[k] = Distance(nodes[k], target);
    // Candidates that cannot lead to a route shorter than the best one to the target so far are left out:
    // they could never be part of the winning route.
    auto beyondBest = [&](float d, int k) { return k != 1 && d + toTarget[static_cast<size_t>(k)] > D[1] * (1 + 1e-5f); };
    // Each vertex node's path neighbours side by side, for the tangent tests of its links.
    std::vector<std::pair<Vec2, Vec2>> around(n);
    const std::vector<Vec2>& verts = allVertexData[static_cast<size_t>(p)];
    for (int k : open) {
        const size_t v = static_cast<size_t>(vertexOfNode[static_cast<size_t>(k)]);
        around[static_cast<size_t>(k)] = {verts[static_cast<size_t>(g.prev[v])], verts[static_cast<size_t>(g.next[v])]};
    }
    auto tangentAt = [&](int k, const Vec2& from) {
        const auto& [prev, next] = around[static_cast<size_t>(k)];
        return TangentThrough(from, nodes[static_cast<size_t>(k)], prev, next, lineTolerance);
    };
    // Whether the route from u's predecessor through u bends round u's obstacle on its way to k: both of u's
    // neighbours on the inside of the turn. A route turning the other way could cut the corner, so it is
    // longer than another one and never wins; a straight line through u is always kept.
    auto taut = [&](int u, const Vec2& to) {
        const int from = precede[static_cast<size_t>(u)];
        if (!g.filtered || role[static_cast<size_t>(u)] == End || from < 0 || static_cast<size_t>(from) >= n)
            return true;
        const Vec2& pu = nodes[static_cast<size_t>(from)];
        const Vec2& at = nodes[static_cast<size_t>(u)];
        const double turn = SideOf(pu, at, to, lineTolerance);
        if (turn == 0)
            return true;
        const double back = SideOf(at, to, pu, lineTolerance);
        for (const Vec2& side : {around[static_cast<size_t>(u)].first, around[static_cast<size_t>(u)].second})
            if (SideOf(pu, at, side, lineTolerance) * turn < 0 || SideOf(at, to, side, lineTolerance) * back < 0)
                return false;
        return true;
    };
    auto tangent = [&](int u, int k) {
        if (!g.filtered)
            return true;
        return (role[static_cast<size_t>(k)] == End || tangentAt(k, nodes[static_cast<size_t>(u)])) &&
               (role[static_cast<size_t>(u)] == End || tangentAt(u, nodes[static_cast<size_t>(k)]));
    };
    // A link of known weight: tested (cached and clear) or to be tested when its candidate comes up.
    auto offer = [&](int u, int k, float w, bool untested, int order) {
        const float candidate = D[static_cast<size_t>(u)] + w;
        if (visited[static_cast<size_t>(k)] || !(candidate < D[static_cast<size_t>(k)]) || beyondBest(candidate, k))
            return;
        if (!untested)
            D[static_cast<size_t>(k)] = candidate;
        queue.push({candidate, k, order, u, untested});
    };
    // A link not in the cache: only one tangent at both ends can be on a shortest route, and that cheap test
    // goes before its length.
    auto offerSight = [&](int u, int k, int order) {
        if (visited[static_cast<size_t>(k)])
            return;
        // The link is at least as long as the two ends' distances to the target differ: a cheap first bound.
        const float toK = toTarget[static_cast<size_t>(k)];
        if (D[static_cast<size_t>(u)] + std::fabs(toTarget[static_cast<size_t>(u)] - toK) + toK > D[1] * (1 + 1e-5f))
            return;
        if (!tangent(u, k) || !taut(u, nodes[static_cast<size_t>(k)]))
            return;
        offer(u, k, Distance(nodes[static_cast<size_t>(u)], nodes[static_cast<size_t>(k)]), true, order);
    };
    while (!queue.empty()) {
        const Entry e = queue.top();
        queue.pop();
        const size_t k = static_cast<size_t>(e.node);
        if (visited[k] || e.d > D[k] || beyondBest(e.d, e.node))
            continue;
        if (e.untested && !LineClearInRegion(nodes[static_cast<size_t>(e.from)], nodes[k]))
            continue;
        D[k] = e.d;
        precede[k] = e.from;
        if (e.node == 1)
            return precede;
        visited[k] = 1;
        const int u = e.node, order = settled++;
        // The link to the target is tested at once, so the bound above tightens early.
        if (!visited[1] && D[static_cast<size_t>(u)] + toTarget[k] < D[1] && tangent(u, 1) && LineClearInRegion(nodes[k], target))
            offer(u, 1, toTarget[k], false, order);
        if (role[k] != Plain) {
            for (int j : open)
                offerSight(u, j, order);
            continue;
        }
        const int v = vertexOfNode[k];
        for (int l = g.offsets[static_cast<size_t>(v)]; l < g.offsets[static_cast<size_t>(v) + 1]; ++l) {
            const int j = nodeOfVertex[static_cast<size_t>(g.linkTo[static_cast<size_t>(l)])];
            if (j < 0 || role[static_cast<size_t>(j)] != Plain)
                continue;
            const bool retest = evasion && !MissesEvasionShapes(nodes[k], nodes[static_cast<size_t>(j)]);
            offer(u, j, g.linkWeight[static_cast<size_t>(l)], retest, order);
        }
        for (int j : special)
            offerSight(u, j, order);
    }
    return {};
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
    std::vector<Vec2> points;
    if (!FindRoute(p, o, t, useCache, points)) {
        VaskDebug::LogWarning("Pathfinding error - cannot build spanning tree from " + Text(o) + " to " + Text(t));
        lastStatus = NavRouteStatus::Unreachable;
        return {targetPos};
    }
    std::vector<Vec3> route;
    route.reserve(points.size());
    for (const Vec2& node : points)
        route.emplace_back(node.x, node.y, originPos.z);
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

bool NavigationEngine_PolygonCollider::FindRoute(size_t p, const Vec2& o, const Vec2& t, bool useCache, std::vector<Vec2>& route)
{
    static const std::vector<Vec2> none;
    const std::vector<Vec2>& vertices = p < allVertexData.size() ? allVertexData[p] : none;
    // With the cache, vertices equal to an end stay, so node indices match the cached matrix.
    std::vector<int> vertexOfNode;
    std::vector<Vec2> nodes = AddEndsToList(vertices, o, t, !useCache, &vertexOfNode);
    // With evasion the first polygon's vertices are the mesh's and then the shapes'.
    auto cacheHoldsMesh = [&] { return CacheHoldsMesh(p, p == 0 && HasEvasionShapes() ? meshPointsOfFirst : vertices.size()); };
    // A cache that no longer matches the polygon is built again rather than indexed out of range.
    if (useCache && !cacheHoldsMesh())
        CreateCache(static_cast<int>(p));
    // Evasion across several polygons reaches areas the cached links cannot vouch for: the whole graph then.
    const bool search = cacheHoldsMesh() && (useCache || (reuseGraphWithEvasion && regionShapes.size() == 1));
    std::vector<int> precede = search ? SearchRoute(nodes, vertexOfNode, static_cast<int>(p))
                                      : buildSpanningTree(0, 1, pointsToWeight(nodes, useCache, static_cast<int>(p)));
    if (precede.empty())
        return false;
    std::vector<int> path = getShortestPath(0, 1, precede);
    route.clear();
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        route.push_back(nodes[static_cast<size_t>(*it)]);
    return true;
}

void NavigationEngine_PolygonCollider::RebuildCache(int i, Engine::PolygonCollider2D* poly)
{
    (void)poly;
    CreateCache(i);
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
    meshPointsOfFirst = static_cast<size_t>(first->GetTotalPointCount());
    // A hole that moved or changed since the cache was built (merged again just now) makes the mesh's cache
    // anew, before any shape is cut in.
    RebuildVertexArray(0, first);
    if (!CacheCurrent(0, meshPointsOfFirst)) {
        PrepareRegion(navigationMesh);
        FindSeams();
        RebuildCache(0, first);
    }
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
        // Each character's shape joins the polygon before the next character is looked at, so later queries see
        // it. A shape changes the answers only inside its bounds, so it waits outside the collider (whose shape
        // would otherwise be rebuilt for every character) until a query comes near it, and at the latest until
        // the end.
        std::vector<std::vector<Vec2>> waiting;
        size_t waitingFrom = evasionBounds.size();
        const float pad = 4 * std::max(lineTolerance, Engine::kEdgeTolerance);
        auto settle = [&](float minX, float minY, float maxX, float maxY) {
            for (size_t b = waitingFrom; b < evasionBounds.size(); ++b) {
                const Engine::Rect& r = evasionBounds[b];
                if (maxX >= r.x - pad && minX <= r.XMax() + pad && maxY >= r.y - pad && minY <= r.YMax() + pad) {
                    for (auto& path : waiting)
                        first->SetPath(first->GetPathCount(), std::move(path));
                    waiting.clear();
                    waitingFrom = evasionBounds.size();
                    return;
                }
            }
        };
        // A point on the area is a circle of radius 0 touching it, which the physics answers without allocating.
        auto onArea = [&](const Vec2& p) {
            settle(p.x, p.y, p.x, p.y);
            return world && world->OverlapCircleNonAlloc(p, 0, results, mask) > 0;
        };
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
            float r = circle->radius * c->GetObject().transform.LocalScale().x;
            std::vector<Vec2> corners;
            corners.reserve(dirs.size());
            float minX = std::numeric_limits<float>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
            for (const Vec2& d : dirs) {
                Vec2 corner(centre.x + r * d.x, centre.y + navigationMesh->characterEvasionYScale * r * d.y);
                if (!onArea(corner)) {
                    // The boundary search samples circles along the line, up to a fiftieth of its length wide.
                    const float reach = Distance(corner, centre) * 0.02f;
                    settle(std::min(corner.x, centre.x) - reach, std::min(corner.y, centre.y) - reach, std::max(corner.x, centre.x) + reach,
                           std::max(corner.y, centre.y) + reach);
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
                waiting.push_back(std::move(corners));
                evasionBounds.push_back(Engine::Rect::MinMax(minX, minY, maxX, maxY));
            }
        }
        for (auto& path : waiting)
            first->SetPath(first->GetPathCount(), std::move(path));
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
