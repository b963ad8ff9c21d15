// Per-frame cost of characters walking looped paths against the same characters standing idle.
#include "tests/framework/core/SpineTestWorld.h"

#include "framework/characters/NPC.h"
#include "framework/characters/Paths.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Loads one scene with a square path and 200 NPCs, then in each iteration times 50 frames with all
// of them set on the path and 50 more after halting them. Both halves use the same world and
// characters. SetPath and Halt stay outside the timed spans, so only the frames are compared.
constexpr int kCharacters = 200;
constexpr int kFrames = 50;

void BM_WalkingVsIdleCharacters(benchmark::State& state)
{
    SpineTest::World w;
    std::string objects = R"({"name": "Loop", "components": [{"$type": "Paths", "pathType": 0,
        "nodes": [[0,0,0],[10,0,0],[10,10,0],[0,10,0]]}]})";
    // Each entry opens with a comma because it follows the Loop object in the same list.
    for (int i = 0; i < kCharacters; ++i)
        objects += R"(,{"name": "N)" + std::to_string(i) + R"(", "position": [0, 0, 0], "components": [{"$type": "NPC"}, {"$type": "Paths"}]})";
    w.LoadStandardScene(objects);
    Vask::Paths* loop = w.world->Find("Loop")->GetComponent<Vask::Paths>();
    std::vector<Vask::NPC*> npcs = w.world->FindObjectsOfType<Vask::NPC>();
    // The count test also catches a scene that loaded only some of its characters.
    if (!loop || npcs.size() != static_cast<size_t>(kCharacters)) {
        state.SkipWithError("scene did not load");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double walking = 0, idle = 0;
    for (auto _ : state) {
        for (Vask::NPC* n : npcs)
            n->SetPath(loop);
        auto t0 = Clock::now();
        // 50 steps of 0.02 s make one second of game time.
        w.Step(0.02f, kFrames);
        auto t1 = Clock::now();
        for (Vask::NPC* n : npcs)
            n->Halt();
        auto t2 = Clock::now();
        w.Step(0.02f, kFrames);
        auto t3 = Clock::now();
        walking += std::chrono::duration<double, std::micro>(t1 - t0).count();
        idle += std::chrono::duration<double, std::micro>(t3 - t2).count();
    }
    // Three iterations of 50 frames give 150 per side, so 30,000 µs of walking would report 200 µs
    // per frame.
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["walking_us_per_frame"] = walking / frames;
    state.counters["idle_us_per_frame"] = idle / frames;
    state.counters["ratio"] = idle > 0 ? walking / idle : 0;
    state.SetLabel("ratio = walking frame / idle frame, " + std::to_string(kCharacters) + " characters");
}
BENCHMARK(BM_WalkingVsIdleCharacters)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
