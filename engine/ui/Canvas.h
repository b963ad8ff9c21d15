#pragma once
// The root of a UI tree. Everything below a canvas draws in the GUI pass, under every immediate-mode call,
// ordered by render mode (world, then camera, then overlay), then sort order, then hierarchy order.
// A nested canvas with `overrideSorting` gives its subtree its own sort order (dropdown lists use this).
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"


namespace Engine {
class Camera;
}

namespace Engine::UI {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.Canvas"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// The object whose camera shows a world canvas; none uses the main camera.
    Ref<Object> worldCamera;
    /// Camera canvases: distance in front of the camera, world units (stored).
    float planeDistance = 100;
    int sortingOrder = 0;
    /// Nested canvases: use own sortingOrder instead of the parent canvas's.
    bool overrideSorting = false;
    /// Pixels per canvas unit for screen canvases (> 0).
    float scaleFactor = 1;
    /// Root overlay canvases: lay the content out in the screen's safe area instead of the whole screen,
    /// clear of notches and rounded corners.
    bool fitSafeArea = false;
    /// Root overlay canvases: the part of the screen the content is laid out in, 0..1 with the origin
    /// bottom-left (the whole screen by default; a game that shows its picture between bars narrows it).
    /// Not stored: whoever shows the canvas sets it.
    Rect screenArea{0, 0, 1, 1};

    void VisitFields(FieldVisitor& v) override;

    /// No canvas on any ancestor.
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    /// The sort order this canvas's content draws at (its own, or inherited from the canvas above).
    int EffectiveSortingOrder() const;

    /// The camera of `worldCamera`, else the main camera; null when there is none.
    Camera* GetCamera() const;
    /// World canvases: world point → screen pixels through the camera (without one, world units are pixels).
    Vec2 WorldToScreen(const Vec3& world) const;
    /// The world point on the plane z = planePoint.z under a screen point.
    Vec3 ScreenToWorld(const Vec2& screen, const Vec3& planePoint) const;
};

} // namespace Engine::UI
