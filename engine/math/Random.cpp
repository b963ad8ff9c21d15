/*
 * Draws every random number from one xorshift step, NextUInt, and shapes it into ranges and
 * points. Results repeat only if the seed and the sequence of calls are the same, since each draw
 * advances the state.
 */
#include "engine/math/Random.h"

#include <cmath>
#include <utility>

namespace Engine {

void RandomGenerator::Seed(uint32_t seed)
{
    // Spread the seed over the four words (the same mixing as a 32-bit Mersenne initialisation).
    state.s[0] = seed;
    state.s[1] = state.s[0] * 1812433253u + 1u;
    state.s[2] = state.s[1] * 1812433253u + 1u;
    state.s[3] = state.s[2] * 1812433253u + 1u;
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0)
        state.s[3] = 1; // xorshift must never hold all zeros
}

uint32_t RandomGenerator::NextUInt()
{
    uint32_t t = state.s[0] ^ (state.s[0] << 11);
    state.s[0] = state.s[1];
    state.s[1] = state.s[2];
    state.s[2] = state.s[3];
    state.s[3] = state.s[3] ^ (state.s[3] >> 19) ^ t ^ (t >> 8);
    return state.s[3];
}

int RandomGenerator::Range(int min, int max)
{
    if (min > max)
        std::swap(min, max);
    // Returns without a draw, so an empty range leaves the sequence untouched.
    if (min == max)
        return min;
    // Widened to 64 bits because max - min can overflow int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(NextUInt() % span));
}

float RandomGenerator::Value()
{
    // Keeps 23 bits, which a float holds exactly, so both 0 and 1 can occur.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float RandomGenerator::Range(float min, float max)
{
    if (min > max)
        std::swap(min, max);
    float v = min + (max - min) * Value();
    // Rounding could push the result slightly past a bound.
    return v > max ? max : (v < min ? min : v);
}

Vec2 RandomGenerator::InsideUnitCircle()
{
    float angle = Value() * 6.28318530717959f;
    // The square root evens out the area: a quarter of the draws land within radius 0.5, which
    // covers a quarter of the disc.
    float r = std::sqrt(Value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Vec3 RandomGenerator::OnUnitSphere()
{
    // Equal slices of height have equal area on a sphere, so a uniform z gives uniform points.
    float z = Range(-1.0f, 1.0f);
    float angle = Value() * 6.28318530717959f;
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vec3 RandomGenerator::InsideUnitSphere()
{
    // The cube root does the same for volume: 0.125 becomes radius 0.5.
    return OnUnitSphere() * std::cbrt(Value());
}

RandomGenerator& Random::Shared()
{
    // Created on first use with the default seed, until InitState reseeds it.
    static RandomGenerator generator;
    return generator;
}

} // namespace Engine
