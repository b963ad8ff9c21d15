#pragma once
// Draws a frame's drawing steps through SDL_Renderer: sprite and GUI quads as textured triangles, camera clears
// as filled rectangles, text glyphs from one atlas texture that grows as glyphs need room. Textures are uploaded once per engine
// texture; an engine texture read from an image file then frees its CPU pixels (it decodes them again if
// software drawing needs them). An upload goes when its engine texture is gone or has not been drawn for a
// while (the scenes left behind), and comes back the next time it is drawn. Coordinates are the design
// resolution's GUI pixels, letterboxed into the output by a scale and an offset.
#include "engine/render/SoftwareRasterizer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class Asset;
class Renderer;
class Resources;
class Texture;

class SdlFrameTarget : public RasterTarget {
public:
    explicit SdlFrameTarget(SDL_Renderer* renderer);
    ~SdlFrameTarget() override;
    SdlFrameTarget(const SdlFrameTarget&) = delete;
    SdlFrameTarget& operator=(const SdlFrameTarget&) = delete;

    /// Output pixel = design pixel × scale + offset (the letterbox); drawing stays inside the width × height frame.
    void SetPlacement(float scale, float offsetX, float offsetY, int width, int height);
    /// Before each frame: forgets textures whose engine textures are gone or that went undrawn for
    /// `kIdleFrames` frames.
    void BeginFrame();
    static constexpr int kIdleFrames = 300;
    /// Frees the decoded pixels of the loaded textures that can decode them again and that this window has
    /// not drawn for `kIdleFrames` frames (art loaded with a scene but not shown yet, or shown and left behind
    /// after a capture decoded it). Looks every `kSweepFrames` frames; call it once a frame.
    void ReleaseUndrawnPixels(const Resources& resources);
    static constexpr int kSweepFrames = 30;

    /// After each frame's steps: draws the text still waiting for its glyphs' upload.
    void EndFrame();

    void SetClip(const PixelRect& clip) override;
    void ResetClip() override;
    void Clear(const PixelRect& rect, Rgba8 color) override;
    void FillQuad(const RasterQuad& quad) override;
    void DrawMask(const uint8_t* mask, int width, int height, int pitch, int x, int y, float r, float g, float b, float a) override;

    /// Draws the renderer's last finished frame through SDL's software renderer into an image of the screen's
    /// size: the window's drawing path without a window, for tools and tests that compare it with the frame.
    static bool RenderToImage(const Renderer& renderer, Bitmap& out, std::string* error = nullptr);

    /// GPU textures held (instrumentation): one per engine texture, and the glyph atlas.
    size_t TextureCount() const { return textures.size() + (atlas ? 1 : 0); }
    /// Glyphs in the atlas and its size (instrumentation).
    size_t GlyphCount() const { return glyphs.size(); }
    int AtlasWidth() const { return atlasWidth; }
    int AtlasHeight() const { return atlasHeight; }
    static constexpr int kFirstAtlasSize = 256;
    static constexpr int kMaxAtlasSize = 2048;

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const Asset> owner;
        int width = 0, height = 0;
        uint64_t print = 0;
        int lastDrawn = 0;
    };
    /// A glyph's place in the atlas; `print` tells a mask from another one later made at the same address.
    struct GlyphSlot {
        int x = 0, y = 0, width = 0, height = 0;
        uint64_t print = 0;
    };
    /// A glyph drawn but not yet sent, so that a run of text with new glyphs uploads them in one go.
    struct PendingGlyph {
        int slotX = 0, slotY = 0, width = 0, height = 0;
        float x = 0, y = 0;
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    /// A row of the atlas holding glyphs of about one height, filled left to right.
    struct Shelf {
        int y = 0, height = 0, nextX = 0;
    };
    SDL_Texture* TextureFor(const RasterQuad& quad, bool& temporary);
    SDL_Texture* Upload(const Bitmap& image);
    void ApplyClip();
    /// Finds room for a glyph, growing the atlas (or starting it again, full at its largest) when needed.
    bool PlaceGlyph(int width, int height, GlyphSlot& slot);
    bool TryShelves(int width, int height, GlyphSlot& slot);
    /// Makes the atlas texture `width` × `height`, keeping the glyphs already in it.
    bool MakeAtlas(int width, int height);
    void UploadAtlasRect(int x, int y, int width, int height);
    /// Uploads the atlas's new glyphs at once and sends the glyphs waiting for them, before anything else is
    /// drawn or the clip changes: each upload of a texture the renderer has drawn from makes it finish what
    /// it has queued, which a glyph at a time made a page of new text cost tens of milliseconds.
    void FlushGlyphs();

    SDL_Renderer* renderer;
    float scale = 1, offsetX = 0, offsetY = 0;
    PixelRect frame;
    PixelRect clip;
    int frameIndex = 0;
    std::unordered_map<const Texture*, Uploaded> textures;
    /// Textures holding decoded pixels that are not uploaded: since which frame the window has seen them so.
    struct Undrawn {
        std::weak_ptr<const Asset> owner;
        int since = 0;
    };
    std::unordered_map<const Texture*, Undrawn> undrawn;
    SDL_Texture* atlas = nullptr;
    int atlasWidth = 0, atlasHeight = 0;
    /// The atlas's coverage, kept on the CPU (a byte a pixel) to fill a larger atlas when it grows.
    std::vector<uint8_t> atlasAlpha;
    std::vector<Shelf> shelves;
    std::unordered_map<const uint8_t*, GlyphSlot> glyphs;
    std::vector<PendingGlyph> pendingGlyphs;
    /// The atlas's part holding glyphs placed since its last upload (empty when none).
    PixelRect atlasDirty;
};

} // namespace Engine
