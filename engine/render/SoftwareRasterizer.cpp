#include "engine/render/SoftwareRasterizer.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Splits a texel-space coordinate into its texel index and the weight (0..255) of the next texel.
// The bias keeps the conversion a floor for coordinates down to -65536; where it rounds the sum up to
// the next whole number the fraction comes out just below zero, which reads as weight 0 of that texel.
inline void SplitCoord(float g, int& index, uint32_t& weight)
{
    index = static_cast<int>(g + 65536.0f) - 65536;
    const float f = (g - static_cast<float>(index)) * 256.0f;
    weight = f > 0.0f ? static_cast<uint32_t>(f) : 0;
}

// Tint factors in 1/256 steps (0..256).
struct Tint {
    uint32_t r, g, b, a;
};

inline uint32_t Bits(Rgba8 p)
{
    uint32_t v;
    std::memcpy(&v, &p, sizeof v);
    return v;
}

// Bilinear blend of four texels with weights summing to 256; colour weighted by alpha so transparent
// texels do not darken the edges. Nothing visible gives transparent black.
inline Rgba8 Bilinear4(Rgba8 p0, Rgba8 p1, Rgba8 p2, Rgba8 p3, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3)
{
    const uint32_t alphaSum = p0.a + p1.a + p2.a + p3.a;
    if (alphaSum == 4 * 255) {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i t01 = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(Bits(p0))), _mm_cvtsi32_si128(static_cast<int>(Bits(p1)))), zero);
        const __m128i t23 = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(Bits(p2))), _mm_cvtsi32_si128(static_cast<int>(Bits(p3)))), zero);
        const __m128i w01 = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(w0)), _mm_set1_epi16(static_cast<short>(w1)));
        const __m128i w23 = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(w2)), _mm_set1_epi16(static_cast<short>(w3)));
        // Each 16-bit lane stays below 255 * 256, so the sums never wrap.
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(t01, w01), _mm_mullo_epi16(t23, w23));
        sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
        const uint32_t packed = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
        return {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed >> 16), 255};
#else
        return {static_cast<uint8_t>((p0.r * w0 + p1.r * w1 + p2.r * w2 + p3.r * w3) >> 8),
                static_cast<uint8_t>((p0.g * w0 + p1.g * w1 + p2.g * w2 + p3.g * w3) >> 8),
                static_cast<uint8_t>((p0.b * w0 + p1.b * w1 + p2.b * w2 + p3.b * w3) >> 8), 255};
#endif
    }
    const uint32_t a0 = w0 * p0.a, a1 = w1 * p1.a, a2 = w2 * p2.a, a3 = w3 * p3.a;
    const uint32_t sa = a0 + a1 + a2 + a3;
    if (sa == 0)
        return {};
    return {static_cast<uint8_t>((a0 * p0.r + a1 * p1.r + a2 * p2.r + a3 * p3.r) / sa),
            static_cast<uint8_t>((a0 * p0.g + a1 * p1.g + a2 * p2.g + a3 * p3.g) / sa),
            static_cast<uint8_t>((a0 * p0.b + a1 * p1.b + a2 * p2.b + a3 * p3.b) / sa), static_cast<uint8_t>((sa + 128) >> 8)};
}

