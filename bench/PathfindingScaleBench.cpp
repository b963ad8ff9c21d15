// The navigation engines on random concave rooms with holes at 64, 256 and 1,024 vertices and on generated
// yards of buildings (tools/navmap) at 4,096 and 30,000 vertices: graph or triangulation build and route
// requests, with and without evasion of 3 characters, beside the literal algorithm (a line is clear when
// circle overlaps sampled along it all touch the area, every link of the graph tested that way), which is
// kept here as the baseline. The benchmark checks its own results: routes equal to the literal ones,
// evasion routes equal to a full rebuild, and the large-map engine's route lengths equal to the polygon
// engine's.
#include "tests/framework/core/SpineTestWorld.h"
#include "tests/framework/navigation/RandomRooms.h"
#include "tools/navmap/NavMap.h"

#include "engine/core/Serialize.h"
#include "engine/physics/Physics2D.h"
#include "framework/navigation/NavigationEngine_PolygonCollider.h"
#include "framework/navigation/NavigationEngine_TriangleMesh.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/navigation/NavigationMesh.h"
#include "framework/scenes/SceneSettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Engine::Vec2;
using Engine::Vec3;
using Clock = std::chrono::steady_clock;
using Nav = Vask::NavigationEngine_PolygonCollider;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

/// The literal reading: sampled circle overlaps per line, the whole graph built that way, then per request the
/// rows of the two ends and Dijkstra.
class SampledPathfinder {
public:
    SampledPathfinder(std::vector<Vec2> vertices, float searchRadius, int mask)
        : vertices(std::move(vertices)), radius(searchRadius), mask(mask)
    {
    }

    bool IsLineClear(const Vec2& a, const Vec2& b)
    {
        const float d = Distance(a, b);
        if (d == 0)
            return true;
        const Vec2 dir = (b - a) * (1.0f / d);
        const float step = 100.0f * radius * radius;
        auto& physics = *Engine::PhysicsWorld2D::Current();
        for (int k = 0;; ++k) {
            const float t = static_cast<float>(k) * step;
            if (!(t < d))
                return true;
            if (physics.OverlapCircleNonAlloc(a + dir * t, radius, slot, mask) == 0)
                return false;
        }
    }
    void Build()
    {
        const size_t n = vertices.size() + 2;
        weights.assign(n * n, -1.0f);
        for (size_t i = 2; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                Link(i, j, vertices[i - 2], vertices[j - 2]);
    }
    std::vector<Vec2> Route(const Vec2& from, const Vec2& to)
    {
        if (IsLineClear(from, to))
            return {to};
        const size_t n = vertices.size() + 2;
        auto node = [&](size_t i) { return i == 0 ? from : i == 1 ? to : vertices[i - 2]; };
        for (size_t i = 0; i < 2; ++i)
            for (size_t j = i + 1; j < n; ++j)
                Link(i, j, node(i), node(j));
        std::vector<int> precede = Nav::buildSpanningTree(0, 1, weights);
        if (precede.empty())
            return {to};
        std::vector<int> path = Nav::getShortestPath(0, 1, precede);
        std::vector<Vec2> route;
        for (auto it = path.rbegin() + 1; it != path.rend(); ++it)
            route.push_back(node(static_cast<size_t>(*it)));
        return route;
    }

private:
    void Link(size_t i, size_t j, const Vec2& a, const Vec2& b)
    {
        const size_t n = vertices.size() + 2;
        const float w = IsLineClear(a, b) ? Distance(a, b) : -1.0f;
        weights[i * n + j] = weights[j * n + i] = w;
    }
    std::vector<Vec2> vertices;
    float radius;
    int mask;
    std::vector<float> weights;
    std::vector<Engine::Collider2D*> slot{nullptr};
};

/// A scene with the walkable mesh (id 50, layer 2), its buildings or pillars and `guards` characters, run by
/// the polygon engine or the large-map engine as the scene settings choose.
struct MapWorld {
    SpineTest::World w;
    Vask::NavigationEngine_PolygonCollider* nav = nullptr;
    Vask::NavigationMesh* mesh = nullptr;
    std::vector<Vec2> points; ///< request ends, on the area

