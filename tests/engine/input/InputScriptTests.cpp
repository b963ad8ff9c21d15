/*
 * Checks the text format for scripted input: how commands expand into events, which message a bad
 * line gives, how events are delivered per frame, and whether a recorded session replays to the
 * same state. Scripts are parsed from strings and then stepped with Deliver, where a Playback
 * object holds the progress between calls. The last test goes the full way round, from a live
 * InputSystem through the recorder's text to a second world, and then through a file.
 */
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

namespace {

// Keeps the frame beside the event, so a test can check both when something arrives and what it
// is.
struct Delivered {
    int frame;
    InputEvent event;
};

/// Every event the script delivers, frame by frame, as playback sees them.
std::vector<Delivered> DeliverAll(const InputScript& s)
{
    std::vector<Delivered> out;
    InputScript::Playback playback;
    // Frames count from 1 and go upwards through a single Playback, which remembers what has been
    // delivered. At LastFrame nothing may be left over, and the check after the loop confirms it.
    for (int f = 1; f <= s.LastFrame(); ++f) {
        std::vector<InputEvent> events;
        s.Deliver(f, playback, events);
        for (InputEvent& e : events)
            out.push_back({f, std::move(e)});
    }
    EXPECT_TRUE(s.Finished(playback));
    return out;
}

} // namespace

TEST(InputScriptTest, ExpandsHighLevelCommands)
{
    InputScript s;
    std::string error;
    // The commands are deliberately out of frame order and mixed with a blank line and comments,
    // so sorting and skipping are tested along with the expansion.
    ASSERT_TRUE(s.Parse("# header comment\n"
                        "\n"
                        "30 drag 100 100 300 100 2   # trailing comment\n"
                        "12 tap 400 300\n"
                        "20 key space\n",
                        "demo.input", &error))
        << error;
    const auto e = DeliverAll(s);
    // Eight events: the tap gives two, the key two and the drag four. The drag over 2 frames
    // begins on 30, moves on 31 and 32, and is released on 33.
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
    // Halfway from x = 100 to x = 300, since the first of two moves covers half the distance.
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
        {"1 tap 1 2\nx tap 1 2\n", "bad.input:2: frame must be a whole number from 1 to 100000000: \"x\""},
        {"0 tap 1 2\n", "bad.input:1: frame must be a whole number from 1 to 100000000: \"0\""},
        {"2147483647 tap 1 2\n", "bad.input:1: frame must be a whole number from 1 to 100000000: \"2147483647\""},
        {"1 hold 1 2 2147483647\n", "bad.input:1: hold: expected a whole number from 1 to 100000000: \"2147483647\""},
        {"100000000 drag 0 0 1 1 100000001\n", "bad.input:1: drag: expected a whole number from 1 to 100000000: \"100000001\""},
        {"5\n", "bad.input:1: expected a frame number and a command"},
        {"\n\n3 jump 1 2\n", "bad.input:3: unknown command \"jump\""},
        {"1 tap 1\n", "bad.input:1: tap: expected: FRAME tap X Y"},
        {"1 tap 1 y\n", "bad.input:1: tap: not a number: \"y\""},
        {"1 key Spcae\n", "bad.input:1: key: unknown key \"Spcae\""},
        {"1 drag 0 0 1 1 0\n", "bad.input:1: drag: expected a whole number from 1 to 100000000: \"0\""},
        {"1 text abc\n", "bad.input:1: expected a quoted argument, e.g. text \"abc\""},
        {"1 text \"abc\n", "bad.input:1: unterminated quoted text"},
        {"1 text \"a\" b\n", "bad.input:1: unexpected text after the quoted argument"},
        {"1 mousedown 9 1 1\n", "bad.input:1: mousedown: mouse button must be 0..7"},
        {"screen 1280\n", "bad.input:1: expected: screen WIDTH HEIGHT"},
        {"1 tap 1 2\nscreen 0 720\n", "bad.input:2: screen width and height must be at least 1"},
    };
    for (const auto& c : cases) {
        InputScript s;
        // Gives the script some content first, so the Empty() check below shows that a failed
        // parse also clears what was there before.
        s.Add(1, InputEvent{});
        std::string error;
        EXPECT_FALSE(s.Parse(c.text, "bad.input", &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(s.Empty()) << "a failed parse leaves nothing to play";
    }
}

TEST(InputScriptTest, LongDragsAndLateFramesStayInRangeAndSmall)
{
    // Each of these once overflowed a frame number or stored one event per frame of the drag.
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("1 drag 0 0 1 1 100000000", "long.input", &error)) << error;
    // The three stored events are the touch, one span for the moves, and the release. The touch is
    // on frame 1, the moves run from 2 to 100000001, and the release follows on 100000002.
    EXPECT_EQ(s.Events().size(), 3u) << "a drag's moves are one span";
    EXPECT_EQ(s.LastFrame(), 100000002);

    // Parsing again replaces the earlier script. With the largest allowed start and length the
    // drag is released on 100000000 + 100000000 + 1 = 200000001, which still fits in an int.
    ASSERT_TRUE(s.Parse("100000000 drag 0 0 100 50 100000000\n100000000 hold 5 5 100000000\n100000000 tap 1 1\n", "late.input", &error))
        << error;
    EXPECT_EQ(s.LastFrame(), 200000001);
    // A span delivers its interpolated move on each frame it covers, skipped frames included.
    InputScript::Playback playback;
    std::vector<InputEvent> out;
    // Jumps straight to frame 100000000 without stepping through the frames before it; the three
    // touches there must still be delivered.
    s.Deliver(100000000, playback, out);
    ASSERT_EQ(out.size(), 3u) << "three touches begin";
    out.clear();
    s.Deliver(100000001, playback, out);
    ASSERT_EQ(out.size(), 2u) << "the first move and the tap's release";
    EXPECT_EQ(out[0].kind, InputEventKind::TouchMove);
    EXPECT_EQ(out[1].kind, InputEventKind::TouchEnd);
    out.clear();
    // Skips almost a hundred million frames in one call. The span yields one move for the
    // requested frame and no backlog for the skipped ones.
    s.Deliver(199999999, playback, out);
    ASSERT_EQ(out.size(), 1u) << "only the drag's move runs on that frame";
    EXPECT_EQ(out[0].kind, InputEventKind::TouchMove);
    // 99999999 of 100000000 steps are done, so x is just short of 100. The tolerance allows for
    // float rounding.
    EXPECT_NEAR(out[0].position.x, 100.0f * 99999999.0f / 100000000.0f, 1e-3f);
    out.clear();
    s.Deliver(200000000, playback, out);
    ASSERT_EQ(out.size(), 2u) << "the last move, then the hold's release in file order";
    EXPECT_EQ(out[0].position, (Vec2{100, 50}));
    EXPECT_EQ(out[1].kind, InputEventKind::TouchEnd);
    EXPECT_EQ(out[1].position, (Vec2{5, 5}));
    out.clear();
    s.Deliver(200000001, playback, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, InputEventKind::TouchEnd);
    EXPECT_TRUE(s.Finished(playback));
}

