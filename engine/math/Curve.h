#pragma once
// Keyframed float curves (easing, scale and time-scale curves), evaluated as cubic Hermite segments.
#include <vector>

namespace Engine {

/// One key: a value at a time with the slopes (value per second) arriving and leaving.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    template <class V>
    void VisitFields(V& v)
    {
        v.Field("time", time);
        v.Field("value", value);
        v.Field("inTangent", inTangent);
        v.Field("outTangent", outTangent);
    }
    bool operator==(const Keyframe&) const = default;
};

/// Keys in time order. Before the first key the first value holds, after the last the last value holds.
class Curve {
public:
    std::vector<Keyframe> keys;

    Curve() = default;
    explicit Curve(std::vector<Keyframe> k) : keys(std::move(k)) { SortKeys(); }

    /// Straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    /// Flat-ended ease from (t0, v0) to (t1, v1).
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    static Curve Constant(float t0, float t1, float value);

    /// Value at time t; 0 with no keys. An infinite tangent holds the left key's value across its segment.
    float Evaluate(float t) const;
    /// Adds a key in time order; returns its index.
    int AddKey(float time, float value, float inTangent = 0, float outTangent = 0);
    bool Empty() const { return keys.empty(); }
    /// Time of the first key (0 with no keys).
    float FirstTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    /// Time of the last key (0 with no keys).
    float LastTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    void SortKeys();

    /// Data form: {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}.
    template <class V>
    void VisitFields(V& v)
    {
        v.Field("keys", keys);
        if (v.IsReading())
            SortKeys();
    }
    bool operator==(const Curve&) const = default;
};

} // namespace Engine
