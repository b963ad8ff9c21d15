/*
 * Puts a world on screen through SDL2 and drives it frame by frame. Opening has two halves: one
 * makes the window and its SDL renderer without a world, the other ties a world to them and points
 * the quit, link and cursor hooks at SDL. The loop then drains events, steps the world by the
 * measured time and draws its frame through the frame target. Drawing and input share one
 * letterbox calculation, so a click maps back onto the picture. One teardown routine serves the
 * destructor and a half-failed opening alike.
 */
#include "engine/platform/SdlApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/platform/SdlFrameTarget.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Cursor.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

namespace {

// Maps inner coordinates to outer ones as value * scale + offset; the defaults leave a point
// unchanged.
struct Letterbox {
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;
};

// Takes the smaller of the two ratios so the whole inner picture fits, then centres it. A 1280x720
// picture in 1920x1200 gives min(1.5, 1.667) = 1.5, so it covers 1920x1080 with offsets 0 and 60.
// A size of zero or less yields the identity, which also keeps the scale from being zero for
// callers that divide by it.
Letterbox Fit(int outerW, int outerH, int innerW, int innerH)
{
    Letterbox l;
    if (innerW <= 0 || innerH <= 0 || outerW <= 0 || outerH <= 0)
        return l;
    l.scale = std::min(static_cast<float>(outerW) / innerW, static_cast<float>(outerH) / innerH);
    l.offsetX = (outerW - innerW * l.scale) * 0.5f;
    l.offsetY = (outerH - innerH * l.scale) * 0.5f;
    return l;
}

} // namespace

SdlApp::SdlApp(SdlAppSettings s) : settings(std::move(s)) {}

SdlApp::~SdlApp()
{
    Close();
}

bool SdlApp::Open(World& w, std::string* error)
{
    Renderer& renderer = HeadlessApp::EnsureRenderer(w, settings.width, settings.height);
    // The window shows the world's screen, whatever size it already had.
    settings.width = renderer.Width();
    settings.height = renderer.Height();
    return OpenWindow(error) && Attach(w, error);
}

