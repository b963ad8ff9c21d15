/*
 * Parses script text into a list of timed entries and hands them out frame by frame during
 * playback. Parse() checks one line at a time, expands shorthand commands such as a tap into raw
 * events, and sorts the result by frame. Deliver() then walks that list with a position kept by
 * the caller, so one constant script can serve several playbacks. Each entry carries its file
 * order, which settles the sequence of events that fall on the same frame.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {

// The carriage return counts as space, so files with Windows line endings parse the same way. The
// newline is absent because Parse() has already split on it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The returned views point into `s` and are valid only as long as its characters are. Runs of
// spaces give no empty words, and a blank line gives an empty list.
std::vector<std::string_view> Words(std::string_view s)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i]))
            ++i;
        size_t start = i;
        while (i < s.size() && !IsSpace(s[i]))
            ++i;
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::string_view StripComment(std::string_view s)
{
    size_t hash = s.find('#');
    return hash == std::string_view::npos ? s : s.substr(0, hash);
}

/// Reads a quoted text at the start of `s`; the rest after the closing quote goes to `rest`.
bool ParseQuoted(std::string_view s, std::string& out, std::string_view& rest, std::string& why)
{
    // Leading space is skipped because the caller passes everything after the command word.
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    if (i >= s.size() || s[i] != '"') {
        why = "expected a quoted argument, e.g. text \"abc\"";
        return false;
    }
    ++i;
    out.clear();
    while (i < s.size()) {
        char c = s[i++];
        if (c == '"') {
            // `rest` is set only on success; the caller checks it for stray words.
            rest = s.substr(i);
            return true;
        }
        if (c == '\\') {
            // A backslash as the last character has nothing to escape, so it ends up as
            // unterminated text.
            if (i >= s.size())
                break;
            char e = s[i++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default:
                why = std::string("unknown escape \\") + e;
                return false;
            }
        } else {
            out += c;
        }
    }
    why = "unterminated quoted text";
    return false;
}

// Holds the arguments of one command, without frame and command word, and the reason of the first
// failed check. The readers index `args` without a range check, so Count() has to succeed first;
// callers chain the calls with && to stop at the first failure.
struct LineParser {
    std::vector<std::string_view> args;
    std::string why;

    bool Count(size_t min, size_t max, const char* usage)
    {
        if (args.size() < min || args.size() > max) {
            why = std::string("expected: ") + usage;
            return false;
        }
        return true;
    }
    bool Number(size_t i, float& out)
    {
        if (!Text::ParseFloat(args[i], out)) {
            why = "not a number: \"" + std::string(args[i]) + "\"";
            return false;
        }
        return true;
    }
    // Both limits are inclusive. The default upper limit suits frame counts: with `min` 1, as for
    // a hold, "0" is refused and "1" is accepted.
    bool Integer(size_t i, int& out, int min, int max = InputScript::maxFrame)
    {
        if (!Text::ParseInt(args[i], out) || out < min || out > max) {
            why = "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ": \"" +
                  std::string(args[i]) + "\"";
            return false;
        }
        return true;
    }
    bool Key(size_t i, KeyCode& out)
    {
        if (!KeyCodeFromName(args[i], out)) {
            why = "unknown key \"" + std::string(args[i]) + "\"";
            return false;
        }
        return true;
    }
    // Reads arguments i and i + 1, so the preceding Count() must cover both.
    bool Point(size_t i, Vec2& out)
    {
        return Number(i, out.x) && Number(i + 1, out.y);
    }
};

InputEvent TouchEvent(InputEventKind kind, int finger, Vec2 p)
{
    InputEvent e;
    e.kind = kind;
    e.fingerId = finger;
    e.position = p;
    return e;
}

InputEvent Mouse(InputEventKind kind, int button, Vec2 p)
{
    InputEvent e;
    e.kind = kind;
    e.button = button;
    e.position = p;
    return e;
}

InputEvent KeyEvent(InputEventKind kind, KeyCode key)
{
    InputEvent e;
    e.kind = kind;
    e.key = key;
    return e;
}

// The value goes into delta.x, which is where the input system and the recorder read an axis
// value. For buttons it stays 0.
InputEvent Named(InputEventKind kind, std::string name, float value = 0)
{
    InputEvent e;
    e.kind = kind;
    e.text = std::move(name);
    e.delta = {value, 0};
    return e;
}

} // namespace

InputEvent ScriptedInputEvent::At(int f) const
{
    InputEvent e = event;
    if (frames > 1) {
        // The + 1 makes the first delivered frame already one step away from `from`, and the last
        // one land exactly on `to`. For a span from x 100 to 300 starting at frame 31 with 10
        // frames, frame 31 gives t = 0.1 and x = 120, and frame 40 gives t = 1 and x = 300.
        float t = static_cast<float>(f - frame + 1) / static_cast<float>(frames);
        e.position = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    }
    return e;
}

// Keeps `events` sorted by frame, which Deliver() relies on. A frame outside the allowed range is
// clamped, not refused.
void InputScript::Add(int frame, const InputEvent& event)
{
    frame = std::clamp(frame, 1, maxFrame);
    ScriptedInputEvent se{.frame = frame, .event = event, .order = nextOrder++};
    // upper_bound finds the place behind all entries of the same frame, and the fresh order number
    // keeps the new event last there when Deliver() sorts.
    auto it = std::upper_bound(events.begin(), events.end(), frame, [](int f, const ScriptedInputEvent& x) { return f < x.frame; });
    events.insert(it, std::move(se));
    lastFrame = std::max(lastFrame, frame);
}

// `state` holds indexes into `events`, so it belongs to this script and to an unchanged list. An
// entry joins `running` when its frame is reached and leaves after its last frame: a single event
// does both in one call, while a span of frames 31 to 40 stays for ten calls.
void InputScript::Deliver(int f, Playback& state, std::vector<InputEvent>& out) const
{
    while (state.next < events.size() && events[state.next].frame <= f)
        state.running.push_back(state.next++);
    // Entries that started on earlier frames and later single events interleave by file order.
    std::sort(state.running.begin(), state.running.end(),
              [&](size_t a, size_t b) { return events[a].order < events[b].order; });
    for (size_t i : state.running)
        out.push_back(events[i].At(f));
    std::erase_if(state.running, [&](size_t i) { return events[i].LastFrame() <= f; });
}

bool InputScript::Parse(std::string_view text, std::string_view label, std::string* error)
{
    // The old content goes first, and new entries collect in `parsed` until the whole text is
    // accepted. A failure at any line therefore leaves no entries behind.
    events.clear();
    lastFrame = 0;
    nextOrder = 0;
    screenSize = {0, 0};
    Vec2 writtenFor{0, 0};
    std::vector<ScriptedInputEvent> parsed;
    int order = 0;
    auto add = [&](int frame, InputEvent e) { parsed.push_back({.frame = frame, .event = std::move(e), .order = order++}); };

    int lineNumber = 0;
    size_t pos = 0;
    // The <= lets a last line without a newline, and even an empty text, pass through the loop
    // once; an empty line is simply skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;

        // Returns false so that each error exit can be written as `return fail(...)`. The line
        // number counts from 1 and includes blank and comment lines.
        auto fail = [&](const std::string& why) {
            if (error)
                *error = std::string(label) + ":" + std::to_string(lineNumber) + ": " + why;
            parsed.clear();
            return false;
        };

        // Frame and command come first; the text command's quoted argument may contain '#'.
        std::vector<std::string_view> head = Words(StripComment(line));
        if (head.empty())
            continue;
        // This line has no frame number, so it must be recognised before the frame check below. If
        // it occurs more than once, the last one counts, and it applies to the whole script
        // wherever it stands.
        if (Text::ToLower(head[0]) == "screen") {
            LineParser screen;
            screen.args.assign(head.begin() + 1, head.end());
            // `why` is still empty when the count and both numbers were fine, which means that a
            // size was below 1.
            if (!screen.Count(2, 2, "screen WIDTH HEIGHT") || !screen.Point(0, writtenFor) || writtenFor.x < 1 || writtenFor.y < 1)
                return fail(screen.why.empty() ? "screen width and height must be at least 1" : screen.why);
            continue;
        }
        if (head.size() < 2)
            return fail("expected a frame number and a command");
        int frame = 0;
        if (!Text::ParseInt(head[0], frame) || frame < 1 || frame > maxFrame)
            return fail("frame must be a whole number from 1 to " + std::to_string(maxFrame) + ": \"" + std::string(head[0]) + "\"");
        // Commands match in any letter case; the arguments keep theirs.
        std::string cmd = Text::ToLower(head[1]);

        LineParser p;
        // Quoted commands are read from the raw line, because splitting into words would lose
        // repeated spaces and cut the text at a '#'.
        if (cmd == "text" || cmd == "keyboard") {
            // head[1] points into `line`, so the argument starts right after it.
            std::string_view after = line.substr(static_cast<size_t>(head[1].data() - line.data()) + head[1].size());
            std::string chars;
            std::string_view rest;
            if (!ParseQuoted(after, chars, rest, p.why))
                return fail(p.why);
            // Only spaces or a comment may follow the closing quote.
            if (!Words(StripComment(rest)).empty())
                return fail("unexpected text after the quoted argument");
            InputEvent e;
            e.kind = cmd == "text" ? InputEventKind::Text : InputEventKind::KeyboardText;
            e.text = std::move(chars);
            add(frame, std::move(e));
            continue;
        }

        p.args.assign(head.begin() + 2, head.end());
        Vec2 a, b;
        int n = 0;
        KeyCode key = KeyCode::None;
        bool ok = true;
        if (cmd == "tap") {
            ok = p.Count(2, 2, "FRAME tap X Y") && p.Point(0, a);
            if (ok) {
                // Begin and end go on separate frames: "12 tap 400 300" puts the finger down on
                // frame 12 and lifts it on 13.
                add(frame, TouchEvent(InputEventKind::TouchBegin, 0, a));
                add(frame + 1, TouchEvent(InputEventKind::TouchEnd, 0, a));
            }
        } else if (cmd == "hold") {
            ok = p.Count(3, 3, "FRAME hold X Y FRAMES") && p.Point(0, a) && p.Integer(2, n, 1);
            if (ok) {
                add(frame, TouchEvent(InputEventKind::TouchBegin, 0, a));
                add(frame + n, TouchEvent(InputEventKind::TouchEnd, 0, a));
            }
        } else if (cmd == "drag") {
            ok = p.Count(5, 5, "FRAME drag X0 Y0 X1 Y1 FRAMES") && p.Point(0, a) && p.Point(2, b) && p.Integer(4, n, 1);
            if (ok) {
                add(frame, TouchEvent(InputEventKind::TouchBegin, 0, a));
                // Pushed directly because add() makes single events only. It takes its order
                // number between the begin and the end. For "30 drag 100 100 300 100 10" the touch
                // begins on 30, moves on 31 to 40 and ends on 41. With the largest frame and
                // count, the end falls on 200000001, which still fits a 32-bit int.
                ScriptedInputEvent moves{.frame = frame + 1, .event = TouchEvent(InputEventKind::TouchMove, 0, b), .frames = n,
                                         .from = a, .to = b, .order = order++};
                parsed.push_back(moves);
                add(frame + n + 1, TouchEvent(InputEventKind::TouchEnd, 0, b));
            }
        } else if (cmd == "touchdown" || cmd == "touchmove" || cmd == "touchup" || cmd == "touchcancel") {
            ok = p.Count(3, 3, "FRAME touchdown|touchmove|touchup|touchcancel ID X Y") && p.Integer(0, n, 0) && p.Point(1, a);
            if (ok) {
                InputEventKind k = cmd == "touchdown" ? InputEventKind::TouchBegin
                                   : cmd == "touchmove" ? InputEventKind::TouchMove
                                   : cmd == "touchup"   ? InputEventKind::TouchEnd
                                                        : InputEventKind::TouchCancel;
                add(frame, TouchEvent(k, n, a));
            }
        } else if (cmd == "click") {
            // Without the third argument `n` keeps its 0, the default button.
            ok = p.Count(2, 3, "FRAME click X Y [BUTTON]") && p.Point(0, a) && (p.args.size() < 3 || p.Integer(2, n, 0));
            if (ok && n > 7)
                ok = false, p.why = "mouse button must be 0..7";
            if (ok) {
                // The move and the press share a frame, and their order numbers keep the move
                // first.
                add(frame, Mouse(InputEventKind::MouseMove, 0, a));
                add(frame, Mouse(InputEventKind::MouseDown, n, a));
                add(frame + 1, Mouse(InputEventKind::MouseUp, n, a));
            }
        } else if (cmd == "mousemove") {
            ok = p.Count(2, 2, "FRAME mousemove X Y") && p.Point(0, a);
            if (ok)
                add(frame, Mouse(InputEventKind::MouseMove, 0, a));
        } else if (cmd == "mousedown" || cmd == "mouseup") {
            ok = p.Count(3, 3, "FRAME mousedown|mouseup BUTTON X Y") && p.Integer(0, n, 0) && p.Point(1, a);
            if (ok && n > 7)
                ok = false, p.why = "mouse button must be 0..7";
            if (ok)
                add(frame, Mouse(cmd == "mousedown" ? InputEventKind::MouseDown : InputEventKind::MouseUp, n, a));
        } else if (cmd == "scroll") {
            ok = p.Count(2, 2, "FRAME scroll DX DY") && p.Point(0, a);
            if (ok) {
                InputEvent e;
                e.kind = InputEventKind::MouseWheel;
                e.delta = a;
                add(frame, e);
            }
        } else if (cmd == "mouseleave") {
            ok = p.Count(0, 0, "FRAME mouseleave");
            if (ok)
                add(frame, Mouse(InputEventKind::MouseLeave, 0, {0, 0}));
        } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
            ok = p.Count(1, 1, "FRAME key|keydown|keyup KEY") && p.Key(0, key);
            if (ok) {
                // The three spellings share these tests: `key` produces both events, the other two
                // one each. "20 key Space" presses on frame 20 and releases on 21.
                if (cmd != "keyup")
                    add(frame, KeyEvent(InputEventKind::KeyDown, key));
                if (cmd == "key")
                    add(frame + 1, KeyEvent(InputEventKind::KeyUp, key));
                if (cmd == "keyup")
                    add(frame, KeyEvent(InputEventKind::KeyUp, key));
            }
        } else if (cmd == "button" || cmd == "buttondown" || cmd == "buttonup") {
            ok = p.Count(1, 1, "FRAME button|buttondown|buttonup NAME");
            if (ok) {
                std::string name(p.args[0]);
                if (cmd != "buttonup")
                    add(frame, Named(InputEventKind::ButtonDown, name));
                if (cmd == "button")
                    add(frame + 1, Named(InputEventKind::ButtonUp, name));
                if (cmd == "buttonup")
                    add(frame, Named(InputEventKind::ButtonUp, name));
            }
        } else if (cmd == "keyboarddone" || cmd == "keyboardcancel") {
            ok = p.Count(0, 0, "FRAME keyboarddone|keyboardcancel");
            if (ok) {
                InputEvent e;
                e.kind = cmd == "keyboarddone" ? InputEventKind::KeyboardDone : InputEventKind::KeyboardCancel;
                add(frame, e);
            }
        } else if (cmd == "axis") {
            ok = p.Count(2, 2, "FRAME axis NAME VALUE") && p.Number(1, a.x);
            if (ok)
                add(frame, Named(InputEventKind::Axis, std::string(p.args[0]), a.x));
        } else {
            return fail("unknown command \"" + std::string(head[1]) + "\"");
        }
        // The command is quoted as typed, followed by the reason the failed check left in `p`.
        if (!ok)
            return fail(std::string(head[1]) + ": " + p.why);
        if (pos > text.size())
            break;
    }
    // Deliver() needs rising frames. The stable sort also keeps file order within a frame.
    std::stable_sort(parsed.begin(), parsed.end(), [](const ScriptedInputEvent& x, const ScriptedInputEvent& y) { return x.frame < y.frame; });
    events = std::move(parsed);
    screenSize = writtenFor;
    // Later Add() calls continue the numbering, so their events come after the parsed ones of the
    // same frame.
    nextOrder = order;
    for (const ScriptedInputEvent& e : events)
        lastFrame = std::max(lastFrame, e.LastFrame());
    return true;
}

// Reads in binary mode so the text arrives byte for byte, and passes the path as the label that
// starts each parse error.
bool InputScript::LoadFile(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = path + ": cannot open the file";
        events.clear();
        return false;
    }
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    // The size is checked before anything is read into memory. If the size cannot be determined,
    // loading goes on without this check.
    if (!ec && size > maxFileBytes) {
        if (error)
            *error = path + ": the file is larger than " + std::to_string(maxFileBytes >> 20) + " MB";
        events.clear();
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path, error);
}

// The counterpart of ParseQuoted(): it escapes exactly the characters that function can unescape
// and passes other bytes through. The text a"b becomes "a\"b" with its outer quotes.
std::string InputScript::QuoteText(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    out += '"';
    return out;
}

} // namespace Engine
