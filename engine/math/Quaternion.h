/*
 * Creates, combines, applies and blends rotations. Products read right to left, as with matrices,
 * so Euler builds y · x · z to turn about z first, and EulerAngles undoes that same order.
 * Applying or converting a rotation assumes unit length, which the raw constructor does not
 * enforce; Normalized restores it. A quaternion and its negation mean the same rotation, which the
 * blending and angle methods take into account.
 */
#pragma once
#include "engine/math/Vector.h"

#include <cmath>

namespace Engine {

/// Rotation as a unit quaternion. Euler angles are degrees, applied z, then x, then y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }

    static Quat AngleAxis(float degrees, const Vec3& axis)
    {
        Vec3 n = axis.Normalized();
        // Quaternions hold half the angle: 90° about z gives z = w = sin 45°, about 0.7071.
        float h = degrees * 0.5f * 3.14159265358979f / 180.0f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quat Euler(const Vec3& d)
    {
        // Same convention as the rest of the engine: rotate about z, then x, then y.
        return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
    }
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }

    constexpr Quat operator*(const Quat& q) const
    {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vec3 operator*(const Vec3& v) const
    {
        // Rotates by two cross products instead of building a matrix; this shortcut is valid only
        // for unit length.
        Vec3 u{x, y, z};
        Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    constexpr bool operator==(const Quat& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr Quat Inverse() const
    {
        // Dividing by the squared length makes this a true inverse for other lengths too; zero
        // falls back to identity.
        float n = x * x + y * y + z * z + w * w;
        return n > 0 ? Quat{-x / n, -y / n, -z / n, w / n} : Identity();
    }
    Quat Normalized() const
    {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 1e-8f ? Quat{x / n, y / n, z / n, w / n} : Identity();
    }
    /// Euler degrees in [0, 360).
    Vec3 EulerAngles() const
    {
        constexpr float toDeg = 180.0f / 3.14159265358979f;
        // Sine of the x angle, taken from the rotation matrix cell (1, 2) with its sign flipped.
        float sinX = 2.0f * (w * x - y * z);
        float ex, ey, ez;
        // Near x = ±90° the y and z turns share one axis and cannot be told apart. All of the turn
        // is given to y: Euler (90, 30, 10) comes back as about (90, 20, 0).
        if (std::fabs(sinX) >= 0.99999f) {
            ex = std::copysign(90.0f, sinX);
            ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * toDeg;
            ez = 0;
            if (sinX < 0) {
                ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * toDeg;
            }
        } else {
            ex = std::asin(sinX) * toDeg;
            ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * toDeg;
            ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * toDeg;
        }
        auto wrap = [](float a) {
            a = std::fmod(a, 360.0f);
            if (a < 0) a += 360.0f;
            // Keeps rounding noise just below zero from showing as almost 360.
            if (a >= 359.9995f) a = 0;
            return a;
        };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }
    /// Rotation whose forward (z) points along `forward`; the zero vector gives identity.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0})
    {
        Vec3 f = forward.Normalized();
        if (f.SqrMagnitude() == 0)
            return Identity();
        // The right axis; it vanishes when up is parallel to forward, which the fallbacks below
        // handle.
        Vec3 r = Cross(up, f).Normalized();
        if (r.SqrMagnitude() == 0)
            r = Cross(Vec3{1, 0, 0}, f).SqrMagnitude() > 0 ? Cross(Vec3{0, 0, 1}, f).Normalized() : Vec3{1, 0, 0};
        // Reached when up and forward both lie along z, where the cross product with z is zero as
        // well.
        if (r.SqrMagnitude() == 0)
            r = {1, 0, 0};
        Vec3 u = Cross(f, r);
        float m00 = r.x, m01 = u.x, m02 = f.x;
        float m10 = r.y, m11 = u.y, m12 = f.y;
        float m20 = r.z, m21 = u.z, m22 = f.z;
        // The matrix columns are right, up and forward. Each branch solves first for a component
        // that is well away from zero, because s, four times that component, divides the others.
        // Identity has trace 3, so s = 4 and w = 1.
        float trace = m00 + m11 + m22;
        Quat q;
        if (trace > 0) {
            float s = std::sqrt(trace + 1.0f) * 2.0f;
            q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q.Normalized();
    }
    static Quat Slerp(const Quat& a, Quat b, float t)
    {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // Negating b keeps the rotation but takes the shorter way round.
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // Below roughly 3.6° between the rotations, sin(theta) gets too small to divide by
        // accurately, and a straight blend is nearly identical.
        if (d > 0.9995f)
            return Lerp(a, b, t);
        float theta = std::acos(d);
        float s = std::sin(theta);
        float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
        return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
    }
    /// Normalised linear interpolation.
    static Quat Lerp(const Quat& a, Quat b, float t)
    {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        if (d < 0)
            b = {-b.x, -b.y, -b.z, -b.w};
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.Normalized();
    }
    /// Angle in degrees between two rotations.
    static float Angle(const Quat& a, const Quat& b)
    {
        // The absolute value makes q and -q count as equal; the test below keeps rounding above 1
        // out of acos, which would return NaN.
        float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        return d >= 1 ? 0 : 2.0f * std::acos(d) * 180.0f / 3.14159265358979f;
    }
};

} // namespace Engine
