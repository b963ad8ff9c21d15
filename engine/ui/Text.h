#pragma once
// UTF-8 text drawn in the element's rectangle with the GUI pass's label drawing (rich text, wrapping,
// alignment, outline and shadow). Text is no pointer target by default (`raycastTarget` false), so a label
// that sticks out of its button does not widen the button's hit area.
#include "engine/render/Gui.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine::UI {

class Text : public Graphic {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.Text"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    Text() { raycastTarget = false; }

    std::string text;
    /// Resource name of the font; "" for the default font.
    std::string fontName;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wordWrap = true;
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 1};
    float effectSize = 2;

    void VisitFields(FieldVisitor& v) override;
    void Draw(const Rect& guiRect, const Color& tint) override;
    /// The label style this text draws with (colour left white; the tint is applied at draw time).
    GuiStyle Style() const;
    /// Width and height the text needs on one line per line break, pixels.
    Vec2 PreferredSize() const;
};

} // namespace Engine::UI
