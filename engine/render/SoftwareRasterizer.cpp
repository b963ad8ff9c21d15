#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

inline uint32_t Div255(uint32_t v)
{
    v += 128;
    return (v + (v >> 8)) >> 8;
}

inline uint32_t Scale256(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 256;
    return static_cast<uint32_t>(v * 256.0f + 0.5f);
}

inline void BlendPixel(Rgba8& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    if (a == 0)
        return;
    if (a >= 255) {
        d = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
        return;
    }
    const uint32_t ia = 255 - a;
    d.r = static_cast<uint8_t>(Div255(r * a + d.r * ia));
    d.g = static_cast<uint8_t>(Div255(g * a + d.g * ia));
    d.b = static_cast<uint8_t>(Div255(b * a + d.b * ia));
    d.a = static_cast<uint8_t>(a + Div255(d.a * ia));
}

// Keeps x in [lo, hi] (inclusive), as texel indices.
inline int ClampInt(int x, int lo, int hi)
{
    return x < lo ? lo : (x > hi ? hi : x);
}

// Narrows [lo, hi) of centre positions c where 0 <= base + slope * c < 1.
inline void Narrow(float base, float slope, float& lo, float& hi)
{
    if (slope == 0.0f) {
        if (base < 0.0f || base >= 1.0f) {
            lo = 1.0f;
            hi = 0.0f;
        }
        return;
    }
    float a = (0.0f - base) / slope;
    float b = (1.0f - base) / slope;
    if (slope < 0.0f)
        std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

} // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const
{
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.Empty())
        return {};
    return r;
}

SoftwareRasterizer::SoftwareRasterizer(Bitmap* t) : target(t) {}

void SoftwareRasterizer::SetTarget(Bitmap* t)
{
    target = t;
}

void SoftwareRasterizer::SetClip(const PixelRect& c)
{
    clip = c;
    clipSet = true;
}

void SoftwareRasterizer::ResetClip()
{
    clip = {};
    clipSet = false;
}

PixelRect SoftwareRasterizer::EffectiveClip() const
{
    if (!target)
        return {};
    PixelRect full{0, 0, target->Width(), target->Height()};
    return clipSet ? full.Intersect(clip) : full;
}

void SoftwareRasterizer::Clear(const PixelRect& rect, Rgba8 color)
{
    const PixelRect r = rect.Intersect(EffectiveClip());
    for (int y = r.y0; y < r.y1; ++y) {
        Rgba8* row = target->Row(y);
        std::fill(row + r.x0, row + r.x1, color);
    }
    if (!r.Empty())
        pixelsTouched += static_cast<uint64_t>(r.x1 - r.x0) * (r.y1 - r.y0);
}

