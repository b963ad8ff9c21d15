// Frame cost of 2,000 sprites drawn by the software renderer, against an empty frame of the same size in
// the same run (the "vsEmptyFrame" counter) and against sorting and projecting without drawing
// ("vsRecordOnly"); and of one full-screen background scaled into the frame, against an empty frame.
#include "engine/core/Headless.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using namespace Engine;

// A self-contained headless world with its own renderer and camera. One constructor scatters many
// small sprites, the other shows a single stretched background; StepSeconds then times one frame
// of either.
struct Scene {
    HeadlessRunner runner;
    Renderer* renderer = nullptr;

    explicit Scene(int sprites, FilterMode filter = FilterMode::Bilinear)
    {
        World& world = runner.GetWorld();
        world.MakeCurrent();
        renderer = &Renderer::Install(world, 1280, 720);
        renderer->recordDraws = false;
        Object* cam = world.CreateObject("Camera");
        cam->transform.SetLocalPosition(Vec3{0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 3.6f; // 100 px per unit on 720 rows
        auto texture = std::make_shared<Texture>(32, 32, Color{0.8f, 0.4f, 0.2f, 1});
        // Keeps a disc of radius 14 around (16, 16), as 196 is 14². Pixel (16, 2) lies exactly on
        // the limit and stays; corner (0, 0) gives 512 and turns transparent.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x - 16) * (x - 16) + (y - 16) * (y - 16) > 196)
                    texture->SetPixel(x, y, Color{0, 0, 0, 0}); // round sprites with transparent corners
        texture->filterMode = filter;
        // 32 texels at 50 per unit make 0.64 units, or 64 pixels at the camera's 100 per unit, so
        // each texel is magnified twice. All the objects share this sprite and its texture.
        auto sprite = Sprite::Create(texture, Rect{0, 0, 32, 32}, {0.5f, 0.5f}, 50); // 64 px on screen
        // The fixed seed gives scenes of equal sprite count the same layout, so the record-only
        // and full scenes differ just in drawing.
        uint32_t seed = 12345;
        auto next = [&] {
            // Unsigned overflow wraps and is part of the generator. The shift keeps the upper 24
            // bits, which a float holds exactly, and dividing by 2^24 yields a value from 0 up to
            // but excluding 1.
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / 16777216.0f;
        };
        for (int i = 0; i < sprites; ++i) {
            Object* o = world.CreateObject("S");
            // Centres fill the 12.8 × 7.2 units the camera shows, so sprites near the border are
            // partly cut off. Depth runs from 0 to 5, in front of the camera at -10.
            o->transform.SetLocalPosition(Vec3{next() * 12.8f - 6.4f, next() * 7.2f - 3.6f, next() * 5});
            auto* sr = o->AddComponent<SpriteRenderer>();
            sr->sprite = sprite;
            // Only ten orders, 0 to 9, for up to 2,000 sprites, so many tie.
            sr->sortingOrder = static_cast<int>(next() * 10);
            // Alpha from 0.5 up to 1 makes the sprites blend with what lies beneath them.
            sr->color = Color{1, 1, 1, 0.5f + next() * 0.5f};
        }
    }
    /// One opaque, detailed width × height background stretched over the whole 1280 × 720 frame.
    Scene(int width, int height, FilterMode filter)
    {
        World& world = runner.GetWorld();
        world.MakeCurrent();
        renderer = &Renderer::Install(world, 1280, 720);
        renderer->recordDraws = false;
        Object* cam = world.CreateObject("Camera");
        cam->transform.SetLocalPosition(Vec3{0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 3.6f;
        auto texture = std::make_shared<Texture>(width, height, Color{0, 0, 0, 1});
        Bitmap& image = texture->MutableImage();
        // Red follows x, green follows y, and blue wraps every 256 steps. In a 2560 × 720 image,
        // pixel (100, 10) gets red 9, green 3 and blue 830 & 255 = 62.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) // painted-looking: smooth gradients, no two neighbours alike
                image.Set(x, y, Rgba8{static_cast<uint8_t>(x * 255 / width), static_cast<uint8_t>(y * 255 / height),
                                      static_cast<uint8_t>((x * 7 + y * 13) & 255), 255});
        texture->filterMode = filter;
        auto sprite = Sprite::Create(texture, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f}, 100);
        Object* o = world.CreateObject("Background");
        // At 100 pixels per unit, a 2560-wide image spans 25.6 units; scaling by 1280 / 2560 = 0.5
        // brings it to 12.8, the camera's full width. Any other size is fitted the same way, each
        // axis on its own.
        o->transform.SetLocalScale(Vec3{1280.0f / width, 720.0f / height, 1});
        o->AddComponent<SpriteRenderer>()->sprite = sprite;
    }
    /// One frame, its pixels read (unread frames are never drawn); with read false, the frame alone.
    double StepSeconds(bool read = true)
    {
        const auto t0 = std::chrono::steady_clock::now();
        runner.Frames(1);
        // The read sits inside the timed span because it is what triggers the drawing; timing the
        // step alone would miss the rasterizer.
        if (read)
            benchmark::DoNotOptimize(renderer->FrameImage().Width());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

// Steps three scenes side by side in each iteration, so all of them meet the same machine
// conditions. Only the full scene's time is reported as the benchmark's own; the other two serve
// as denominators.
void RunSpriteFrames(benchmark::State& state, FilterMode filter)
{
    // No sprites, but still a camera and a 1280 × 720 frame that is read, which gives the fixed
    // cost of a frame.
    Scene empty(0);
    Scene recordOnly(2000, filter);
    // Turns off the drawing while keeping the same 2,000 sprites, so the remaining cost is that of
    // sorting and projecting.
    recordOnly.renderer->rasterize = false;
    Scene full(2000, filter);
    double emptyTotal = 0, recordTotal = 0, fullTotal = 0;
    for (auto _ : state) {
        emptyTotal += empty.StepSeconds();
        recordTotal += recordOnly.StepSeconds();
        const double t = full.StepSeconds();
        fullTotal += t;
        // Goes with UseManualTime at the registration. Without it the reported time would include
        // the empty and record-only frames too.
        state.SetIterationTime(t);
    }
    state.counters["vsEmptyFrame"] = emptyTotal > 0 ? fullTotal / emptyTotal : 0;
    // A value of 5 means that a drawn frame takes five times as long as preparing the same sprites
    // without drawing them.
    state.counters["vsRecordOnly"] = recordTotal > 0 ? fullTotal / recordTotal : 0;
    state.counters["pixelsPerFrame"] = static_cast<double>(full.renderer->Rasterizer().pixelsTouched) / state.iterations();
    state.SetLabel("1280x720, 64 px sprites, alpha blended");
}

void BM_Render2000SpritesBilinear(benchmark::State& state)
{
    RunSpriteFrames(state, FilterMode::Bilinear);
}
// The iteration count is pinned, so both filter variants average over the same 20 frames.
BENCHMARK(BM_Render2000SpritesBilinear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Render2000SpritesPoint(benchmark::State& state)
{
    RunSpriteFrames(state, FilterMode::Point);
}
BENCHMARK(BM_Render2000SpritesPoint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RenderFullScreenBackground(benchmark::State& state)
{
    Scene empty(0);
    // Twice the frame's width and exactly its height, so the image is halved horizontally and
    // unscaled vertically.
    Scene background(2560, 720, FilterMode::Bilinear);
    double emptyTotal = 0, fullTotal = 0;
    for (auto _ : state) {
        emptyTotal += empty.StepSeconds();
        const double t = background.StepSeconds();
        fullTotal += t;
        state.SetIterationTime(t);
    }
    state.counters["vsEmptyFrame"] = emptyTotal > 0 ? fullTotal / emptyTotal : 0;
    state.counters["pixelsPerFrame"] = static_cast<double>(background.renderer->Rasterizer().pixelsTouched) / state.iterations();
    state.SetLabel("2560x720 texture into 1280x720, bilinear");
}
BENCHMARK(BM_RenderFullScreenBackground)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_HeadlessFrameUnreadVsRead(benchmark::State& state)
{
    // A background and 50 sprites: the frame when nobody reads its pixels, against the same frame read.
    Scene unread(50), read(50);
    Scene backgroundUnread(2560, 720, FilterMode::Bilinear), backgroundRead(2560, 720, FilterMode::Bilinear);
    double unreadTotal = 0, readTotal = 0;
    for (auto _ : state) {
        // The reported time is that of the unread pair, sprites plus background; the read pair
        // shows up only in the ratio below.
        const double t = unread.StepSeconds(false) + backgroundUnread.StepSeconds(false);
        unreadTotal += t;
        readTotal += read.StepSeconds(true) + backgroundRead.StepSeconds(true);
        state.SetIterationTime(t);
    }
    state.counters["read_over_unread"] = unreadTotal > 0 ? readTotal / unreadTotal : 0;
    // Shows whether skipping works: anything above 0 means that some frame was drawn although
    // nobody read it.
    state.counters["unread_frames_drawn"] = unread.renderer->FramesRasterized() + backgroundUnread.renderer->FramesRasterized();
}
BENCHMARK(BM_HeadlessFrameUnreadVsRead)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

/// The same frame written by SDL_image (libpng's defaults), the baseline of our encoder.
bool EncodeWithSdlImage(const Bitmap& frame, std::string& bytes)
{
    // The surface borrows the frame's pixels instead of copying them, so the frame must outlive
    // it. The cast is needed because SDL takes a non-const pointer, and the pitch of four bytes
    // per pixel relies on rows lying back to back. RGBA32 names the byte order red, green, blue,
    // alpha on any platform.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(&frame.Row(0)[0]), frame.Width(), frame.Height(), 32,
                                                              frame.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    // The process ID keeps benchmarks running at the same time from overwriting each other's file.
    const std::string path = "/tmp/storyloom_bench_png_" + std::to_string(::getpid()) + ".png";
    // A null surface skips the save and yields false. IMG_SavePNG returns 0 on success.
    const bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    // Frees only the surface header, as the pixels belong to the frame; a null pointer is
    // accepted.
    SDL_FreeSurface(surface);
    // IMG_SavePNG was given a path, so the bytes come back through the file, which is then
    // deleted. If it can't be opened, bytes ends up empty.
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return ok;
}

void BM_PngOfAFrameOursVsLibpngDefaults(benchmark::State& state)
{
    // The demo's ranch backdrop as a frame: painted art, as screenshots of the game hold.
    std::string error;
    auto art = Texture::LoadFile(std::string(STORYLOOM_SOURCE_DIR) + "/content/demo/resources/art/ranch_bg.png", &error);
    // Without the picture there is nothing to encode, so the run is marked as skipped with the
    // loader's message, before the timing loop starts.
    if (!art) {
        state.SkipWithError(error.c_str());
        return;
    }
    Bitmap frame(art->Width(), art->Height());
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            // Alpha is forced to 255, so both encoders get a fully opaque image whatever the file
            // holds.
            Rgba8 p = art->GetImage().At(x, y);
            p.a = 255;
            frame.Set(x, y, p);
        }
    double ours = 0, theirs = 0;
    size_t oursBytes = 0, theirBytes = 0;
    for (auto _ : state) {
        // Fresh strings in each round keep either encoder from profiting from memory left by the
        // previous one.
        std::string a, b;
        auto t0 = std::chrono::steady_clock::now();
        frame.EncodePng(a);
        auto t1 = std::chrono::steady_clock::now();
        EncodeWithSdlImage(frame, b);
        auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        theirs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        // Overwritten rather than summed: the input never changes, so the last round's sizes stand
        // for them all.
        oursBytes = a.size();
        theirBytes = b.size();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["libpng_defaults_ms"] = theirs / n;
    state.counters["speedup"] = ours > 0 ? theirs / ours : 0;
    // Below 1 our file is the smaller one: 900 KB against 1,000 KB gives 0.9. Read it beside the
    // speedup, since faster encoding can cost size.
    state.counters["size_ratio"] = theirBytes > 0 ? static_cast<double>(oursBytes) / static_cast<double>(theirBytes) : 0;
    state.SetLabel(std::to_string(frame.Width()) + "x" + std::to_string(frame.Height()) + " ranch backdrop");
}
// No manual time here, so the reported figure covers both encoders together; the counters hold
// each one's share.
BENCHMARK(BM_PngOfAFrameOursVsLibpngDefaults)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