bool SdlApp::OpenWindow(std::string* error, bool hidden)
{
    if (window)
        return true;
    // Video already started elsewhere in the process is used as it is. Only when it is started
    // here does ownsVideo make Close shut it down again.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            if (error)
                *error = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
        ownsVideo = true;
    }
    const int winW = settings.windowWidth > 0 ? settings.windowWidth : settings.width;
    const int winH = settings.windowHeight > 0 ? settings.windowHeight : settings.height;
    Uint32 flags = (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    // A hidden window stays an ordinary one for now; Show applies the full-screen choice once the
    // window is to be seen.
    if (settings.fullscreen && !hidden)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH, flags);
    if (!window) {
        if (error)
            *error = std::string("cannot open a window: ") + SDL_GetError();
        // The SDL error text is taken before this call, since the teardown makes SDL calls of its
        // own. Close also stops the video subsystem if it was started above.
        Close();
        return false;
    }
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // Either the setting or SDL's driver hint picks software, and the hint is compared without
    // regard to case. In that case no accelerated renderer is tried at all; otherwise software is
    // the fallback when creation fails.
    const bool software = settings.softwareRenderer || (driver && SDL_strcasecmp(driver, "software") == 0);
    if (!software)
        sdlRenderer = SDL_CreateRenderer(window, -1, settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!sdlRenderer) {
        // Left to itself, SDL would show the software renderer's pixels through a GL texture, loading the
        // very driver this renderer is there to avoid (or that just failed to open).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer) {
        if (error)
            *error = std::string("cannot create a renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    frameTarget = std::make_unique<SdlFrameTarget>(sdlRenderer);
    return true;
}

// Without a window the settings are only stored, and a later OpenWindow uses them. With one, they
// are applied to the existing window and renderer, so nothing that was uploaded is lost.
void SdlApp::Show(SdlAppSettings s)
{
    settings = std::move(s);
    if (!window)
        return;
    SDL_SetWindowTitle(window, settings.title.c_str());
    SDL_SetWindowResizable(window, settings.resizable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(window, settings.windowWidth > 0 ? settings.windowWidth : settings.width,
                      settings.windowHeight > 0 ? settings.windowHeight : settings.height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (settings.fullscreen)
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The renderer was created with the earlier settings, so its vsync has to be switched on the
    // live object.
    SDL_RenderSetVSync(sdlRenderer, settings.vsync ? 1 : 0);
    SDL_ShowWindow(window);
}

// Needs the window from OpenWindow. The world is kept as a plain pointer, so it must outlive this
// attachment or Close must come first.
bool SdlApp::Attach(World& w, std::string* error)
{
    if (!window) {
        if (error)
            *error = "no window is open";
        return false;
    }
    // A non-null world also tells Close that the application and cursor hooks have to be taken
    // back.
    world = &w;
    Renderer& renderer = HeadlessApp::EnsureRenderer(w, settings.width, settings.height);
    renderer.recordDraws = false;
    renderer.rasterize = true;
    InputSystem& input = InputSystem::Install(w);
    input.touchFromMouse = settings.touchFromMouse;
    if (settings.audio)
        AudioSystem::Install(w, AudioBackendKind::Sdl); // reopens a simulated system on the real device
    // A quit asked for by the game becomes an ordinary SDL_QUIT event, so it takes the same path
    // as closing the window: PumpEvents picks it up before the next step, and the current frame
    // still completes.
    Application::SetQuitHandler([] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    });
    Application::SetUrlHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    InstallCursorBackend();
    SDL_StartTextInput();
    // Close leaves the flag alone, so it is cleared here; otherwise a quit from an earlier session
    // would end the next Run at once.
    quit = false;
    return true;
}

// Two of the callbacks capture this object, so the backend must not outlive it; Close replaces it
// with an empty one.
void SdlApp::InstallCursorBackend()
{
    Cursor::Backend backend;
    backend.setVisible = [](bool on) { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); };
    backend.setLockState = [this](CursorLockMode mode) {
        SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        if (window)
            SDL_SetWindowGrab(window, mode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    };
    backend.setPicture = [this](const Texture* picture, const Vec2& hotspot) {
        SDL_Cursor* made = nullptr;
        if (picture && !picture->GetImage().Empty()) {
            const Bitmap& img = picture->GetImage();
            // The surface borrows the bitmap's pixels rather than copying them, and SDL's
            // parameter is not const, hence the cast. SDL makes its own copy for the cursor, so
            // the surface can go straight afterwards.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(img.Data()), img.Width(), img.Height(), 32,
                                                                      img.Width() * 4, SDL_PIXELFORMAT_RGBA32);
            if (surface) {
                made = SDL_CreateColorCursor(surface, static_cast<int>(hotspot.x), static_cast<int>(hotspot.y));
                SDL_FreeSurface(surface);
            }
            if (!made)
                Log::Warning("Cannot set the system cursor to '" + picture->name + "': " + SDL_GetError());
        }
        // The new cursor is made current before the old one is freed, so the one in use is never
        // the one destroyed. With no picture, or after a failure, the default cursor is set and
        // the member becomes null.
        SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
        if (cursor)
            SDL_FreeCursor(cursor);
        cursor = made;
    };
    Cursor::SetBackend(backend);
    // The game may have chosen visibility, lock state or picture before the window existed, so the
    // present state is replayed once.
    backend.setVisible(Cursor::IsVisible());
    backend.setLockState(Cursor::GetLockState());
    if (Cursor::CurrentTexture())
        backend.setPicture(Cursor::CurrentTexture().get(), Cursor::CurrentHotspot());
}

// The order matters: hooks that reach into this object go first, then textures, then the renderer
// that owns them, then the window, and the video subsystem last. Handles are nulled, so a second
// call, such as the destructor after an explicit Close, finds nothing to free.
void SdlApp::Close()
{
    if (world) {
        Application::SetQuitHandler(nullptr);
        Application::SetUrlHandler(nullptr);
        Cursor::SetBackend({});
    }
    if (cursor) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    if (texture)
        SDL_DestroyTexture(texture);
    // The frame target destroys its textures itself, and SDL_DestroyRenderer would free them too,
    // so it has to go while the renderer still exists.
    frameTarget.reset();
    if (sdlRenderer)
        SDL_DestroyRenderer(sdlRenderer);
    if (window)
        SDL_DestroyWindow(window);
    texture = nullptr;
    sdlRenderer = nullptr;
    window = nullptr;
    textureWidth = textureHeight = 0;
    if (ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        ownsVideo = false;
    }
    world = nullptr;
}

// Undoes the letterbox, then flips y. With 1280x720 in a 1920x1200 window, the point (960, 60)
// becomes x = 640 and y = 720 - 0 = 720, the top edge of the screen. Points on the bars fall
// outside the screen's range and are not clamped. Without a world renderer or window the input
// comes back unchanged.
Vec2 SdlApp::WindowToScreen(float wx, float wy) const
{
    Renderer* r = world ? world->GetSystem<Renderer>() : nullptr;
    if (!r || !window)
        return Vec2{wx, wy};
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    const Letterbox l = Fit(winW, winH, r->Width(), r->Height());
    const float x = (wx - l.offsetX) / l.scale;
    const float y = (wy - l.offsetY) / l.scale;
    return Vec2{x, static_cast<float>(r->Height()) - y};
}

bool SdlApp::HandleLifecycleEvent(World& world, const SDL_Event& e, bool* quit)
{
    switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND: world.ApplicationPause(true); return true;
    case SDL_APP_DIDENTERFOREGROUND: world.ApplicationPause(false); return true;
    case SDL_APP_TERMINATING:
        // The last chance to keep progress: the same steps as going to the background.
        world.ApplicationPause(true);
        if (quit)
            *quit = true;
        return true;
    default: return false;
    }
}

