/*
 * Turns marked-up text into positioned glyphs in three steps. ParseRichText splits the text into
 * runs of one style, LayoutText places their characters into lines from the origin, wrapping where
 * needed, and AlignLayout shifts the finished lines into an area. Glyph and line positions stay
 * relative to the text's own top left until AlignLayout adds its offsets in place, so it should
 * run once per layout. Lines refer to their glyphs by index range in one shared array.
 */
#include "engine/render/TextLayout.h"

#include "engine/core/Text.h"
#include "engine/render/Font.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Engine {

namespace {

struct NamedColor {
    const char* name;
    Color color;
};

// Names must be in lower case, since ParseColorValue lowers its input before comparing.
const NamedColor namedColors[] = {
    {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},          {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},      {"lime", {0, 1, 0, 1}},           {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},        {"cyan", {0, 1, 1, 1}},           {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},       {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.647f, 0, 1}},   {"purple", {0.5f, 0, 0.5f, 1}},   {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"navy", {0, 0, 0.5f, 1}},       {"teal", {0, 0.5f, 0.5f, 1}},     {"silver", {0.75f, 0.75f, 0.75f, 1}},
    {"maroon", {0.5f, 0, 0, 1}},     {"olive", {0.5f, 0.5f, 0, 1}},
};

// Returns -1 for anything but a hex digit. The cast to unsigned char is needed because tolower is
// undefined for negative char values.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Accepts a hex colour or a name from the table, with or without matching quotes. The output is
// written only on success.
bool ParseColorValue(std::string_view v, Color& out)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8 && v.size() != 3 && v.size() != 4)
            return false;
        int digits[8] = {15, 15, 15, 15, 15, 15, 15, 15};
        for (size_t i = 0; i < v.size(); ++i)
            if ((digits[i] = HexDigit(v[i])) < 0)
                return false;
        float c[4] = {1, 1, 1, 1};
        // Long forms use two digits per channel, short forms one. Multiplying by 17 repeats the
        // digit, so #f80 gives 255, 136 and 0, the same as #ff8800. Alpha stays 1 when no digits
        // are given for it.
        if (v.size() >= 6) {
            for (size_t k = 0; k < v.size() / 2; ++k)
                c[k] = (digits[2 * k] * 16 + digits[2 * k + 1]) / 255.0f;
        } else {
            for (size_t k = 0; k < v.size(); ++k)
                c[k] = digits[k] * 17 / 255.0f;
        }
        out = Color{c[0], c[1], c[2], c[3]};
        return true;
    }
    const std::string lower = Text::ToLower(v);
    for (const auto& n : namedColors)
        if (lower == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

bool IsHangul(char32_t c)
{
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

bool IsWordCharacter(char32_t c)
{
    // The limit of 0x80 keeps the argument within what isalnum accepts. The last range admits
    // accented Latin letters.
    return IsHangul(c) || (c < 0x80 && std::isalnum(static_cast<int>(c))) || (c >= 0xC0 && c <= 0x24F);
}

/// Korean may break between syllables, and where a Hangul run meets a Latin word; punctuation stays with its
/// neighbour, so no line starts with a closing mark or ends with an opening one.
bool BreakAllowedBetween(char32_t before, char32_t after)
{
    // Two Hangul syllables may part, and so may a syllable and a Latin letter. Two Latin letters
    // may not, nor may a syllable and a full stop.
    return (IsHangul(before) || IsHangul(after)) && IsWordCharacter(before) && IsWordCharacter(after);
}

} // namespace

// Bold and italic are counted while sizes and colours are stacked, so nested tags fall back to the
// enclosing value when closed. The four are independent, so tags may overlap without nesting
// properly, and a tag left open lasts to the end. Text from plainStart up to i has been scanned
// but not yet appended.
std::vector<StyledRun> ParseRichText(std::string_view text, int baseSize, FontStyle baseStyle, const Color& baseColor, bool richText,
                                     float sizeTagScale)
{
    std::vector<StyledRun> runs;
    const bool baseBold = baseStyle == FontStyle::Bold || baseStyle == FontStyle::BoldAndItalic;
    const bool baseItalic = baseStyle == FontStyle::Italic || baseStyle == FontStyle::BoldAndItalic;
    int boldDepth = 0, italicDepth = 0;
    std::vector<int> sizes;
    std::vector<Color> colors;

    auto append = [&](std::string_view piece) {
        if (piece.empty())
            return;
        const bool b = baseBold || boldDepth > 0, it = baseItalic || italicDepth > 0;
        const FontStyle style = b && it ? FontStyle::BoldAndItalic : b ? FontStyle::Bold : it ? FontStyle::Italic : FontStyle::Normal;
        const int size = sizes.empty() ? baseSize : sizes.back();
        const Color color = colors.empty() ? baseColor : colors.back();
        const bool tagged = !colors.empty();
        // Pieces with equal styling join the previous run, so "a<b></b>b" yields the single run
        // "ab". The tagged flag is compared too, which keeps text tagged with the base colour
        // apart from untagged text.
        if (runs.empty() || runs.back().size != size || runs.back().style != style || runs.back().colorTagged != tagged ||
            !(runs.back().color == color))
            runs.push_back(StyledRun{{}, size, style, color, tagged});
        runs.back().text += Text::Decode(piece);
    };

    size_t i = 0, plainStart = 0;
    while (richText && i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i + 1);
        // With no '>' left, no further tag can be complete; the final append takes the rest as
        // plain text.
        if (close == std::string_view::npos)
            break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        // Decide first, so the text before the tag keeps the style it was written in.
        enum { None, Bold, EndBold, Italic, EndItalic, Size, EndSize, Colour, EndColour } kind = None;
        float sizeValue = 0;
        Color colourValue;
        // A closing tag counts only while something is open. This keeps the pops below from
        // running on an empty stack, and a stray closing tag stays visible as text.
        if (tag == "b")
            kind = Bold;
        else if (tag == "/b" && boldDepth > 0)
            kind = EndBold;
        else if (tag == "i")
            kind = Italic;
        else if (tag == "/i" && italicDepth > 0)
            kind = EndItalic;
        else if (tag == "/size" && !sizes.empty())
            kind = EndSize;
        else if (tag == "/color" && !colors.empty())
            kind = EndColour;
        else if (tag.substr(0, 5) == "size=") {
            std::string_view v = tag.substr(5);
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            // The range applies to the written number, before scaling. A value outside it leaves
            // the tag as text.
            if (Text::ParseFloat(v, sizeValue) && sizeValue >= 1 && sizeValue < 1000)
                kind = Size;
        } else if (tag.substr(0, 6) == "color=" && ParseColorValue(tag.substr(6), colourValue)) {
            kind = Colour;
        }
        if (kind == None) {
            // Only the '<' is passed over, not the whole candidate. In "a < b <b>x" the first
            // candidate is " b <b", which is no tag, and the real <b> inside it is still found.
            ++i;
            continue;
        }
        append(text.substr(plainStart, i - plainStart));
        switch (kind) {
        case Bold: ++boldDepth; break;
        case EndBold: --boldDepth; break;
        case Italic: ++italicDepth; break;
        case EndItalic: --italicDepth; break;
        // A size of 20 at scale 1.5 becomes 30; the lower limit of 1 catches small values that
        // round to zero.
        case Size: sizes.push_back(std::max(1, static_cast<int>(std::lround(sizeValue * sizeTagScale)))); break;
        case EndSize: sizes.pop_back(); break;
        case Colour: colors.push_back(colourValue); break;
        case EndColour: colors.pop_back(); break;
        default: break;
        }
        i = plainStart = close + 1;
    }
    // Takes the text after the last tag, or the whole text when richText is off, since the loop is
    // then skipped.
    append(text.substr(plainStart));
    return runs;
}

