/*
 * Builds, orders and samples keyframe curves. Evaluate finds its segment by binary search, so the
 * keys must be in time order; after editing the public key list directly, call SortKeys first.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Curve Curve::Linear(float t0, float v0, float t1, float v1)
{
    // Keys at the same time have no slope, so 0 avoids a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }

Curve Curve::Constant(float t0, float t1, float value) { return Curve({{t0, value, 0, 0}, {t1, value, 0, 0}}); }

void Curve::SortKeys()
{
    // Stable, so keys sharing a time keep their given order.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int Curve::AddKey(float time, float value, float inTangent, float outTangent)
{
    // The first strictly later key is found, so a duplicate time goes after the existing ones.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    it = keys.insert(it, Keyframe{time, value, inTangent, outTangent});
    return static_cast<int>(it - keys.begin());
}

float Curve::Evaluate(float t) const
{
    if (keys.empty())
        return 0.0f;
    if (std::isnan(t) || t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // The end checks above guarantee that b exists and has a key before it.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0)
        return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent))
        return a.value; // stepped segment
    // Tangents are per unit of time, hence the dt factors below. Halfway, s = 0.5 weights the
    // values 0.5 and 0.5, the tangents 0.125 and -0.125.
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace Engine
