/*
 * Answers screen queries from the current world's renderer and passes changes on to it, keeping no
 * state of its own. The renderer is looked up on each call, so results follow a change of world.
 * Without one, queries fall back to defaults and setters do nothing. Tap targets build on this:
 * millimetres become pixels through the density, then the box is grown and fitted to the safe
 * area.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr int DefaultWidth = 1280;
constexpr int DefaultHeight = 720;
} // namespace

int Screen::Width()
{
    Renderer* r = Renderer::Current();
    return r ? r->Width() : DefaultWidth;
}

int Screen::Height()
{
    Renderer* r = Renderer::Current();
    return r ? r->Height() : DefaultHeight;
}

Rect Screen::SafeArea()
{
    Renderer* r = Renderer::Current();
    return r ? r->SafeArea() : Rect{0, 0, static_cast<float>(DefaultWidth), static_cast<float>(DefaultHeight)};
}

ScreenOrientation Screen::Orientation()
{
    Renderer* r = Renderer::Current();
    return r ? r->orientation : ScreenOrientation::LandscapeLeft;
}

void Screen::SetSize(int width, int height)
{
    if (Renderer* r = Renderer::Current())
        r->SetScreenSize(width, height);
}

void Screen::SetSafeArea(const Rect& screenRect)
{
    if (Renderer* r = Renderer::Current())
        r->SetSafeArea(screenRect);
}

void Screen::SetOrientation(ScreenOrientation orientation)
{
    if (Renderer* r = Renderer::Current())
        r->orientation = orientation;
}

float Screen::Dpi()
{
    Renderer* r = Renderer::Current();
    // SetDpi stores any value, so zero or negative densities are caught here on reading.
    return r && r->dpi > 0 ? r->dpi : 96.0f;
}

float Screen::MinTapTargetPixels()
{
    Renderer* r = Renderer::Current();
    // 25.4 mm make an inch: 9 mm at 96 dpi gives about 34 pixels.
    return r && r->minTapTargetMm > 0 ? r->minTapTargetMm * Dpi() / 25.4f : 0.0f;
}

Rect Screen::TapTarget(const Rect& visible)
{
    const float minimum = MinTapTargetPixels();
    if (minimum <= 0)
        return visible;
    Rect r = visible;
    if (r.width < minimum) {
        // Half the growth goes to each side: width 20 with minimum 34 moves x left by 7.
        r.x -= (minimum - r.width) / 2;
        r.width = minimum;
    }
    if (r.height < minimum) {
        r.y -= (minimum - r.height) / 2;
        r.height = minimum;
    }
    // A box grown past the edge of the safe area slides back in, so a finger can reach all of it.
    const Rect safe = SafeArea();
    // std::clamp needs its lower bound not above the upper, so a box wider than the safe area
    // keeps its place.
    if (r.width <= safe.width)
        r.x = std::clamp(r.x, safe.x, safe.x + safe.width - r.width);
    if (r.height <= safe.height)
        r.y = std::clamp(r.y, safe.y, safe.y + safe.height - r.height);
    return r;
}

void Screen::SetDpi(float dpi)
{
    if (Renderer* r = Renderer::Current())
        r->dpi = dpi;
}

void Screen::SetMinTapTarget(float millimetres)
{
    if (Renderer* r = Renderer::Current())
        r->minTapTargetMm = std::max(0.0f, millimetres);
}

} // namespace Engine
