#pragma once
// Draws textured parallelograms and coverage masks into an Bitmap: the one drawing path shared by the
// headless backend, the window backend (which shows the result) and screen capture.
#include "engine/render/Bitmap.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Texture;

/// Integer pixel rectangle in GUI space (origin top-left); x1 and y1 are exclusive.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Intersect(const PixelRect& o) const;
    friend bool operator==(const PixelRect& a, const PixelRect& b) = default;
};

enum class SampleFilter { Point = 0, Bilinear = 1 };
enum class BlendMode { Alpha = 0, Opaque = 1 };

/// A parallelogram to fill. Corner p00 shows source point (srcX, srcY); moving to p10 walks the source
/// rectangle's width, moving to p01 walks its height. All in pixels; the source is rows top to bottom.
struct RasterQuad {
    float p00x = 0, p00y = 0;
    float p10x = 0, p10y = 0;
    float p01x = 0, p01y = 0;
    /// Null fills with the tint alone.
    const Bitmap* source = nullptr;
    /// The texture `source` is the image of, when it is one (a GPU target keeps one upload per texture).
    const Texture* texture = nullptr;
    float srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    /// Multiplies every sampled pixel, 0..1 straight alpha.
    float tintR = 1, tintG = 1, tintB = 1, tintA = 1;
    SampleFilter filter = SampleFilter::Point;
    BlendMode blend = BlendMode::Alpha;
};

/// Where a frame's drawing goes: the software rasteriser below (the pixel reference), or a window's GPU
/// renderer. Coordinates are GUI pixels of the screen (origin top-left).
class RasterTarget {
public:
    virtual ~RasterTarget() = default;
    /// Limits all drawing to this rectangle (intersected with the target).
    virtual void SetClip(const PixelRect& clip) = 0;
    virtual void ResetClip() = 0;
    /// Sets every pixel of the rectangle (within the clip) to the colour, without blending.
    virtual void Clear(const PixelRect& rect, Rgba8 color) = 0;
    virtual void FillQuad(const RasterQuad& quad) = 0;
    /// Blends an 8-bit coverage mask (row 0 at the top) at (x, y) in the given colour.
    virtual void DrawMask(const uint8_t* mask, int width, int height, int pitch, int x, int y, float r, float g, float b, float a) = 0;
};

/// Rasterises into a target image it does not own.
class SoftwareRasterizer : public RasterTarget {
public:
    explicit SoftwareRasterizer(Bitmap* target = nullptr);
    void SetTarget(Bitmap* target);
    Bitmap* Target() const { return target; }

    void SetClip(const PixelRect& clip) override;
    void ResetClip() override;
    const PixelRect& Clip() const { return clip; }

    void Clear(const PixelRect& rect, Rgba8 color) override;
    void FillQuad(const RasterQuad& quad) override;
    void DrawMask(const uint8_t* mask, int width, int height, int pitch, int x, int y, float r, float g, float b, float a) override;

    /// Internal to drawing: source columns (and bilinear weight, 0..255) of one pixel of an unrotated span.
    struct ColumnTap {
        int32_t xa = 0, xb = 0;
        uint32_t wx = 0;
    };

    /// Pixels written since the counter was last reset (instrumentation for benchmarks).
    uint64_t pixelsTouched = 0;

private:
    Bitmap* target = nullptr;
    PixelRect clip;
    bool clipSet = false;
    PixelRect EffectiveClip() const;

    // Scratch kept between quads, so drawing allocates nothing once frames settle. The taps hold for the
    // span starting at tapsX0 with source position tapsFx, for the quad being drawn.
    std::vector<ColumnTap> columnTaps;
    std::vector<Rgba8> rowSamples;
    int tapsX0 = 0, tapsX1 = 0;
    float tapsFx = 0;
    bool tapsValid = false;
};

} // namespace Engine
