// Opens a real SDL window on a private Xvfb display, so the windowed path is exercised without a desktop.
#include "engine/core/Headless.h"
#include "engine/platform/SdlApp.h"
#include "engine/platform/SdlFrameTarget.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Cursor.h"
#include "tests/engine/render/RenderFixture.h"


#include "tests/engine/platform/PrivateXvfb.h"

using namespace Engine;
using namespace RenderTest;
using PlatformTest::PrivateXvfb;

namespace {

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb.Running())
            GTEST_SKIP() << "Xvfb is not available, so no window can be opened; install xvfb to run this test";
        xvfb.UseForSdl();
    }
    /// The world's screen, with a camera filling it with one colour.
    Renderer& Screen(int width, int height, const Color& background)
    {
        world.MakeCurrent();
        Renderer& renderer = Renderer::Install(world, width, height);
        Object* cam = world.CreateObject("Camera");
        cam->transform.SetLocalPosition(Vec3{0, 0, -10});
        cam->AddComponent<Camera>()->backgroundColor = background;
        return renderer;
    }
    /// A window for the screen, without sound or waiting for the display's refresh.
    static SdlAppSettings Quiet(int width, int height)
    {
        SdlAppSettings settings;
        settings.width = width;
        settings.height = height;
        settings.audio = false;
        settings.vsync = false;
        return settings;
    }
    /// Frames stepped by the world and shown by the window, as its loop does.
    void ShowFrames(SdlApp& app, int n)
    {
        for (int i = 0; i < n; ++i) {
            runner.Frames(1);
            app.PresentFrame();
        }
    }
    /// A one-colour picture as PNG bytes, so the texture read from them can let its pixels go.
    static std::string SolidPng(int width, int height, Rgba8 colour)
    {
        std::string png, error;
        EXPECT_TRUE(Bitmap(width, height, colour).EncodePng(png, &error)) << error;
        return png;
    }
    /// What the window shows at a point (origin top-left).
    static Rgba8 ShownAt(const SdlApp& app, int x, int y)
    {
        Bitmap shown;
        EXPECT_TRUE(app.ReadWindowPixels(shown));
        return shown.Width() > x && shown.Height() > y ? shown.At(x, y) : Rgba8{};
    }
    /// Text in white at a size, to count its ink on a dark screen.
    static GuiStyle WhiteText(int size)
    {
        GuiStyle style;
        style.fontSize = size;
        style.textColor = Color{1, 1, 1, 1};
        return style;
    }
    PrivateXvfb xvfb{"1280x1024x24"};
    HeadlessRunner runner;
    World& world = runner.GetWorld();
};

/// Pixels bright enough to be text drawn in white on a dark screen.
int InkPixels(const Bitmap& image)
{
    int ink = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            ink += image.At(x, y).g > 128 ? 1 : 0;
    return ink;
}

} // namespace

TEST_F(SdlWindow, ShowsTheSoftwareFrameLetterboxedInARealWindow)
{
    Renderer& renderer = Screen(200, 100, Color{1, 0, 0, 1});

    SdlAppSettings settings = Quiet(200, 100);
    settings.windowWidth = 400;
    settings.windowHeight = 400; // taller than 2:1, so bars appear above and below
    settings.maxFrames = 3;
    SdlApp app(settings);
    std::string error;
    ASSERT_TRUE(app.Open(world, &error)) << error;
    ScopedLogCapture log;
    Cursor::SetCursor(SolidTexture(8, 8, {1, 1, 0, 1}, "pointer"), Vec2{2, 2});
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u) << "the colour cursor is accepted by SDL";
    EXPECT_EQ(app.Run(), 3);
    EXPECT_EQ(app.FramesPresented(), 3);
    EXPECT_EQ(renderer.FrameImage().Width(), 200);

    Bitmap shown;
    ASSERT_TRUE(app.ReadWindowPixels(shown));
    ASSERT_EQ(shown.Width(), 400);
    EXPECT_EQ(shown.At(200, 200), (Rgba8{255, 0, 0, 255})) << "the frame fills the middle";
    EXPECT_EQ(shown.At(200, 10).r, 0) << "letterbox bar above the frame";
    // Window pixels map to the design resolution's screen space (origin bottom-left).
    const Vec2 centre = app.WindowToScreen(200, 200);
    EXPECT_NEAR(centre.x, 100, 0.5);
    EXPECT_NEAR(centre.y, 50, 0.5);
    const Vec2 topLeftOfFrame = app.WindowToScreen(0, 100);
    EXPECT_NEAR(topLeftOfFrame.y, 100, 0.5);
    app.Close();
    Cursor::Reset();
}

