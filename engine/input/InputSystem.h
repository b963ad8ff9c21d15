#pragma once
// Per-frame input state of a world.
//
// Backends push raw events (InputEvent) at any time; at the start of each frame (phase 1) BeginFrame turns the
// events queued since the last frame into this frame's state, which then holds unchanged for the whole frame,
// in every phase and every physics step: "pressed this frame" is true from the first update to the GUI pass.
//
// Two rules keep short presses visible: a touch never begins and ends in the same frame, and a key, mouse
// button or named button never goes down and up in the same frame. In both cases the release is carried to
// the next frame. A new touch with the id of one that ends this frame is carried likewise.
//
// Game code reads the state through the static Input class (Input.h).
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchKeyboard.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InputRecorder;

class InputSystem : public WorldSystem {
public:
    InputSystem();
    ~InputSystem() override;

    /// Samples before every other system.
    int Order() const override { return -1000; }
    void BeginFrame(World& world) override;

    /// The input system of the current world, or null.
    static InputSystem* Current();
    /// Adds an input system to the world unless it has one; loads the "InputMap" resource when it exists.
    static InputSystem& Install(World& world);

    // ---- Feeding ----
    /// Queues a raw event for the next BeginFrame.
    void Push(const InputEvent& event);
    /// Plays a script from the next frame on (its frame 1); replaces any script playing.
    void PlayScript(std::shared_ptr<const InputScript> script);
    /// Loads a script file (`--input FILE`) and plays it; false with the error (file and line) when it cannot.
    bool PlayScriptFile(const std::string& path, std::string* error = nullptr);
    void StopScript();
    /// True while a script still has events to deliver.
    bool IsScriptPlaying() const;
    /// Every processed event is also given to the recorder (which must outlive its registration); null stops.
    void SetRecorder(InputRecorder* target) { recorder = target; }

    // ---- Settings ----
    /// Presents the left mouse button as touch 0 (desktop play of a touch game).
    bool touchFromMouse = false;
    /// A touch-only device: the left mouse button becomes touch 0 and nothing else of the mouse is seen (no
    /// hover, no pointer between touches, no other buttons or wheel).
    bool touchOnly = false;
    /// Real seconds and pixels within which a new touch continues the previous tap's count.
    float multiTapTime = 0.5f;
    /// The screen scripted positions land on, pixels; a script written for another screen is scaled to it
    /// (0 × 0: positions as written).
    Vec2 screenSize{0, 0};
    float multiTapDistance = 50.0f;

    void SetInputMap(std::shared_ptr<InputMap> map);
    const std::shared_ptr<InputMap>& GetInputMap() const { return inputMap; }

    // ---- State of this frame ----
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool AnyKey() const;
    bool AnyKeyDown() const;
    /// Characters typed this frame (UTF-8); Backspace adds "\b", Return and keypad Enter add "\n".
    const std::string& InputString() const { return inputString; }

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    /// Screen pixels, origin bottom-left; the last known position when the mouse is away.
    Vec2 MousePosition() const { return mousePosition; }
    Vec2 MouseDelta() const { return mouseDelta; }
    Vec2 MouseScrollDelta() const { return scrollDelta; }
    /// A mouse has reported at least once (false on a touch-only device).
    bool MousePresent() const { return mousePresent; }
    /// The pointer was inside the window at its last report.
    bool MouseOnScreen() const { return mousePresent && mouseOnScreen; }

    int TouchCount() const { return static_cast<int>(touches.size()); }
    /// Touch by index 0..TouchCount()-1 in the order the fingers came down; a default touch when out of range.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches; }

    /// Named buttons: keys and mouse buttons of the map, plus simulated presses.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    /// Smoothed axis in -1..1 (mouse axes unbounded); simulated values win.
    float GetAxis(std::string_view name) const;
    /// Unsmoothed -1, 0 or 1 (mouse axes: the movement times sensitivity).
    float GetAxisRaw(std::string_view name) const;
    /// The input map has a button or axis of that name.
    bool IsButtonDefined(std::string_view name) const;

    // ---- On-screen keyboard ----
    /// Opens it with a starting text (cut to the limit); returns the session number.
    int OpenTouchKeyboard(const std::string& text, TouchKeyboardType type, bool secure, int characterLimit);
    void CloseTouchKeyboard();
    const TouchKeyboardState& GetTouchKeyboard() const { return keyboard; }

    /// Frames sampled since the system was created (1 during the first frame).
    int FrameIndex() const { return frameIndex; }

private:
    struct AxisState {
        float value = 0;
    };
    void Process(const InputEvent& e, std::vector<InputEvent>& carry);
    /// Touch-only devices: turns a mouse event into touch 0 (or drops it); false for other events.
    bool ProcessMouseAsFinger(const InputEvent& e, std::vector<InputEvent>& carry);
    void ProcessTouch(int fingerId, InputEventKind kind, Vec2 position, std::vector<InputEvent>& carry, const InputEvent& original);
    void UpdateAxes(float dt);
    Touch* FindTouch(int fingerId);
    int TouchIndex(int fingerId) const;
    enum class Edge { Held = 0, Down = 1, Up = 2 };
    bool AnyKeyIn(const std::vector<KeyCode>& keys, Edge edge) const;
    float RawKeyAxis(const InputAxisBinding& a) const;
    float MouseAxisValue(const InputAxisBinding& a) const;

    std::vector<InputEvent> queue;
    std::vector<InputEvent> carried;
    std::shared_ptr<InputMap> inputMap;
    int mapVersion = -1;
    std::vector<AxisState> axisStates;

    std::shared_ptr<const InputScript> script;
    InputScript::Playback scriptPlayback;
    int scriptStartFrame = 0;
    InputRecorder* recorder = nullptr;

    int frameIndex = 0;
    double now = 0; ///< real seconds at this frame

    std::set<KeyCode> keysHeld, keysDown, keysUp;
    bool mouseHeld[8] = {}, mouseDown[8] = {}, mouseUp[8] = {};
    Vec2 mousePosition{0, 0};
    Vec2 previousMousePosition{0, 0};
    Vec2 mouseDelta{0, 0};
    Vec2 scrollDelta{0, 0};
    bool mousePresent = false;
    /// Touch-only devices: the left button is down as touch 0.
    bool mouseFingerDown = false;
    bool mouseOnScreen = false;
    std::string inputString;

    std::vector<Touch> touches;
    std::vector<double> touchLastChange;
    std::set<int> touchesEndingThisFrame;
    struct LastTap {
        Vec2 position{0, 0};
        double time = -1e9;
        int count = 0;
    } lastTap;

    TouchKeyboardState keyboard;

    std::set<std::string, std::less<>> buttonsHeld, buttonsDown, buttonsUp;
    std::map<std::string, float, std::less<>> simulatedAxes;
};

} // namespace Engine
