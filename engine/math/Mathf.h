#pragma once
// Scalar helpers shared by every module. Angles are degrees unless a name says radians.
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
/// The smallest positive (denormal) float.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

inline constexpr float Min(float a, float b) { return a < b ? a : b; }
inline constexpr float Max(float a, float b) { return a > b ? a : b; }
inline constexpr int Min(int a, int b) { return a < b ? a : b; }
inline constexpr int Max(int a, int b) { return a > b ? a : b; }
inline constexpr float Abs(float v) { return v < 0 ? -v : v; }
inline constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// t is clamped to 0..1.
inline constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
/// Where v lies between a and b, clamped to 0..1; 0 when a == b.
inline constexpr float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
/// 1 for zero and positive values, −1 for negative ones.
inline constexpr float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

/// |a − b| < max(1e-6 · max(|a|, |b|), 8 · smallest denormal): equality up to float noise, so only values
/// a few denormals from 0 count as 0.
inline bool Approximately(float a, float b)
{
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

/// Rounds to the nearest integer, halves to the even neighbour (2.5 → 2, 3.5 → 4), whatever the FP rounding mode.
inline float RoundHalfToEven(float v)
{
    float f = std::floor(v);
    float diff = v - f;
    if (diff > 0.5f)
        return f + 1.0f;
    if (diff < 0.5f)
        return f;
    return std::fmod(f, 2.0f) == 0.0f ? f : f + 1.0f;
}
inline int RoundToInt(float v) { return static_cast<int>(RoundHalfToEven(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

/// Integer part of size × fraction, after snapping a product within 1e-4 of an integer onto it, so float noise
/// does not lose a unit (2400 × 0.1 gives 240, not 239).
inline int SnappedProduct(float size, float fraction)
{
    double p = static_cast<double>(size) * static_cast<double>(fraction);
    double nearest = std::round(p);
    if (std::fabs(p - nearest) < 1e-4)
        p = nearest;
    if (!(p == p)) // NaN
        return 0;
    if (p >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (p <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(p));
}

/// t wrapped into [0, length).
inline float Repeat(float t, float length)
{
    if (length <= 0)
        return 0;
    float r = t - std::floor(t / length) * length;
    return r >= length ? 0.0f : Clamp(r, 0.0f, length);
}
/// t bounced between 0 and length.
inline float PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
/// An angle wrapped into [0, 360).
inline float WrapAngle(float degrees) { return Repeat(degrees, 360.0f); }
/// Shortest signed difference target − current, in (−180, 180].
inline float DeltaAngle(float current, float target)
{
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
/// Lerp along the shortest way round; t clamped to 0..1.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
/// Moves current towards target by at most maxDelta (a negative maxDelta moves away).
inline float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta)
{
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta)
        return target;
    return MoveTowards(current, current + d, maxDelta);
}
/// Hermite ease between from and to as t goes 0..1 (clamped).
inline float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
/// Critically damped spring towards target; velocity is carried between calls. Seconds for smoothTime and dt.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                        float maxSpeed = Infinity)
{
    smoothTime = Max(0.0001f, smoothTime);
    if (dt <= 0)
        return current;
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = (out - original) / dt;
    }
    return out;
}

} // namespace Engine::Mathf
