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

// Columns of every sampling case: flat opaque, opaque gradient, mixed alpha, flat transparent with a colour.
Bitmap PatternTexture(int w, int h)
{
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t mixed = (x + y) % 5 == 0 ? 0 : ((x * y) % 3 == 0 ? 255 : static_cast<uint8_t>(60 + 15 * x));
            const Rgba8 gradient{static_cast<uint8_t>(20 * x), static_cast<uint8_t>(40 * y), static_cast<uint8_t>(255 - 20 * x), 255};
            if (x < w / 4)
                b.Set(x, y, Rgba8{200, 40, 90, 255});
            else if (x < w / 2)
                b.Set(x, y, gradient);
            else if (x < w - w / 6)
                b.Set(x, y, Rgba8{gradient.r, gradient.g, gradient.b, mixed});
            else
                b.Set(x, y, Rgba8{90, 160, 30, 0});
        }
    return b;
}

Bitmap Transposed(const Bitmap& b)
{
    Bitmap t(b.Height(), b.Width());
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            t.Set(y, x, b.At(x, y));
    return t;
}

} // namespace

TEST(SoftwareRasterizer, UnrotatedQuadsDrawLikeTheSameQuadTurnedAQuarter)
{
    // Unrotated quads take their own path; a transposed source drawn through a quad whose edges are
    // swapped lands on the same pixels through the general path, so both must agree.
    const Bitmap src = PatternTexture(12, 6);
    const Bitmap srcT = Transposed(src);
    struct Case {
        float x, y, w, h;
        SampleFilter filter;
        BlendMode blend;
        float tintR, tintA;
    };
    const Case cases[] = {
        {1.25f, 2.25f, 30, 15, SampleFilter::Bilinear, BlendMode::Alpha, 1, 1},         // enlarged
        {1.25f, 0.75f, 6.5f, 3.25f, SampleFilter::Bilinear, BlendMode::Alpha, 0.7f, 0.6f}, // reduced, tinted
        {2.25f, 3.25f, 24, 12, SampleFilter::Point, BlendMode::Alpha, 1, 0.5f},
        {-12.25f, 0.25f, 44, 18, SampleFilter::Bilinear, BlendMode::Opaque, 0.5f, 1}, // replacing, not blending
        {-5.25f, -3.25f, 48, 30, SampleFilter::Bilinear, BlendMode::Alpha, 1, 0.8f}, // clipped by the target
    };
    for (const Case& c : cases) {
        Bitmap background(32, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                background.Set(x, y, Rgba8{static_cast<uint8_t>(8 * x), static_cast<uint8_t>(10 * y), 120, 200});
        Bitmap straight = background, turned = background;
        RasterQuad a = RectQuad(c.x, c.y, c.w, c.h);
        a.source = &src;
        a.srcW = 12;
        a.srcH = 6;
        a.filter = c.filter;
        a.blend = c.blend;
        a.tintR = c.tintR;
        a.tintA = c.tintA;
        RasterQuad b = a;
        b.source = &srcT;
        b.srcW = 6;
        b.srcH = 12;
        b.p10x = c.x, b.p10y = c.y + c.h;
        b.p01x = c.x + c.w, b.p01y = c.y;
        SoftwareRasterizer(&straight).FillQuad(a);
        SoftwareRasterizer(&turned).FillQuad(b);
        int changed = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                EXPECT_TRUE(SamePixel(straight.At(x, y), turned.At(x, y))) << "case x=" << c.x << " at " << x << "," << y;
                changed += !(straight.At(x, y) == background.At(x, y));
            }
        EXPECT_GT(changed, 10) << "case x=" << c.x;
    }
}

TEST(SoftwareRasterizer, BilinearSampleJustBeforeATexelBoundaryStaysBetweenItsTexels)
{
    // Rows red, green, then blue | half-transparent white. The sample point falls 255/256 of the way from the red row to the
    // green one, where the index conversion rounds up to the green row: no weight may come out negative.
    Bitmap src(2, 3);
    const Rgba8 rows[3][2] = {{{255, 0, 0, 255}, {255, 0, 0, 255}}, {{0, 255, 0, 255}, {0, 255, 0, 255}}, {{0, 0, 255, 255}, {255, 255, 255, 128}}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            src.Set(x, y, rows[y][x]);
    for (bool turned : {false, true}) {
        Bitmap img(4, 4, Rgba8{0, 0, 0, 255});
        RasterQuad q = RectQuad(0, 0, 4, 1);
        if (turned) {
            // Source width runs down the column, source height across the row.
            q.p10x = 0, q.p10y = 4;
            q.p01x = 1, q.p01y = 0;
        }
        q.source = &src;
        q.srcY = 0.49609375f; // the centre pixel reads row 1.49609375 - 0.5
        q.srcW = 2;
        q.srcH = 2;
        q.filter = SampleFilter::Bilinear;
        SoftwareRasterizer(&img).FillQuad(q);
        EXPECT_TRUE(SamePixel(turned ? img.At(0, 1) : img.At(1, 0), Rgba8{0, 255, 0, 255}, 2)) << (turned ? "turned" : "straight");
    }
}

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
