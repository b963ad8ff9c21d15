#pragma once
// Game code's view of this frame's input: static accessors over the current world's InputSystem.
// Without a world or input system every query answers "nothing pressed" (false, 0, empty).
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

#include <string>
#include <string_view>

namespace Engine {

class Input {
public:
    static bool GetKey(KeyCode key);
    /// True for the whole frame in which the key went down.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();
    /// Characters typed this frame, UTF-8 ("\b" for Backspace, "\n" for Return).
    static std::string InputString();

    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Screen pixels, origin bottom-left.
    static Vec2 MousePosition();
    static Vec2 MouseScrollDelta();
    static bool MousePresent();
    /// The pointer is inside the window.
    static bool MouseOnScreen();

    static int TouchCount();
    /// A default touch when the index is out of range.
    static Touch GetTouch(int index);

    /// Named buttons and axes of the input map. Undefined names answer false / 0 (ask IsButtonDefined).
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool IsButtonDefined(std::string_view name);
};

} // namespace Engine
