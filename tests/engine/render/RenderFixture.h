#pragma once
// A headless world with a small screen (200 × 100), a renderer and helpers to place cameras and sprites.
#include "engine/core/Headless.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace RenderTest {

using namespace Engine;

inline std::shared_ptr<Texture> SolidTexture(int w, int h, const Color& c, std::string name = "solid")
{
    auto t = std::make_shared<Texture>(w, h, c);
    t->name = std::move(name);
    t->filterMode = FilterMode::Point;
    return t;
}

class RenderFixture : public ::testing::Test {
protected:
    HeadlessRunner runner;
    World& world = runner.GetWorld();
    Renderer* renderer = nullptr;

    RenderFixture()
    {
        world.MakeCurrent();
        renderer = &Renderer::Install(world, 200, 100);
    }

    /// Orthographic camera looking along +z; size 5 on a 100 px high screen gives 10 px per world unit.
    Camera* AddCamera(const std::string& name, Vec3 position = {0, 0, -10}, float size = 5, float depth = 0, Color background = {0, 0, 0, 1})
    {
        Object* o = world.CreateObject(name);
        o->transform.SetLocalPosition(position);
        auto* c = o->AddComponent<Camera>();
        c->orthographicSize = size;
        c->depth = depth;
        c->backgroundColor = background;
        return c;
    }

    /// A sprite of a solid w × h texture at 10 texels per unit, centred pivot.
    SpriteRenderer* AddSprite(const std::string& name, const Color& color, Vec3 position, std::string layer = "Default", int order = 0,
                              int w = 10, int h = 10)
    {
        Object* o = world.CreateObject(name);
        o->transform.SetLocalPosition(position);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Create(SolidTexture(w, h, color, name), Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, 10);
        sr->sortingLayerName = std::move(layer);
        sr->sortingOrder = order;
        return sr;
    }

    void Frame(int n = 1) { runner.Frames(n); }

    /// Pixel of the finished frame in GUI space (origin top-left).
    Rgba8 Pixel(int x, int y) const { return renderer->FrameImage().At(x, y); }
    /// Pixel in screen space (origin bottom-left).
    Rgba8 ScreenPixel(int x, int y) const { return renderer->FrameImage().At(x, renderer->Height() - 1 - y); }
};

inline Rgba8 Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return Rgba8{r, g, b, 255};
}

inline ::testing::AssertionResult SamePixel(Rgba8 actual, Rgba8 expected, int tolerance = 1)
{
    auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) && near(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
                                         << ") expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
                                         << int(expected.a) << ")";
}

} // namespace RenderTest

namespace RenderTest {

/// Runs a callback in the GUI pass of every frame.
class GuiProbe : public Engine::Component {
public:
    std::function<void()> draw;
    void Gui() override
    {
        if (draw)
            draw();
    }
};

/// Counts pixels of the frame that differ from a background colour inside a GUI-space rectangle.
/// How far two images of the same size are apart: the mean difference per colour channel (0..255), and the
/// share of pixels off by more than 64 in some channel.
struct ColourDifference {
    double meanPerChannel = 0;
    double farOffShare = 0;
};

inline ColourDifference CompareColours(const Engine::Bitmap& a, const Engine::Bitmap& b)
{
    ColourDifference d;
    long long sum = 0, far = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Engine::Rgba8 p = a.At(x, y), q = b.At(x, y);
            const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
            sum += dr + dg + db;
            far += (dr > 64 || dg > 64 || db > 64) ? 1 : 0;
        }
    const double n = static_cast<double>(a.Width()) * a.Height();
    d.meanPerChannel = n > 0 ? sum / (3 * n) : 0;
    d.farOffShare = n > 0 ? far / n : 0;
    return d;
}

/// Pixels that differ between two images of the same size (−1 when the sizes differ).
inline int DifferingPixels(const Engine::Bitmap& a, const Engine::Bitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            differing += a.At(x, y) == b.At(x, y) ? 0 : 1;
    return differing;
}

inline int InkPixels(const Engine::Bitmap& img, Engine::Rgba8 background, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
{
    if (x1 < 0)
        x1 = img.Width();
    if (y1 < 0)
        y1 = img.Height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += !(img.At(x, y) == background);
    return n;
}

} // namespace RenderTest
