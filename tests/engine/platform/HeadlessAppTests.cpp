/*
 * Runs the headless application loop, the queued PNG writer and the process-wide URL opener
 * without a window, checking each by what it leaves behind: files read back from disk, counters,
 * log entries. Only the loop's test needs the fixture's world and camera; the other two are plain
 * tests. Application keeps static state, so the tests that touch it reset it on entry and again on
 * exit.
 */
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/render/PngWriter.h"
#include "tests/engine/render/RenderFixture.h"

#include <filesystem>

using namespace Engine;
using namespace RenderTest;

namespace {

std::filesystem::path TempDir(const std::string& name)
{
    // The process id keeps test processes running side by side out of each other's directory; one
    // left over under the same name is emptied first.
    auto dir = std::filesystem::temp_directory_path() / ("storyloom_render_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

class HeadlessAppTest : public RenderFixture {};

TEST_F(HeadlessAppTest, HeadlessAppWritesNumberedPngFramesAndStopsOnQuit)
{
    Application::Reset();
    AddCamera("Camera", {0, 0, -10}, 5, 0, {0, 1, 0, 1});
    const auto dir = TempDir("frames");
    HeadlessAppSettings s;
    s.frames = 3;
    // Only the parent directory exists at this point, so the run has to create "out" itself.
    s.screenshotDir = (dir / "out").string();
    HeadlessApp app(s);
    HeadlessAppResult r = app.Run(world);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.framesWritten, 3);
    // Numbering starts at 1, so three frames end at frame_00003.
    ASSERT_TRUE(std::filesystem::exists(dir / "out" / "frame_00003.png"));
    auto frame = Texture::LoadFile((dir / "out" / "frame_00002.png").string());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetPixel(10, 10).g, 1.0f);

    struct Quitter : Component {
        void Update() override { Application::Quit(); }
    };
    world.CreateObject("Quitter")->AddComponent<Quitter>();
    s.frames = 10;
    s.screenshotDir.clear();
    r = HeadlessApp(s).Run(world);
    EXPECT_TRUE(r.quitRequested);
    // Quit is called from the first Update, and that frame still counts: 1 of the 10 allowed.
    EXPECT_EQ(r.framesRun, 1);
    std::filesystem::remove_all(dir);
    Application::Reset();
}

TEST(PngWriterThread, WritesEveryImageInOrderAndReportsTheFirstFailure)
{
    const auto dir = TempDir("pngwriter");
    {
        PngWriter writer(2);
        for (int i = 0; i < 6; ++i)
            writer.Write(Bitmap(40, 30, Rgba8{static_cast<uint8_t>(i * 40), 0, 0, 255}), (dir / (std::to_string(i) + ".png")).string());
        // Nothing creates "missing", so both writes fail; the error must name x.png, which was
        // queued first, and Written counts just the six that succeeded.
        writer.Write(Bitmap(4, 4), (dir / "missing" / "x.png").string());
        writer.Write(Bitmap(4, 4), (dir / "missing" / "y.png").string());
        const std::string error = writer.Finish();
        EXPECT_NE(error.find("x.png"), std::string::npos) << error;
        EXPECT_EQ(writer.Written(), 6);
    }
    for (int i = 0; i < 6; ++i) {
        auto back = Texture::LoadFile((dir / (std::to_string(i) + ".png")).string());
        ASSERT_TRUE(back) << i;
        // PNG is lossless, so the red values 0, 40, up to 200 must come back exactly.
        EXPECT_EQ(back->GetImage().At(3, 3), (Rgba8{static_cast<uint8_t>(i * 40), 0, 0, 255}));
    }
    // Leaving without Finish still writes what was queued.
    {
        // The inner scope destroys the writer before the file is looked for.
        PngWriter writer;
        writer.Write(Bitmap(8, 8, Rgba8{0, 0, 255, 255}), (dir / "last.png").string());
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "last.png"));
    std::filesystem::remove_all(dir);
}

TEST(PlatformApplication, OpensOnlyWebAddressesAndRecordsThem)
{
    Application::Reset();
    ScopedLogCapture log;
    struct Case {
        const char* url;
        bool accepted;
    };
    // A web scheme in either letter case passes, but an empty host, a space or a newline does not.
    const Case cases[] = {
        {"https://example.com/store?id=1", true},
        {"HTTP://example.com", true},
        {"http://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"", false},
    };
    int accepted = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted) << c.url;
        accepted += c.accepted;
    }
    EXPECT_EQ(static_cast<int>(Application::OpenedUrls().size()), accepted);
    EXPECT_EQ(Application::OpenedUrls()[0], "https://example.com/store?id=1");
    // Ten cases with two accepted leave eight warnings, one for each refusal.
    EXPECT_EQ(log->Count(LogLevel::Warning), std::size(cases) - accepted);
    std::string opened;
    // The lambda refers to a local string, so it must not be called once this test has returned.
    Application::SetUrlHandler([&](const std::string& u) { opened = u; return false; });
    EXPECT_FALSE(Application::OpenURL("https://a.example")) << "the backend's answer is passed on";
    EXPECT_EQ(opened, "https://a.example");
    Application::Reset();
}