// A quit is taken even with no world attached. Life-cycle events come next and need only the
// world; whatever is left goes to the translator, which needs the input system, the renderer's
// size and the window.
void SdlApp::HandleEvent(const SDL_Event& e)
{
    if (e.type == SDL_QUIT) {
        quit = true;
        return;
    }
    if (world && HandleLifecycleEvent(*world, e, &quit))
        return;
    InputSystem* input = world ? world->GetSystem<InputSystem>() : nullptr;
    Renderer* r = world ? world->GetSystem<Renderer>() : nullptr;
    if (!input || !r || !window)
        return;
    // The translator maps window pixels through the current letterbox onto the design resolution.
    int winW = 0, winH = 0;
    // Read anew for each event, because a resize may sit in the same batch ahead of a mouse event.
    SDL_GetWindowSize(window, &winW, &winH);
    const Letterbox l = Fit(winW, winH, r->Width(), r->Height());
    translator.scale = l.scale;
    translator.offsetX = l.offsetX;
    translator.offsetY = l.offsetY;
    translator.screenHeight = r->Height();
    translator.windowWidth = winW;
    translator.windowHeight = winH;
    translator.Handle(*input, &e);
}

// Empties the whole queue even after a quit was seen. The flag stays set, so later calls return
// false until Attach clears it.
bool SdlApp::PumpEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    return !quit;
}

