// Per-frame facing work of sprite characters: the direction-suffix search over eight directions, against a plain
// table lookup by rounded angle (the least a suffix choice can cost), so the ratio shows what the band walk adds.
#include "framework/characters/SpriteDirectionData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

namespace {

constexpr int kAngles = 4096;

void BM_DirectionalSuffix(benchmark::State& state)
{
    const Vask::SpriteDirectionData eight(true, true);
    static const char* const table[] = {"D", "DL", "L", "UL", "U", "UR", "R", "DR"};
    using Clock = std::chrono::steady_clock;
    double search = 0, lookup = 0;
    long rounds = 0;
    for (auto _ : state) {
        size_t total = 0;
        const auto t0 = Clock::now();
        for (int i = 0; i < kAngles; ++i)
            total += eight.GetDirectionalSuffix(static_cast<float>(i) * 360.0f / kAngles).size();
        const auto t1 = Clock::now();
        for (int i = 0; i < kAngles; ++i) {
            const float a = static_cast<float>(i) * 360.0f / kAngles;
            total += std::string(table[static_cast<int>(std::lround(a / 45.0f)) % 8]).size();
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(total);
        search += std::chrono::duration<double, std::nano>(t1 - t0).count();
        lookup += std::chrono::duration<double, std::nano>(t2 - t1).count();
        ++rounds;
    }
    state.counters["search_ns_per_angle"] = search / (static_cast<double>(rounds) * kAngles);
    state.counters["lookup_ns_per_angle"] = lookup / (static_cast<double>(rounds) * kAngles);
    state.counters["ratio"] = lookup > 0 ? search / lookup : 0;
    state.SetLabel("ratio = suffix search / table lookup, eight directions");
}
BENCHMARK(BM_DirectionalSuffix);

} // namespace
