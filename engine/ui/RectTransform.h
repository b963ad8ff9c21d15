#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle (or, for a root canvas, the screen).
//
// Anchors are fractions of the parent rectangle (0..1, origin bottom-left). The element's size is the anchor
// span plus `sizeDelta`; its pivot (0..1 of its own rectangle) sits at the anchor reference point — the pivot's
// position within the anchor span — moved by `anchoredPosition`. Units are canvas units: pixels divided by the
// canvas scale factor (world units for world-space canvases). Of the object's transform only the local scale
// (x, y) applies, about the pivot and to everything below.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace Engine::UI {

class Canvas;

class RectTransform : public Component {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.RectTransform"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    /// A direct child of a canvas that fits the safe area is laid out on the whole screen instead (a shade or
    /// backdrop that must reach under the notch).
    bool ignoreSafeArea = false;

    void VisitFields(FieldVisitor& v) override;

    /// Lower-left corner relative to the lower-left anchor; setting it keeps the upper-right corner.
    Vec2 OffsetMin() const;
    void SetOffsetMin(const Vec2& offset);
    /// Upper-right corner relative to the upper-right anchor; setting it keeps the lower-left corner.
    Vec2 OffsetMax() const;
    void SetOffsetMax(const Vec2& offset);
    /// Anchors at both corners of the parent and zero offsets: fills the parent.
    void Stretch();

    /// The rectangle in its own units, relative to the pivot (x = -pivot.x × width).
    Rect LocalRect() const;
    /// The rectangle in screen pixels (origin bottom-left).
    Rect GetScreenRect() const;
    bool ContainsScreenPoint(const Vec2& screenPoint) const;
    /// Own-unit point relative to the pivot for a screen point.
    Vec2 ScreenToLocal(const Vec2& screenPoint) const;
    Vec2 LocalToScreen(const Vec2& localPoint) const;
    /// Moves the element so that its rectangle's centre lands on the screen point; the size is kept.
    void SetScreenCenter(const Vec2& screenPoint);
    /// Places the element on a screen rectangle: anchors collapse onto the parent's lower-left corner.
    void SetScreenRect(const Rect& screenRect);

    /// For world-space canvases: the world point on the element's plane under a screen point, and back.
    Vec3 ScreenToWorld(const Vec2& screenPoint) const;
    Vec2 WorldToScreen(const Vec3& worldPoint) const;

    /// The nearest canvas at or above this object, and the root canvas of its tree (null when none).
    Canvas* GetCanvas() const;
    Canvas* GetRootCanvas() const;
    /// The parent object's rect transform, when this element lies inside one.
    RectTransform* ParentRect() const;

    /// Placement of a rectangle: screen = point × scale + offset, with the rectangle in own units.
    struct Placement {
        Rect rect;
        Vec2 scale{1, 1};
        Vec2 offset{0, 0};
        Vec2 ToScreen(const Vec2& p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
        Vec2 FromScreen(const Vec2& s) const
        {
            return {scale.x != 0 ? (s.x - offset.x) / scale.x : 0, scale.y != 0 ? (s.y - offset.y) / scale.y : 0};
        }
    };
    Placement ComputePlacement() const;
    /// Placement inside a parent placed at `parent` (what ComputePlacement does for a non-root element).
    Placement PlaceIn(const Placement& parent) const;
    /// Placement of a root canvas's rectangle (screen, camera viewport or world plane).
    Placement PlaceAsRoot(const Canvas& canvas, bool wholeScreen = false) const;
    /// The placement of the screen itself, for elements outside any rect transform.
    static Placement ScreenPlacement();
};

} // namespace Engine::UI
