// Circle overlap and ray casts on a 1,024-edge polygon with holes: the grid index against a scan of every edge.
// Trigger and contact detection in rooms of 400 to 3,200 colliders: the grid broad phase against every pair.
#include "engine/core/Headless.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "engine/physics/Geometry2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeColliders2D.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace Engine;

/// An outline of 512 points with 16 square holes of 32 points each: 1,024 edges.
Shape2D HoledPolygon(bool useIndex)
{
    // SetPolygon takes all rings in one list: the outline first, then the 16 holes. The edge count
    // is 512 + 16 × 32 = 1,024.
    std::vector<std::vector<Vec2>> paths;
    std::vector<Vec2> outer;
    for (int i = 0; i < 512; ++i) {
        float a = 6.2831853f * i / 512;
        // Nine waves run round the outline, so its radius swings between 37 and 43.
        float r = 40 + 3 * std::sin(a * 9);
        outer.push_back({r * std::cos(a), r * std::sin(a)});
    }
    paths.push_back(outer);
    for (int h = 0; h < 16; ++h) {
        // h % 4 picks the column and the integer division h / 4 the row, giving centres at -24,
        // -8, 8 and 24 on each axis. Hole 6 sits at (8, -8). A corner hole reaches 24 × √2 + 3 ≈
        // 36.9 from the origin, still inside the smallest outline radius of 37, so rings never
        // cross.
        Vec2 c{-24 + (h % 4) * 16.0f, -24 + (h / 4) * 16.0f};
        std::vector<Vec2> hole;
        for (int i = 0; i < 32; ++i) {
            float a = 6.2831853f * i / 32;
            hole.push_back(c + Vec2{3 * std::cos(a), 3 * std::sin(a)});
        }
        paths.push_back(hole);
    }
    Shape2D s;
    // Set before SetPolygon, so the choice is already in place when the edges arrive.
    s.edges.useIndex = useIndex;
    s.SetPolygon(paths);
    return s;
}

// Returns the nanoseconds taken by 256 queries and adds the number of hits to sink.
template <class Query>
double TimeQueries(const Shape2D& shape, Query&& query, int& sink)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 256; ++i) {
        // Scatters whole-number points over -45 to 44 without a random generator, so both shapes
        // get identical queries. For i = 3, 111 % 90 = 21 and 159 % 90 = 69 give (-24, 24), a
        // hole's centre; i = 0 gives (-45, -45), outside the outline. The sequence repeats after
        // 90 points.
        Vec2 p{-45 + (i * 37 % 90) * 1.0f, -45 + (i * 53 % 90) * 1.0f};
        sink += query(shape, p, i) ? 1 : 0;
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

template <class Query>
void Compare(benchmark::State& state, Query query)
{
    // Same geometry twice, differing only in useIndex, so the ratio of the two times isolates the
    // lookup.
    const Shape2D indexed = HoledPolygon(true), scan = HoledPolygon(false);
    double indexedNs = 0, scanNs = 0;
    int sink = 0;
    for (auto _ : state) {
        indexedNs += TimeQueries(indexed, query, sink);
        scanNs += TimeQueries(scan, query, sink);
    }
    // Makes the hit count observable; otherwise the compiler could drop queries whose results go
    // unused.
    benchmark::DoNotOptimize(sink);
    const double n = static_cast<double>(state.iterations()) * 256;
    state.counters["indexed_ns_per_query"] = indexedNs / n;
    state.counters["scan_ns_per_query"] = scanNs / n;
    // Above 1 the index wins: 200 ns for the scan against 50 ns gives 4. A zero time reports 0
    // instead of dividing by it.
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
        // A unit direction that turns 0.37 radians per query, about 15 full turns over the 256.
        // The 100 passed below exceeds the outline's widest span of 86.
        Vec2 d{std::cos(i * 0.37f), std::sin(i * 0.37f)};
        return s.Raycast(p, d, 100, h);
    });
}
BENCHMARK(BM_Polygon1024_Raycast);

/// A room of hotspot-like colliders: a quarter triggers, a few walking bodies, spread over 40 × 25 per 400.
void TriggerRoom(HeadlessRunner& runner, PhysicsWorld2D& physics, int count)
{
    World& world = runner.GetWorld();
    world.MakeCurrent();
    physics.gravity = {0, 0};
    // The fixed seed gives two rooms of the same count identical colliders, which the grid and
    // pair timings rely on.
    RandomGenerator rng(5);
    // Area grows with count, so density stays constant: 400 colliders spread over 40 × 24 units,
    // 1,600 over 80 × 48.
    const float side = 20 * std::sqrt(count / 400.0f);
    for (int i = 0; i < count; ++i) {
        Object* o = world.CreateObject("H");
        o->transform.SetLocalPosition({rng.Range(-side, side), rng.Range(-side * 0.6f, side * 0.6f), 0});
        // Every fiftieth object is a kinematic circle and skips the box below. Of 400 objects, 8
        // are circles and 96 are trigger boxes, since multiples of 100 would otherwise be both.
        if (i % 50 == 0) {
            o->AddComponent<CircleCollider2D>()->radius = 0.4f;
            o->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
            continue;
        }
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = {rng.Range(0.5f, 2.5f), rng.Range(0.5f, 2.5f)};
        box->isTrigger = i % 4 == 0;
    }
}

void BM_TriggerDetection_GridVsEveryPair(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    HeadlessRunner gridRunner{HeadlessSettings{.frameSeconds = 0.02f}}, pairRunner{HeadlessSettings{.frameSeconds = 0.02f}};
    PhysicsWorld2D& grid = PhysicsWorld2D::Of(gridRunner.GetWorld());
    PhysicsWorld2D& pairs = PhysicsWorld2D::Of(pairRunner.GetWorld());
    pairs.useBroadPhase = false;
    TriggerRoom(gridRunner, grid, count);
    TriggerRoom(pairRunner, pairs, count);
    using Clock = std::chrono::steady_clock;
    double gridNs = 0, pairNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // Steps physics directly, so the rest of a frame stays out of the timing. Both worlds
        // advance by the same 0.02 s in each iteration.
        grid.PhysicsStep(gridRunner.GetWorld(), 0.02f);
        auto t1 = Clock::now();
        pairs.PhysicsStep(pairRunner.GetWorld(), 0.02f);
        auto t2 = Clock::now();
        gridNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        pairNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["grid_us_per_step"] = gridNs / n / 1000;
    state.counters["every_pair_us_per_step"] = pairNs / n / 1000;
    state.counters["speedup"] = gridNs > 0 ? pairNs / gridNs : 0;
}
// From 400 to 3,200 colliders the possible pairs grow from 79,800 to 5,118,400, about 64 times,
// while the count itself grows 8 times.
BENCHMARK(BM_TriggerDetection_GridVsEveryPair)->Arg(400)->Arg(800)->Arg(1600)->Arg(3200)->Unit(benchmark::kMicrosecond);

} // namespace
