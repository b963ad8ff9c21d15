/*
 * Turns immediate GUI calls into draw records on the current renderer's GuiPass, and measures text
 * for sizing and fitting. Pass() returns the pass only while it is open; otherwise setters and
 * draws do nothing and getters give defaults. Colour, depth and matrix live on the pass, so they
 * affect the calls that follow. Labels may be resized before they are recorded: ScaledFontSize
 * applies the pass's text scale and LargestFitting shrinks the result to the box, both judging by
 * the same layout code that CalcSize and CalcHeight use.
 */
#include "engine/render/Gui.h"

#include "engine/render/Font.h"
#include "engine/render/GuiPass.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

FontLibrary* CurrentFonts()
{
    Renderer* r = Renderer::Current();
    return r ? &r->Fonts() : nullptr;
}

TextLayoutResult Measure(std::string_view text, const GuiStyle& style, float wrapWidth)
{
    FontLibrary* fonts = CurrentFonts();
    if (!fonts)
        return {};
    // The local pointer keeps the font alive during layout, as the parameters hold only a raw
    // pointer. A wrapWidth of 0 means no wrapping.
    std::shared_ptr<Font> font = style.font ? style.font : fonts->DefaultFont();
    TextLayoutParams p;
    p.font = font.get();
    p.size = style.fontSize > 0 ? style.fontSize : 14;
    p.style = style.fontStyle;
    p.richText = style.richText;
    p.wrapWidth = wrapWidth;
    p.sizeTagScale = style.sizeTagScale;
    return LayoutText(*fonts, text, p);
}

} // namespace

GuiPass* Gui::Pass()
{
    Renderer* r = Renderer::Current();
    if (!r || !r->GetGuiPass().IsOpen())
        return nullptr;
    return &r->GetGuiPass();
}

Color Gui::GetColor()
{
    GuiPass* p = Pass();
    return p ? p->color : Color{1, 1, 1, 1};
}

void Gui::SetColor(const Color& color)
{
    if (GuiPass* p = Pass())
        p->color = color;
}

int Gui::GetDepth()
{
    GuiPass* p = Pass();
    return p ? p->depth : 0;
}

void Gui::SetDepth(int depth)
{
    if (GuiPass* p = Pass())
        p->depth = depth;
}

void Gui::ScaleAroundPivot(const Vec2& scale, const Vec2& pivot)
{
    GuiPass* p = Pass();
    if (!p)
        return;
    // New matrix = current ∘ (translate(pivot) · scale · translate(-pivot)).
    Matrix m = p->matrix;
    // The pivot must stay where the current matrix puts it. Scaling by 2 around x = 100 gives an
    // inner offset of -100. On a matrix with scale 3 and offset 10 the result is scale 6 and
    // offset -290, so x = 100 still lands on 310.
    const Vec2 innerOffset{pivot.x - pivot.x * scale.x, pivot.y - pivot.y * scale.y};
    m.offset = Vec2{m.offset.x + innerOffset.x * m.scale.x, m.offset.y + innerOffset.y * m.scale.y};
    m.scale = Vec2{m.scale.x * scale.x, m.scale.y * scale.y};
    p->matrix = m;
}

Gui::Matrix Gui::GetMatrix()
{
    GuiPass* p = Pass();
    return p ? p->matrix : Matrix{};
}

void Gui::SetMatrix(const Matrix& m)
{
    if (GuiPass* p = Pass())
        p->matrix = m;
}

void Gui::BeginGroup(const Rect& position)
{
    if (GuiPass* p = Pass())
        p->BeginGroup(position);
}

void Gui::EndGroup()
{
    if (GuiPass* p = Pass())
        p->EndGroup();
}

