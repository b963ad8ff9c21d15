#pragma once
// The frame: cameras draw the sprites of the world (phase 9), then the GUI pass draws on top (phase 10),
// all into one software frame image. The headless backend keeps that image (PNG frames, captures); the
// window backend shows it letterboxed. Every draw can also be recorded for tests.
//
// Pixels cost far more than the frame's logic, so a frame is kept as its list of drawing steps and
// rasterised only when someone reads it (FrameImage, CaptureScreen, SaveFramePng, a window presenting it);
// frames nobody reads are never drawn. The steps hold the textures they sample, so a late read draws the
// same pixels. Draw records are the same whether or not pixels are drawn.
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/Gui.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SoftwareRasterizer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Asset;
class Camera;
class SpriteRenderer;
class Sprite;
class Texture;
class Font;
class FontLibrary;
class SortingLayers;

enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

/// One sprite as a camera drew it.
struct SpriteDrawRecord {
    /// Valid until the end of the frame.
    const SpriteRenderer* renderer = nullptr;
    std::string objectName;
    std::string spriteName;
    const Texture* texture = nullptr;
    /// Index of the camera in this frame's CameraDraws().
    int cameraIndex = 0;
    int sortingLayer = 0;   ///< position of the sorting layer in the project table
    int sortingOrder = 0;
    float distance = 0;     ///< along the camera's view axis (farther draws first)
    Color color{1, 1, 1, 1};
    /// Corners in GUI space: bottom-left, bottom-right, top-right, top-left of the sprite.
    Vec2 corners[4];
};

/// One camera as drawn this frame.
struct CameraDrawRecord {
    const Camera* camera = nullptr;
    std::string objectName;
    float depth = 0;
    /// Viewport in screen pixels (origin bottom-left).
    Rect pixelRect;
    bool clearedToColor = false;
    Color backgroundColor;
    int spritesDrawn = 0;
};

class Renderer : public WorldSystem {
public:
    /// The screen (design resolution) starts at width × height pixels.
    explicit Renderer(int width = 1280, int height = 720);
    ~Renderer() override;

    /// The renderer of the current world, or null.
    static Renderer* Current();
    /// The world's renderer, adding one (screen width × height) when it has none; also registers the
    /// texture and font loaders with the world's resources and the render component types.
    static Renderer& Install(World& world, int width = 1280, int height = 720);

    int Order() const override { return 100; }
    void Render(World& world) override;
    void BeginGui(World& world) override;
    void EndGui(World& world) override;

    // ---- Screen (the design resolution the frame is drawn at) ----
    int Width() const { return width; }
    int Height() const { return height; }
    /// Changes the screen size (at least 1 × 1); listeners hear of a real change. The next frame uses it.
    void SetScreenSize(int width, int height);
    /// Safe area in screen space (origin bottom-left); the whole screen unless set.
    Rect SafeArea() const;
    void SetSafeArea(const Rect& screenRect);
    void ResetSafeArea() { safeAreaSet = false; }
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    /// Pixels per inch of the screen the game runs on (a desktop monitor unless a device profile says otherwise).
    float dpi = 96;
    /// Millimetres a tap target's hit box is at least wide and tall (0: controls keep their own rectangles).
    float minTapTargetMm = 0;
    /// Returns an id for RemoveResizeListener. Called with the new width and height.
    int AddResizeListener(std::function<void(int, int)> listener);
    void RemoveResizeListener(int id);

    // ---- Frame ----
    /// When false, frames are recorded but no pixels are ever drawn (FrameImage stays empty).
    bool rasterize = true;
    /// When false, no draw records are kept (windowed runs).
    bool recordDraws = true;
    /// The last finished frame (after the GUI pass), drawn now if it was not yet; empty before the first.
    const Bitmap& FrameImage() const;
    /// Sprite draws of the last rendered frame, in drawing order.
    const std::vector<SpriteDrawRecord>& SpriteDraws() const { return spriteDraws; }
    const std::vector<CameraDrawRecord>& CameraDraws() const { return cameraDraws; }
    /// GUI calls of the last pass, in call order (not drawing order).
    const std::vector<GuiDrawRecord>& GuiDraws() const { return guiDraws; }
    /// Frames finished so far.
    int FramesRendered() const { return framesRendered; }
    /// Frames whose pixels were drawn so far (instrumentation: unread frames are not drawn).
    int FramesRasterized() const { return framesRasterized; }

