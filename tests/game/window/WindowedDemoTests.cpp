// The demo in a real window on a private Xvfb display: started as the player starts it, drawn through the
// window's renderer, the Ranch shows, matching the software frame within a tolerance.
#include "engine/core/FileSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/GameLauncher.h"
#include "tests/engine/platform/PrivateXvfb.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Engine;

namespace {
const std::string kDemo = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo";
constexpr float kFrame = 1.0f / 60.0f;
} // namespace

class WindowedDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb.Running())
            GTEST_SKIP() << "Xvfb is not available, so no window can be opened; install xvfb to run this test";
        xvfb.UseForSdl();
        ASSERT_TRUE(PrepareGameWorld(world, o));
        std::string error;
        ASSERT_TRUE(InputSystem::Install(world).PlayScriptFile(kDemo + "/autoplay.input", &error)) << error;
        ASSERT_TRUE(StartGame(world, o, kFrame));
        SdlAppSettings settings;
        settings.width = world.project.designWidth;
        settings.height = world.project.designHeight;
        settings.audio = false;
        settings.vsync = false;
        app = std::make_unique<SdlApp>(settings);
        ASSERT_TRUE(app->Open(world, &error)) << error;
        renderer = world.GetSystem<Renderer>();
    }
    void TearDown() override
    {
        if (app)
            app->Close();
    }
    /// The window's own loop at a fixed frame time: events, a frame, the frame drawn by the window.
    void Frame()
    {
        app->PumpEvents();
        world.Step(kFrame, kFrame);
        app->PresentFrame();
    }
    /// Plays the scripted opening until the Ranch is the active scene; the frames it took.
    int PlayToTheRanch()
    {
        int frames = 0;
        for (; frames < 2400 && !(world.GetActiveScene() && world.GetActiveScene()->name == "Ranch"); ++frames)
            Frame();
        return frames;
    }
    PlatformTest::PrivateXvfb xvfb{"1400x800x24"};
    World world;
    GameLaunchOptions o{.content = kDemo, .fileSystem = std::make_shared<MemoryFileSystem>(), .language = "EN"};
    std::unique_ptr<SdlApp> app;
    Renderer* renderer = nullptr;
};

TEST_F(WindowedDemo, ShowsTheRanchThroughTheWindowsRenderer)
{
    SdlApp& app = *this->app;
    const int rasterizedBefore = renderer->FramesRasterized();
    const int frames = PlayToTheRanch();
    ASSERT_EQ(world.GetActiveScene()->name, "Ranch");
    for (int i = 0; i < 90; ++i)
        Frame();
    EXPECT_EQ(app.FramesPresented(), frames + 90);
    // The window drew every frame without a pixel drawn on the CPU.
    EXPECT_EQ(renderer->FramesRasterized(), rasterizedBefore);

    Bitmap shown;
    ASSERT_TRUE(app.ReadWindowPixels(shown));
    const Bitmap& software = renderer->FrameImage();
    ASSERT_EQ(shown.Width(), software.Width());
    ASSERT_EQ(shown.Height(), software.Height());
    const RenderTest::ColourDifference d = RenderTest::CompareColours(shown, software);
    EXPECT_LT(d.meanPerChannel, 6.0);
    EXPECT_LT(d.farOffShare, 0.02);
    // And it is the room, not a dark screen.
    double luminance = 0;
    for (int y = 0; y < shown.Height(); y += 8)
        for (int x = 0; x < shown.Width(); x += 8) {
            const Rgba8 p = shown.At(x, y);
            luminance += (0.3 * p.r + 0.59 * p.g + 0.11 * p.b) / 255.0;
        }
    EXPECT_GT(luminance / ((shown.Width() / 8) * (shown.Height() / 8)), 0.25);
}

/// Started in the Ranch, as `storyloom play --scene Ranch` starts it.
class WindowedRanch : public WindowedDemo {
protected:
    WindowedRanch() { o.startScene = "Ranch"; }
};

TEST_F(WindowedRanch, ItsArtKeepsNoPixelCopyOnceShownAndACaptureStillShowsIt)
{
    ASSERT_EQ(world.GetActiveScene()->name, "Ranch");
    for (int i = 0; i < 60; ++i)
        Frame();
    std::vector<const Texture*> shownArt;
    for (SpriteRenderer* sr : world.FindObjectsOfType<SpriteRenderer>())
        if (sr->IsVisible() && sr->sprite && sr->sprite->texture && sr->sprite->texture->CanReleasePixels())
            shownArt.push_back(sr->sprite->texture.get());
    ASSERT_GE(shownArt.size(), 3u) << "the room, its people and its things";
    for (const Texture* t : shownArt) {
        EXPECT_FALSE(t->HoldsPixels()) << t->name << " is on the GPU only";
        EXPECT_GT(t->Width(), 0) << t->name;
    }

    // A capture at the end of the frame draws the frame in software: the art decodes again for it, and the
    // capture is the room the window shows.
    Bitmap shown;
    ASSERT_TRUE(app->ReadWindowPixels(shown));
    const std::shared_ptr<Texture> capture = renderer->CaptureScreen();
    ASSERT_TRUE(capture);
    const RenderTest::ColourDifference d = RenderTest::CompareColours(shown, capture->GetImage());
    EXPECT_LT(d.meanPerChannel, 6.0);
    EXPECT_LT(d.farOffShare, 0.02);
    // The next frames shown let those pixels go again.
    Frame();
    for (const Texture* t : shownArt)
        EXPECT_FALSE(t->HoldsPixels()) << t->name;
}

// The real window loads the system's X11 and D-Bus libraries, whose allocations outlive the test and are not
// ours; leak checking stays on for every other test executable.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
