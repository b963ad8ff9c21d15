#pragma once
// Lays out UTF-8 text: rich-text tags, explicit line breaks, word wrapping and alignment in a rectangle.
// Tags: <b>, <i>, <size=N>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, each closed by </b>, </i>,
// </size>, </color>, nested. A malformed or unknown tag is shown as text.
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/Gui.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Font;
class FontLibrary;

/// One glyph placed relative to the layout's top-left corner (pixels, y down).
struct PlacedGlyph {
    char32_t codePoint = 0;
    float x = 0;
    /// Top of the glyph's line box (the glyph mask's top).
    float top = 0;
    int size = 14;
    FontStyle style = FontStyle::Normal;
    Color color{1, 1, 1, 1};
    /// The colour was set by a <color> tag (an effect pass keeps the effect colour otherwise).
    bool colorTagged = false;
};

struct LayoutLine {
    float width = 0;
    float height = 0;
    float top = 0;
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    std::vector<LayoutLine> lines;
    /// Widest line and total height, pixels.
    Vec2 size{0, 0};
    /// A word was wider than the wrap width and was split across lines (a Korean one between syllables).
    bool brokeInsideWord = false;
};

struct TextLayoutParams {
    const Font* font = nullptr;
    int size = 14;
    FontStyle style = FontStyle::Normal;
    Color color{1, 1, 1, 1};
    bool richText = true;
    /// Wrap at this width in pixels; 0 or less: no wrapping.
    float wrapWidth = 0;
    /// Factor on the sizes of <size=N> tags.
    float sizeTagScale = 1;
};

/// A text span with its styling after tag parsing.
struct StyledRun {
    std::u32string text;
    int size = 14;
    FontStyle style = FontStyle::Normal;
    Color color{1, 1, 1, 1};
    bool colorTagged = false;
};

/// Splits text into styled runs (tags interpreted when richText; <size=N> sizes times `sizeTagScale`).
std::vector<StyledRun> ParseRichText(std::string_view text, int baseSize, FontStyle baseStyle, const Color& baseColor, bool richText,
                                     float sizeTagScale = 1);
/// Text without its rich-text tags.
std::string StripRichText(std::string_view text);
/// Lays text out from the top-left corner.
TextLayoutResult LayoutText(FontLibrary& fonts, std::string_view text, const TextLayoutParams& params);
/// Offsets every line inside the rectangle by the anchor; returns the layout's top-left corner.
Vec2 AlignLayout(TextLayoutResult& layout, const Rect& area, TextAnchor anchor);

} // namespace Engine