    /// A texture (RGB, alpha 1) holding the last finished frame at screen size; null before the first frame.
    /// Taken in the end-of-frame phase it reads the frame just finished.
    std::shared_ptr<Texture> CaptureScreen() const;
    /// Writes the last finished frame as PNG.
    bool SaveFramePng(const std::string& path, std::string* error = nullptr) const;
    /// Draws the last finished frame's steps and GUI records into a target (a window's GPU renderer), over
    /// whatever it holds; the frame image is not touched. Valid until the next frame starts.
    void DrawFrame(RasterTarget& target) const;
    /// Frames are stored in gamma (sRGB) space.
    static bool IsLinearColorSpace() { return false; }

    /// Called after each finished frame with the frame image (the window backend presents it).
    std::function<void(const Bitmap&)> onFrameFinished;

    // ---- Shared state ----
    GuiPass& GetGuiPass() { return *gui; }
    FontLibrary& Fonts() { return *fonts; }
    SortingLayers& GetSortingLayers() { return *sortingLayers; }
    SoftwareRasterizer& Rasterizer() { return rasterizer; }

private:
    void RenderCamera(Camera& camera, int cameraIndex);
    /// Every value of a camera and the screen that goes into placing a sprite, compared bit for bit.
    struct ViewKey {
        float values[24];
    };
    /// One serial per distinct view among the last few: sprites placed under an equal view keep their places.
    uint64_t ViewSerial(const ViewKey& key);
    /// A sprite in a camera's drawing order: what sorts it, and its place among the frame's candidates.
    struct DrawItem {
        int layer;
        int order;
        float distance;
        uint32_t index;
    };
    /// A camera's last sort: its items as gathered and as sorted.
    struct SortMemo {
        std::vector<DrawItem> gathered, sorted;
    };
    /// One drawing step of the frame: a camera's clear, or a sprite quad with the texture it samples.
    struct RasterStep {
        PixelRect clip;
        bool clear = false;
        Rgba8 color;
        RasterQuad quad;
        std::shared_ptr<const Texture> texture;
    };
    /// Draws the pending steps and GUI records into the frame image.
    void RasterizePending() const;
    /// With skipHiddenClears, a camera clear under an opaque sprite covering its viewport is left out (the
    /// software frame starts from a black fill, so the pixels come out the same).
    void DrawFrame(RasterTarget& target, bool skipHiddenClears) const;

    int width;
    int height;
    Rect safeArea;
    bool safeAreaSet = false;
    struct ResizeListener {
        int id;
        std::function<void(int, int)> fn;
    };
    std::vector<ResizeListener> resizeListeners;
    int nextListenerId = 1;

    mutable Bitmap frame;
    mutable SoftwareRasterizer rasterizer;
    /// The last finished frame's steps and GUI records, until drawn or replaced by the next frame.
    std::vector<RasterStep> steps;
    std::vector<GuiDrawRecord> pendingGui;
    std::vector<std::shared_ptr<const Asset>> pendingGuiTextures;
    mutable bool pending = false;
    mutable int framesRasterized = 0;
    std::unique_ptr<GuiPass> gui;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<SortingLayers> sortingLayers;
    std::vector<SpriteDrawRecord> spriteDraws;
    std::vector<CameraDrawRecord> cameraDraws;
    std::vector<GuiDrawRecord> guiDraws;
    std::vector<SpriteRenderer*> candidates;
    std::vector<std::pair<ViewKey, uint64_t>> views;
    std::vector<SortMemo> sortMemos; ///< by camera index in the frame
    uint64_t viewSerials = 0;
    int framesRendered = 0;
    bool frameOpen = false;
    bool projectRead = false;
};

} // namespace Engine
