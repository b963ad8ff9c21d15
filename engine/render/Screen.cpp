#include "engine/render/Screen.h"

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

} // namespace Engine
