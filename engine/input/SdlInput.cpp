/*
 * Turns SDL events into the engine's InputEvent and pushes them to an InputSystem. Handle picks
 * the case by event type, translates keys, buttons and positions, and queues at most one event per
 * call. The state kept between calls is the finger map, which gives SDL's finger ids small numbers
 * from touch down to touch up, so events must be handled in the order SDL delivers them. The
 * window size, offset, scale and screen height must be current before positions are converted.
 */
#include "engine/input/SdlInput.h"

#include "engine/input/InputSystem.h"

#include <SDL.h>

namespace Engine {

namespace {

// Works on SDL's layout-dependent keycodes, not on physical key positions. Keys without an engine
// counterpart give None, which Handle drops.
KeyCode TranslateKey(SDL_Keycode k)
{
    // Letters, digits and function keys are mapped by offset, so SDLK_c is A + 2. This needs each
    // of these runs to be consecutive in KeyCode too.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_CLEAR: return KeyCode::Clear;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_1: return KeyCode::Keypad1;
    case SDLK_KP_2: return KeyCode::Keypad2;
    case SDLK_KP_3: return KeyCode::Keypad3;
    case SDLK_KP_4: return KeyCode::Keypad4;
    case SDLK_KP_5: return KeyCode::Keypad5;
    case SDLK_KP_6: return KeyCode::Keypad6;
    case SDLK_KP_7: return KeyCode::Keypad7;
    case SDLK_KP_8: return KeyCode::Keypad8;
    case SDLK_KP_9: return KeyCode::Keypad9;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    default: return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, while the engine uses 1 for right and 2 for
// middle, so subtracting one would swap them.
int TranslateButton(Uint8 b)
{
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

} // namespace

// Returns the small id of an SDL finger. With allocate set, an unknown finger gets a new id;
// without it the result is -1, so a move or lift of an untracked finger creates no entry.
int SdlInputTranslator::FingerId(int64_t sdlFinger, bool allocate)
{
    auto it = fingers.find(sdlFinger);
    if (it != fingers.end())
        return it->second;
    if (!allocate)
        return -1;
    // Smallest id not in use, as phones number fingers.
    int id = 0;
    // Tries 0, 1, 2 and so on against the fingers now down. With ids 0 and 2 in use, the new
    // finger gets 1.
    for (;;) {
        bool used = false;
        for (auto& f : fingers)
            used = used || f.second == id;
        if (!used)
            break;
        ++id;
    }
    fingers[sdlFinger] = id;
    return id;
}

void SdlInputTranslator::ReleaseFinger(int64_t sdlFinger) { fingers.erase(sdlFinger); }

// Returns true when the event is dealt with, which includes those dropped on purpose, and false
// for a null pointer or an event type not handled here.
bool SdlInputTranslator::Handle(InputSystem& input, const void* sdlEvent)
{
    if (!sdlEvent)
        return false;
    const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
    // Maps window coordinates to screen pixels: removes the offset, divides by the scale, then
    // flips y because SDL counts from the top and the engine from the bottom. With scale 2, no
    // offset and screenHeight 600, (200, 100) becomes (100, 550). A scale of zero or less counts
    // as 1.
    auto toScreen = [&](float wx, float wy) {
        float s = scale > 0 ? scale : 1;
        float x = (wx - offsetX) / s;
        float guiY = (wy - offsetY) / s;
        return Vec2{x, static_cast<float>(screenHeight) - guiY};
    };
    InputEvent e;
    switch (ev.type) {
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID)
            return true; // touches arrive as finger events
        e.kind = InputEventKind::MouseMove;
        e.position = toScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID)
            return true;
        e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::MouseDown : InputEventKind::MouseUp;
        e.button = TranslateButton(ev.button.button);
        if (e.button < 0)
            return true;
        e.position = toScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
        break;
    case SDL_MOUSEWHEEL:
        if (ev.wheel.which == SDL_TOUCH_MOUSEID)
            return true;
        e.kind = InputEventKind::MouseWheel;
        e.delta = {static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)};
        // A flipped wheel reports reversed values; negating them restores the usual sign.
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            e.delta = {-e.delta.x, -e.delta.y};
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        bool down = ev.type == SDL_FINGERDOWN;
        // Only a touch down may allocate an id; moves and lifts must find the one given then.
        int id = FingerId(static_cast<int64_t>(ev.tfinger.fingerId), down);
        if (id < 0)
            return true;
        e.kind = down ? InputEventKind::TouchBegin : ev.type == SDL_FINGERUP ? InputEventKind::TouchEnd : InputEventKind::TouchMove;
        e.fingerId = id;
        // SDL gives finger positions as fractions of the window, so they are scaled to window
        // coordinates before the conversion.
        e.position = toScreen(ev.tfinger.x * static_cast<float>(windowWidth), ev.tfinger.y * static_cast<float>(windowHeight));
        // Released after the lookup above, so the end event still carries its id. The number is
        // then free for the next finger, even within the same frame.
        if (ev.type == SDL_FINGERUP)
            ReleaseFinger(static_cast<int64_t>(ev.tfinger.fingerId));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped, so a held key gives one KeyDown; repeated characters still
        // arrive as text events.
        if (ev.key.repeat)
            return true;
        e.kind = ev.type == SDL_KEYDOWN ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        e.key = TranslateKey(ev.key.keysym.sym);
        if (e.key == KeyCode::None)
            return true;
        break;
    case SDL_TEXTINPUT:
        e.kind = InputEventKind::Text;
        e.text = ev.text.text;
        break;
    case SDL_WINDOWEVENT:
        // Other window events return false, leaving them to the caller.
        if (ev.window.event != SDL_WINDOWEVENT_LEAVE)
            return false;
        e.kind = InputEventKind::MouseLeave;
        break;
    default:
        return false;
    }
    input.Push(e);
    return true;
}

} // namespace Engine