void Gui::DrawTexture(const Rect& position, const Texture* texture, ScaleMode mode, bool alphaBlend, float imageAspect)
{
    GuiPass* p = Pass();
    if (!p || !texture)
        return;
    GuiDrawRecord r;
    r.kind = GuiDrawKind::Texture;
    r.texture = texture;
    r.textureName = texture->name;
    r.position = position;
    r.scaleMode = mode;
    r.alphaBlend = alphaBlend;
    r.color = p->color;
    // A positive imageAspect overrides the texture's own proportions, and a texture without height
    // counts as square.
    const float aspect = imageAspect > 0 ? imageAspect
                         : texture->Height() > 0 ? static_cast<float>(texture->Width()) / static_cast<float>(texture->Height())
                                                  : 1.0f;
    const float rectAspect = position.height != 0 ? position.width / position.height : aspect;
    if (mode == ScaleMode::ScaleToFit && aspect > 0) {
        // The rectangle shrinks around its centre along the axis with room to spare. A square
        // picture in a 200 by 100 area becomes 100 wide and moves 50 to the right.
        if (rectAspect > aspect) {
            const float w = position.height * aspect;
            r.position = Rect{position.x + (position.width - w) * 0.5f, position.y, w, position.height};
        } else {
            const float h = position.width / aspect;
            r.position = Rect{position.x, position.y + (position.height - h) * 0.5f, position.width, h};
        }
    } else if (mode == ScaleMode::ScaleAndCrop && aspect > 0 && rectAspect > 0) {
        // Here the rectangle stays and the texture is cut evenly on both sides. A square picture
        // in a 200 by 100 area has f = 0.5, so the middle half of its height, from 0.25 to 0.75,
        // is shown.
        if (rectAspect > aspect) {
            const float f = aspect / rectAspect;
            r.texCoords = Rect{0, (1 - f) * 0.5f, 1, f};
        } else {
            const float f = rectAspect / aspect;
            r.texCoords = Rect{(1 - f) * 0.5f, 0, f, 1};
        }
    }
    p->Add(std::move(r));
}

void Gui::DrawTextureWithTexCoords(const Rect& position, const Texture* texture, const Rect& texCoords, bool alphaBlend)
{
    GuiPass* p = Pass();
    if (!p || !texture)
        return;
    GuiDrawRecord r;
    r.kind = GuiDrawKind::TextureWithTexCoords;
    r.texture = texture;
    r.textureName = texture->name;
    r.position = position;
    r.texCoords = texCoords;
    r.alphaBlend = alphaBlend;
    r.color = p->color;
    p->Add(std::move(r));
}

void Gui::DrawRect(const Rect& position, const Color& color)
{
    GuiPass* p = Pass();
    if (!p)
        return;
    GuiDrawRecord r;
    r.kind = GuiDrawKind::Fill;
    r.position = position;
    // The tint is multiplied in here, alpha included: a half-transparent fill under a current
    // alpha of 0.5 is recorded at 0.25.
    r.color = Color{color.r * p->color.r, color.g * p->color.g, color.b * p->color.b, color.a * p->color.a};
    p->Add(std::move(r));
}

void Gui::Label(const Rect& position, std::string_view text, const GuiStyle& style)
{
    GuiPass* p = Pass();
    if (!p || text.empty())
        return;
    GuiDrawRecord r;
    r.kind = GuiDrawKind::Label;
    r.position = position;
    r.text = std::string(text);
    r.style = style;
    r.color = p->color;
    // An unwrapped label at text scale 1 keeps its written size and skips the measuring.
    if (p->textScale != 1.0f || style.wordWrap) {
        r.style.fontSize = ScaledFontSize(*p, r.text, style, position);
        // Tagged runs follow the label's final size: written at 14 and drawn at 21, their factor
        // grows by 1.5. The 14 in the divisor matches the default for sizes of 0 or less.
        r.style.sizeTagScale = style.sizeTagScale * static_cast<float>(r.style.fontSize) / static_cast<float>(style.fontSize > 0 ? style.fontSize : 14);
    }
    p->Add(std::move(r));
}

// Scales the written size, then shrinks it as far as the box demands. The floor is 6, or the
// written size if that is smaller, and at the floor the text may still overflow.
int Gui::ScaledFontSize(GuiPass& pass, const std::string& text, const GuiStyle& style, const Rect& area)
{
    const int authored = style.fontSize > 0 ? style.fontSize : 14;
    // Rounds to the nearest whole size, halves upward: 14 at a text scale of 1.25 is 17.5 and
    // becomes 18.
    const int scaled = std::max(1, static_cast<int>(std::lround(authored * pass.textScale)));
    std::string key = text;
    key += '\x1f' + std::to_string(scaled) + ' ' + std::to_string(area.width) + ' ' + std::to_string(area.height) + ' ' +
           std::to_string(reinterpret_cast<uintptr_t>(style.font.get())) + ' ' + std::to_string(static_cast<int>(style.fontStyle)) +
           (style.wordWrap ? "w" : "") + (style.richText ? "r" : "") + ' ' + std::to_string(style.padding.left + style.padding.right) + ' ' +
           std::to_string(style.padding.top + style.padding.bottom) + ' ' + std::to_string(style.sizeTagScale);
    // A label with no box (drawn around a point) has nothing to be cut by.
    if (area.width <= 0 || area.height <= 0)
        return scaled;
    // Fitting lays the text out several times, so the answer is kept on the pass. A new style
    // property that changes the layout has to join the key, or labels that differ in it would
    // share one size.
    auto& cache = pass.FittedSizes();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    GuiStyle grown = style;
    grown.fontSize = scaled;
    grown.sizeTagScale = style.sizeTagScale * static_cast<float>(scaled) / static_cast<float>(authored);
    // Where the box cannot hold the larger text, the text gives way, never the box's edge. At the authored
    // size only a word split across lines makes it give way: a box authored too short stays as it was.
    const int fitted = LargestFitting(text, grown, area, std::min(authored, 6), pass.textScale == 1.0f);
    cache.emplace(std::move(key), fitted);
    return fitted;
}

