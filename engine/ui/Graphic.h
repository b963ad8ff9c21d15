#pragma once
// Base of everything a canvas draws (images, raw images, text). A graphic also makes its rectangle a target
// for the pointer while `raycastTarget` is set.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace Engine::UI {

class RectTransform;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    /// Takes pointer events (and hides what lies below from the pointer).
    bool raycastTarget = true;

    /// Tint set by a control showing its state (normal, highlighted, pressed, disabled); not saved.
    Color stateTint{1, 1, 1, 1};

    void VisitFields(FieldVisitor& v) override;

    RectTransform* GetRectTransform() const;
    /// Draws into the GUI pass. `guiRect` is GUI space (origin top-left); `tint` already includes the colour,
    /// the state tint and the canvas-group alpha.
    virtual void Draw(const Rect& guiRect, const Color& tint) {}
    /// Whether a screen point inside the rectangle counts as a hit (filled images narrow it).
    virtual bool HitTest(const Rect& screenRect, const Vec2& screenPoint) const { return screenRect.Contains(screenPoint); }
};

} // namespace Engine::UI
