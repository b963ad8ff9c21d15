#pragma once
// One seedable generator for the whole run (xorshift128), so a seeded headless run repeats exactly.
#include "engine/math/Vector.h"

#include <cstdint>

namespace Engine {

/// A generator with its own state; Random below uses one shared instance.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0x2545F491u) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();
    /// [min, max) for min < max; min when the range is empty; reversed bounds are swapped first.
    int Range(int min, int max);
    /// [min, max] inclusive; reversed bounds are swapped.
    float Range(float min, float max);
    /// [0, 1] inclusive.
    float Value();
    /// A point in the disc of radius 1 (uniform by area).
    Vec2 InsideUnitCircle();
    /// A point in the ball of radius 1 (uniform by volume).
    Vec3 InsideUnitSphere();
    /// A unit vector in 3D.
    Vec3 OnUnitSphere();

    struct State {
        uint32_t s[4];
    };
    State GetState() const { return state; }
    void SetState(const State& s) { state = s; }

private:
    State state{};
};

/// The run's shared generator.
class Random {
public:
    static RandomGenerator& Shared();
    static void InitState(uint32_t seed) { Shared().Seed(seed); }
    /// [min, max) for min < max; min when empty; reversed bounds are swapped first.
    static int Range(int min, int max) { return Shared().Range(min, max); }
    /// [min, max] inclusive; reversed bounds are swapped.
    static float Range(float min, float max) { return Shared().Range(min, max); }
    /// [0, 1] inclusive.
    static float Value() { return Shared().Value(); }
    static Vec2 InsideUnitCircle() { return Shared().InsideUnitCircle(); }
    static Vec3 InsideUnitSphere() { return Shared().InsideUnitSphere(); }
    static Vec3 OnUnitSphere() { return Shared().OnUnitSphere(); }
};

} // namespace Engine
