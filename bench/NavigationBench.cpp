// Route requests on a mesh with many holes: the cached visibility graph against building the whole graph per request.
#include "tests/framework/core/SpineTestWorld.h"

#include "framework/navigation/NavigationEngine_PolygonCollider.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/navigation/NavigationMesh.h"
#include "framework/scenes/SceneSettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

/// A 20 × 20 floor with a 4 × 4 grid of 2 × 2 pillars cut out of it.
std::string PillarHall(std::string& holeIds)
{
    std::string objects;
    int id = 100;
    for (int gx = 0; gx < 4; ++gx)
        for (int gy = 0; gy < 4; ++gy) {
            // Lower corners lie at 2.5, 7, 11.5 and 16 on each axis. Pillars 2 wide leave aisles
            // of 2.5, and the last one ends at 18, two units from the wall.
            float x = 2.5f + gx * 4.5f, y = 2.5f + gy * 4.5f;
            auto p = [](float a, float b) { return "[" + std::to_string(a) + "," + std::to_string(b) + "]"; };
            // The leading comma lets the result be appended straight after the Floor object.
            objects += R"(,{"id": )" + std::to_string(id) + R"(, "name": "Pillar", "components": [{"$type": "PolygonCollider2D", "paths": [{"points": [)" +
                       p(x, y) + "," + p(x + 2, y) + "," + p(x + 2, y + 2) + "," + p(x, y + 2) + "]}]}]}";
            // Builds "100,101,...,115" for the mesh's hole list. The caller passes an empty
            // string, and the numbers must equal the object ids written above.
            holeIds += (holeIds.empty() ? "" : ",") + std::to_string(id);
            ++id;
        }
    return objects;
}

void BM_RouteCachedVsFullGraph(benchmark::State& state)
{
    SpineTest::World w;
    // The Floor is on layer 2, so NavMesh has to stay third.
    w.world->project.layers = {"Default", "Ignore Raycast", "NavMesh"};
    std::string holeIds;
    // Runs before the scene text is put together, because the Floor lists the ids it fills in.
    std::string pillars = PillarHall(holeIds);
    std::string engine = SpineTest::GameEngineObject();
    const std::string plain = R"({"$type": "SceneSettings"})";
    // Makes the Floor, id 50, the scene's mesh. If the standard object's text no longer held this
    // exact piece, replace would throw.
    engine.replace(engine.find(plain), plain.size(), R"({"$type": "SceneSettings", "navMesh": 50})");
    w.LoadScene(engine + "," + SpineTest::MainCameraObject() +
                R"(,{"id": 50, "name": "Floor", "layer": 2, "components": [{"$type": "PolygonCollider2D", "isTrigger": true,
                    "paths": [{"points": [[0,0],[20,0],[20,20],[0,20]]}]},
                    {"$type": "NavigationMesh", "characterEvasion": 0, "accuracy": 0.5, "polygonColliderHoles": [)" +
                holeIds + "]}]}" + pillars);
    auto* nav = dynamic_cast<Vask::NavigationEngine_PolygonCollider*>(Vask::KickStarter::navigationManager()->navigationEngine.get());
    auto* mesh = dynamic_cast<Vask::NavigationMesh*>(Vask::KickStarter::sceneSettings()->navMesh.Get());
    if (!nav || !mesh) {
        state.SkipWithError("navigation did not start");
        return;
    }
    // The straight line between these corners runs through the four pillars on the diagonal, so
    // the route has to bend around them.
    const Engine::Vec3 from{1, 1, 0}, to{19, 19, 0};
    using Clock = std::chrono::steady_clock;
    double cached = 0, full = 0;
    size_t points = 0;
    for (auto _ : state) {
        // Set again each time, since the second half of the previous iteration left evasion on. It
        // is done before the clock starts.
        mesh->characterEvasion = Vask::CharacterEvasion::None;
        auto t0 = Clock::now();
        auto a = nav->GetPointsArray(from, to, nullptr);
        auto t1 = Clock::now();
        // Evasion with no characters to cut out: the same graph, built in full for the request.
        mesh->characterEvasion = Vask::CharacterEvasion::AllCharacters;
        auto b = nav->GetPointsArray(from, to, nullptr);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        // Keeps the cached route's length from the last iteration, reported below as route_points.
        points = a.size();
        cached += std::chrono::duration<double, std::micro>(t1 - t0).count();
        full += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["cached_us"] = cached / n;
    state.counters["full_graph_us"] = full / n;
    // Above 1 the cache wins: 2,000 µs in full against 100 µs cached gives 20.
    state.counters["speedup"] = cached > 0 ? full / cached : 0;
    state.counters["route_points"] = static_cast<double>(points);
    state.SetLabel("speedup = full graph / cached graph");
}
BENCHMARK(BM_RouteCachedVsFullGraph)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
