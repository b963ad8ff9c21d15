#pragma once
// The on-screen keyboard of touch devices. Code opens it with a starting text, then polls its text and
// status each frame until it is done, cancelled or closed. A backend (or a script: `keyboard "TEXT"`,
// `keyboarddone`, `keyboardcancel`) reports what the user typed; on desktop nothing types into it.
#include <string>

namespace Engine {

enum class TouchKeyboardType { Default = 0, NumberPad = 1, EmailAddress = 2 };
enum class TouchKeyboardStatus { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };

struct TouchKeyboardState {
    bool open = false;
    std::string text;
    TouchKeyboardStatus status = TouchKeyboardStatus::LostFocus;
    TouchKeyboardType type = TouchKeyboardType::Default;
    /// Code points; 0 for no limit.
    int characterLimit = 0;
    bool secure = false;
    /// Bumped on every open, so a caller can tell its own keyboard from a later one.
    int session = 0;
};

/// Static access to the current world's keyboard (through its input system; nothing happens without one).
class TouchKeyboard {
public:
    /// Opens (or re-opens) the keyboard with `text`; returns the session number (0 without an input system).
    static int Open(const std::string& text, TouchKeyboardType type = TouchKeyboardType::Default, bool secure = false,
                    int characterLimit = 0);
    /// Hides it; an edit still open counts as lost focus.
    static void Close();
    /// Open and still editing.
    static bool IsVisible();
    static std::string Text();
    static TouchKeyboardStatus Status();
    static TouchKeyboardState State();
};

} // namespace Engine
