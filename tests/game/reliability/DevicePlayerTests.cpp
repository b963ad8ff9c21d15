// The real storyloom player on a simulated device: `play --device NAME --headless` writes frames of the
// device's screen, with its notch drawn black over the game, and an unknown device is refused.
#include "tests/game/reliability/PlayerProcess.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Reliability;

namespace {

/// Width and height from a PNG's header (0, 0 when it is not one).
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes)
{
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto word = [&bytes](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) | (uint32_t(uint8_t(bytes[at + 2])) << 8) |
               uint32_t(uint8_t(bytes[at + 3]));
    };
    return {word(16), word(20)};
}

} // namespace

TEST(DevicePlayer, HeadlessFramesHaveTheDevicesScreen)
{
    struct Case {
        const char* device;
        uint32_t width, height;
    };
    for (const Case& c : {Case{"phone-portrait", 540, 1170}, Case{"phone-landscape", 1170, 540}, Case{"tablet", 1024, 768}}) {
        SCOPED_TRACE(c.device);
        TempFolder folder;
        PlayerResult run = RunPlayer({"play", DemoContent(), "--device", c.device, "--headless", "--scene", "Ranch", "--frames", "2",
                                      "--screenshot-dir", folder / "frames", "--data-dir", folder / "data"});
        ASSERT_TRUE(run.exited) << run.output;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(PngSize(ReadText(folder / "frames/frame_00002.png")), std::make_pair(c.width, c.height));
    }
    PlayerResult unknown = RunPlayer({"play", DemoContent(), "--device", "phone", "--headless", "--frames", "1"});
    ASSERT_TRUE(unknown.exited);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("--device takes phone-landscape, phone-portrait or tablet"), std::string::npos) << unknown.output;
}

// A session recorded on one screen names that screen, so played back on another it taps the same buttons:
// the demo's opening, recorded upright, replays to the same place on a landscape phone as the original script.
TEST(DevicePlayer, ARecordingMadeOnOneScreenReplaysOnAnother)
{
    TempFolder folder;
    const std::string autoplay = DemoContent() + "/autoplay.input";
    auto play = [&](const std::string& device, const std::string& input, const std::string& record, const std::string& data) {
        std::vector<std::string> args{"play", DemoContent(), "--device", device, "--headless", "--frames", "480", "--input", input,
                                      "--data-dir", folder / data};
        if (!record.empty()) {
            args.push_back("--record");
            args.push_back(record);
        }
        PlayerResult run = RunPlayer(args);
        EXPECT_TRUE(run.exited && run.exitCode == 0) << run.output;
        size_t at = run.output.find("active scene: ");
        return at == std::string::npos ? std::string("(no scene)") : run.output.substr(at, run.output.find_first_of(";\n", at) - at);
    };

    const std::string upright = folder / "upright.input";
    const std::string direct = play("phone-landscape", autoplay, "", "direct");
    EXPECT_NE(direct.find("Prologue"), std::string::npos) << "the opening's taps reach the prologue: " << direct;
    play("phone-portrait", autoplay, upright, "upright");

    // Its positions are the upright screen's: the intro menu's "New game" at (640, 353) of 1280 × 720.
    const std::string recorded = ReadText(upright);
    EXPECT_NE(recorded.find("\nscreen 540 1170\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("touchdown 0 270 573.625"), std::string::npos) << recorded;

    const std::string again = folder / "again.input";
    EXPECT_EQ(play("phone-landscape", upright, again, "replayed"), direct);
    const std::string replayed = ReadText(again);
    EXPECT_NE(replayed.find("\nscreen 1170 540\n"), std::string::npos) << replayed;
    EXPECT_NE(replayed.find("touchdown 0 585 264.75"), std::string::npos) << replayed;
}
