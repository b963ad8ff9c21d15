/*
 * Follows pictures through textures, PNG bytes, files and screen captures, and checks that size,
 * orientation and alpha arrive unchanged. Texture coordinates count rows from the bottom while
 * Bitmap rows count from the top, so the same texel has a different y in GetPixel and in
 * GetImage().At. The texture tests need no world; the capture tests run on the fixture, where
 * Frame() drives components, drawing and end-of-frame routines against a 200 × 100 screen. Screen
 * settings are checked there too, together with the listeners that hear about a resize.
 */
#include "engine/core/Log.h"
#include "engine/render/Gui.h"
#include "engine/render/Screen.h"
#include "tests/engine/render/RenderFixture.h"

#include <filesystem>
#include <functional>

using namespace Engine;
using namespace RenderTest;

namespace {

// Returns an empty directory under the system's temporary path. The process id keeps test
// processes running at the same time apart, and the removal clears what an earlier process with
// the same id left behind. The caller deletes the directory when done.
std::filesystem::path TempDir(const std::string& name)
{
    auto dir = std::filesystem::temp_directory_path() / ("storyloom_render_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST(RenderTexture, ATextureWhosePixelsTheGameReadsOneByOneKeepsThem)
{
    Bitmap picture(4, 4, Rgba8{10, 20, 30, 255});
    std::string png, error;
    ASSERT_TRUE(picture.EncodePng(png, &error)) << error;
    // Each reader is paired with its name, which SCOPED_TRACE prints so that a failure inside the
    // loop tells which one broke.
    struct Case {
        const char* reader;
        std::function<void(const Texture&)> read;
    };
    for (const Case& c : {Case{"GetPixel", [](const Texture& t) { t.GetPixel(1, 1); }},
                          Case{"GetPixelBilinear", [](const Texture& t) { t.GetPixelBilinear(0.5f, 0.5f); }},
                          Case{"Crop", [](const Texture& t) { t.Crop(0, 0, 2, 2); }}}) {
        SCOPED_TRACE(c.reader);
        // Every reader gets a fresh texture, because one read changes for good how that texture
        // answers ReleasePixels; sharing it would let the first case decide the others.
        const auto t = Texture::FromBytes(png, "art/tile", &error);
        ASSERT_TRUE(t) << error;
        // Drawn only, its pixels may go: they come back from the file's bytes when needed.
        t->ReleasePixels();
        EXPECT_FALSE(t->HoldsPixels());
        c.read(*t);
        EXPECT_TRUE(t->HoldsPixels());
        // Read pixel by pixel, it keeps them from then on, so no read waits for a decode.
        t->ReleasePixels();
        EXPECT_TRUE(t->HoldsPixels());
        // The second ReleasePixels must leave the contents intact too, not just report them as
        // held.
        EXPECT_EQ(t->GetImage().At(3, 3), (Rgba8{10, 20, 30, 255}));
    }
}

TEST(RenderTexture, PixelsAreAddressedFromTheBottomLeftAndSurviveAPngRoundTrip)
{
    Texture t(3, 2, Color{0, 0, 0, 1});
    // The image is 2 rows high, so texture row y is image row 1 - y: (0, 0) is read back as At(0,
    // 1) and (2, 1) as At(2, 0).
    t.SetPixel(0, 0, Color{1, 0, 0, 1}); // bottom-left
    t.SetPixel(2, 1, Color{0, 0, 1, 0.5f}); // top-right
    EXPECT_EQ(t.GetImage().At(0, 1), (Rgba8{255, 0, 0, 255})) << "bottom row is the last image row";
    EXPECT_EQ(t.GetPixel(-5, -5).r, 1.0f) << "reads clamp to the edge";

    const auto dir = TempDir("png");
    const std::string path = (dir / "t.png").string();
    std::string error;
    ASSERT_TRUE(t.GetImage().SavePng(path, &error)) << error;
    auto back = Texture::LoadFile(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->GetImage().At(0, 1), (Rgba8{255, 0, 0, 255}));
    // An alpha of 0.5 is 127.5 in eight bits and is stored as 128.
    EXPECT_EQ(back->GetImage().At(2, 0), (Rgba8{0, 0, 255, 128}));
    // A successful save leaves no temporary file beside the target.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    std::string bytes;
    ASSERT_TRUE(t.GetImage().EncodePng(bytes, &error)) << error;
    // A PNG signature begins with the byte 0x89, so the letters sit at offsets 1 to 3.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto decoded = Texture::FromBytes(bytes, "decoded", &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->GetImage().At(2, 0), (Rgba8{0, 0, 255, 128}));

    // The parent directory does not exist, so the save has to return false and fill in the error
    // instead of creating the path.
    EXPECT_FALSE(t.GetImage().SavePng((dir / "missing" / "x.png").string(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Texture::LoadFile((dir / "nothing.png").string(), &error), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(RenderTexture, OpaqueImagesAreWrittenAsRgbAndReadBackExactly)
{
    // A frame-sized picture with flat areas, gradients and noise, opaque and then with one see-through pixel.
    Bitmap image(320, 180, Rgba8{0, 0, 0, 255});
    // A fixed seed makes the noise the same on every run. The unsigned arithmetic wraps at 32 bits
    // by definition, and the top byte is taken because the low bits of such a generator repeat
    // after short periods.
    uint32_t seed = 12345;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint8_t noise = static_cast<uint8_t>(seed >> 24);
            // Columns below 100 are flat. The rest are gradients, with noise in blue only below
            // row 120; the cast wraps x beyond 255, so column 300 gets red 44.
            image.Row(y)[x] = x < 100 ? Rgba8{40, 90, 200, 255}
                                     : Rgba8{static_cast<uint8_t>(x), static_cast<uint8_t>(y), y > 120 ? noise : uint8_t(7), 255};
        }
    // The opaque pass must come first, since the see-through pixel stays in the image once
    // written.
    for (bool translucent : {false, true}) {
        SCOPED_TRACE(translucent);
        if (translucent)
            image.Row(5)[5] = Rgba8{1, 2, 3, 4};
        std::string bytes, error;
        ASSERT_TRUE(image.EncodePng(bytes, &error)) << error;
        ASSERT_GT(bytes.size(), 26u);
        // The colour type follows 8 signature bytes, 8 bytes of chunk length and name, 8 of width
        // and height and 1 of bit depth, which puts it at offset 25. The size check above keeps
        // this index in range.
        EXPECT_EQ(static_cast<int>(bytes[25]), translucent ? 6 : 2) << "colour type: RGBA only when some pixel is see-through";
        auto decoded = Texture::FromBytes(bytes, "decoded", &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(DifferingPixels(decoded->GetImage(), image), 0);
    }
}

TEST(RenderTexture, BilinearSamplesTexelCentresAndClampsEdges)
{
    Texture t(2, 1, Color{0, 0, 0, 1});
    t.SetPixel(1, 0, Color{1, 1, 1, 1});
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.25f, 0.5f).r, 0) << "centre of texel 0";
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.75f, 0.5f).r, 1) << "centre of texel 1";
    // A sample position is u × width - 0.5 in texels: 0.25 gives 0, 0.75 gives 1, and 0.5 gives
    // 0.5, an even mix of black and white.
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.0f, 0.0f).r, 0) << "edges clamp instead of wrapping";
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(1.0f, 1.0f).r, 1);
}

