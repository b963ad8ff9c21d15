// Hotspot detection and the interaction frame step with 200 hotspots in a room, against an empty room's frame in
// the same run.
#include "tests/framework/core/SpineTestWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "framework/input/PlayerInput.h"
#include "framework/interaction/PlayerInteraction.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

/// A room of columns x rows one-unit hotspots on a 20 x 10 grid of world cells, all clickable.
std::string Room(int count)
{
    // The camera shows 11 units of height, twice the orthographic size. At 1280 x 720 that is
    // about 19.6 units of width around x = 10, so nearly the whole 20 x 10 grid is in view.
    std::string objects = SpineTest::GameEngineObject() + R"(,{"name": "MainCamera", "tag": "MainCamera", "position": [10, 5, -10],
        "components": [{"$type": "Camera", "orthographic": true, "orthographicSize": 5.5}, {"$type": "MainCamera"}]},
        {"name": "Hero", "tag": "Player", "position": [1, 1, 0], "components": [{"$type": "Player"}, {"$type": "Paths"}]})";
    for (int i = 0; i < count; ++i) {
        // Cells fill row by row: spot 45 gets x 5, y 2 and so its centre at (5.5, 2.5). 200 spots
        // fill ten rows.
        const int x = i % 20, y = i / 20;
        // Boxes of 0.9 leave gaps of 0.1 between neighbours, so the pointer can also be over
        // nothing. Layer 3 must stay the index of "Hotspot" in the layer lists set below.
        objects += R"(,{"name": "Spot)" + std::to_string(i) + R"(", "layer": 3, "position": [)" + std::to_string(x + 0.5) + ", " +
                   std::to_string(y + 0.5) + R"(, 0], "components": [{"$type": "BoxCollider2D", "isTrigger": true, "size": [0.9, 0.9]},
            {"$type": "Hotspot", "provideUseInteraction": true, "useButtons": [{"playerAction": 0}]}, {"$type": "Highlight"}]})";
    }
    return objects;
}

/// Average microseconds of one frame, the pointer sweeping the room so detection finds and leaves hotspots.
double FrameMicros(int hotspots, int frames)
{
    SpineTest::World w;
    Engine::Screen::SetSize(1280, 720);
    // The order matters: Room puts its spots on layer 3 by number, while the settings find the
    // layer by name.
    w.world->project.layers = {"Default", "Ignore Raycast", "NavMesh", "Hotspot"};
    w.settings->hotspotLayer = "Hotspot";
    w.settings->inputMethod = Vask::InputMethod::TouchScreen;
    w.LoadScene(Room(hotspots));
    Vask::PlayerInput* input = Vask::KickStarter::playerInput();
    Vask::PlayerInteraction* interaction = Vask::KickStarter::playerInteraction();
    if (!input || !interaction)
        return 0;
    using Clock = std::chrono::steady_clock;
    double total = 0;
    for (int i = 0; i < frames; ++i) {
        // The pointer moves 37 and 23 pixels a frame and wraps at the screen edges: frame 35 is at
        // (15, 85). The position depends only on i, so the full and the empty room see the same
        // sweep.
        input->mousePosition = {static_cast<float>((i * 37) % 1280), static_cast<float>((i * 23) % 720)};
        auto t0 = Clock::now();
        w.world->Step(0.02f);
        total += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
    return total / frames;
}

void BM_TwoHundredHotspotsVsEmptyRoom(benchmark::State& state)
{
    // Comes before any scene is loaded, since Room's text names a Camera component.
    Engine::RegisterRenderTypes();
    double busy = 0, empty = 0;
    for (auto _ : state) {
        busy += FrameMicros(200, 100);
        empty += FrameMicros(0, 100);
    }
    // FrameMicros already returns a mean per frame, so only the number of iterations is divided
    // out.
    const double n = static_cast<double>(state.iterations());
    state.counters["hotspots_frame_us"] = busy / n;
    state.counters["empty_frame_us"] = empty / n;
    state.counters["ratio"] = empty > 0 ? busy / empty : 0;
    state.SetLabel("ratio = frame with 200 hotspots under a sweeping pointer / empty room's frame");
}
BENCHMARK(BM_TwoHundredHotspotsVsEmptyRoom)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HotspotDetection(benchmark::State& state)
{
    Engine::RegisterRenderTypes();
    SpineTest::World w;
    Engine::Screen::SetSize(1280, 720);
    w.world->project.layers = {"Default", "Ignore Raycast", "NavMesh", "Hotspot"};
    w.settings->hotspotLayer = "Hotspot";
    w.LoadScene(Room(static_cast<int>(state.range(0))));
    Vask::PlayerInput* input = Vask::KickStarter::playerInput();
    Vask::PlayerInteraction* interaction = Vask::KickStarter::playerInteraction();
    if (!input || !interaction) {
        state.SkipWithError("scene did not start");
        return;
    }
    int i = 0, found = 0;
    for (auto _ : state) {
        input->mousePosition = {static_cast<float>((i * 37) % 1280), static_cast<float>((i * 23) % 720)};
        ++i;
        // Calls the lookup directly with no world step between, so the rest of the frame is not
        // timed. Counting the hits keeps each result in use.
        found += interaction->CheckForHotspots() != nullptr;
    }
    benchmark::DoNotOptimize(found);
    state.SetLabel("one pointer lookup");
}
// 0 measures a lookup with no hotspots in the room, 200 one in the full grid.
BENCHMARK(BM_HotspotDetection)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