    MapWorld(const std::string& meshAndHoles, float radius, bool triangles, int guards)
    {
        w.world->project.layers = {"Default", "Ignore Raycast", "NavMesh"};
        std::string engine = SpineTest::GameEngineObject();
        const std::string plain = R"({"$type": "SceneSettings"})";
        const std::string method = triangles ? R"(, "navigationMethod": "Custom", "customNavigationClass": "NavigationEngine_TriangleMesh")" : "";
        engine.replace(engine.find(plain), plain.size(), R"({"$type": "SceneSettings", "navMesh": 50)" + method + "}");
        // Guards at random places (one standing in a building is no obstacle to anyone).
        Engine::RandomGenerator rng(3);
        std::string guardObjects;
        for (int i = 0; i < guards; ++i) {
            const Vec2 p = rng.InsideUnitCircle() * radius * 0.8f;
            guardObjects += R"(,{"id": )" + std::to_string(70 + i) + R"(, "name": "Guard", "position": [)" + std::to_string(p.x) + "," +
                            std::to_string(p.y) + R"(, 0], "components": [{"$type": "CircleCollider2D", "radius": 1.5}, {"$type": "Char"}]})";
        }
        w.LoadScene(engine + "," + SpineTest::MainCameraObject() + "," + meshAndHoles + guardObjects);
        nav = dynamic_cast<Vask::NavigationEngine_PolygonCollider*>(Vask::KickStarter::navigationManager()->navigationEngine.get());
        mesh = dynamic_cast<Vask::NavigationMesh*>(Vask::KickStarter::sceneSettings()->navMesh.Get());
        while (points.size() < 64) {
            const Vec2 p = rng.InsideUnitCircle() * radius;
            if (Engine::Physics2D::OverlapPoint(p, 1 << 2))
                points.push_back(p);
        }
    }
    std::vector<Vec3> Route(size_t i)
    {
        const Vec2 a = points[i % points.size()], b = points[(i * 7 + 3) % points.size()];
        return nav->GetPointsArray({a.x, a.y, 0}, {b.x, b.y, 0}, nullptr);
    }
    double Length(size_t i, const std::vector<Vec3>& route) const
    {
        Vec2 at = points[i % points.size()];
        double length = 0;
        for (const Vec3& p : route) {
            length += std::hypot(double(p.x - at.x), double(p.y - at.y));
            at = {p.x, p.y};
        }
        return length;
    }
};

/// A random room's mesh object and pillars, as scene objects.
std::string RoomObjects(const NavTest::RandomRoom& room)
{
    return R"({"id": 50, "name": "Floor", "layer": 2, "components": [)" + room.meshCollider +
           R"(, {"$type": "NavigationMesh", "characterEvasion": 0, "accuracy": 1, )" + room.holeList + "}]}," + room.holeObjects;
}

/// Whether the room's navigation started; the benchmark is skipped when not.
bool Started(const MapWorld& room, benchmark::State& state)
{
    if (room.nav && room.mesh)
        return true;
    state.SkipWithError("navigation did not start");
    return false;
}

bool SameRoute(const std::vector<Vec3>& a, const std::vector<Vec3>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > 1e-4f || std::fabs(a[i].y - b[i].y) > 1e-4f)
            return false;
    return true;
}

/// Thread CPU time in milliseconds: the machine's other work does not count against a side.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// The build (holes, vertices, graph or triangulation) of a new engine of the world's kind on its mesh, in
/// thread CPU time: the world's own engine keeps what it built while the mesh is unchanged.
double FreshBuildMs(const MapWorld& world)
{
    std::unique_ptr<Vask::NavigationEngine> fresh =
        Engine::TypeRegistry::Instance().CreateAs<Vask::NavigationEngine>(std::string(world.nav->TypeName()));
    const double t0 = CpuMs();
    fresh->ResetHoles(world.mesh);
    return CpuMs() - t0;
}