TEST_F(SdlWindow, AWindowOpenedHiddenBeforeTheWorldTakesItsSizeFromShow)
{
    // The window and its renderer come first, at the default size, before the world has a screen.
    SdlApp app;
    std::string error;
    ASSERT_TRUE(app.OpenWindow(&error, true)) << error;

    Screen(200, 100, Color{0, 0, 1, 1});

    SdlAppSettings settings = Quiet(200, 100);
    settings.windowWidth = 300;
    settings.windowHeight = 450; // taller than 2:1, so bars appear above and below
    settings.maxFrames = 2;
    app.Show(settings);
    ASSERT_TRUE(app.Attach(world, &error)) << error;
    EXPECT_EQ(app.Run(), 2);

    Bitmap shown;
    ASSERT_TRUE(app.ReadWindowPixels(shown));
    EXPECT_EQ(shown.Width(), 300);
    EXPECT_EQ(shown.Height(), 450);
    EXPECT_EQ(shown.At(150, 225), (Rgba8{0, 0, 255, 255})) << "the world's frame fills the middle";
    EXPECT_EQ(shown.At(150, 20), (Rgba8{0, 0, 0, 255})) << "letterbox bar above the frame";
    const Vec2 centre = app.WindowToScreen(150, 225);
    EXPECT_NEAR(centre.x, 100, 0.5);
    EXPECT_NEAR(centre.y, 50, 0.5);
    app.Close();
}

TEST_F(SdlWindow, TextShowsFrameAfterFrameWhileTheGlyphAtlasGrowsAndStartsAgain)
{
    Renderer& renderer = Screen(1000, 600, Color{0, 0, 0.2f, 1});
    // A line that stays, and four lines of new syllables each frame, at a size that fills the largest atlas
    // before the last frame: glyphs kept across growth and placed again after the atlas starts again show.
    int page = 0;
    RenderTest::GuiProbe* gui = world.CreateObject("Gui")->AddComponent<RenderTest::GuiProbe>();
    gui->draw = [&] {
        GuiStyle style;
        style.fontSize = 100;
        style.textColor = Color{1, 1, 1, 1};
        for (int row = 0; row < 5; ++row) {
            std::u32string line;
            for (int col = 0; col < 9; ++col)
                line += static_cast<char32_t>(row == 0 ? 0xB098 + col : 0xAC00 + (page * 36 + (row - 1) * 9 + col) * 7);
            Gui::Label(Rect{10, 10.0f + row * 115, 990, 115}, Text::Encode(line), style);
        }
    };
    SdlApp app(Quiet(1000, 600));
    std::string error;
    ASSERT_TRUE(app.Open(world, &error)) << error;
    for (page = 0; page < 11; ++page) {
        SCOPED_TRACE(page);
        runner.Frames(1);
        app.PresentFrame();
        Bitmap shown;
        ASSERT_TRUE(app.ReadWindowPixels(shown));
        const Bitmap& software = renderer.FrameImage();
        ASSERT_EQ(shown.Width(), software.Width());
        const int ink = InkPixels(software);
        ASSERT_GT(ink, 45 * 300) << "every syllable leaves some ink";
        EXPECT_NEAR(InkPixels(shown), ink, ink * 0.05);
        const RenderTest::ColourDifference d = RenderTest::CompareColours(shown, software);
        EXPECT_LT(d.farOffShare, 0.02);
    }
    app.Close();
}

