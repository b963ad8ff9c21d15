#include "engine/render/SoftwareRasterizer.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using RenderTest::SamePixel;

namespace {

int CountPixels(const Bitmap& img, Rgba8 value)
{
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            n += img.At(x, y) == value;
    return n;
}

RasterQuad RectQuad(float x, float y, float w, float h)
{
    RasterQuad q;
    q.p00x = x;
    q.p00y = y;
    q.p10x = x + w;
    q.p10y = y;
    q.p01x = x;
    q.p01y = y + h;
    return q;
}

} // namespace

TEST(SoftwareRasterizer, AdjacentQuadsCoverEveryPixelExactlyOnce)
{
    // Two quads sharing an edge at a fractional position: additive-looking overlap or gaps would show as
    // pixels that are neither fully one colour nor the other.
    Bitmap img(20, 10, Rgba8{0, 0, 0, 255});
    SoftwareRasterizer r(&img);
    RasterQuad a = RectQuad(2, 1, 7.5f, 6);
    a.tintR = 1, a.tintG = 0, a.tintB = 0;
    RasterQuad b = RectQuad(9.5f, 1, 5, 6);
    b.tintR = 0, b.tintG = 0, b.tintB = 1;
    r.FillQuad(a);
    r.FillQuad(b);
    const int red = CountPixels(img, Rgba8{255, 0, 0, 255});
    const int blue = CountPixels(img, Rgba8{0, 0, 255, 255});
    // Pixel centres 2.5 … 8.5 belong to the first quad, 9.5 … 13.5 to the second, on rows 1 … 6.
    EXPECT_EQ(red, 7 * 6);
    EXPECT_EQ(blue, 5 * 6);
    EXPECT_EQ(CountPixels(img, Rgba8{0, 0, 0, 255}), 200 - (red + blue));
}

TEST(SoftwareRasterizer, BlendsTintAndAlphaOverTheBackground)
{
    Bitmap src(1, 1, Rgba8{200, 100, 50, 255});
    Bitmap img(4, 4, Rgba8{0, 0, 100, 255});
    SoftwareRasterizer r(&img);
    RasterQuad q = RectQuad(0, 0, 4, 4);
    q.source = &src;
    q.srcW = q.srcH = 1;
    q.tintR = 0.5f;
    q.tintA = 0.5f;
    r.FillQuad(q);
    // (100, 100, 50) at half alpha over (0, 0, 100).
    EXPECT_TRUE(SamePixel(img.At(1, 1), Rgba8{50, 50, 75, 255}, 2));
    q.blend = BlendMode::Opaque;
    r.FillQuad(q);
    EXPECT_TRUE(SamePixel(img.At(1, 1), Rgba8{100, 100, 50, 128}, 2));
}

TEST(SoftwareRasterizer, SamplesTheSourceRectangleWithoutBleedingFromNeighbours)
{
    // A 4 × 1 atlas: red | green | blue | white. Drawing only the green cell, scaled up with bilinear
    // filtering, must never pick up red or blue at the edges.
    Bitmap atlas(4, 1);
    atlas.Set(0, 0, {255, 0, 0, 255});
    atlas.Set(1, 0, {0, 255, 0, 255});
    atlas.Set(2, 0, {0, 0, 255, 255});
    atlas.Set(3, 0, {255, 255, 255, 255});
    for (SampleFilter filter : {SampleFilter::Point, SampleFilter::Bilinear}) {
        Bitmap img(16, 4, Rgba8{0, 0, 0, 255});
        SoftwareRasterizer r(&img);
        RasterQuad q = RectQuad(0, 0, 16, 4);
        q.source = &atlas;
        q.srcX = 1;
        q.srcW = 1;
        q.srcH = 1;
        q.filter = filter;
        r.FillQuad(q);
        for (int x = 0; x < 16; ++x)
            EXPECT_TRUE(SamePixel(img.At(x, 2), Rgba8{0, 255, 0, 255})) << "x=" << x;
    }
}

TEST(SoftwareRasterizer, MapsCornersSoRotatedAndMirroredQuadsLandWhereTheirCornersSay)
{
    // Source: left column black, right column white. A quad whose p00 lies on the right mirrors it.
    Bitmap src(2, 1);
    src.Set(0, 0, {0, 0, 0, 255});
    src.Set(1, 0, {255, 255, 255, 255});
    Bitmap img(10, 10, Rgba8{255, 0, 0, 255});
    SoftwareRasterizer r(&img);
    RasterQuad q;
    q.p00x = 10, q.p00y = 0;
    q.p10x = 0, q.p10y = 0;
    q.p01x = 10, q.p01y = 10;
    q.source = &src;
    q.srcW = 2;
    q.srcH = 1;
    r.FillQuad(q);
    EXPECT_TRUE(SamePixel(img.At(1, 5), Rgba8{255, 255, 255, 255}));
    EXPECT_TRUE(SamePixel(img.At(8, 5), Rgba8{0, 0, 0, 255}));

    // A diamond (45° rotation) leaves the corners of its bounding box untouched.
    Bitmap d(20, 20, Rgba8{0, 0, 0, 255});
    SoftwareRasterizer rd(&d);
    RasterQuad diamond;
    diamond.p00x = 10, diamond.p00y = 0;
    diamond.p10x = 20, diamond.p10y = 10;
    diamond.p01x = 0, diamond.p01y = 10;
    rd.FillQuad(diamond);
    EXPECT_TRUE(SamePixel(d.At(10, 10), Rgba8{255, 255, 255, 255}));
    EXPECT_TRUE(SamePixel(d.At(1, 1), Rgba8{0, 0, 0, 255}));
    EXPECT_TRUE(SamePixel(d.At(18, 18), Rgba8{0, 0, 0, 255}));
}

TEST(SoftwareRasterizer, ClipLimitsQuadsMasksAndClears)
{
    Bitmap img(10, 10, Rgba8{0, 0, 0, 255});
    SoftwareRasterizer r(&img);
    r.SetClip(PixelRect{2, 2, 5, 5});
    r.FillQuad(RectQuad(-100, -100, 1000, 1000));
    EXPECT_EQ(CountPixels(img, Rgba8{255, 255, 255, 255}), 9);
    const uint8_t mask[4] = {255, 255, 255, 255};
    r.DrawMask(mask, 2, 2, 2, 4, 4, 1, 0, 0, 1);
    EXPECT_EQ(CountPixels(img, Rgba8{255, 0, 0, 255}), 1);
    r.ResetClip();
    r.Clear(PixelRect{8, 8, 20, 20}, Rgba8{1, 2, 3, 4});
    EXPECT_EQ(CountPixels(img, Rgba8{1, 2, 3, 4}), 4);
}