void BM_PolygonEngineAgainstTheLiteralAlgorithm(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    const NavTest::RandomRoom plan = NavTest::MakeRandomRoom(11, vertices);
    MapWorld room(RoomObjects(plan), plan.innerRadius, false, 3);
    if (!Started(room, state))
        return;
    const size_t requests = vertices >= 1024 ? 16 : 48;
    for (auto _ : state) {
        // Exact engine: build, then requests without evasion.
        const double buildMs = FreshBuildMs(room);
        auto t1 = Clock::now();
        std::vector<std::vector<Vec3>> exact;
        for (size_t i = 0; i < requests; ++i)
            exact.push_back(room.Route(i));
        auto t2 = Clock::now();
        // The literal algorithm on the same mesh: too slow to build at 1,024 vertices in a benchmark run.
        if (vertices <= 256) {
            SampledPathfinder literal(room.nav->allVertexData[0], room.nav->searchRadius, 1 << 2);
            auto l0 = Clock::now();
            literal.Build();
            auto l1 = Clock::now();
            size_t equal = 0, unexplained = 0;
            std::vector<std::vector<Vec2>> literalRoutes;
            for (size_t i = 0; i < requests; ++i) {
                const Vec2 a = room.points[i % room.points.size()], b = room.points[(i * 7 + 3) % room.points.size()];
                literalRoutes.push_back(literal.Route(a, b));
            }
            auto l2 = Clock::now();
            for (size_t i = 0; i < requests; ++i) {
                std::vector<Vec3> as3;
                for (const Vec2& p : literalRoutes[i])
                    as3.emplace_back(p.x, p.y, 0);
                if (SameRoute(as3, exact[i])) {
                    ++equal;
                    continue;
                }
                // A different route must be one that clips a corner or slips through a gap.
                Vec2 at = room.points[i % room.points.size()];
                bool crossesSomething = false;
                for (const Vec2& p : literalRoutes[i]) {
                    crossesSomething = crossesSomething || !room.nav->IsLineClear(at, p);
                    at = p;
                }
                unexplained += crossesSomething ? 0 : 1;
            }
            state.counters["literal_build_ms"] = Ms(l0, l1);
            state.counters["literal_request_ms"] = Ms(l1, l2) / static_cast<double>(requests);
            state.counters["request_speedup"] = Ms(l1, l2) / std::max(Ms(t1, t2), 1e-9);
            state.counters["build_speedup"] = Ms(l0, l1) / std::max(buildMs, 1e-9);
            // Routes differ only where sampling let the literal route clip a corner or slip through a gap.
            state.counters["equal_to_literal"] = static_cast<double>(equal) / static_cast<double>(requests);
            state.counters["different_but_clear"] = static_cast<double>(unexplained);
        }

        // Evasion of the 3 guards: the cached graph reused, then rebuilt in full, for the same requests.
        room.mesh->characterEvasion = Vask::CharacterEvasion::AllCharacters;
        room.nav->reuseGraphWithEvasion = true;
        auto e0 = Clock::now();
        std::vector<std::vector<Vec3>> reused;
        for (size_t i = 0; i < requests; ++i)
            reused.push_back(room.Route(i));
        auto t3 = Clock::now();
        room.nav->reuseGraphWithEvasion = false;
        size_t rebuiltEqual = 0, rebuiltRuns = vertices >= 1024 ? 2 : requests;
        for (size_t i = 0; i < rebuiltRuns; ++i)
            rebuiltEqual += SameRoute(room.Route(i), reused[i]) ? 1 : 0;
        auto t4 = Clock::now();
        room.mesh->characterEvasion = Vask::CharacterEvasion::None;
        room.nav->reuseGraphWithEvasion = true;

        state.counters["build_ms"] = buildMs;
        state.counters["request_ms"] = Ms(t1, t2) / static_cast<double>(requests);
        state.counters["evasion_request_ms"] = Ms(e0, t3) / static_cast<double>(requests);
        state.counters["evasion_over_plain"] = Ms(e0, t3) / std::max(Ms(t1, t2), 1e-9);
        state.counters["full_rebuild_request_ms"] = Ms(t3, t4) / static_cast<double>(rebuiltRuns);
        state.counters["evasion_equal_to_rebuild"] = static_cast<double>(rebuiltEqual) / static_cast<double>(rebuiltRuns);
    }
    state.counters["vertices"] = plan.vertexCount;
}
BENCHMARK(BM_PolygonEngineAgainstTheLiteralAlgorithm)->Arg(64)->Arg(256)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Plain requests beside requests evading 3 guards on the same room and ends, taken in turns so both sides
/// see the same machine: evasion_over_plain is the goal's measure (evasion of 3 characters at most twice a
/// plain request), in thread CPU time.
void BM_EvasionAgainstPlainRequests(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    const NavTest::RandomRoom plan = NavTest::MakeRandomRoom(11, vertices);
    MapWorld room(RoomObjects(plan), plan.innerRadius, false, 3);
    if (!Started(room, state))
        return;
    const size_t requests = 64, rounds = vertices >= 1024 ? 6 : 24;
    double plainMs = 0, evasionMs = 0;
    for (auto _ : state) {
        for (size_t round = 0; round < rounds; ++round) {
            // One request after each switch first: it drops or cuts the shapes of the other mode.
            room.mesh->characterEvasion = Vask::CharacterEvasion::None;
            room.Route(0);
            const double t0 = CpuMs();
            for (size_t i = 0; i < requests; ++i)
                benchmark::DoNotOptimize(room.Route(i));
            const double t1 = CpuMs();
            room.mesh->characterEvasion = Vask::CharacterEvasion::AllCharacters;
            room.Route(0);
            const double t2 = CpuMs();
            for (size_t i = 0; i < requests; ++i)
                benchmark::DoNotOptimize(room.Route(i));
            const double t3 = CpuMs();
            plainMs += t1 - t0;
            evasionMs += t3 - t2;
        }
        room.mesh->characterEvasion = Vask::CharacterEvasion::None;
    }
    const double count = static_cast<double>(requests * rounds * state.iterations());
    state.counters["request_ms"] = plainMs / count;
    state.counters["evasion_request_ms"] = evasionMs / count;
    state.counters["evasion_over_plain"] = evasionMs / std::max(plainMs, 1e-9);
    state.counters["vertices"] = plan.vertexCount;
}
BENCHMARK(BM_EvasionAgainstPlainRequests)->Arg(64)->Arg(256)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Both engines side by side ----

