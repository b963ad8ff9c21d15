#pragma once
// A sprite (or, without one, a solid colour) stretched over the element's rectangle.
#include "engine/ui/Graphic.h"

#include <memory>

namespace Engine {
class Sprite;
}

namespace Engine::UI {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };

class Image : public Graphic {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.Image"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    /// Null draws a solid rectangle of the colour.
    std::shared_ptr<Sprite> sprite;
    /// Sliced and tiled images draw like simple ones.
    ImageType type = ImageType::Simple;
    /// Fit the sprite inside the rectangle keeping its aspect ratio.
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0: from the left (horizontal) or bottom (vertical); 1: from the right or top.
    int fillOrigin = 0;
    /// Filled images: 0..1 of the rectangle shown.
    float fillAmount = 1;

    void VisitFields(FieldVisitor& v) override;
    void Draw(const Rect& guiRect, const Color& tint) override;
    bool HitTest(const Rect& screenRect, const Vec2& screenPoint) const override;

    /// The part of a rectangle the image covers (fill and aspect applied); texture coordinates in `texCoords`.
    /// `yDown` tells whether the rectangle is in GUI space.
    Rect CoveredRect(const Rect& rect, bool yDown, Rect* texCoords = nullptr) const;
};

} // namespace Engine::UI