TEST_F(SdlWindow, NewTextKeepsItsPlaceAmongOtherDrawingAndInsideItsClip)
{
    Renderer& renderer = Screen(600, 300, Color{0, 0, 0.2f, 1});
    // Text whose glyphs are all new, covered in part by a box drawn after it, cut by a clip group, and
    // followed by more text: each must show where the software frame shows it.
    RenderTest::GuiProbe* gui = world.CreateObject("Gui")->AddComponent<RenderTest::GuiProbe>();
    gui->draw = [] {
        const GuiStyle style = WhiteText(48);
        Gui::Label(Rect{10, 10, 580, 70}, "가나다라마바사", style);
        Gui::DrawRect(Rect{300, 0, 300, 90}, Color{0.3f, 0, 0, 1});
        Gui::BeginGroup(Rect{0, 100, 250, 80});
        Gui::Label(Rect{10, 10, 580, 70}, "아자차카타파하", style);
        Gui::EndGroup();
        Gui::Label(Rect{10, 200, 580, 70}, "Storyloom 한글", style);
    };
    SdlApp app(Quiet(600, 300));
    std::string error;
    ASSERT_TRUE(app.Open(world, &error)) << error;
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "glyphs new" : "glyphs in the atlas");
        ShowFrames(app, 1);
        Bitmap shown;
        ASSERT_TRUE(app.ReadWindowPixels(shown));
        const Bitmap& software = renderer.FrameImage();
        ASSERT_EQ(shown.Width(), software.Width());
        const int ink = InkPixels(software);
        ASSERT_GT(ink, 2000);
        EXPECT_NEAR(InkPixels(shown), ink, ink * 0.05);
        const RenderTest::ColourDifference d = RenderTest::CompareColours(shown, software);
        EXPECT_LT(d.farOffShare, 0.01);
        EXPECT_EQ(shown.At(450, 45), (Rgba8{77, 0, 0, 255})) << "the box drawn after the text covers it";
    }
    app.Close();
}