/// Build, plain requests and requests evading 3 guards, of one engine on one map, in thread CPU time.
struct EngineRun {
    double buildMs = 0, requestMs = 0, evasionRequestMs = 0;
    std::vector<double> lengths, evasionLengths;
    size_t unclearLegs = 0;
};

EngineRun RunEngine(MapWorld& world, size_t requests)
{
    EngineRun run;
    world.mesh->characterEvasion = Vask::CharacterEvasion::None;
    run.buildMs = FreshBuildMs(world);
    const double t1 = CpuMs();
    std::vector<std::vector<Vec3>> routes;
    for (size_t i = 0; i < requests; ++i)
        routes.push_back(world.Route(i));
    const double t2 = CpuMs();
    for (size_t i = 0; i < requests; ++i) {
        Vec2 at = world.points[i % world.points.size()];
        for (const Vec3& p : routes[i]) {
            run.unclearLegs += world.nav->IsLineClear(at, {p.x, p.y}) ? 0 : 1;
            at = {p.x, p.y};
        }
    }
    world.mesh->characterEvasion = Vask::CharacterEvasion::AllCharacters;
    const double t2e = CpuMs();
    std::vector<std::vector<Vec3>> evasion;
    for (size_t i = 0; i < requests; ++i)
        evasion.push_back(world.Route(i));
    const double t3 = CpuMs();
    world.mesh->characterEvasion = Vask::CharacterEvasion::None;
    run.requestMs = (t2 - t1) / static_cast<double>(requests);
    run.evasionRequestMs = (t3 - t2e) / static_cast<double>(requests);
    for (size_t i = 0; i < requests; ++i) {
        run.lengths.push_back(world.Length(i, routes[i]));
        run.evasionLengths.push_back(world.Length(i, evasion[i]));
    }
    return run;
}

double EqualShare(const std::vector<double>& a, const std::vector<double>& b)
{
    size_t equal = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        equal += std::fabs(a[i] - b[i]) <= 1e-3 * std::max(1.0, a[i]) ? 1 : 0;
    return a.empty() ? 0 : static_cast<double>(equal) / static_cast<double>(a.size());
}

/// Random rooms (64, 256, 1,024 vertices) and generated yards (4,096 and 30,000 vertices): the large-map
/// engine beside the polygon engine, whose exact visibility graph is the reference for route lengths (the
/// polygon engine's graph is not built on the 30,000-vertex yard, where only the legs' clearance is checked).
void BM_PolygonAndTriangleEngines(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    const bool yard = vertices > 1024;
    std::string objects;
    float radius;
    if (yard) {
        const NavMap::Map map = NavMap::Generate(7, vertices);
        objects = NavMap::SceneObjects(map, 50, 2, R"("characterEvasion": 0, "accuracy": 1, )", 1000);
        radius = map.halfSize;
        state.counters["vertices"] = map.VertexCount();
    } else {
        const NavTest::RandomRoom room = NavTest::MakeRandomRoom(11, vertices);
        objects = RoomObjects(room);
        radius = room.innerRadius;
        state.counters["vertices"] = room.vertexCount;
    }
    const size_t requests = 32;
    for (auto _ : state) {
        EngineRun triangles, polygon;
        {
            MapWorld world(objects, radius, true, 3);
            if (!world.nav || !world.mesh || world.nav->TypeName() != "NavigationEngine_TriangleMesh") {
                state.SkipWithError("the large-map engine did not start");
                return;
            }
            triangles = RunEngine(world, requests);
        }
        state.counters["tri_build_ms"] = triangles.buildMs;
        state.counters["tri_request_ms"] = triangles.requestMs;
        state.counters["tri_evasion_request_ms"] = triangles.evasionRequestMs;
        state.counters["tri_evasion_over_plain"] = triangles.evasionRequestMs / std::max(triangles.requestMs, 1e-9);
        state.counters["tri_unclear_legs"] = static_cast<double>(triangles.unclearLegs);
        if (vertices > 4096)
            continue;
        {
            MapWorld world(objects, radius, false, 3);
            polygon = RunEngine(world, requests);
        }
        state.counters["poly_build_ms"] = polygon.buildMs;
        state.counters["poly_request_ms"] = polygon.requestMs;
        state.counters["poly_evasion_request_ms"] = polygon.evasionRequestMs;
        // Shares of requests whose routes are equally long (1 = all).
        state.counters["lengths_equal"] = EqualShare(triangles.lengths, polygon.lengths);
        state.counters["evasion_lengths_equal"] = EqualShare(triangles.evasionLengths, polygon.evasionLengths);
    }
}
BENCHMARK(BM_PolygonAndTriangleEngines)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
