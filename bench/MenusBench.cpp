// Per-frame menu work: one update pass over many fading menus, against a plain loop that only advances each
// menu's progress (the least a transition can cost), so the ratio shows what the pass adds per menu.
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kMenus = 64;

void BM_UpdateAllMenus(benchmark::State& state)
{
    Engine::World world;
    world.MakeCurrent();
    auto* menus = world.CreateObject("Menus")->AddComponent<Vask::PlayerMenus>();
    for (int i = 0; i < kMenus; ++i) {
        auto m = std::make_shared<Vask::Menu>();
        m->id = i;
        m->fadeSpeed = 1000.0f; // stays fading for the whole run
        m->TurnOn(true);
        menus->menus.push_back(m);
    }
    using Clock = std::chrono::steady_clock;
    double pass = 0, plain = 0;
    long rounds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        menus->UpdateAllMenus();
        const auto t1 = Clock::now();
        for (auto& m : menus->menus)
            m->transitionProgress = static_cast<float>((0.5 - m->fadeStartTime) / m->fadeSpeed);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(menus->menus.front()->transitionProgress);
        pass += std::chrono::duration<double, std::nano>(t1 - t0).count();
        plain += std::chrono::duration<double, std::nano>(t2 - t1).count();
        ++rounds;
    }
    state.counters["pass_ns_per_menu"] = pass / (static_cast<double>(rounds) * kMenus);
    state.counters["plain_ns_per_menu"] = plain / (static_cast<double>(rounds) * kMenus);
    state.counters["ratio"] = plain > 0 ? pass / plain : 0;
}
BENCHMARK(BM_UpdateAllMenus);

} // namespace
