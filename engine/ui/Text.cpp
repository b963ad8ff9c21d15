/*
 * Gathers the text fields into a GuiStyle that both drawing and measuring use, so the two agree on
 * font and wrapping settings.
 */
#include "engine/ui/Text.h"

#include "engine/core/Serialize.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace Engine::UI {

void Text::VisitFields(FieldVisitor& v)
{
    Graphic::VisitFields(v);
    v.Field("text", text);
    v.Field("fontName", fontName);
    v.Field("fontSize", fontSize);
    v.Field("fontStyle", fontStyle);
    v.Field("alignment", alignment);
    v.Field("richText", richText);
    v.Field("wordWrap", wordWrap);
    v.Field("effect", effect);
    v.Field("effectColor", effectColor);
    v.Field("effectSize", effectSize);
}

GuiStyle Text::Style() const
{
    GuiStyle s;
    // Without a name or a current renderer, the style keeps its default font.
    if (!fontName.empty())
        if (Renderer* r = Renderer::Current())
            s.font = r->Fonts().Find(fontName);
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.alignment = alignment;
    s.richText = richText;
    s.wordWrap = wordWrap;
    s.effect = effect;
    s.effectColor = effectColor;
    s.effectSize = effectSize;
    s.textColor = Color{1, 1, 1, 1};
    return s;
}

void Text::Draw(const Rect& guiRect, const Color& tint)
{
    if (text.empty())
        return;
    GuiStyle s = Style();
    s.textColor = tint;
    // The outline or shadow fades with the text: effect alpha 0.8 under tint alpha 0.5 becomes
    // 0.4.
    s.effectColor.a *= tint.a;
    // The tint is already in the style, so the GUI colour is set to white.
    Gui::SetColor(Color{1, 1, 1, 1});
    Gui::Label(guiRect, text, s);
}

Vec2 Text::PreferredSize() const { return Gui::CalcSize(text, Style()); }

} // namespace Engine::UI
