#pragma once
// Draws a frame's drawing steps through SDL_Renderer: sprite and GUI quads as textured triangles, camera clears
// as filled rectangles, text glyphs from textures made once per glyph. Textures are uploaded once per engine
// texture and dropped when it is gone. Coordinates are the design resolution's GUI pixels, letterboxed into
// the output by a scale and an offset.
#include "engine/render/SoftwareRasterizer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class Asset;
class Renderer;
class Texture;

class SdlFrameTarget : public RasterTarget {
public:
    explicit SdlFrameTarget(SDL_Renderer* renderer);
    ~SdlFrameTarget() override;
    SdlFrameTarget(const SdlFrameTarget&) = delete;
    SdlFrameTarget& operator=(const SdlFrameTarget&) = delete;

    /// Output pixel = design pixel × scale + offset (the letterbox); drawing stays inside the width × height frame.
    void SetPlacement(float scale, float offsetX, float offsetY, int width, int height);
    /// Before each frame: forgets textures whose engine textures are gone.
    void BeginFrame();

    void SetClip(const PixelRect& clip) override;
    void ResetClip() override;
    void Clear(const PixelRect& rect, Rgba8 color) override;
    void FillQuad(const RasterQuad& quad) override;
    void DrawMask(const uint8_t* mask, int width, int height, int pitch, int x, int y, float r, float g, float b, float a) override;

    /// Draws the renderer's last finished frame through SDL's software renderer into an image of the screen's
    /// size: the window's drawing path without a window, for tools and tests that compare it with the frame.
    static bool RenderToImage(const Renderer& renderer, Bitmap& out, std::string* error = nullptr);

    /// GPU textures held (instrumentation).
    size_t TextureCount() const { return textures.size() + glyphs.size(); }

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const Asset> owner;
        int width = 0, height = 0;
        uint64_t print = 0;
    };
    SDL_Texture* TextureFor(const RasterQuad& quad, bool& temporary);
    SDL_Texture* Upload(const Bitmap& image);
    void ApplyClip();

    SDL_Renderer* renderer;
    float scale = 1, offsetX = 0, offsetY = 0;
    PixelRect frame;
    PixelRect clip;
    std::unordered_map<const Texture*, Uploaded> textures;
    std::unordered_map<const uint8_t*, Uploaded> glyphs;
};

} // namespace Engine