void Gui::Label(const Rect& position, std::string_view text)
{
    Label(position, text, DefaultStyle());
}

void Gui::Box(const Rect& position, std::string_view text, const GuiStyle& style)
{
    // The background is recorded before the label, so at equal depth the text lands on top.
    if (style.background)
        DrawTexture(position, style.background.get());
    Label(position, text, style);
}

Vec2 Gui::CalcSize(std::string_view text, const GuiStyle& style)
{
    const TextLayoutResult layout = Measure(text, style, 0);
    // Rounded up so that a box of this size is never a fraction of a pixel narrower than its text.
    return Vec2{std::ceil(layout.size.x) + style.padding.left + style.padding.right,
                std::ceil(layout.size.y) + style.padding.top + style.padding.bottom};
}

float Gui::CalcHeight(std::string_view text, const GuiStyle& style, float width)
{
    const float inner = width - style.padding.left - style.padding.right;
    // The width is held at 1 or more because 0 would turn wrapping off. A width of 20 with 12 of
    // padding on each side leaves -4, which becomes 1.
    const TextLayoutResult layout = Measure(text, style, std::max(1.0f, inner));
    return std::ceil(layout.size.y) + style.padding.top + style.padding.bottom;
}

bool Gui::Fits(std::string_view text, const GuiStyle& style, const Rect& area) { return FitsBox(text, style, area, false); }

bool Gui::FitsBox(std::string_view text, const GuiStyle& style, const Rect& area, bool wordsOnly)
{
    const float width = area.width - style.padding.left - style.padding.right;
    const float height = area.height - style.padding.top - style.padding.bottom;
    const TextLayoutResult layout = Measure(text, style, style.wordWrap ? std::max(1.0f, width) : 0.0f);
    // A word cut in two never counts as fitting, even when the lines themselves lie within the
    // box.
    if (layout.brokeInsideWord)
        return false;
    if (wordsOnly)
        return true;
    // Half a pixel of slack for the rounding of glyph positions.
    return layout.size.x <= width + 0.5f && layout.size.y <= height + 0.5f;
}

int Gui::FitFontSize(std::string_view text, GuiStyle style, const Rect& area, int minSize)
{
    return LargestFitting(text, std::move(style), area, minSize, false);
}

int Gui::LargestFitting(std::string_view text, GuiStyle style, const Rect& area, int minSize, bool wordsOnly)
{
    const int largest = style.fontSize > 0 ? style.fontSize : 14;
    if (FitsBox(text, style, area, wordsOnly))
        return largest;
    // The largest size that fits, by halving the range between one that does not and the minimum.
    int lo = std::max(1, minSize), hi = largest - 1;
    // Returned unchanged when no size fits, so the result is not proof that the text fits.
    int best = lo;
    const float tagScaleAtLargest = style.sizeTagScale;
    while (lo <= hi) {
        // Halving relies on smaller sizes fitting whenever a larger one does. From 20 down to 6,
        // with 13 the largest that fits, it tries 12, 16, 14 and 13.
        const int mid = (lo + hi) / 2;
        style.fontSize = mid;
        // Computed from the starting factor each time, so that the steps do not multiply up.
        style.sizeTagScale = tagScaleAtLargest * static_cast<float>(mid) / static_cast<float>(largest);
        if (FitsBox(text, style, area, wordsOnly)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

const GuiStyle& Gui::DefaultStyle()
{
    static const GuiStyle style;
    return style;
}

// Saves the pass's layer and canvas order for the destructor to put back, so scopes can nest as
// long as they end in reverse order. The pass need not be open.
GuiCanvasScope::GuiCanvasScope(int sortOrder)
{
    Renderer* r = Renderer::Current();
    if (!r)
        return;
    GuiPass& p = r->GetGuiPass();
    previousLayer = p.layer;
    previousOrder = p.canvasOrder;
    p.layer = 0;
    p.canvasOrder = sortOrder;
}

GuiCanvasScope::~GuiCanvasScope()
{
    Renderer* r = Renderer::Current();
    if (!r)
        return;
    GuiPass& p = r->GetGuiPass();
    p.layer = previousLayer;
    p.canvasOrder = previousOrder;
}

} // namespace Engine
