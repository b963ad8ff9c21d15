#pragma once
// Scripted input: a small line-based text of timed events, played through the same input system as live
// devices (headless runs, tests, `storyloom --input FILE`) and written by InputRecorder (`--record FILE`).
//
// One command per line: a frame number, a command and its arguments, separated by spaces or tabs.
// Frame 1 is the first frame after the script starts playing; lines may come in any order, and lines of the
// same frame act in file order. "#" starts a comment (a whole line or the rest of one); blank lines are ignored.
// Positions are screen pixels, origin bottom-left; a line "screen W H" (no frame) names the screen they were
// written for, and played on a screen of another size they are scaled to it. Numbers may have decimals. Frame numbers and frame
// counts are at most 100000000 (about 19 days at 60 frames a second), so every frame an event reaches
// stays within range; a drag is kept as one span of moves, however long it lasts.
//
//   FRAME tap X Y                      touch 0 down at FRAME, up at FRAME+1
//   FRAME hold X Y FRAMES              touch 0 down at FRAME, up FRAMES frames later
//   FRAME drag X0 Y0 X1 Y1 FRAMES      touch 0 down at (X0,Y0), moving evenly to (X1,Y1) over FRAMES frames, up the frame after
//   FRAME touchdown ID X Y             finger ID down        FRAME touchmove ID X Y     finger ID moves
//   FRAME touchup ID X Y               finger ID up          FRAME touchcancel ID X Y   finger ID cancelled
//   FRAME click X Y [BUTTON]           mouse moves there, BUTTON (default 0) down at FRAME, up at FRAME+1
//   FRAME mousemove X Y                FRAME mousedown BUTTON X Y        FRAME mouseup BUTTON X Y
//   FRAME scroll DX DY                 mouse wheel           FRAME mouseleave           pointer leaves the window
//   FRAME key KEY                      KEY down at FRAME, up at FRAME+1 (names as KeyCodeFromName: Space, A, Alpha1, Return...)
//   FRAME keydown KEY                  FRAME keyup KEY
//   FRAME text "CHARS"                 typed characters; escapes \" \\ \n \t \b (backspace)
//   FRAME button NAME                  named input-map button down at FRAME, up at FRAME+1
//   FRAME buttondown NAME              FRAME buttonup NAME
//   FRAME axis NAME VALUE              named axis held at VALUE (0 releases it)
//   FRAME keyboard "TEXT"              the on-screen keyboard's text becomes TEXT (escapes as for text)
//   FRAME keyboarddone                 FRAME keyboardcancel       the on-screen keyboard is confirmed / dismissed
//
// Example:
//   # open the menu and pick the second option
//   12 tap 400 300
//   20 key Space
//   30 drag 100 100 300 100 10
#include "engine/input/InputEvent.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// One raw event at a script frame (1-based), or a span of moves repeated once per frame.
struct ScriptedInputEvent {
    int frame = 1;      ///< first frame it is delivered on
    InputEvent event;
    int frames = 1;     ///< frames it is delivered on, once each; above 1 only for the moves of a drag
    Vec2 from;          ///< a span moves evenly from here (its frame before the first) ...
    Vec2 to;            ///< ... to here (its last frame)
    int order = 0;      ///< file order, which orders the events of one frame
    int LastFrame() const { return frame + frames - 1; }
    /// The event as delivered on frame f (frame..LastFrame()).
    InputEvent At(int f) const;
};

class InputScript {
public:
    /// Parses script text. On failure returns false and sets `error` to "<label>:<line>: <reason>"; the
    /// script is then left empty.
    bool Parse(std::string_view text, std::string_view label, std::string* error = nullptr);
    /// Reads and parses a file; false with an error naming the file (and line) on failure.
    bool LoadFile(const std::string& path, std::string* error = nullptr);

    /// Largest frame number and frame count a script may give.
    static constexpr int maxFrame = 100000000;
    /// Largest script file read; a larger one is refused unread.
    static constexpr size_t maxFileBytes = 64u << 20;

    /// Entries ordered by first frame (file order within a frame).
    const std::vector<ScriptedInputEvent>& Events() const { return events; }
    /// The last frame with an event (0 for an empty script).
    int LastFrame() const { return lastFrame; }
    bool Empty() const { return events.empty(); }
    /// The screen the positions were written for (a "screen W H" line); 0 × 0 when not named.
    Vec2 ScreenSize() const { return screenSize; }
    /// Adds an event at a frame (1..maxFrame), after the events already there.
    void Add(int frame, const InputEvent& event);

    /// Where playback stands: the next entry to start and the spans still delivering.
    struct Playback {
        size_t next = 0;
        std::vector<size_t> running;
    };
    /// Appends the events of frame f in file order and advances `state`; frames are visited in rising order.
    void Deliver(int f, Playback& state, std::vector<InputEvent>& out) const;
    /// True when `state` has delivered every event.
    bool Finished(const Playback& state) const { return state.next >= events.size() && state.running.empty(); }

    /// Text of `text` commands: quoted, with the escapes above.
    static std::string QuoteText(std::string_view text);

private:
    std::vector<ScriptedInputEvent> events;
    int lastFrame = 0;
    int nextOrder = 0;
    Vec2 screenSize{0, 0};
};

} // namespace Engine
