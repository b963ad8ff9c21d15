/*
 * Provides small float vector value types and the free functions that combine them. Arithmetic
 * works component by component: the plain operators return new values, while the compound ones
 * change the left side in place. Distance, Normalized and MoveTowards all rest on Magnitude, and
 * both Lerp overloads clamp t before handing over to LerpUnclamped. A Vec2 turns into a Vec3
 * implicitly with z 0, while going back takes an explicit XY call that drops z.
 */
#pragma once
#include <cmath>

namespace Engine {

// Declared early so that Vec2 can name it in a conversion operator; that operator's body has to
// wait until Vec3 is complete.
struct Vec3;

/// 2D vector in world units (or pixels where a signature says so).
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }
    static constexpr Vec2 Up() { return {0, 1}; }
    static constexpr Vec2 Right() { return {1, 0}; }
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero s is not caught and gives infinities or NaN, so a caller that can meet zero tests for
    // it first, as MoveTowards does.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison without tolerance: results that differ by rounding are unequal, and a
    // vector holding NaN is unequal even to itself.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared: (3, 4) gives 25, to be held against a
    // squared limit, where Magnitude gives 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // (3, 4) becomes (0.6, 0.8). A length of 1e-5 or less gives the zero vector instead of a
    // direction made of rounding noise, so callers must be ready for a zero result.
    Vec2 Normalized() const
    {
        float m = Magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
    inline operator Vec3() const;
};
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

/// 3D vector; in a 2D scene x is right, y up and z depth.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const
    {
        float m = Magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
    constexpr Vec2 XY() const { return {x, y}; }
};
inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }
inline Vec2::operator Vec3() const { return Vec3{x, y, 0}; }

// Plain storage with exact equality; unlike the smaller vectors it has no arithmetic.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

inline constexpr float Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
inline constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
/// z of the 3D cross product: > 0 when b is counter-clockwise from a.
inline constexpr float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
// Order matters, since swapping the arguments negates the result. Right crossed with Up gives (0,
// 0, 1), which is Forward.
inline constexpr Vec3 Cross(const Vec3& a, const Vec3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Distance(const Vec2& a, const Vec2& b) { return (a - b).Magnitude(); }
inline float Distance(const Vec3& a, const Vec3& b) { return (a - b).Magnitude(); }
// A t outside 0..1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0), where Lerp stops
// at (10, 0).
inline constexpr Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
inline constexpr Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline constexpr Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t)); }
inline constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t)); }
// Steps from (0, 0) towards (3, 4) with maxDelta 2 reach (1.2, 1.6), as the distance is 5. Once
// the rest of the way fits in one step the result is exactly `to`, so repeated calls settle there
// without overshooting. A negative maxDelta moves away from the target.
inline Vec2 MoveTowards(const Vec2& from, const Vec2& to, float maxDelta)
{
    Vec2 d = to - from;
    float m = d.Magnitude();
    // The zero test matters when maxDelta is negative: m = 0 then fails the first comparison and
    // would otherwise be divided by.
    return (m <= maxDelta || m == 0) ? to : from + d / m * maxDelta;
}
inline Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDelta)
{
    Vec3 d = to - from;
    float m = d.Magnitude();
    return (m <= maxDelta || m == 0) ? to : from + d / m * maxDelta;
}

} // namespace Engine