TEST_F(SdlWindow, TheSoftwareRendererDrawsAScreenSizedRoomAndTextLikeTheFrame)
{
    Renderer& renderer = Screen(1280, 720, Color{0, 0, 0, 1});
    // A room picture filling the screen, upright and mirrored art on it, and a line of text.
    std::string error;
    Bitmap room(1280, 720);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            room.Set(x, y, Rgba8{static_cast<uint8_t>(x / 5), static_cast<uint8_t>(y / 3), 90, 255});
    std::string png;
    ASSERT_TRUE(room.EncodePng(png, &error)) << error;
    const std::shared_ptr<Texture> roomArt = Texture::FromBytes(png, "art/room", &error);
    ASSERT_TRUE(roomArt) << error;
    Object* back = world.CreateObject("Room");
    back->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(roomArt, Rect{0, 0, 1280, 720}, {0.5f, 0.5f}, 100);
    Object* mirrored = world.CreateObject("Mirrored");
    mirrored->transform.SetLocalScale(Vec3{-2, 1, 1});
    auto* sr = mirrored->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(roomArt, Rect{0, 0, 200, 300}, {0.5f, 0.5f}, 100);
    sr->sortingOrder = 1;
    RenderTest::GuiProbe* gui = world.CreateObject("Gui")->AddComponent<RenderTest::GuiProbe>();
    gui->draw = [] {
        const GuiStyle style = WhiteText(40);
        Gui::Label(Rect{20, 20, 900, 60}, "Storyloom 목장", style);
    };
    SdlAppSettings settings = Quiet(1280, 720);
    settings.softwareRenderer = true;
    SdlApp app(settings);
    ASSERT_TRUE(app.Open(world, &error)) << error;
    EXPECT_EQ(app.RendererName(), "software");
    ShowFrames(app, 2);
    EXPECT_FALSE(roomArt->HoldsPixels()) << "uploaded to the renderer, its pixels went";
    Bitmap shown;
    ASSERT_TRUE(app.ReadWindowPixels(shown));
    const Bitmap& software = renderer.FrameImage();
    ASSERT_EQ(shown.Width(), software.Width());
    const RenderTest::ColourDifference d = RenderTest::CompareColours(shown, software);
    EXPECT_LT(d.meanPerChannel, 4.0);
    EXPECT_LT(d.farOffShare, 0.01);
    for (const auto& [x, y] : {std::pair{1000, 600}, std::pair{300, 150}, std::pair{640, 360}, std::pair{500, 300}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_TRUE(RenderTest::SamePixel(shown.At(x, y), software.At(x, y), 8));
        EXPECT_EQ(shown.At(x, y).b, 90) << "the room shows there";
    }
    app.Close();
}

TEST_F(SdlWindow, ArtLeftUndrawnLetsItsUploadGoAndShowsAgainWhenDrawn)
{
    Screen(200, 100, Color{0, 0, 0, 1});
    // A picture read from PNG bytes, so its CPU pixels go once it is uploaded: drawn again after its upload
    // went, it has to decode and upload again.
    std::string error;
    const std::shared_ptr<Texture> art = Texture::FromBytes(SolidPng(40, 40, Rgba8{255, 128, 0, 255}), "art/orange", &error);
    ASSERT_TRUE(art) << error;
    Object* sprite = world.CreateObject("Orange");
    sprite->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(art, Rect{0, 0, 40, 40}, {0.5f, 0.5f}, 10);

    SdlApp app(Quiet(200, 100));
    ASSERT_TRUE(app.Open(world, &error)) << error;
    ShowFrames(app, 2);
    EXPECT_EQ(ShownAt(app, 100, 50), (Rgba8{255, 128, 0, 255}));
    EXPECT_FALSE(art->HoldsPixels());
    EXPECT_EQ(app.FrameTarget()->TextureCount(), 1u);
    sprite->SetActive(false);
    ShowFrames(app, SdlFrameTarget::kIdleFrames - 1);
    EXPECT_EQ(app.FrameTarget()->TextureCount(), 1u) << "kept while it may come back soon";
    ShowFrames(app, 3);
    EXPECT_EQ(app.FrameTarget()->TextureCount(), 0u);
    EXPECT_EQ(ShownAt(app, 100, 50), (Rgba8{0, 0, 0, 255}));
    sprite->SetActive(true);
    ShowFrames(app, 1);
    EXPECT_EQ(ShownAt(app, 100, 50), (Rgba8{255, 128, 0, 255})) << "decoded and uploaded again";
    EXPECT_EQ(app.FrameTarget()->TextureCount(), 1u);
    EXPECT_FALSE(art->HoldsPixels());
    app.Close();
}

TEST_F(SdlWindow, LoadedArtTheWindowDoesNotDrawFreesItsPixelsAfterTheIdleFramesAndStillShowsAndCaptures)
{
    Renderer& renderer = Screen(200, 100, Color{0, 0, 0, 1});
    // Loaded with the scene but shown only later (a panel, a book): nothing needs its pixels meanwhile.
    Resources& resources = world.GetResources();
    resources.AddFile("art/panel", ".png", SolidPng(40, 40, Rgba8{255, 128, 0, 255}));
    resources.AddFile("art/probed", ".png", SolidPng(8, 8, Rgba8{0, 0, 255, 255}));
    const std::shared_ptr<Texture> panel = resources.Load<Texture>("art/panel");
    const std::shared_ptr<Texture> probed = resources.Load<Texture>("art/probed");
    ASSERT_TRUE(panel && probed);
    EXPECT_EQ(probed->GetPixel(1, 1), (Color{0, 0, 1, 1})) << "read pixel by pixel: its pixels stay";
    Object* sprite = world.CreateObject("Panel");
    sprite->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(panel, Rect{0, 0, 40, 40}, {0.5f, 0.5f}, 10);
    sprite->SetActive(false);

    SdlApp app(Quiet(200, 100));
    std::string error;
    ASSERT_TRUE(app.Open(world, &error)) << error;
    ShowFrames(app, SdlFrameTarget::kIdleFrames - 1);
    EXPECT_TRUE(panel->HoldsPixels()) << "not yet left undrawn for the idle frames";
    ShowFrames(app, 2 * SdlFrameTarget::kSweepFrames + 1);
    EXPECT_FALSE(panel->HoldsPixels());
    EXPECT_EQ(panel->Width(), 40) << "its size stays";
    EXPECT_TRUE(probed->HoldsPixels());

    // Shown at last, it decodes and uploads, and a capture (drawn in software) sees it too.
    sprite->SetActive(true);
    ShowFrames(app, 1);
    EXPECT_EQ(ShownAt(app, 100, 50), (Rgba8{255, 128, 0, 255}));
    const std::shared_ptr<Texture> capture = renderer.CaptureScreen();
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->GetImage().At(100, 50), (Rgba8{255, 128, 0, 255}));
    EXPECT_EQ(capture->GetImage().At(10, 10), (Rgba8{0, 0, 0, 255}));

    // The capture brought its pixels back; hidden again, they go once more after the idle frames.
    ASSERT_TRUE(panel->HoldsPixels());
    sprite->SetActive(false);
    ShowFrames(app, SdlFrameTarget::kIdleFrames + SdlFrameTarget::kSweepFrames + 1);
    EXPECT_FALSE(panel->HoldsPixels());
    sprite->SetActive(true);
    ShowFrames(app, 1);
    EXPECT_EQ(ShownAt(app, 100, 50), (Rgba8{255, 128, 0, 255}));
    app.Close();
}

// The real window loads the system's X11 and D-Bus libraries, whose allocations outlive the test and are not
// ours; leak checking stays on for every other test executable.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
