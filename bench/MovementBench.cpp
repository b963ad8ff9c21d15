// A point-and-click tap beside the walkable area (the full ring search of the walkable click range, every cast a
// miss) against a tap straight on the ground, in the same run.
#include "tests/framework/core/SpineTestWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "framework/characters/Player.h"
#include "framework/core/SettingsManager.h"
#include "framework/input/PlayerInput.h"
#include "framework/input/PlayerMovement.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// Loads a 6 x 6 floor under a fixed camera and sends the same hero two kinds of tap, by writing
// the click into PlayerInput and calling PointControlPlayer directly. No world step runs between
// taps, so the hero doesn't walk and each request starts from the same place. The two taps take
// turns within every iteration.
void BM_TapRingSearchVsDirectHit(benchmark::State& state)
{
    Engine::RegisterRenderTypes();
    SpineTest::World w;
    Engine::Screen::SetSize(1280, 720);
    // NavMesh must keep index 2, the layer number the Floor object carries.
    w.world->project.layers = {"Default", "Ignore Raycast", "NavMesh"};
    std::string engine = SpineTest::GameEngineObject();
    const std::string plain = R"({"$type": "SceneSettings"})";
    // Points the scene settings at the Floor's id, 50. The searched text must match the standard
    // engine object exactly: without a match, find returns npos and replace throws.
    engine.replace(engine.find(plain), plain.size(), R"({"$type": "SceneSettings", "navMesh": 50})");
    // The camera shows 10 units over 720 pixels, so 72 pixels make one unit and the screen centre
    // is world (5, 5).
    w.LoadScene(engine + R"(,{"name": "MainCamera", "tag": "MainCamera", "position": [5, 5, -10], "components": [
            {"$type": "Camera", "orthographic": true, "orthographicSize": 5}, {"$type": "MainCamera"}]},
        {"id": 50, "name": "Floor", "layer": 2, "components": [
            {"$type": "PolygonCollider2D", "isTrigger": true, "paths": [{"points": [[2,2],[8,2],[8,8],[2,8]]}]},
            {"$type": "NavigationMesh", "characterEvasion": 0}]},
        {"name": "Hero", "tag": "Player", "position": [3, 3, 0], "components": [{"$type": "Player"}, {"$type": "Paths"}]})");
    Vask::PlayerMovement* movement = Vask::KickStarter::playerMovement();
    Vask::PlayerInput* input = Vask::KickStarter::playerInput();
    Vask::Player* hero = Vask::KickStarter::player();
    if (!movement || !input || !hero) {
        state.SkipWithError("scene did not start");
        return;
    }
    w.settings->walkableClickRange = 0.1f;
    auto tap = [&](Engine::Vec2 screen) {
        // Written again for every tap, so a tap doesn't depend on what the last one left behind.
        input->mouseState = Vask::MouseState::SingleClick;
        input->mousePosition = screen;
        movement->PointControlPlayer();
        // Drops the route the tap may have started, so the next tap finds the hero without a path.
        // Its cost falls inside both timed spans.
        hero->EndPath();
    };
    using Clock = std::chrono::steady_clock;
    double ring = 0, direct = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        tap({640, 40}); // world (5, 0.55): 1.45 units below the floor, beyond the range
        auto t1 = Clock::now();
        tap({640, 360}); // world (5, 5)
        auto t2 = Clock::now();
        ring += std::chrono::duration<double, std::micro>(t1 - t0).count();
        direct += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ring_search_us"] = ring / n;
    state.counters["direct_hit_us"] = direct / n;
    state.counters["ratio"] = direct > 0 ? ring / direct : 0;
    state.SetLabel("ratio = missed ring search / direct hit (with pathfinding)");
}
BENCHMARK(BM_TapRingSearchVsDirectHit)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