TEST(InputScriptTest, SpansKeepFileOrderWithinAFrame)
{
    // Line 1 taps on frame 3; line 2's drag has been moving since frame 2: the tap still comes first.
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("3 tap 9 9\n1 drag 0 0 4 0 4\n", "order.input", &error)) << error;
    std::vector<Delivered> e = DeliverAll(s);
    // Reduced to frame and kind so that the whole sequence can be compared at once; two positions
    // are checked separately afterwards.
    std::vector<std::pair<int, InputEventKind>> got;
    for (const Delivered& d : e)
        got.emplace_back(d.frame, d.event.kind);
    // The tap covers frames 3 and 4, and the drag covers 1 to 6 with moves on 2 to 5. On frames 3
    // and 4 the tap's event comes first because its line does.
    std::vector<std::pair<int, InputEventKind>> want = {
        {1, InputEventKind::TouchBegin}, {2, InputEventKind::TouchMove}, {3, InputEventKind::TouchBegin},
        {3, InputEventKind::TouchMove},  {4, InputEventKind::TouchEnd},  {4, InputEventKind::TouchMove},
        {5, InputEventKind::TouchMove},  {6, InputEventKind::TouchEnd},
    };
    EXPECT_EQ(got, want);
    // The drag covers 4 units in 4 moves, so x grows by 1 each frame: 1 on frame 2 and 4 on frame
    // 5, which is e[6].
    EXPECT_EQ(e[1].event.position, (Vec2{1, 0}));
    EXPECT_EQ(e[6].event.position, (Vec2{4, 0}));
}

TEST(InputScriptTest, MissingFileIsAnError)
{
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.LoadFile("/nonexistent/dir/x.input", &error));
    // The message has to contain the path, so that a user can see which file could not be read.
    EXPECT_NE(error.find("/nonexistent/dir/x.input"), std::string::npos);
}

TEST(InputRecorderTest, RecordingReplaysToTheSameState)
{
    // Live session: raw events pushed between frames.
    HeadlessRunner live;
    InputSystem& in = InputSystem::Install(live.GetWorld());
    // Two frames pass before recording starts. The replay below still sees the touch begin on its
    // first frame, so recorded frames count from the start of the recording.
    live.Frames(2);
    InputRecorder recorder;
    recorder.Start(in);
    in.Push({InputEventKind::TouchBegin, {10, 10}});
    live.Frames(1);
    // A fractional coordinate, which has to survive being written as text and read back exactly.
    in.Push({InputEventKind::TouchMove, {20, 15.5f}});
    InputEvent key{InputEventKind::KeyDown};
    key.key = KeyCode::Q;
    in.Push(key);
    InputEvent typed{InputEventKind::Text};
    // Non-ASCII letters, quotes and a line break, which the recorder has to escape so that the
    // text stays one quoted argument on one line.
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
    // The recorder's output is an ordinary script, so the normal parser reads it. On failure the
    // recorded text is printed with the error.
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
    // The release on frame 3 is the last recorded event, so playback is over as soon as that frame
    // has run.
    EXPECT_FALSE(out.IsScriptPlaying());
    replay.Frames(1);
    // One frame after the release the touch is gone. A touch here could also mean that the event
    // pushed after Stop had been recorded.
    EXPECT_EQ(out.TouchCount(), 0);

    // The same recording goes through a file as well, and the event count must match that of the
    // script parsed from memory. The file is removed at the end.
    std::string path = ::testing::TempDir() + "/recorded.input";
    ASSERT_TRUE(recorder.WriteFile(path, &error)) << error;
    InputScript fromFile;
    ASSERT_TRUE(fromFile.LoadFile(path, &error)) << error;
    EXPECT_EQ(fromFile.Events().size(), script->Events().size());
    std::remove(path.c_str());
}
