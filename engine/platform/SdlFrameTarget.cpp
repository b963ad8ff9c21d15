/*
 * Replays a renderer's drawing steps through an SDL_Renderer, mapping frame pixels to output
 * pixels with one scale and offset. Pictures are kept as SDL textures while their owners live and
 * are drawn, and a texture's CPU pixels are dropped once it is uploaded or long unused. Glyph
 * masks are packed into a single atlas and queued, and the queue is sent before any other draw or
 * clip change so that the painting order holds. A frame runs from placement through BeginFrame and
 * the draws to EndFrame. The same class, on a software renderer, also produces images.
 */
#include "engine/platform/SdlFrameTarget.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {

// Clamps first, then rounds to the nearest value: 0.5 gives 127.5 and so 128, and 2.0 gives 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

/// A cheap fingerprint of a glyph mask, so a mask freed and another made at the same address is not confused with it.
uint64_t Fingerprint(const uint8_t* mask, int width, int height, int pitch)
{
    // The size is mixed into the starting value, so the same bytes laid out as 2x8 and as 8x2
    // differ. Only the first width bytes of a row are read; padding up to the pitch plays no part.
    uint64_t h = 1469598103934665603ull ^ (static_cast<uint64_t>(width) << 32) ^ static_cast<uint64_t>(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            h = (h ^ mask[y * pitch + x]) * 1099511628211ull;
    return h;
}

/// Transparent pixels between glyphs, so scaled (filtered) drawing never picks up a neighbour.
constexpr int kGutter = 1;

} // namespace

// The renderer is borrowed, not owned. It has to outlive this object, whose destructor still
// destroys textures made with it.
SdlFrameTarget::SdlFrameTarget(SDL_Renderer* r) : renderer(r) {}

SdlFrameTarget::~SdlFrameTarget()
{
    for (auto& [key, t] : textures)
        SDL_DestroyTexture(t.texture);
    if (atlas)
        SDL_DestroyTexture(atlas);
}

// The frame rectangle is in frame pixels, before scaling. The clip is not touched here; it follows
// at the next ResetClip, which BeginFrame performs.
void SdlFrameTarget::SetPlacement(float s, float x, float y, int width, int height)
{
    scale = s;
    offsetX = x;
    offsetY = y;
    frame = PixelRect{0, 0, width, height};
}

// Advances the frame number that all idle times are measured against, then drops uploads whose
// owner is gone or that were last drawn more than kIdleFrames frames ago. An idle picture that is
// drawn again is simply uploaded again.
void SdlFrameTarget::BeginFrame()
{
    ++frameIndex;
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired() || frameIndex - it->second.lastDrawn > kIdleFrames) {
            // Pixels a capture decoded since the last draw keep counting from that draw.
            if (!it->second.owner.expired())
                undrawn[it->first] = Undrawn{it->second.owner, it->second.lastDrawn};
            SDL_DestroyTexture(it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    ResetClip();
}

// Frees CPU pixels of loaded textures that can produce them again but are not being drawn. An
// uploaded texture counts its idle time from its last draw; one that was never uploaded counts
// from the first sweep that noticed it. The walk over all assets runs only on every
// kSweepFrames-th frame.
void SdlFrameTarget::ReleaseUndrawnPixels(const Resources& resources)
{
    if (frameIndex % kSweepFrames != 0)
        return;
    std::erase_if(undrawn, [](const auto& entry) { return entry.second.owner.expired(); });
    resources.ForEachLoaded([&](const std::shared_ptr<Asset>& asset) {
        const auto* texture = dynamic_cast<const Texture*>(asset.get());
        if (!texture || !texture->CanReleasePixels() || !texture->HoldsPixels())
            return;
        int since = frameIndex;
        if (auto up = textures.find(texture); up != textures.end()) {
            since = up->second.lastDrawn;
        } else {
            // try_emplace keeps an existing entry, so the wait goes on from the first sighting
            // instead of restarting at each sweep.
            auto [it, added] = undrawn.try_emplace(texture, Undrawn{asset, frameIndex});
            // Another texture made at a freed one's address starts its own wait.
            if (!added && it->second.owner.lock() != asset)
                it->second = Undrawn{asset, frameIndex};
            since = it->second.since;
        }
        if (frameIndex - since < kIdleFrames)
            return;
        texture->ReleasePixels();
        // Decoded again later (a capture), it waits afresh.
        if (!texture->HoldsPixels())
            undrawn.erase(texture);
    });
}

// Glyphs are otherwise sent only when something else is drawn, so text at the end of a frame needs
// this push.
void SdlFrameTarget::EndFrame() { FlushGlyphs(); }

// Queued glyphs were drawn under the old clip, so they are sent before it changes. Intersecting
// with the frame keeps drawing off the letterbox bars.
void SdlFrameTarget::SetClip(const PixelRect& c)
{
    FlushGlyphs();
    clip = c.Intersect(frame);
    ApplyClip();
}

void SdlFrameTarget::ResetClip() { SetClip(frame); }

void SdlFrameTarget::ApplyClip()
{
    // Whole output pixels covering the clip, as the letterboxed frame maps it.
    const int x0 = static_cast<int>(std::floor(clip.x0 * scale + offsetX));
    // Edges round outwards: with scale 1.5 and offset 60, rows 5 to 11 map to 67.5 and 76.5, which
    // become 67 and 77, so partly covered pixels stay inside the clip.
    const int y0 = static_cast<int>(std::floor(clip.y0 * scale + offsetY));
    const int x1 = static_cast<int>(std::ceil(clip.x1 * scale + offsetX));
    const int y1 = static_cast<int>(std::ceil(clip.y1 * scale + offsetY));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer, &r);
}

