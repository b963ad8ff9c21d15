#pragma once
// Raw input as a backend (window, script, test) reports it. Positions are screen space: pixels, origin
// bottom-left, y up. The input system turns a frame's events into per-frame state (see InputSystem.h).
#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

#include <string>

namespace Engine {

enum class InputEventKind {
    MouseMove = 0,
    MouseDown = 1,
    MouseUp = 2,
    MouseWheel = 3,
    /// The pointer left the window.
    MouseLeave = 4,
    TouchBegin = 5,
    TouchMove = 6,
    TouchEnd = 7,
    TouchCancel = 8,
    KeyDown = 9,
    KeyUp = 10,
    /// Typed characters (UTF-8) in `text`.
    Text = 11,
    /// A named button of the input map, simulated (`text` holds the name).
    ButtonDown = 12,
    ButtonUp = 13,
    /// A named axis held at `value` until set again (`text` holds the name); 0 releases it.
    Axis = 14,
    /// The on-screen keyboard's whole text is now `text`.
    KeyboardText = 15,
    /// The on-screen keyboard was confirmed / dismissed.
    KeyboardDone = 16,
    KeyboardCancel = 17,
};

struct InputEvent {
    InputEventKind kind = InputEventKind::MouseMove;
    /// Mouse events and touches: screen pixels.
    Vec2 position{0, 0};
    /// Mouse button 0 left, 1 right, 2 middle.
    int button = 0;
    int fingerId = 0;
    KeyCode key = KeyCode::None;
    /// Wheel: scroll amount (y positive away from the user). Axis: value in x.
    Vec2 delta{0, 0};
    std::string text;
};

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// One finger on the screen during this frame.
struct Touch {
    int fingerId = 0;
    /// Screen pixels, origin bottom-left.
    Vec2 position{0, 0};
    /// Movement since the previous frame, pixels.
    Vec2 deltaPosition{0, 0};
    /// Real seconds since the touch last changed (0 when it began this frame).
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
    /// 1 for a single tap, 2 for the second of a quick double tap, and so on.
    int tapCount = 1;
};

} // namespace Engine
