// The real player in a window on a private X server. The game prepares and starts on a thread of its own
// while the window opens; the window then plays it, and a failure of either half ends the player with the
// status it always had.
#include "tests/engine/platform/PrivateXvfb.h"
#include "tests/game/reliability/PlayerProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Reliability;

namespace {

class WindowedPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb.Running())
            GTEST_SKIP() << "Xvfb is not available, so no window can be opened; install xvfb to run this test";
        xvfb.UseForSdl();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A sanitised player would report the system's X11 and D-Bus allocations, which are not ours.
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    }
    void TearDown() override
    {
        unsetenv("DISPLAY");
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("LSAN_OPTIONS");
    }
    PlatformTest::PrivateXvfb xvfb{"1280x1024x24"};
};

} // namespace

TEST_F(WindowedPlayer, PlaysTheScriptStartedBeforeTheWindowWasThere)
{
    TempFolder folder;
    WriteText(folder / "taps.input", "screen 1280 720\n5 tap 640 360\n");
    PlayerResult run = RunPlayer({"play", DemoContent(), "--frames", "12", "--timings", "--input", folder / "taps.input", "--record",
                                  folder / "played.input", "--data-dir", folder / "data"});
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("timings: first interactive windowed frame at"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("timings: ran 12 windowed frames"), std::string::npos) << run.output;
    // The script and the recorder were set up on the start-up thread; the window's frames played the one
    // and the recording, written after the window closed, holds the tap at its frames.
    const std::string played = ReadText(folder / "played.input");
    EXPECT_NE(played.find("5 touchdown 0 640 360\n"), std::string::npos) << played;
    EXPECT_NE(played.find("6 touchup 0 640 360\n"), std::string::npos) << played;
    // The start-up read the options (and wrote them where there were none) in the data folder.
    EXPECT_FALSE(ReadText(folder / "data/options.json").empty());
}

TEST_F(WindowedPlayer, TheSoftwareRendererChosenOnTheCommandLinePlaysTheDemo)
{
    TempFolder folder;
    WriteText(folder / "taps.input", "screen 1280 720\n5 tap 640 360\n");
    PlayerResult run = RunPlayer({"play", DemoContent(), "--frames", "30", "--timings", "--software-renderer", "--input", folder / "taps.input",
                                  "--record", folder / "played.input", "--data-dir", folder / "data"});
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("timings: renderer software\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("timings: ran 30 windowed frames"), std::string::npos) << run.output;
    const std::string played = ReadText(folder / "played.input");
    EXPECT_NE(played.find("5 touchdown 0 640 360\n"), std::string::npos) << played;
}

TEST_F(WindowedPlayer, AFailedStartEndsThePlayerWithItsStatus)
{
    struct Case {
        const char* flag;
        const char* value;
        int status;
        const char* says;
    };
    for (const Case& c : {Case{"--scene", "NoSuchRoom", 1, "NoSuchRoom"}, Case{"--input", "/nonexistent/taps.input", 2, "/nonexistent/taps.input"}}) {
        SCOPED_TRACE(c.flag);
        TempFolder folder;
        PlayerResult run = RunPlayer({"play", DemoContent(), "--frames", "5", c.flag, c.value, "--data-dir", folder / "data"});
        ASSERT_TRUE(run.exited) << run.output;
        EXPECT_EQ(run.exitCode, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("windowed frames"), std::string::npos) << run.output;
    }
}