// Limits the rectangle to the clip itself, and does nothing when no part is left.
void SdlFrameTarget::Clear(const PixelRect& rect, Rgba8 color)
{
    FlushGlyphs();
    const PixelRect r = rect.Intersect(clip);
    if (r.Empty())
        return;
    // Without blending, the colour and its alpha replace what was there, even when the alpha is
    // below 255.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    const SDL_FRect out{r.x0 * scale + offsetX, r.y0 * scale + offsetY, (r.x1 - r.x0) * scale, (r.y1 - r.y0) * scale};
    SDL_RenderFillRectF(renderer, &out);
}

// The caller owns the result and must destroy it or store it in the texture map. Null means that
// creation failed, which has then been logged.
SDL_Texture* SdlFrameTarget::Upload(const Bitmap& image)
{
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.Width(), image.Height());
    if (!t) {
        Log::Warning(std::string("Cannot upload a texture to the window's renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, image.Data(), image.Width() * 4);
    return t;
}

// Null has two meanings, told apart by the caller through q.source: there is no picture, or the
// upload failed. When temporary comes back true, the caller destroys the texture after its draw;
// otherwise the map keeps it.
SDL_Texture* SdlFrameTarget::TextureFor(const RasterQuad& q, bool& temporary)
{
    temporary = false;
    if (!q.source || q.source->Empty())
        return nullptr;
    // Engine textures are uploaded once and kept while they live and are drawn; any other image goes up
    // for this draw only. Once up, a texture that can decode its pixels again lets them go (a software
    // capture may have brought them back since).
    if (q.texture && &q.texture->DrawSource() == q.source) {
        auto it = textures.find(q.texture);
        // It is being drawn now, so any wait as an undrawn texture ends; from here on lastDrawn
        // does the counting.
        undrawn.erase(q.texture);
        if (it != textures.end() && !it->second.owner.expired() && it->second.width == q.source->Width() &&
            it->second.height == q.source->Height()) {
            it->second.lastDrawn = frameIndex;
            q.texture->ReleasePixels();
            return it->second.texture;
        }
        // The entry belongs to a dead texture at the same address, or the picture has changed
        // size, so its upload cannot be reused.
        if (it != textures.end()) {
            SDL_DestroyTexture(it->second.texture);
            textures.erase(it);
        }
        // A texture not held by a shared_ptr gives an expired pointer here. Nothing would tell
        // when it dies, so it is not cached and goes up for this draw only.
        std::weak_ptr<const Asset> owner = q.texture->weak_from_this();
        if (!owner.expired()) {
            SDL_Texture* t = Upload(q.texture->GetImage());
            if (t) {
                textures[q.texture] = Uploaded{t, owner, q.source->Width(), q.source->Height(), 0, frameIndex};
                q.texture->ReleasePixels();
            }
            return t;
        }
    }
    temporary = true;
    return Upload(*q.source);
}

// Draws a parallelogram given by a corner and the ends of its two edges, either textured or in a
// plain colour. Upright ones take SDL's fill or copy calls, and the rest become two triangles.
void SdlFrameTarget::FillQuad(const RasterQuad& q)
{
    FlushGlyphs();
    bool temporary = false;
    SDL_Texture* t = TextureFor(q, temporary);
    // A picture that could not be uploaded is skipped; going on would paint a solid block in its
    // tint.
    if (q.source && !t)
        return;
    const SDL_BlendMode blend = q.blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (t) {
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureScaleMode(t, q.filter == SampleFilter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, blend);
    }
    const float w = q.source ? static_cast<float>(q.source->Width()) : 1.0f;
    const float h = q.source ? static_cast<float>(q.source->Height()) : 1.0f;
    const SDL_Color c{ToByte(q.tintR), ToByte(q.tintG), ToByte(q.tintB), ToByte(q.tintA)};
    auto at = [&](float x, float y) { return SDL_FPoint{x * scale + offsetX, y * scale + offsetY}; };
    // The fourth corner follows from the other three: (10,10), (110,10) and (10,60) give (110,60).
    const float p11x = q.p10x + q.p01x - q.p00x, p11y = q.p10y + q.p01y - q.p00y;
    // Texel positions become fractions of the picture: a part 32 wide starting at 32 in a picture
    // of 128 runs from 0.25 to 0.5.
    const float u0 = q.srcX / w, u1 = (q.srcX + q.srcW) / w, v0 = q.srcY / h, v1 = (q.srcY + q.srcH) / h;
    const SDL_Vertex v[4] = {{at(q.p00x, q.p00y), c, {u0, v0}},
                             {at(q.p10x, q.p10y), c, {u1, v0}},
                             {at(q.p01x, q.p01y), c, {u0, v1}},
                             {at(p11x, p11y), c, {u1, v1}}};
    // An upright quad of whole texels (backgrounds, most sprites and GUI art) goes as a copy: SDL's software
    // renderer maps large textures onto triangles out of bounds (SDL 2.26 crashes on a full-screen picture),
    // and its copy is a plain blit.
    const bool upright = q.p10y == q.p00y && q.p01x == q.p00x;
    // The copy takes its source as an integer rectangle, so a part starting at 3.5 would be cut to
    // 3; such quads go as triangles.
    const bool wholeTexels = q.srcX == std::floor(q.srcX) && q.srcY == std::floor(q.srcY) && q.srcW == std::floor(q.srcW) &&
                             q.srcH == std::floor(q.srcH);
    if (upright && (!t || wholeTexels)) {
        // A mirrored quad has its edges reversed, so the smaller coordinate is the corner and the
        // direction moves into the flip flags. From x = 110 to x = 10 gives left 10, width 100 and
        // a horizontal flip.
        const SDL_FPoint a = at(std::min(q.p00x, q.p10x), std::min(q.p00y, q.p01y));
        const SDL_FRect out{a.x, a.y, std::fabs(q.p10x - q.p00x) * scale, std::fabs(q.p01y - q.p00y) * scale};
        if (!t) {
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &out);
        } else {
            const SDL_Rect src{static_cast<int>(q.srcX), static_cast<int>(q.srcY), static_cast<int>(q.srcW), static_cast<int>(q.srcH)};
            const int flip = (q.p10x < q.p00x ? SDL_FLIP_HORIZONTAL : 0) | (q.p01y < q.p00y ? SDL_FLIP_VERTICAL : 0);
            SDL_SetTextureColorMod(t, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t, c.a);
            SDL_RenderCopyExF(renderer, t, &src, &out, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
    } else {
        // On this path the tint travels in the vertices, so the modulation left by an earlier copy
        // of the same texture goes back to neutral.
        if (t) {
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
        }
        // Vertex 3 is the far corner, so the two triangles share the diagonal from 1 to 2.
        const int indices[6] = {0, 1, 2, 1, 3, 2};
        SDL_RenderGeometry(renderer, t, v, 4, indices, 6);
    }
    if (temporary)
        SDL_DestroyTexture(t);
}

// Creates the atlas or replaces it with a larger one holding the same glyphs. The contents keep
// their coordinates, as new room appears only to the right and below, so cached slots and queued
// glyphs stay valid. If the texture cannot be made, the old atlas is left as it was.
bool SdlFrameTarget::MakeAtlas(int width, int height)
{
    SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!made) {
        Log::Warning(std::string("Cannot make the glyph atlas: ") + SDL_GetError());
        return false;
    }
    std::vector<uint8_t> alpha(static_cast<size_t>(width) * height, 0);
    // Copied row by row because the row length changes: column 3 of row 2 sits at index 515 when
    // the width is 256 and at 1027 when it is 512.
    for (int row = 0; row < atlasHeight; ++row)
        std::copy_n(atlasAlpha.begin() + static_cast<ptrdiff_t>(row) * atlasWidth, atlasWidth, alpha.begin() + static_cast<ptrdiff_t>(row) * width);
    if (atlas)
        SDL_DestroyTexture(atlas);
    atlas = made;
    atlasAlpha = std::move(alpha);
    atlasWidth = width;
    atlasHeight = height;
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlas, SDL_ScaleModeLinear);
    UploadAtlasRect(0, 0, width, height);
    // Everything was just uploaded, including glyphs not yet sent, so nothing is left to update.
    atlasDirty = PixelRect{};
    return true;
}

void SdlFrameTarget::UploadAtlasRect(int x, int y, int width, int height)
{
    // White with the coverage as alpha; the draw colour comes from the colour and alpha modulation.
    std::vector<Rgba8> pixels(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            pixels[static_cast<size_t>(row) * width + col] = Rgba8{255, 255, 255, atlasAlpha[static_cast<size_t>(y + row) * atlasWidth + x + col]};
    const SDL_Rect r{x, y, width, height};
    SDL_UpdateTexture(atlas, &r, pixels.data(), width * 4);
}

// Looks for room on an existing shelf, then tries to open a new one below the last. A shelf of
// height 20 accepts heights 15 to 20: 15 * 4 = 60 reaches 20 * 3, while 14 * 4 = 56 does not. On
// false nothing has changed, and the caller makes room.
bool SdlFrameTarget::TryShelves(int width, int height, GlyphSlot& slot)
{
    // A shelf takes glyphs as tall as it or a little shorter; glyphs of one face share the line height.
    for (Shelf& shelf : shelves)
        if (height <= shelf.height && height * 4 >= shelf.height * 3 && shelf.nextX + width <= atlasWidth) {
            slot.x = shelf.nextX;
            slot.y = shelf.y;
            shelf.nextX += width + kGutter;
            return true;
        }
    // A shelf's height is fixed by its first glyph, so the next one can start right beneath it:
    // after a shelf at 0 of height 20 comes 21.
    const int y = shelves.empty() ? 0 : shelves.back().y + shelves.back().height + kGutter;
    if (y + height > atlasHeight || width > atlasWidth)
        return false;
    shelves.push_back(Shelf{y, height, width + kGutter});
    slot.x = 0;
    slot.y = y;
    return true;
}

// Retries until the glyph fits, doubling one side at a time, width first, so N by N becomes 2N by
// N and then 2N by 2N. At full size the atlas is emptied instead. The loop ends because a glyph
// that does not fit even into an empty atlas of the largest size returns false.
bool SdlFrameTarget::PlaceGlyph(int width, int height, GlyphSlot& slot)
{
    if (!atlas && !MakeAtlas(kFirstAtlasSize, kFirstAtlasSize))
        return false;
    while (!TryShelves(width, height, slot)) {
        if (atlasWidth < kMaxAtlasSize || atlasHeight < kMaxAtlasSize) {
            const bool wider = atlasWidth <= atlasHeight;
            if (!MakeAtlas(wider ? atlasWidth * 2 : atlasWidth, wider ? atlasHeight : atlasHeight * 2))
                return false;
            continue;
        }
        if (shelves.empty())
            return false; // taller or wider than the largest atlas
        // Full at its largest (text changed languages, sizes came and went): start again with what is drawn
        // next, once the glyphs waiting to be drawn are sent from the atlas as it is.
        FlushGlyphs();
        glyphs.clear();
        shelves.clear();
        // Old coverage has to go as well: new glyphs land in other places, and leftovers in the
        // gaps between them would show up in filtered drawing.
        std::fill(atlasAlpha.begin(), atlasAlpha.end(), 0);
        UploadAtlasRect(0, 0, atlasWidth, atlasHeight);
    }
    return true;
}

// Queues one glyph and draws nothing yet. The mask's address finds its slot, but the size and
// fingerprint must match too; otherwise the mask is stored again in a new slot. A glyph that
// cannot be placed is left out.
void SdlFrameTarget::DrawMask(const uint8_t* mask, int width, int height, int pitch, int x, int y, float r, float g, float b, float a)
{
    if (!mask || width <= 0 || height <= 0)
        return;
    const uint64_t print = Fingerprint(mask, width, height, pitch);
    auto it = glyphs.find(mask);
    if (it == glyphs.end() || it->second.width != width || it->second.height != height || it->second.print != print) {
        GlyphSlot slot{0, 0, width, height, print};
        if (!PlaceGlyph(width, height, slot))
            return;
        for (int row = 0; row < height; ++row)
            std::copy_n(mask + static_cast<ptrdiff_t>(row) * pitch, width,
                        atlasAlpha.begin() + static_cast<ptrdiff_t>(slot.y + row) * atlasWidth + slot.x);
        const PixelRect placed{slot.x, slot.y, slot.x + width, slot.y + height};
        // Grows one rectangle around everything new since the last upload: (0,0)-(10,20) joined
        // with (11,0)-(19,18) gives (0,0)-(19,20), so many new glyphs cost a single update.
        atlasDirty = atlasDirty.Empty() ? placed
                                        : PixelRect{std::min(atlasDirty.x0, placed.x0), std::min(atlasDirty.y0, placed.y0),
                                                    std::max(atlasDirty.x1, placed.x1), std::max(atlasDirty.y1, placed.y1)};
        // PlaceGlyph may have emptied the map, so the iterator found earlier cannot be used and is
        // taken afresh here.
        it = glyphs.insert_or_assign(mask, slot).first;
    }
    const GlyphSlot& slot = it->second;
    pendingGlyphs.push_back(PendingGlyph{slot.x, slot.y, slot.width, slot.height, x * scale + offsetX, y * scale + offsetY, ToByte(r),
                                         ToByte(g), ToByte(b), ToByte(a)});
}

// Uploads the changed part of the atlas first, since the copies below read from it, then draws the
// queue in the order it was filled. Any call that draws something else or moves the clip has to
// come through here first.
void SdlFrameTarget::FlushGlyphs()
{
    if (!atlasDirty.Empty() && atlas)
        UploadAtlasRect(atlasDirty.x0, atlasDirty.y0, atlasDirty.x1 - atlasDirty.x0, atlasDirty.y1 - atlasDirty.y0);
    atlasDirty = PixelRect{};
    if (!atlas) {
        pendingGlyphs.clear();
        return;
    }
    for (const PendingGlyph& p : pendingGlyphs) {
        // The atlas is white, so modulation alone gives each glyph its colour, and the glyph's
        // alpha scales the stored coverage.
        SDL_SetTextureColorMod(atlas, p.r, p.g, p.b);
        SDL_SetTextureAlphaMod(atlas, p.a);
        const SDL_Rect src{p.slotX, p.slotY, p.width, p.height};
        const SDL_FRect out{p.x, p.y, p.width * scale, p.height * scale};
        SDL_RenderCopyF(renderer, atlas, &src, &out);
    }
    pendingGlyphs.clear();
}

// Draws the source's frame on a throwaway software renderer at scale 1 and copies the result out.
// Nothing is shared with the window's target, so pictures and glyphs are uploaded anew for each
// call. The output bitmap is touched only on success.
bool SdlFrameTarget::RenderToImage(const Renderer& source, Bitmap& out, std::string* error)
{
    const int w = source.Width(), h = source.Height();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* soft = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!soft) {
        if (error)
            *error = std::string("cannot make a software renderer: ") + SDL_GetError();
        if (surface)
            SDL_FreeSurface(surface);
        return false;
    }
    SDL_SetRenderDrawColor(soft, 0, 0, 0, 255);
    SDL_RenderClear(soft);
    {
        // The inner scope makes the target destroy its textures before the renderer goes.
        SdlFrameTarget target(soft);
        target.SetPlacement(1, 0, 0, w, h);
        target.BeginFrame();
        source.DrawFrame(target);
        target.EndFrame();
        // SDL may hold draw commands back, so they are forced onto the surface before its pixels
        // are read.
        SDL_RenderFlush(soft);
    }
    out.Reset(w, h);
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes and may include padding, so the row start comes from pitch / 4
        // pixels, not from the width.
        const auto* row = static_cast<const Rgba8*>(surface->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch / 4);
        for (int x = 0; x < w; ++x)
            out.Set(x, y, row[x]);
    }
    // The renderer draws into the surface, so it is destroyed first.
    SDL_DestroyRenderer(soft);
    SDL_FreeSurface(surface);
    return true;
}

} // namespace Engine