void SoftwareRasterizer::FillQuad(const RasterQuad& q)
{
    const PixelRect c = EffectiveClip();
    if (c.Empty())
        return;
    const uint32_t tr = Scale256(q.tintR), tg = Scale256(q.tintG), tb = Scale256(q.tintB), ta = Scale256(q.tintA);
    if (ta == 0 && q.blend == BlendMode::Alpha)
        return;

    const float ux = q.p10x - q.p00x, uy = q.p10y - q.p00y;
    const float vx = q.p01x - q.p00x, vy = q.p01y - q.p00y;
    const float det = ux * vy - uy * vx;
    if (!(std::fabs(det) > 1e-12f))
        return;
    // Inverse of [u v]: pixel offset → (s, t).
    const float ia = vy / det, ib = -vx / det, ic = -uy / det, id = ux / det;

    // Off-screen or broken geometry (a camera of size 0, NaN) is dropped before any float → int conversion.
    constexpr float limit = 1e7f;
    for (float v : {q.p00x, q.p00y, q.p10x, q.p10y, q.p01x, q.p01y, q.srcX, q.srcY, q.srcW, q.srcH})
        if (!(std::fabs(v) < limit))
            return;
    const float xs[4] = {q.p00x, q.p10x, q.p01x, q.p10x + vx};
    const float ys[4] = {q.p00y, q.p10y, q.p01y, q.p10y + vy};
    const float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    const int y0 = std::max(c.y0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(c.y1, static_cast<int>(std::ceil(maxY)));
    const int bx0 = std::max(c.x0, static_cast<int>(std::floor(minX)));
    const int bx1 = std::min(c.x1, static_cast<int>(std::ceil(maxX)));
    if (y0 >= y1 || bx0 >= bx1)
        return;

    const Bitmap* src = q.source && !q.source->Empty() ? q.source : nullptr;
    int rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0;
    if (src) {
        // Texels the source rectangle covers, clamped to the image; sampling never leaves them.
        rx0 = ClampInt(static_cast<int>(std::floor(q.srcX + 1e-4f)), 0, src->Width() - 1);
        ry0 = ClampInt(static_cast<int>(std::floor(q.srcY + 1e-4f)), 0, src->Height() - 1);
        rx1 = ClampInt(static_cast<int>(std::ceil(q.srcX + q.srcW - 1e-4f)) - 1, rx0, src->Width() - 1);
        ry1 = ClampInt(static_cast<int>(std::ceil(q.srcY + q.srcH - 1e-4f)) - 1, ry0, src->Height() - 1);
    }
    bool bilinear = src && q.filter == SampleFilter::Bilinear;
    if (bilinear) {
        // Texels mapped one to one onto whole pixels sample identically with point filtering, which is cheaper.
        auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
        const bool unscaled = std::fabs(ux - q.srcW) < 1e-3f && std::fabs(vy - q.srcH) < 1e-3f && uy == 0.0f && vx == 0.0f;
        if (unscaled && whole(q.p00x) && whole(q.p00y) && whole(q.srcX) && whole(q.srcY))
            bilinear = false;
    }
    const bool opaque = q.blend == BlendMode::Opaque;
    const uint32_t solidR = std::min<uint32_t>(255, (255 * tr) >> 8), solidG = std::min<uint32_t>(255, (255 * tg) >> 8),
                   solidB = std::min<uint32_t>(255, (255 * tb) >> 8), solidA = std::min<uint32_t>(255, (255 * ta) >> 8);

    for (int y = y0; y < y1; ++y) {
        const float cy = y + 0.5f - q.p00y;
        // s(cx) = ia * (cx - p00x) + ib * cy; t likewise.
        const float sBase = ib * cy - ia * q.p00x;
        const float tBase = id * cy - ic * q.p00x;
        float lo = -std::numeric_limits<float>::infinity(), hi = std::numeric_limits<float>::infinity();
        Narrow(sBase, ia, lo, hi);
        Narrow(tBase, ic, lo, hi);
        lo = std::max(lo, static_cast<float>(bx0) - 1.0f);
        hi = std::min(hi, static_cast<float>(bx1) + 1.0f);
        if (!(lo < hi))
            continue;
        int x0 = std::max(bx0, static_cast<int>(std::ceil(lo - 0.5f)));
        int x1 = std::min(bx1, static_cast<int>(std::ceil(hi - 0.5f)));
        if (x0 >= x1)
            continue;
        Rgba8* row = target->Row(y);
        pixelsTouched += static_cast<uint64_t>(x1 - x0);
        if (!src) {
            for (int x = x0; x < x1; ++x) {
                if (opaque)
                    row[x] = {static_cast<uint8_t>(solidR), static_cast<uint8_t>(solidG), static_cast<uint8_t>(solidB), static_cast<uint8_t>(solidA)};
                else
                    BlendPixel(row[x], solidR, solidG, solidB, solidA);
            }
            continue;
        }
        const float cx0 = x0 + 0.5f;
        const float s0 = std::clamp(sBase + ia * cx0, 0.0f, 1.0f), t0 = std::clamp(tBase + ic * cx0, 0.0f, 1.0f);
        float fx = q.srcX + s0 * q.srcW, fy = q.srcY + t0 * q.srcH;
        const float dfx = ia * q.srcW, dfy = ic * q.srcH;
        const bool rowConstant = dfy == 0.0f;
        if (!bilinear) {
            // 16.16 fixed point steps; the span keeps s and t inside [0, 1], so indices stay non-negative.
            int32_t fxq = static_cast<int32_t>(fx * 65536.0f), fyq = static_cast<int32_t>(fy * 65536.0f);
            const int32_t dfxq = static_cast<int32_t>(dfx * 65536.0f), dfyq = static_cast<int32_t>(dfy * 65536.0f);
            const Rgba8* srcRow = src->Row(ClampInt(fyq >> 16, ry0, ry1));
            const bool plainTint = tr == 256 && tg == 256 && tb == 256 && ta == 256;
            for (int x = x0; x < x1; ++x, fxq += dfxq, fyq += dfyq) {
                if (!rowConstant)
                    srcRow = src->Row(ClampInt(fyq >> 16, ry0, ry1));
                const Rgba8 p = srcRow[ClampInt(fxq >> 16, rx0, rx1)];
                if (plainTint) {
                    if (opaque || p.a == 255)
                        row[x] = p;
                    else
                        BlendPixel(row[x], p.r, p.g, p.b, p.a);
                    continue;
                }
                const uint32_t a = (p.a * ta) >> 8;
                if (a == 0 && !opaque)
                    continue;
                const uint32_t r = (p.r * tr) >> 8, g = (p.g * tg) >> 8, b = (p.b * tb) >> 8;
                if (opaque)
                    row[x] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
                else
                    BlendPixel(row[x], r, g, b, a);
            }
            continue;
        }
        for (int x = x0; x < x1; ++x, fx += dfx, fy += dfy) {
            const float gx = fx - 0.5f, gy = fy - 0.5f;
            const int ix = static_cast<int>(gx + 65536.0f) - 65536, iy = static_cast<int>(gy + 65536.0f) - 65536;
            const uint32_t wx = static_cast<uint32_t>((gx - ix) * 256.0f), wy = static_cast<uint32_t>((gy - iy) * 256.0f);
            const int xa = ClampInt(ix, rx0, rx1), xb = ClampInt(ix + 1, rx0, rx1);
            const Rgba8* rowA = src->Row(ClampInt(iy, ry0, ry1));
            const Rgba8* rowB = src->Row(ClampInt(iy + 1, ry0, ry1));
            const Rgba8 p0 = rowA[xa], p1 = rowA[xb], p2 = rowB[xa], p3 = rowB[xb];
            const uint32_t alphaSum = p0.a + p1.a + p2.a + p3.a;
            if (alphaSum == 0 && !opaque)
                continue;
            // Weights sum to 256.
            const uint32_t w0 = ((256 - wx) * (256 - wy)) >> 8, w1 = (wx * (256 - wy)) >> 8, w2 = ((256 - wx) * wy) >> 8;
            const uint32_t w3 = 256 - w0 - w1 - w2;
            uint32_t r, g, b, a;
            if (alphaSum == 4 * 255) {
                r = (p0.r * w0 + p1.r * w1 + p2.r * w2 + p3.r * w3) >> 8;
                g = (p0.g * w0 + p1.g * w1 + p2.g * w2 + p3.g * w3) >> 8;
                b = (p0.b * w0 + p1.b * w1 + p2.b * w2 + p3.b * w3) >> 8;
                a = 255;
            } else {
                // Weighted by alpha so transparent texels do not darken the edges.
                const uint32_t a0 = w0 * p0.a, a1 = w1 * p1.a, a2 = w2 * p2.a, a3 = w3 * p3.a;
                const uint32_t sa = a0 + a1 + a2 + a3;
                if (sa == 0) {
                    r = g = b = a = 0;
                } else {
                    r = (a0 * p0.r + a1 * p1.r + a2 * p2.r + a3 * p3.r) / sa;
                    g = (a0 * p0.g + a1 * p1.g + a2 * p2.g + a3 * p3.g) / sa;
                    b = (a0 * p0.b + a1 * p1.b + a2 * p2.b + a3 * p3.b) / sa;
                    a = (sa + 128) >> 8;
                }
            }
            r = (r * tr) >> 8;
            g = (g * tg) >> 8;
            b = (b * tb) >> 8;
            a = (a * ta) >> 8;
            if (opaque)
                row[x] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
            else
                BlendPixel(row[x], r, g, b, a);
        }
    }
}

void SoftwareRasterizer::DrawMask(const uint8_t* mask, int width, int height, int pitch, int x, int y, float r, float g, float b, float a)
{
    const PixelRect c = EffectiveClip().Intersect({x, y, x + width, y + height});
    if (c.Empty() || !mask)
        return;
    const uint32_t cr = std::min<uint32_t>(255, Scale256(r) * 255 >> 8), cg = std::min<uint32_t>(255, Scale256(g) * 255 >> 8),
                   cb = std::min<uint32_t>(255, Scale256(b) * 255 >> 8), ca = Scale256(a);
    if (ca == 0)
        return;
    for (int py = c.y0; py < c.y1; ++py) {
        Rgba8* row = target->Row(py);
        const uint8_t* m = mask + static_cast<size_t>(py - y) * pitch;
        for (int px = c.x0; px < c.x1; ++px) {
            const uint32_t cov = m[px - x];
            if (cov)
                BlendPixel(row[px], cr, cg, cb, std::min<uint32_t>(255, (cov * ca) >> 8));
        }
    }
    pixelsTouched += static_cast<uint64_t>(c.x1 - c.x0) * (c.y1 - c.y0);
}

} // namespace Engine