class RenderCapture : public RenderFixture {};

TEST_F(RenderCapture, ScreenCaptureAtTheEndOfTheFrameHoldsSpritesAndGui)
{
    AddCamera("Camera", {0, 0, -10}, 5, 0, {0, 0, 1, 1});
    auto* probe = world.CreateObject("Gui")->AddComponent<GuiProbe>();
    // Half-transparent red over the camera's blue clear should leave about 0.5 in both red and
    // blue.
    probe->draw = [] { Gui::DrawRect(Rect{0, 0, 10, 10}, Color{1, 0, 0, 0.5f}); };
    struct Capturer : Component {
        std::shared_ptr<Texture> captured;
        // Start only launches the routine, which suspends at once and resumes at the end of the
        // frame. Capturing directly in Start would come before this frame's sprites and GUI are
        // drawn.
        void Start() override { StartRoutine(Take()); }
        Routine Take()
        {
            co_await WaitForEndOfFrame{};
            captured = Renderer::Current()->CaptureScreen();
        }
    };
    auto* capturer = world.CreateObject("Capturer")->AddComponent<Capturer>();
    // One frame is enough for the whole chain: Start, the wait and the capture.
    Frame();
    ASSERT_TRUE(capturer->captured);
    EXPECT_EQ(capturer->captured->Width(), 200);
    EXPECT_EQ(capturer->captured->Height(), 100);
    // GUI top-left is texture top-left: texture y = 99.
    const Color gui = capturer->captured->GetPixel(2, 99);
    EXPECT_NEAR(gui.r, 0.5f, 0.01f);
    EXPECT_NEAR(gui.b, 0.5f, 0.01f);
    EXPECT_EQ(gui.a, 1.0f) << "captures are opaque RGB";
    // The centre lies outside the 10 × 10 GUI rectangle, so it still shows the pure clear colour.
    EXPECT_EQ(capturer->captured->GetPixel(100, 50).b, 1.0f);
    EXPECT_FALSE(Renderer::IsLinearColorSpace());
}

TEST_F(RenderCapture, ScreenSizeSafeAreaAndOrientationAreSettableAndResizeIsAnnounced)
{
    std::vector<std::pair<int, int>> heard;
    const int id = renderer->AddResizeListener([&](int w, int h) { heard.emplace_back(w, h); });
    // Until one is set, the safe area is the whole screen.
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 200, 100}));
    Screen::SetSize(300, 150);
    // Repeating the same size must not reach the listener, hence the single entry expected in
    // heard.
    Screen::SetSize(300, 150);
    Screen::SetSafeArea(Rect{10, 0, 280, 150});
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(heard.size(), 1u) << "only a real change is announced";
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Screen::SafeArea(), (Rect{10, 0, 280, 150}));
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
    AddCamera("Camera");
    Frame();
    // The next frame is rendered at the new size, so the resize reaches the target and not just
    // the Screen values.
    EXPECT_EQ(renderer->FrameImage().Width(), 300);
    // The listener writes to the local vector by reference. After its removal another real change,
    // to 10 × 10, must leave the count at 1.
    renderer->RemoveResizeListener(id);
    Screen::SetSize(10, 10);
    EXPECT_EQ(heard.size(), 1u);
}
