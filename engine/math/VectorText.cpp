/*
 * Turns vectors and quaternions into text: each ToString overload passes its components in order
 * to Join, which sets brackets and separators and lets Append format each number.
 */
#include "engine/math/VectorText.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

namespace Engine {

namespace {

void Append(std::string& out, float v)
{
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "Infinity" : "-Infinity";
        return;
    }
    // Values that round to zero print as "0.0", never "-0.0".
    if (std::fabs(v) < 0.05f)
        v = 0.0f;
    // The largest finite float has 39 digits before the point, so sign, point and one decimal
    // bring it to 42 characters and the conversion cannot run out of room.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    out.append(buf, res.ptr);
}

std::string Join(std::initializer_list<float> values)
{
    std::string out = "(";
    bool first = true;
    for (float v : values) {
        if (!first)
            out += ", ";
        first = false;
        Append(out, v);
    }
    out += ")";
    return out;
}

} // namespace

std::string ToString(const Vec2& v) { return Join({v.x, v.y}); }
std::string ToString(const Vec3& v) { return Join({v.x, v.y, v.z}); }
std::string ToString(const Vec4& v) { return Join({v.x, v.y, v.z, v.w}); }
std::string ToString(const Quat& q) { return Join({q.x, q.y, q.z, q.w}); }

} // namespace Engine
