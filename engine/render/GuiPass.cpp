/*
 * Collects GUI draw calls as records already in final GUI space, then sorts and draws them onto a
 * raster target. Add folds the current group origin, matrix, clip and ordering state into each
 * record, so state changed afterwards does not affect calls already made. End closes the pass and
 * draws when it has a rasterizer; without one the records stay for Records or TakeRecords. Drawing
 * reads only the given list and the fonts, so a list kept from an earlier pass can be drawn as
 * well.
 */
#include "engine/render/GuiPass.h"

#include "engine/render/Font.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

Color Mul(const Color& a, const Color& b)
{
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Rounds outward so a partly covered edge pixel stays inside the clip: x 10.2 with width 9.9 ends
// at 20.1 and gives pixels 10 to 21.
PixelRect ToPixels(const Rect& r)
{
    return PixelRect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), static_cast<int>(std::ceil(r.x + r.width)),
                     static_cast<int>(std::ceil(r.y + r.height))};
}

Rect IntersectRect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

RasterQuad MakeRectQuad(const Rect& dst, const Rect& uv, const Texture* texture, const Color& tint)
{
    RasterQuad q;
    float x0 = dst.x, x1 = dst.x + dst.width, y0 = dst.y, y1 = dst.y + dst.height;
    q.tintR = tint.r;
    q.tintG = tint.g;
    q.tintB = tint.b;
    q.tintA = tint.a;
    // Without texture pixels only the corners and the tint are set, which is how Fill records are
    // drawn.
    if (texture && !texture->DrawSource().Empty()) {
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        float sx = uv.x * w, sw = uv.width * w;
        // Texture coordinates count from the bottom and source rows from the top: with h = 100,
        // uv.y 0.25 and height 0.5 start at row 25 and span 50.
        float sy = (1.0f - uv.y - uv.height) * h, sh = uv.height * h;
        // A mirrored span becomes a positive one with the destination edges swapped: uv.x 1 and
        // width -1 on 64 pixels give sx = 0, sw = 64, drawn from right to left.
        if (sw < 0) {
            sx += sw;
            sw = -sw;
            std::swap(x0, x1);
        }
        if (sh < 0) {
            sy += sh;
            sh = -sh;
            std::swap(y0, y1);
        }
        q.source = &texture->DrawSource();
        q.texture = texture;
        q.srcX = sx;
        q.srcY = sy;
        q.srcW = sw;
        q.srcH = sh;
        q.filter = texture->filterMode == FilterMode::Point ? SampleFilter::Point : SampleFilter::Bilinear;
    }
    q.p00x = x0;
    q.p00y = y0;
    q.p10x = x1;
    q.p10y = y0;
    q.p01x = x0;
    q.p01y = y1;
    return q;
}

GuiPass::GuiPass(FontLibrary& f) : fonts(f) {}

void GuiPass::Begin(int w, int h)
{
    screenWidth = w;
    screenHeight = h;
    color = Color{1, 1, 1, 1};
    depth = 0;
    matrix = {};
    layer = 1;
    canvasOrder = 0;
    groups.clear();
    records.clear();
    open = true;
}

// Keeps two rectangles per group: the full one, whose corner is the origin for nested calls, and
// the one narrowed by the parents, used for clipping. Taking the origin from the narrowed one
// would shift the content of a group that sticks out of its parent.
void GuiPass::BeginGroup(const Rect& r)
{
    const Vec2 o = GroupOffset();
    Rect absolute{r.x + o.x, r.y + o.y, r.width, r.height};
    if (!groups.empty())
        absolute = IntersectRect(absolute, clipStack.back());
    groups.push_back(Rect{r.x + o.x, r.y + o.y, r.width, r.height});
    clipStack.push_back(absolute);
}

void GuiPass::EndGroup()
{
    if (!groups.empty()) {
        groups.pop_back();
        clipStack.pop_back();
    }
}

Vec2 GuiPass::GroupOffset() const
{
    return groups.empty() ? Vec2{0, 0} : Vec2{groups.back().x, groups.back().y};
}

// The group origin is added before the matrix applies: x 5 in a group at 10 under scale 2 and
// offset 3 lands at (5 + 10) * 2 + 3 = 33.
void GuiPass::Add(GuiDrawRecord r)
{
    const Vec2 o = GroupOffset();
    auto transform = [&](const Rect& in) {
        return Rect{(in.x + o.x) * matrix.scale.x + matrix.offset.x, (in.y + o.y) * matrix.scale.y + matrix.offset.y,
                    in.width * matrix.scale.x, in.height * matrix.scale.y};
    };
    r.position = transform(r.position);
    const Rect screen{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    if (clipStack.empty()) {
        r.clip = screen;
    } else {
        // Clip rectangles already include the group origins, so only the matrix is applied here.
        const Rect& c = clipStack.back();
        r.clip = IntersectRect(Rect{c.x * matrix.scale.x + matrix.offset.x, c.y * matrix.scale.y + matrix.offset.y,
                                    c.width * matrix.scale.x, c.height * matrix.scale.y},
                               screen);
    }
    r.depth = depth;
    r.layer = layer;
    r.canvasOrder = canvasOrder;
    r.scale = matrix.scale;
    records.push_back(std::move(r));
}

void GuiPass::End(SoftwareRasterizer* rasterizer)
{
    open = false;
    groups.clear();
    clipStack.clear();
    if (rasterizer)
        DrawRecords(records, *rasterizer);
}

void GuiPass::DrawRecords(const std::vector<GuiDrawRecord>& list, RasterTarget& rasterizer)
{
    std::vector<size_t> order(list.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indexes, leaving the list itself in call order. Layer 0 goes by ascending canvasOrder,
    // other layers by descending depth; the stable sort lets ties draw in call order, so the later
    // call ends up on top.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const GuiDrawRecord& x = list[a];
        const GuiDrawRecord& y = list[b];
        if (x.layer != y.layer)
            return x.layer < y.layer;
        if (x.layer == 0)
            return x.canvasOrder < y.canvasOrder;
        return x.depth > y.depth;
    });
    for (size_t i : order)
        DrawRecord(list[i], rasterizer);
    rasterizer.ResetClip();
}

