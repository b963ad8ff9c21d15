/*
 * Builds, combines, applies and inverts the 4 × 4 transforms used for placing and projecting
 * points. A default matrix is the identity, and most builders rely on that by filling in only the
 * cells that differ. Products read right to left, so the rightmost factor reaches the point first.
 * Affine matrices can use the cheaper 3x4 point transform, while projections need MultiplyPoint
 * for its divide by w.
 */
#pragma once
// 4 × 4 matrix, column-major (m[column * 4 + row]), acting on column vectors: p' = M · p.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cmath>

namespace Engine {

struct Mat4 {
    // Stored column by column, so the translation sits in m[12], m[13] and m[14]. The identity
    // default matters: Translate, Scale, Rotate and Ortho leave the cells they do not set at these
    // values.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 Identity() { return {}; }
    static constexpr Mat4 Zero()
    {
        Mat4 r;
        for (float& v : r.m)
            v = 0;
        return r;
    }
    // No bounds check: row and col must both be 0..3. At(1, 3) is m[13].
    constexpr float& At(int row, int col) { return m[col * 4 + row]; }
    constexpr float At(int row, int col) const { return m[col * 4 + row]; }

    // Applies o first, then this matrix, so the order of the operands matters. The result is built
    // in a separate matrix, which keeps a = a * b correct.
    constexpr Mat4 operator*(const Mat4& o) const
    {
        Mat4 r = Zero();
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += At(rr, k) * o.At(k, c);
                r.At(rr, c) = s;
            }
        return r;
    }
    // Exact comparison without tolerance, so matrices that should match but were computed by
    // different routes may differ.
    constexpr bool operator==(const Mat4& o) const
    {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i])
                return false;
        return true;
    }

    static constexpr Mat4 Translate(const Vec3& t)
    {
        Mat4 r;
        r.At(0, 3) = t.x;
        r.At(1, 3) = t.y;
        r.At(2, 3) = t.z;
        return r;
    }
    static constexpr Mat4 Scale(const Vec3& s)
    {
        Mat4 r;
        r.At(0, 0) = s.x;
        r.At(1, 1) = s.y;
        r.At(2, 2) = s.z;
        return r;
    }
    // Expects a unit quaternion; another length would mix scaling into the result. For 90° about
    // z, z and w are both about 0.7071, so cell (0, 0) becomes 0 and cell (1, 0) becomes 1,
    // turning +x into +y.
    static constexpr Mat4 Rotate(const Quat& q)
    {
        float x = q.x, y = q.y, z = q.z, w = q.w;
        Mat4 r;
        r.At(0, 0) = 1 - 2 * (y * y + z * z);
        r.At(0, 1) = 2 * (x * y - z * w);
        r.At(0, 2) = 2 * (x * z + y * w);
        r.At(1, 0) = 2 * (x * y + z * w);
        r.At(1, 1) = 1 - 2 * (x * x + z * z);
        r.At(1, 2) = 2 * (y * z - x * w);
        r.At(2, 0) = 2 * (x * z - y * w);
        r.At(2, 1) = 2 * (y * z + x * w);
        r.At(2, 2) = 1 - 2 * (x * x + y * y);
        return r;
    }
    /// Translation · rotation · scale: scales first, then rotates, then moves.
    static constexpr Mat4 TRS(const Vec3& t, const Quat& q, const Vec3& s) { return Translate(t) * Rotate(q) * Scale(s); }

    /// Orthographic projection to clip space −1..1 on every axis (OpenGL convention).
    static constexpr Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
    {
        // Each axis is scaled to a width of 2 and then shifted to centre on 0. With left = 0 and
        // right = 1280, x = 0 maps to -1 and x = 1280 to 1. Opposite bounds must differ, since
        // their difference is the divisor.
        Mat4 r;
        r.At(0, 0) = 2 / (right - left);
        r.At(1, 1) = 2 / (top - bottom);
        // The minus sign makes the view look down -z: z = -zNear maps to -1 and z = -zFar to 1.
        r.At(2, 2) = -2 / (zFar - zNear);
        r.At(0, 3) = -(right + left) / (right - left);
        r.At(1, 3) = -(top + bottom) / (top - bottom);
        r.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
        return r;
    }
    /// Off-centre perspective frustum; the window (left..right, bottom..top) lies on the near plane.
    static constexpr Mat4 Frustum(float left, float right, float bottom, float top, float zNear, float zFar)
    {
        // Starts from zero rather than identity because cell (3, 3) must be 0 for w to depend on
        // depth alone.
        Mat4 r = Zero();
        r.At(0, 0) = 2 * zNear / (right - left);
        r.At(1, 1) = 2 * zNear / (top - bottom);
        // These shift terms are 0 for a symmetric window; they sit in the z column so that the
        // later divide by w turns them into a constant offset.
        r.At(0, 2) = (right + left) / (right - left);
        r.At(1, 2) = (top + bottom) / (top - bottom);
        r.At(2, 2) = -(zFar + zNear) / (zFar - zNear);
        // Together with the cell above, this puts z = -zNear at clip depth -1 and z = -zFar at 1
        // after the divide.
        r.At(2, 3) = -2 * zFar * zNear / (zFar - zNear);
        // Makes w = -z, so points twice as far in front of the eye come out half as large.
        r.At(3, 2) = -1;
        return r;
    }
    /// Symmetric perspective; vertical field of view in degrees.
    static Mat4 Perspective(float fovDegrees, float aspect, float zNear, float zFar)
    {
        // Half the window height on the near plane: a 90° field of view with zNear = 0.1 gives tan
        // 45° · 0.1 = 0.1.
        float top = zNear * std::tan(fovDegrees * 0.5f * 3.14159265358979f / 180.0f);
        float right = top * aspect;
        return Frustum(-right, right, -top, top, zNear, zFar);
    }

    constexpr Mat4 Transposed() const
    {
        Mat4 r;
        for (int rr = 0; rr < 4; ++rr)
            for (int c = 0; c < 4; ++c)
                r.At(rr, c) = At(c, rr);
        return r;
    }
    /// Full point transform with the perspective divide (w = 0 leaves the point undivided).
    constexpr Vec3 MultiplyPoint(const Vec3& p) const
    {
        float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
        float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
        float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
        float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
        // The w != 1 test merely skips a needless divide for affine matrices.
        return w != 0 && w != 1 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
    }
    /// Affine point transform (ignores the projective row).
    constexpr Vec3 MultiplyPoint3x4(const Vec3& p) const
    {
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    }
    /// Direction transform (no translation).
    constexpr Vec3 MultiplyVector(const Vec3& v) const
    {
        // Scale still applies, so a unit direction may come back with another length.
        return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
                At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
    }
    constexpr Vec3 GetPosition() const { return {At(0, 3), At(1, 3), At(2, 3)}; }

    /// The inverse; false (and identity in `out`) when the matrix is singular.
    bool TryInverse(Mat4& out) const
    {
        // Adjugate method: inv collects the signed 3 × 3 cofactors, already transposed, and is
        // then divided by the determinant. Working in a local array lets `out` be this same
        // matrix, because nothing is written to it until every source cell has been read.
        const float* a = m;
        float inv[16];
        inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
        inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
        inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
        inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
        inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
        inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
        inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
        inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
        inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
        inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
        inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
        inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
        inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
        inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
        inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
        inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
        // Expands along the first column, reusing the four cofactors in the first row of inv.
        float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
        // Only an exact zero counts as singular, not merely a small value. Scaling by (1, 0, 1)
        // fails here, while a uniform scale of 0.001, with a determinant near 1e-9, is still
        // inverted. NaN and infinity are rejected too.
        if (det == 0 || !std::isfinite(det)) {
            out = Identity();
            return false;
        }
        float invDet = 1.0f / det;
        for (int i = 0; i < 16; ++i)
            out.m[i] = inv[i] * invDet;
        return true;
    }
    /// The inverse, or identity when singular.
    Mat4 Inverse() const
    {
        // The result flag can be dropped because a failed TryInverse leaves identity in r. Callers
        // that must tell failure from a true identity need TryInverse itself.
        Mat4 r;
        TryInverse(r);
        return r;
    }
};

} // namespace Engine
