#pragma once
// A texture (any, including captures and render results) over the element's rectangle.
#include "engine/ui/Graphic.h"

#include <memory>

namespace Engine {
class Texture;
}

namespace Engine::UI {

class RawImage : public Graphic {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.RawImage"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    std::shared_ptr<Texture> texture;
    /// Part of the texture shown, 0..1 from its bottom-left.
    Rect uvRect{0, 0, 1, 1};

    void VisitFields(FieldVisitor& v) override;
    void Draw(const Rect& guiRect, const Color& tint) override;
};

} // namespace Engine::UI