std::string StripRichText(std::string_view text)
{
    std::string out;
    // The size, style and colour passed here do not matter, as only the text of the runs is kept.
    // Unrecognised tags remain in the output.
    for (const auto& run : ParseRichText(text, 14, FontStyle::Normal, Color{1, 1, 1, 1}, true))
        out += Text::Encode(run.text);
    return out;
}

// Fills lines greedily: characters are placed until one no longer fits, then the line is cut back
// to the last break point and the next line starts from there, laying the removed characters out
// again.
TextLayoutResult LayoutText(FontLibrary& fonts, std::string_view text, const TextLayoutParams& params)
{
    TextLayoutResult result;
    struct Item {
        char32_t cp;
        int size;
        FontStyle style;
        Color color;
        bool tagged;
    };
    // One flat list lets a break point be a single index, even when a word spans several runs.
    // Dropping carriage returns makes "\r\n" count as one line break.
    std::vector<Item> items;
    for (const auto& run : ParseRichText(text, params.size, params.style, params.color, params.richText, params.sizeTagScale))
        for (char32_t cp : run.text)
            if (cp != U'\r')
                items.push_back({cp, run.size, run.style, run.color, run.colorTagged});

    const FaceMetrics* base = fonts.Metrics(params.font, params.size, params.style);
    if (!base)
        return result;
    const float wrap = params.wrapWidth;
    size_t i = 0;
    float y = 0;
    std::vector<int> lineAscents;
    // Each pass produces one line. Empty text still passes through once and yields one empty line
    // of the base height.
    while (true) {
        LayoutLine line;
        line.top = y;
        line.firstGlyph = result.glyphs.size();
        float pen = 0;
        const size_t lineStart = i;
        // The last places the line may end, between words and between Korean syllables: where the next line
        // starts and what this one keeps.
        struct BreakPoint {
            size_t next = std::string::npos, glyphs = 0;
            float pen = 0;
            int height = 0, ascent = 0;
        };
        BreakPoint atSpace, atSyllable;
        // Starting from the base font means a line holding only smaller text is no lower than a
        // normal one.
        int lineHeight = base->lineSkip, ascent = base->ascent;
        // Saves the state before the current character is placed, including the height, so a tall
        // glyph that moves to the next line does not stretch this one.
        auto mark = [&](BreakPoint& b, size_t next) { b = {next, result.glyphs.size(), pen, lineHeight, ascent}; };
        bool forcedBreak = false;
        char32_t previous = 0;
        while (i < items.size()) {
            const Item& it = items[i];
            if (it.cp == U'\n') {
                ++i;
                forcedBreak = true;
                break;
            }
            const GlyphBitmap* g = fonts.Glyph(params.font, it.size, it.style, it.cp);
            float advance = g ? static_cast<float>(g->advance) : 0.0f;
            if (previous && i > lineStart && items[i - 1].size == it.size && items[i - 1].style == it.style)
                advance += static_cast<float>(fonts.Kerning(params.font, it.size, it.style, previous, it.cp));
            // The next line starts after the space and this one ends before it, so the space
            // broken at belongs to neither.
            if (it.cp == U' ')
                mark(atSpace, i + 1);
            else if (i > lineStart && BreakAllowedBetween(items[i - 1].cp, it.cp))
                mark(atSyllable, i);
            // The small tolerance absorbs float rounding. Requiring i > lineStart puts at least
            // one character on a line, so the loop advances even when a glyph is wider than the
            // wrap width. Spaces may overhang. With advances of 10, no kerning and a wrap width of
            // 50, "abc def" overflows at 'e' and is cut back to "abc", width 30; the next line
            // starts at 'd'.
            if (wrap > 0 && pen + advance > wrap + 0.01f && i > lineStart && it.cp != U' ') {
                // Words stay whole where the line holds them; a Korean word wider than the line parts between
                // syllables, any other only where it must.
                const BreakPoint& b = atSpace.next != std::string::npos ? atSpace : atSyllable;
                // Without a break point the line simply ends before the current character, which
                // then opens the next line.
                if (b.next != std::string::npos) {
                    result.glyphs.resize(b.glyphs);
                    pen = b.pen;
                    lineHeight = b.height;
                    ascent = b.ascent;
                    i = b.next;
                }
                // Set both for a break between syllables and for a forced one.
                if (&b != &atSpace)
                    result.brokeInsideWord = true;
                break;
            }
            // Done only once the character is known to fit, so an overflowing one cannot raise
            // this line.
            if (const FaceMetrics* m = fonts.Metrics(params.font, it.size, it.style)) {
                lineHeight = std::max(lineHeight, m->lineSkip);
                ascent = std::max(ascent, m->ascent);
            }
            PlacedGlyph pg;
            pg.codePoint = it.cp;
            pg.x = pen;
            pg.size = it.size;
            pg.style = it.style;
            pg.color = it.color;
            pg.colorTagged = it.tagged;
            result.glyphs.push_back(pg);
            pen += advance;
            previous = it.cp;
            ++i;
        }
        line.glyphCount = result.glyphs.size() - line.firstGlyph;
        // Spaces before a line break or at the end of the text count towards the width.
        line.width = pen;
        line.height = static_cast<float>(lineHeight);
        // Glyph masks start at their own ascent; align every glyph to the line's common baseline.
        for (size_t k = line.firstGlyph; k < result.glyphs.size(); ++k) {
            PlacedGlyph& pg = result.glyphs[k];
            const FaceMetrics* m = fonts.Metrics(params.font, pg.size, pg.style);
            // With a line ascent of 20 and a glyph face ascent of 12, the glyph starts 8 below the
            // line's top. A face without metrics gets no offset.
            pg.top = y + static_cast<float>(ascent - (m ? m->ascent : ascent));
        }
        result.lines.push_back(line);
        result.size.x = std::max(result.size.x, line.width);
        y += line.height;
        if (i >= items.size() && !forcedBreak)
            break;
        if (i >= items.size() && forcedBreak) {
            // A trailing line break opens one more, empty line.
            LayoutLine empty;
            empty.top = y;
            empty.firstGlyph = result.glyphs.size();
            empty.height = static_cast<float>(base->lineSkip);
            result.lines.push_back(empty);
            y += empty.height;
            break;
        }
    }
    result.size.y = y;
    return result;
}

Vec2 AlignLayout(TextLayoutResult& layout, const Rect& area, TextAnchor anchor)
{
    const int a = static_cast<int>(anchor);
    // Anchor values run left to right, then top to bottom: 5 gives column 2 and row 1, the right
    // edge at middle height.
    const int column = a % 3, row = a / 3;
    float top = area.y;
    if (row == 1)
        top = area.y + (area.height - layout.size.y) * 0.5f;
    else if (row == 2)
        top = area.y + area.height - layout.size.y;
    // Rounding the offset rather than each glyph moves a line as one piece and keeps its spacing.
    top = std::round(top);
    for (auto& line : layout.lines) {
        float left = area.x;
        if (column == 1)
            left = area.x + (area.width - line.width) * 0.5f;
        else if (column == 2)
            left = area.x + area.width - line.width;
        left = std::round(left);
        for (size_t k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
            layout.glyphs[k].x += left;
            layout.glyphs[k].top += top;
        }
        line.top += top;
    }
    // The x returned is the area's left edge whatever the column; only the top reflects the
    // alignment.
    return Vec2{area.x, top};
}

} // namespace Engine
