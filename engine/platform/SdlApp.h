#pragma once
// The windowed backend: an SDL2 window showing the renderer's frame scaled to fit (letterboxed, resizable),
// SDL events turned into the input system's events, and the SDL audio device.
//
// Each frame's drawing steps (camera clears, sprites, GUI textures, text) go to SDL_Renderer as textured
// triangles (the GPU where there is one); textures are uploaded once and glyphs kept as textures. No pixels
// are drawn on the CPU unless something reads them (a screen capture draws the same steps in software).
#include "engine/input/SdlInput.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace Engine {

class World;
class Bitmap;
class SdlFrameTarget;
enum class KeyCode;

struct SdlAppSettings {
    std::string title = "Storyloom";
    /// Design resolution: the screen the game sees (used when the world has no renderer yet).
    int width = 1280;
    int height = 720;
    /// Initial window size; 0 uses the design resolution.
    int windowWidth = 0;
    int windowHeight = 0;
    bool resizable = true;
    /// Full screen at the desktop's resolution (the frame is letterboxed into it).
    bool fullscreen = false;
    bool vsync = true;
    /// SDL's software renderer, drawing straight into the window: no GPU driver is loaded, for machines whose
    /// OpenGL is itself a CPU rasteriser (a virtual or headless display), where that driver only costs start-up
    /// time, memory and CPU. SDL_RENDER_DRIVER=software asks for the same.
    bool softwareRenderer = false;
    /// Frame-rate ceiling when frames come faster (no vsync); 0 runs uncapped.
    int maxFramesPerSecond = 60;
    /// Opens the SDL audio device for the world (when it has no audio system yet).
    bool audio = true;
    /// Frames to run before returning from Run; 0 runs until quit.
    int maxFrames = 0;
    /// Present the left mouse button as touch 0.
    bool touchFromMouse = true;
};

class SdlApp {
public:
    explicit SdlApp(SdlAppSettings settings = {});
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    /// Opens the window and renderer, adds the world's renderer, input and audio systems when missing, and
    /// routes quit, web-address and system-cursor requests to SDL. False with `error` set when no window can be opened.
    bool Open(World& world, std::string* error = nullptr);
    /// The first half of Open: SDL video, the window (design size from the settings) and its renderer. It
    /// touches no world, so the game can start on another thread meanwhile; nothing is logged. A hidden
    /// window waits for Show, when the game's title and screen are known.
    bool OpenWindow(std::string* error = nullptr, bool hidden = false);
    /// Takes these settings and shows the window with their title, size, full-screen choice and vsync.
    void Show(SdlAppSettings settings);
    /// The second half of Open, once the world is ready: its renderer, input and audio systems, and the
    /// quit, web-address and cursor routes.
    bool Attach(World& world, std::string* error = nullptr);
    bool IsOpen() const { return window != nullptr; }
    /// Delivers pending SDL events to the input system; false once a quit was asked for.
    bool PumpEvents();
    /// Shows an image letterboxed in the window.
    void Present(const Bitmap& frame);
    /// Draws the world's last finished frame through the window's renderer, letterboxed, and shows it.
    void PresentFrame();
    /// Pump, step (real frame time, at most 0.1 s), present, until quit or `maxFrames`. Returns frames run.
    int Run();
    void Close();

    /// Window pixels (origin top-left) → screen space of the design resolution (origin bottom-left).
    Vec2 WindowToScreen(float windowX, float windowY) const;
    /// Reads what the window shows (its drawable, after the last Present) into an image; false when unsupported.
    bool ReadWindowPixels(Bitmap& out) const;
    bool QuitRequested() const { return quit; }
    int FramesPresented() const { return framesPresented; }
    /// SDL's name for the window's renderer ("opengl", "software", ...), "" before OpenWindow.
    std::string RendererName() const;
    /// The window's drawing target, null before OpenWindow (instrumentation: what it holds on the GPU).
    const SdlFrameTarget* FrameTarget() const { return frameTarget.get(); }

    /// The platform's life-cycle events (SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND,
    /// SDL_APP_TERMINATING) as World::ApplicationPause; true when `e` was one. Termination also asks to quit.
    static bool HandleLifecycleEvent(World& world, const SDL_Event& e, bool* quit = nullptr);

private:
    void HandleEvent(const SDL_Event& e);
    void InstallCursorBackend();
    SdlAppSettings settings;
    World* world = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlFrameTarget> frameTarget;
    SDL_Texture* texture = nullptr;
    SDL_Cursor* cursor = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    bool quit = false;
    bool ownsVideo = false;
    int framesPresented = 0;
    SdlInputTranslator translator;
};

} // namespace Engine