void GuiPass::DrawRecord(const GuiDrawRecord& r, RasterTarget& rasterizer)
{
    // Set for each record because the previous record's clip would otherwise still apply;
    // DrawRecords resets it after the last one.
    rasterizer.SetClip(ToPixels(r.clip));
    switch (r.kind) {
    case GuiDrawKind::Texture:
    case GuiDrawKind::TextureWithTexCoords: {
        if (!r.texture)
            break;
        RasterQuad q = MakeRectQuad(r.position, r.texCoords, r.texture, r.color);
        q.blend = r.alphaBlend ? BlendMode::Alpha : BlendMode::Opaque;
        rasterizer.FillQuad(q);
        break;
    }
    case GuiDrawKind::Fill: {
        RasterQuad q = MakeRectQuad(r.position, Rect{0, 0, 1, 1}, nullptr, r.color);
        rasterizer.FillQuad(q);
        break;
    }
    case GuiDrawKind::Label:
        DrawLabel(r, rasterizer);
        break;
    }
}

void GuiPass::DrawLabel(const GuiDrawRecord& r, RasterTarget& rasterizer)
{
    const GuiStyle& st = r.style;
    // Holds a share of the font until the label is drawn, since the layout and glyph lookups use
    // the raw pointer.
    std::shared_ptr<Font> keep = st.font ? st.font : fonts.DefaultFont();
    const Font* font = keep.get();
    if (!font || r.text.empty())
        return;
    const float sy = r.scale.y > 0 ? r.scale.y : 1.0f;
    // The size is scaled before glyphs are made, so they are rasterised at their final size:
    // fontSize 0 falls back to 14, and a vertical scale of 1.5 makes that 21.
    const int size = std::max(1, static_cast<int>(std::lround((st.fontSize > 0 ? st.fontSize : 14) * sy)));
    const Rect area{r.position.x + st.padding.left * r.scale.x, r.position.y + st.padding.top * sy,
                    r.position.width - (st.padding.left + st.padding.right) * r.scale.x,
                    r.position.height - (st.padding.top + st.padding.bottom) * sy};
    TextLayoutParams p;
    p.font = font;
    p.size = size;
    p.style = st.fontStyle;
    p.color = Mul(st.textColor, r.color);
    p.richText = st.richText;
    p.wrapWidth = st.wordWrap ? area.width : 0;
    // Tagged sizes grow with the label: under the GUI matrix as its own size does.
    p.sizeTagScale = st.sizeTagScale * sy;
    TextLayoutResult layout = LayoutText(fonts, r.text, p);
    AlignLayout(layout, area, st.alignment);

    auto pass = [&](float dx, float dy, const Color* effect) {
        for (const PlacedGlyph& g : layout.glyphs) {
            const GlyphBitmap* bmp = fonts.Glyph(font, g.size, g.style, g.codePoint);
            if (!bmp || bmp->mask.empty())
                continue;
            // p.color already includes r.color, so only colours set by tags are multiplied by it
            // here; an effect colour replaces both.
            Color c = effect ? *effect : (g.colorTagged ? Mul(g.color, r.color) : g.color);
            rasterizer.DrawMask(bmp->mask.data(), bmp->width, bmp->height, bmp->width, static_cast<int>(std::lround(g.x + dx)),
                                static_cast<int>(std::lround(g.top + dy)), c.r, c.g, c.b, c.a);
        }
    };
    const float e = st.effectSize * sy;
    // Only the alpha follows the record's colour, so shadow and outline fade with the label but
    // keep their own hue.
    const Color effectColor{st.effectColor.r, st.effectColor.g, st.effectColor.b, st.effectColor.a * r.color.a};
    if (st.effect == TextEffect::Shadow || st.effect == TextEffect::OutlineAndShadow)
        pass(e, e, &effectColor);
    if (st.effect == TextEffect::Outline || st.effect == TextEffect::OutlineAndShadow) {
        const float offsets[8][2] = {{-e, -e}, {0, -e}, {e, -e}, {-e, 0}, {e, 0}, {-e, e}, {0, e}, {e, e}};
        for (auto& o : offsets)
            pass(o[0], o[1], &effectColor);
    }
    // The text itself comes last so that it covers the shadow and the eight shifted outline
    // copies.
    pass(0, 0, nullptr);
}

// The limit is checked on entry, before the caller adds anything, and passing it drops every entry
// at once. Do not keep references to entries across calls.
std::unordered_map<std::string, int>& GuiPass::FittedSizes()
{
    if (fittedScale != textScale || fittedSizes.size() > 4096) {
        fittedSizes.clear();
        fittedScale = textScale;
    }
    return fittedSizes;
}

} // namespace Engine