// Samples one row of an unrotated bilinear quad: columns come from the shared taps, rows A and B and
// their weight are fixed for the whole row.
void SampleBilinearRow(Rgba8* out, int n, const SoftwareRasterizer::ColumnTap* taps, const Rgba8* rowA, const Rgba8* rowB, uint32_t wy)
{
    const uint32_t iwy = 256 - wy;
    auto one = [&](int i) {
        const SoftwareRasterizer::ColumnTap c = taps[i];
        const Rgba8 p0 = rowA[c.xa], p1 = rowA[c.xb], p2 = rowB[c.xa], p3 = rowB[c.xb];
        const uint32_t q0 = Bits(p0);
        if (q0 == Bits(p1) && q0 == Bits(p2) && q0 == Bits(p3)) {
            // Four equal texels blend to themselves whatever the weights; fully transparent ones to nothing.
            out[i] = p0.a == 0 ? Rgba8{} : p0;
            return;
        }
        const uint32_t w0 = ((256 - c.wx) * iwy) >> 8, w1 = (c.wx * iwy) >> 8, w2 = ((256 - c.wx) * wy) >> 8;
        out[i] = Bilinear4(p0, p1, p2, p3, w0, w1, w2, 256 - w0 - w1 - w2);
    };
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time while all sixteen texels are opaque: then the weighted sum needs no division.
    const __m128i zero = _mm_setzero_si128();
    const __m128i c256 = _mm_set1_epi16(256);
    const __m128i wyv = _mm_set1_epi16(static_cast<short>(wy)), iwyv = _mm_set1_epi16(static_cast<short>(iwy));
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto gather = [](const Rgba8* row, int a, int b, int c, int d) {
        return _mm_setr_epi32(static_cast<int>(Bits(row[a])), static_cast<int>(Bits(row[b])), static_cast<int>(Bits(row[c])), static_cast<int>(Bits(row[d])));
    };
    // Two pixels in 16-bit lanes; weights as in the scalar path: w0 = ((256 - wx) * (256 - wy)) >> 8, written
    // so that no product passes 16 bits.
    auto blend2 = [&](__m128i wxv, __m128i p0, __m128i p1, __m128i p2, __m128i p3) {
        const __m128i iwx = _mm_sub_epi16(c256, wxv);
        const __m128i w1 = _mm_srli_epi16(_mm_mullo_epi16(wxv, iwyv), 8);
        const __m128i w2 = _mm_srli_epi16(_mm_mullo_epi16(iwx, wyv), 8);
        const __m128i w0 = _mm_add_epi16(_mm_sub_epi16(iwx, wyv), _mm_srli_epi16(_mm_mullo_epi16(wxv, wyv), 8));
        const __m128i w3 = _mm_sub_epi16(_mm_sub_epi16(_mm_sub_epi16(c256, w0), w1), w2);
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(p0, w0), _mm_mullo_epi16(p1, w1));
        sum = _mm_add_epi16(sum, _mm_add_epi16(_mm_mullo_epi16(p2, w2), _mm_mullo_epi16(p3, w3)));
        return _mm_srli_epi16(sum, 8);
    };
    for (; i + 4 <= n; i += 4) {
        const SoftwareRasterizer::ColumnTap* c = taps + i;
        const __m128i a0 = gather(rowA, c[0].xa, c[1].xa, c[2].xa, c[3].xa);
        const __m128i a1 = gather(rowA, c[0].xb, c[1].xb, c[2].xb, c[3].xb);
        const __m128i b0 = rowB == rowA ? a0 : gather(rowB, c[0].xa, c[1].xa, c[2].xa, c[3].xa);
        const __m128i b1 = rowB == rowA ? a1 : gather(rowB, c[0].xb, c[1].xb, c[2].xb, c[3].xb);
        const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(a0, a1), _mm_and_si128(_mm_cmpeq_epi32(a0, b0), _mm_cmpeq_epi32(a0, b1)));
        if (_mm_movemask_epi8(same) == 0xFFFF) {
            // Flat texels, as inside most sprites: each pixel is its texel, or nothing where that is invisible.
            const __m128i invisible = _mm_cmpeq_epi32(_mm_and_si128(a0, alphaBytes), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_andnot_si128(invisible, a0));
            continue;
        }
        const __m128i all = _mm_and_si128(_mm_and_si128(a0, a1), _mm_and_si128(b0, b1));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alphaBytes), alphaBytes)) != 0xFFFF) {
            for (int k = 0; k < 4; ++k)
                one(i + k);
            continue;
        }
        __m128i wx = _mm_setr_epi32(static_cast<int>(c[0].wx), static_cast<int>(c[1].wx), static_cast<int>(c[2].wx), static_cast<int>(c[3].wx));
        wx = _mm_packs_epi32(wx, wx);
        wx = _mm_unpacklo_epi16(wx, wx);
        const __m128i lo = blend2(_mm_unpacklo_epi32(wx, wx), _mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(a1, zero), _mm_unpacklo_epi8(b0, zero),
                                  _mm_unpacklo_epi8(b1, zero));
        const __m128i hi = blend2(_mm_unpackhi_epi32(wx, wx), _mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(a1, zero), _mm_unpackhi_epi8(b0, zero),
                                  _mm_unpackhi_epi8(b1, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        one(i);
}

void SamplePointRow(Rgba8* out, int n, const SoftwareRasterizer::ColumnTap* taps, const Rgba8* srcRow)
{
    for (int i = 0; i < n; ++i)
        out[i] = srcRow[taps[i].xa];
}

// Tints samples and writes them over the row: replaced when `opaque`, blended by their alpha otherwise.
void WriteRow(Rgba8* dst, const Rgba8* src, int n, const Tint& t, bool plain, bool opaque)
{
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes. Alpha 0 keeps the target and 255 replaces it exactly, so no
    // pixel needs a branch.
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_setr_epi16(static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b), static_cast<short>(t.a),
                                        static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b), static_cast<short>(t.a));
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255);
    auto blend = [&](__m128i s, __m128i d) {
        if (!plain)
            s = _mm_srli_epi16(_mm_mullo_epi16(s, tint), 8);
        if (opaque)
            return s;
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i ia = _mm_sub_epi16(c255, a);
        // Colour: s * a + d * (255 - a); alpha: a + d * (255 - a), each divided by 255 with rounding.
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(_mm_andnot_si128(alphaLane, s), a), _mm_mullo_epi16(d, ia));
        v = _mm_add_epi16(v, c128);
        v = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
        return _mm_add_epi16(v, _mm_and_si128(alphaLane, a));
    };
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (!opaque) {
            // Whole groups of invisible samples leave the target alone; untinted opaque ones replace it.
            const __m128i alpha = _mm_and_si128(s, alphaBytes);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
                continue;
            if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
                continue;
            }
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        uint32_t r = src[i].r, g = src[i].g, b = src[i].b, a = src[i].a;
        if (!plain) {
            r = (r * t.r) >> 8;
            g = (g * t.g) >> 8;
            b = (b * t.b) >> 8;
            a = (a * t.a) >> 8;
        }
        if (opaque)
            dst[i] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
        else
            BlendPixel(dst[i], r, g, b, a);
    }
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

    // A texture whose pixels went to the GPU decodes them again (into the same image) to be drawn here.
    if (q.texture && q.source == &q.texture->DrawSource())
        q.texture->GetImage();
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

    const Tint tint{tr, tg, tb, ta};
    const bool plainTint = tr == 256 && tg == 256 && tb == 256 && ta == 256;
    const bool axisAligned = src && uy == 0.0f && vx == 0.0f;
    tapsValid = false;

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
        if (axisAligned) {
            // Unrotated: every row starts at the same source column and steps alike, so the columns (and
            // their weights) are worked out once per quad, and the source rows once per row.
            const int n = x1 - x0;
            if (!tapsValid || tapsX0 != x0 || tapsX1 != x1 || tapsFx != fx) {
                columnTaps.resize(static_cast<size_t>(n));
                if (bilinear) {
                    float cfx = fx;
                    for (int i = 0; i < n; ++i, cfx += dfx) {
                        int ix;
                        ColumnTap& tap = columnTaps[static_cast<size_t>(i)];
                        SplitCoord(cfx - 0.5f, ix, tap.wx);
                        tap.xa = ClampInt(ix, rx0, rx1);
                        // A zero weight never reads the second column; reusing the first keeps equal texels equal.
                        tap.xb = tap.wx == 0 ? tap.xa : ClampInt(ix + 1, rx0, rx1);
                    }
                } else {
                    int32_t fxq = static_cast<int32_t>(fx * 65536.0f);
                    const int32_t dfxq = static_cast<int32_t>(dfx * 65536.0f);
                    for (int i = 0; i < n; ++i, fxq += dfxq)
                        columnTaps[static_cast<size_t>(i)] = {ClampInt(fxq >> 16, rx0, rx1), 0, 0};
                }
                tapsX0 = x0;
                tapsX1 = x1;
                tapsFx = fx;
                tapsValid = true;
            }
            const ColumnTap* taps = columnTaps.data();
            rowSamples.resize(static_cast<size_t>(n));
            if (bilinear) {
                int iy;
                uint32_t wy;
                SplitCoord(fy - 0.5f, iy, wy);
                const Rgba8* rowA = src->Row(ClampInt(iy, ry0, ry1));
                // A zero weight never reads row B; reusing row A keeps equal texels equal.
                const Rgba8* rowB = wy == 0 ? rowA : src->Row(ClampInt(iy + 1, ry0, ry1));
                SampleBilinearRow(rowSamples.data(), n, taps, rowA, rowB, wy);
            } else {
                SamplePointRow(rowSamples.data(), n, taps, src->Row(ClampInt(static_cast<int32_t>(fy * 65536.0f) >> 16, ry0, ry1)));
            }
            WriteRow(row + x0, rowSamples.data(), n, tint, plainTint, opaque);
            continue;
        }
        const bool rowConstant = dfy == 0.0f;
        if (!bilinear) {
            // 16.16 fixed point steps; the span keeps s and t inside [0, 1], so indices stay non-negative.
            int32_t fxq = static_cast<int32_t>(fx * 65536.0f), fyq = static_cast<int32_t>(fy * 65536.0f);
            const int32_t dfxq = static_cast<int32_t>(dfx * 65536.0f), dfyq = static_cast<int32_t>(dfy * 65536.0f);
            const Rgba8* srcRow = src->Row(ClampInt(fyq >> 16, ry0, ry1));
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
            int ix, iy;
            uint32_t wx, wy;
            SplitCoord(fx - 0.5f, ix, wx);
            SplitCoord(fy - 0.5f, iy, wy);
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
            const Rgba8 sample = Bilinear4(p0, p1, p2, p3, w0, w1, w2, w3);
            uint32_t r = sample.r, g = sample.g, b = sample.b, a = sample.a;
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
