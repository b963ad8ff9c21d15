#pragma once
// Screen of the current world (its renderer): size in pixels, safe area and orientation.
// Screen space is pixels with the origin bottom-left, y up; GUI space has the origin top-left, y down.
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Screen {
public:
    /// Pixels; 1280 × 720 when the world has no renderer.
    static int Width();
    static int Height();
    /// Screen space (origin bottom-left); the whole screen unless a backend or test set it.
    static Rect SafeArea();
    static ScreenOrientation Orientation();
    /// Pixels per inch (96 when the world has no renderer).
    static float Dpi();
    /// Smallest side of a tap target's hit box in pixels; 0 when targets are not grown.
    static float MinTapTargetPixels();
    /// The hit box of a control drawn at `visible` (screen space): grown about its centre to the minimum tap
    /// size, then moved inside the safe area where it fits there. Unchanged when no minimum is set.
    static Rect TapTarget(const Rect& visible);
    /// Headless and tests: change the size, safe area or orientation.
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& screenRect);
    static void SetOrientation(ScreenOrientation orientation);
    static void SetDpi(float dpi);
    /// 0 switches tap-target growth off.
    static void SetMinTapTarget(float millimetres);

    /// Screen point (y up) → GUI point (y down), and back.
    static Vec2 ScreenToGui(const Vec2& screenPoint) { return {screenPoint.x, static_cast<float>(Height()) - screenPoint.y}; }
    static Vec2 GuiToScreen(const Vec2& guiPoint) { return {guiPoint.x, static_cast<float>(Height()) - guiPoint.y}; }
    /// Screen rectangle (origin bottom-left corner) → GUI rectangle (origin top-left corner), and back.
    static Rect ScreenToGui(const Rect& r) { return Rect{r.x, static_cast<float>(Height()) - r.y - r.height, r.width, r.height}; }
    static Rect GuiToScreen(const Rect& r) { return ScreenToGui(r); }
};

} // namespace Engine
