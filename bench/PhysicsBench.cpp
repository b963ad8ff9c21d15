// Circle overlap and ray casts on a 1,024-edge polygon with holes: the grid index against a scan of every edge.
#include "engine/physics/Geometry2D.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace Engine;

/// An outline of 512 points with 16 square holes of 32 points each: 1,024 edges.
Shape2D HoledPolygon(bool useIndex)
{
    std::vector<std::vector<Vec2>> paths;
    std::vector<Vec2> outer;
    for (int i = 0; i < 512; ++i) {
        float a = 6.2831853f * i / 512;
        float r = 40 + 3 * std::sin(a * 9);
        outer.push_back({r * std::cos(a), r * std::sin(a)});
    }
    paths.push_back(outer);
    for (int h = 0; h < 16; ++h) {
        Vec2 c{-24 + (h % 4) * 16.0f, -24 + (h / 4) * 16.0f};
        std::vector<Vec2> hole;
        for (int i = 0; i < 32; ++i) {
            float a = 6.2831853f * i / 32;
            hole.push_back(c + Vec2{3 * std::cos(a), 3 * std::sin(a)});
        }
        paths.push_back(hole);
    }
    Shape2D s;
    s.edges.useIndex = useIndex;
    s.SetPolygon(paths);
    return s;
}

template <class Query>
double TimeQueries(const Shape2D& shape, Query&& query, int& sink)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 256; ++i) {
        Vec2 p{-45 + (i * 37 % 90) * 1.0f, -45 + (i * 53 % 90) * 1.0f};
        sink += query(shape, p, i) ? 1 : 0;
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

template <class Query>
void Compare(benchmark::State& state, Query query)
{
    const Shape2D indexed = HoledPolygon(true), scan = HoledPolygon(false);
    double indexedNs = 0, scanNs = 0;
    int sink = 0;
    for (auto _ : state) {
        indexedNs += TimeQueries(indexed, query, sink);
        scanNs += TimeQueries(scan, query, sink);
    }
    benchmark::DoNotOptimize(sink);
    const double n = static_cast<double>(state.iterations()) * 256;
    state.counters["indexed_ns_per_query"] = indexedNs / n;
    state.counters["scan_ns_per_query"] = scanNs / n;
    state.counters["speedup"] = indexedNs > 0 ? scanNs / indexedNs : 0;
}

void BM_Polygon1024_OverlapCircle(benchmark::State& state)
{
    Compare(state, [](const Shape2D& s, Vec2 p, int) { return s.OverlapsCircle(p, 0.5f); });
}
BENCHMARK(BM_Polygon1024_OverlapCircle);

void BM_Polygon1024_Raycast(benchmark::State& state)
{
    Compare(state, [](const Shape2D& s, Vec2 p, int i) {
        ShapeHit h;
        Vec2 d{std::cos(i * 0.37f), std::sin(i * 0.37f)};
        return s.Raycast(p, d, 100, h);
    });
}
BENCHMARK(BM_Polygon1024_Raycast);

} // namespace
