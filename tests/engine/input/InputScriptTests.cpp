#include "engine/core/Headless.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace Engine;

TEST(InputScriptTest, ExpandsHighLevelCommands)
{
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("# header comment\n"
                        "\n"
                        "30 drag 100 100 300 100 2   # trailing comment\n"
                        "12 tap 400 300\n"
                        "20 key space\n",
                        "demo.input", &error))
        << error;
    const auto& e = s.Events();
    ASSERT_EQ(e.size(), 8u);
    // Ordered by frame, file order within a frame.
    EXPECT_EQ(e[0].frame, 12);
    EXPECT_EQ(e[0].event.kind, InputEventKind::TouchBegin);
    EXPECT_EQ(e[1].frame, 13);
    EXPECT_EQ(e[1].event.kind, InputEventKind::TouchEnd);
    EXPECT_EQ(e[2].frame, 20);
    EXPECT_EQ(e[2].event.key, KeyCode::Space);
    EXPECT_EQ(e[3].frame, 21);
    EXPECT_EQ(e[3].event.kind, InputEventKind::KeyUp);
    EXPECT_EQ(e[4].frame, 30);
    EXPECT_EQ(e[5].frame, 31);
    EXPECT_EQ(e[5].event.position, (Vec2{200, 100}));
    EXPECT_EQ(e[6].event.position, (Vec2{300, 100}));
    EXPECT_EQ(e[7].frame, 33);
    EXPECT_EQ(e[7].event.kind, InputEventKind::TouchEnd);
    EXPECT_EQ(s.LastFrame(), 33);
}

TEST(InputScriptTest, ErrorsNameTheLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 tap 1 2\nx tap 1 2\n", "bad.input:2: frame must be a whole number of at least 1: \"x\""},
        {"0 tap 1 2\n", "bad.input:1: frame must be a whole number of at least 1: \"0\""},
        {"5\n", "bad.input:1: expected a frame number and a command"},
        {"\n\n3 jump 1 2\n", "bad.input:3: unknown command \"jump\""},
        {"1 tap 1\n", "bad.input:1: tap: expected: FRAME tap X Y"},
        {"1 tap 1 y\n", "bad.input:1: tap: not a number: \"y\""},
        {"1 key Spcae\n", "bad.input:1: key: unknown key \"Spcae\""},
        {"1 drag 0 0 1 1 0\n", "bad.input:1: drag: expected a whole number of at least 1: \"0\""},
        {"1 text abc\n", "bad.input:1: expected a quoted argument, e.g. text \"abc\""},
        {"1 text \"abc\n", "bad.input:1: unterminated quoted text"},
        {"1 text \"a\" b\n", "bad.input:1: unexpected text after the quoted argument"},
        {"1 mousedown 9 1 1\n", "bad.input:1: mousedown: mouse button must be 0..7"},
    };
    for (const auto& c : cases) {
        InputScript s;
        s.Add(1, InputEvent{});
        std::string error;
        EXPECT_FALSE(s.Parse(c.text, "bad.input", &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(s.Empty()) << "a failed parse leaves nothing to play";
    }
}

TEST(InputScriptTest, MissingFileIsAnError)
{
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.LoadFile("/nonexistent/dir/x.input", &error));
    EXPECT_NE(error.find("/nonexistent/dir/x.input"), std::string::npos);
}

TEST(InputRecorderTest, RecordingReplaysToTheSameState)
{
    // Live session: raw events pushed between frames.
    HeadlessRunner live;
    InputSystem& in = InputSystem::Install(live.GetWorld());
    live.Frames(2);
    InputRecorder recorder;
    recorder.Start(in);
    in.Push({InputEventKind::TouchBegin, {10, 10}});
    live.Frames(1);
    in.Push({InputEventKind::TouchMove, {20, 15.5f}});
    InputEvent key{InputEventKind::KeyDown};
    key.key = KeyCode::Q;
    in.Push(key);
    InputEvent typed{InputEventKind::Text};
    typed.text = "한글 \"q\"\n";
    in.Push(typed);
    live.Frames(1);
    in.Push({InputEventKind::TouchEnd, {20, 15.5f}});
    live.Frames(1);
    recorder.Stop();
    in.Push({InputEventKind::TouchBegin, {99, 99}}); // after the stop: not recorded
    live.Frames(1);

    auto script = std::make_shared<InputScript>();
    std::string error;
    ASSERT_TRUE(script->Parse(recorder.Text(), "recorded", &error)) << error << "\n" << recorder.Text();

    HeadlessRunner replay;
    InputSystem& out = InputSystem::Install(replay.GetWorld());
    out.PlayScript(script);
    replay.Frames(1);
    ASSERT_EQ(out.TouchCount(), 1);
    EXPECT_EQ(out.GetTouch(0).phase, TouchPhase::Began);
    replay.Frames(1);
    EXPECT_EQ(out.GetTouch(0).position, (Vec2{20, 15.5f}));
    EXPECT_TRUE(out.GetKeyDown(KeyCode::Q));
    EXPECT_EQ(out.InputString(), "한글 \"q\"\n");
    replay.Frames(1);
    EXPECT_EQ(out.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(out.IsScriptPlaying());
    replay.Frames(1);
    EXPECT_EQ(out.TouchCount(), 0);

    std::string path = ::testing::TempDir() + "/recorded.input";
    ASSERT_TRUE(recorder.WriteFile(path, &error)) << error;
    InputScript fromFile;
    ASSERT_TRUE(fromFile.LoadFile(path, &error)) << error;
    EXPECT_EQ(fromFile.Events().size(), script->Events().size());
    std::remove(path.c_str());
}