// Shows a finished bitmap, unlike PresentFrame, which replays drawing steps. The streaming texture
// is kept between calls and remade only when the frame's size changes or an earlier creation
// failed.
void SdlApp::Present(const Bitmap& frame)
{
    if (!sdlRenderer || frame.Empty())
        return;
    if (!texture || textureWidth != frame.Width() || textureHeight != frame.Height()) {
        if (texture)
            SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.Width(), frame.Height());
        textureWidth = frame.Width();
        textureHeight = frame.Height();
        if (!texture) {
            Log::Error(std::string("Cannot create the frame texture: ") + SDL_GetError());
            return;
        }
        // The frame replaces what is under it, so alpha values in the bitmap do not let the black
        // background through.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(texture, nullptr, frame.Data(), frame.Width() * 4);
    int outW = 0, outH = 0;
    // Measured in output pixels, not window units: on a high-DPI display a 1280x720 window may
    // have 2560x1440 pixels.
    SDL_GetRendererOutputSize(sdlRenderer, &outW, &outH);
    const Letterbox l = Fit(outW, outH, frame.Width(), frame.Height());
    // Adding 0.5 before the cut rounds the size, so a product of 719.9999 gives 720 and not 719.
    SDL_Rect dst{static_cast<int>(l.offsetX), static_cast<int>(l.offsetY), static_cast<int>(frame.Width() * l.scale + 0.5f),
                 static_cast<int>(frame.Height() * l.scale + 0.5f)};
    SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer);
    SDL_RenderCopy(sdlRenderer, texture, nullptr, &dst);
    SDL_RenderPresent(sdlRenderer);
    ++framesPresented;
}

void SdlApp::PresentFrame()
{
    Renderer* r = world ? world->GetSystem<Renderer>() : nullptr;
    if (!sdlRenderer || !frameTarget || !r || r->FramesRendered() == 0)
        return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdlRenderer, &outW, &outH);
    const Letterbox l = Fit(outW, outH, r->Width(), r->Height());
    SDL_RenderSetClipRect(sdlRenderer, nullptr);
    SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer);
    // Placement comes before BeginFrame, which resets the clip to the frame rectangle set here.
    // EndFrame must precede the present, as it sends the glyphs still queued.
    frameTarget->SetPlacement(l.scale, l.offsetX, l.offsetY, r->Width(), r->Height());
    frameTarget->BeginFrame();
    r->DrawFrame(*frameTarget);
    frameTarget->EndFrame();
    // Comes after the drawing, so textures used in this frame already carry its number and are not
    // taken for idle.
    frameTarget->ReleaseUndrawnPixels(world->GetResources());
    SDL_RenderSetClipRect(sdlRenderer, nullptr);
    SDL_RenderPresent(sdlRenderer);
    ++framesPresented;
}

std::string SdlApp::RendererName() const
{
    SDL_RendererInfo info{};
    return sdlRenderer && SDL_GetRendererInfo(sdlRenderer, &info) == 0 && info.name ? info.name : "";
}

// The bitmap is left untouched when there is no renderer or no output size; if the read itself
// fails, it has already been resized.
bool SdlApp::ReadWindowPixels(Bitmap& out) const
{
    if (!sdlRenderer)
        return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    out.Reset(w, h);
    return SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.Data(), w * 4) == 0;
}

// Returns 0 at once unless a window is open and a world attached.
int SdlApp::Run()
{
    if (!world || !window)
        return 0;
    World& w = *world;
    w.MakeCurrent();
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    int frames = 0;
    while (PumpEvents()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last) / frequency);
        last = now;
        // After a stall of 2 s the world moves on by only 0.1 s, so one long gap does not become
        // one huge step.
        dt = std::clamp(dt, 0.0f, 0.1f);
        w.Step(dt, dt);
        PresentFrame();
        ++frames;
        if (settings.maxFrames > 0 && frames >= settings.maxFrames)
            break;
        // At 60 frames a second the budget is 16.67 ms; a frame that took 4.2 ms leaves 12.47, cut
        // to a 12 ms sleep. Time spent waiting for vsync in the present counts as spent, so the
        // two limits do not add up.
        if (settings.maxFramesPerSecond > 0) {
            const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
            const double budget = 1.0 / settings.maxFramesPerSecond;
            if (spent < budget)
                SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    // Reaching maxFrames ends the loop without telling the world to quit.
    if (quit)
        w.Quit();
    return frames;
}

} // namespace Engine
