/*
 * Collects raw input events and turns them, once per frame, into the state that game code queries:
 * held keys, presses and releases, touches, axes and typed text. Push() and a playing script only
 * supply events; BeginFrame() applies them in order through Process(). A press and a release of
 * the same key, button or finger never take effect in one frame: the later one is carried to the
 * next, so polling code sees both. Queries read the state left by the latest BeginFrame(), with
 * names resolved through simulated input first and the input map second.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Guards the mouse arrays, which have eight entries; events and queries with other numbers are
// ignored.
bool ValidButton(int b) { return b >= 0 && b < 8; }

// Steps by at most `maxDelta` and never overshoots: from 0 towards 1 with 0.1 it gives 0.1, and
// from 0.95 it gives exactly 1.
float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// A limit of 0 or less means no limit.
std::string LimitText(const std::string& text, int limit)
{
    return limit > 0 && Text::Length(text) > static_cast<size_t>(limit) ? Text::Substring(text, 0, static_cast<size_t>(limit)) : text;
}

} // namespace

InputSystem::InputSystem() { RegisterInputTypes(); }
InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Current()
{
    World* w = World::Current();
    return w ? w->GetSystem<InputSystem>() : nullptr;
}

// Can be called repeatedly: a world that already has an input system gets that one back, with its
// map untouched. The "InputMap" resource is optional, so its existence is checked before loading.
InputSystem& InputSystem::Install(World& world)
{
    if (auto* existing = world.GetSystem<InputSystem>())
        return *existing;
    auto* system = world.AddSystem(std::make_unique<InputSystem>());
    if (world.GetResources().Exists("InputMap"))
        if (auto map = world.GetResources().Load<InputMap>("InputMap", false))
            system->SetInputMap(map);
    return *system;
}

// Nothing changes until the next BeginFrame(), which empties the queue.
void InputSystem::Push(const InputEvent& event) { queue.push_back(event); }

// Starts from the script's beginning, even for a script that was already playing. BeginFrame()
// raises the index before it delivers, so the next frame is script frame 1.
void InputSystem::PlayScript(std::shared_ptr<const InputScript> s)
{
    script = std::move(s);
    scriptPlayback = {};
    scriptStartFrame = frameIndex;
}

bool InputSystem::PlayScriptFile(const std::string& path, std::string* error)
{
    auto s = std::make_shared<InputScript>();
    // A file that fails to load leaves the script that is playing alone.
    if (!s->LoadFile(path, error))
        return false;
    PlayScript(std::move(s));
    return true;
}

// Drops only what the script has not delivered yet. Events carried to the next frame are still
// applied, and keys the script pressed stay held.
void InputSystem::StopScript()
{
    script.reset();
    scriptPlayback = {};
}

bool InputSystem::IsScriptPlaying() const { return script && !script->Finished(scriptPlayback); }

void InputSystem::SetInputMap(std::shared_ptr<InputMap> map)
{
    inputMap = std::move(map);
    // Together with the cleared states this makes UpdateAxes() start afresh for the new map. A
    // null map is allowed and leaves only simulated input for names.
    mapVersion = -1;
    axisStates.clear();
}

// Call once per frame, before anything queries input. The order matters: last frame's presses and
// releases are cleared first, then events are gathered and applied, and the axes come last because
// they read the finished state.
void InputSystem::BeginFrame(World& world)
{
    ++frameIndex;
    now = world.time.realtimeSinceStartup;

    keysDown.clear();
    keysUp.clear();
    for (int i = 0; i < 8; ++i)
        mouseDown[i] = mouseUp[i] = false;
    buttonsDown.clear();
    buttonsUp.clear();
    inputString.clear();
    scrollDelta = {0, 0};
    touchesEndingThisFrame.clear();
    // Saved before any event moves the mouse, so the delta below covers the whole frame.
    previousMousePosition = mousePosition;

    // Touches that ended last frame are gone; the rest stand still until an event moves them.
    for (size_t i = touches.size(); i-- > 0;) {
        // The loop runs backwards so that erasing does not disturb the indexes still to be
        // visited. `touches` and `touchLastChange` run in parallel and must lose the same entry.
        if (touches[i].phase == TouchPhase::Ended || touches[i].phase == TouchPhase::Canceled) {
            touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
            touchLastChange.erase(touchLastChange.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            touches[i].phase = TouchPhase::Stationary;
            touches[i].deltaPosition = {0, 0};
            // Time since the touch last changed; it keeps growing while the finger rests.
            touches[i].deltaTime = static_cast<float>(now - touchLastChange[i]);
        }
    }

    std::vector<InputEvent> events;
    // Carried events go first because they happened before anything new. They were recorded on the
    // frame they arrived and are not recorded again.
    events.swap(carried);
    if (script) {
        // Marks where the script's events begin, so carried positions, which are already scaled,
        // are not scaled twice.
        size_t first = events.size();
        script->Deliver(frameIndex - scriptStartFrame, scriptPlayback, events);
        // A script written for one screen plays the same on any other: its positions keep their place.
        const Vec2 writtenFor = script->ScreenSize();
        // Scaling needs both sizes. A script written for 800 x 600 and played on 1600 x 1200 turns
        // position (400, 300) into (800, 600); deltas such as scroll amounts stay as written.
        // Recording follows the scaling, so recorded positions are in pixels of the current
        // screen.
        if (writtenFor.x > 0 && writtenFor.y > 0 && screenSize.x > 0 && screenSize.y > 0 && !(writtenFor == screenSize))
            for (size_t i = first; i < events.size(); ++i)
                events[i].position = Vec2{events[i].position.x * screenSize.x / writtenFor.x, events[i].position.y * screenSize.y / writtenFor.y};
        if (recorder)
            for (size_t i = first; i < events.size(); ++i)
                recorder->Record(events[i], frameIndex);
    }
    for (auto& e : queue) {
        // Recorded before the event is moved from.
        if (recorder)
            recorder->Record(e, frameIndex);
        events.push_back(std::move(e));
    }
    queue.clear();

    // Process() adds postponed events here and not to `events`, which is being iterated.
    std::vector<InputEvent> carry;
    for (const auto& e : events)
        Process(e, carry);
    carried = std::move(carry);

    // Must precede UpdateAxes(), since mouse axes read this delta.
    mouseDelta = {mousePosition.x - previousMousePosition.x, mousePosition.y - previousMousePosition.y};
    UpdateAxes(world.time.realDeltaTime > 0 ? world.time.realDeltaTime : world.time.unscaledDeltaTime);
}

// The pointer goes into the `touches` vector, so it holds only until a touch is added or removed.
Touch* InputSystem::FindTouch(int fingerId)
{
    int i = TouchIndex(fingerId);
    return i < 0 ? nullptr : &touches[static_cast<size_t>(i)];
}

int InputSystem::TouchIndex(int fingerId) const
{
    for (size_t i = 0; i < touches.size(); ++i)
        if (touches[i].fingerId == fingerId)
            return static_cast<int>(i);
    return -1;
}

// Applies one touch event to the touch list. `original` is the event to postpone if it cannot act
// this frame; for a touch made from the mouse it is the touch event, so the next frame does not
// treat it as mouse input again.
void InputSystem::ProcessTouch(int fingerId, InputEventKind kind, Vec2 position, std::vector<InputEvent>& carry,
                               const InputEvent& original)
{
    // Once a finger has ended, its touch keeps that phase for the rest of the frame, and a new
    // begin for the same finger waits for the next one.
    if (touchesEndingThisFrame.count(fingerId)) {
        carry.push_back(original);
        return;
    }
    int index = TouchIndex(fingerId);
    Touch* t = index < 0 ? nullptr : &touches[static_cast<size_t>(index)];
    switch (kind) {
    case InputEventKind::TouchBegin: {
        if (t) { // a begin for a finger already down: treat as a move
            ProcessTouch(fingerId, InputEventKind::TouchMove, position, carry, original);
            return;
        }
        Touch nt;
        nt.fingerId = fingerId;
        nt.position = position;
        nt.phase = TouchPhase::Began;
        // A begin soon after the last lift and close to it continues the tap series: after a touch
        // with count 1 this one gets 2. Otherwise the series restarts at 1.
        if (now - lastTap.time <= multiTapTime && Distance(lastTap.position, position) <= multiTapDistance)
            nt.tapCount = lastTap.count + 1;
        else
            nt.tapCount = 1;
        touches.push_back(nt);
        touchLastChange.push_back(now);
        break;
    }
    case InputEventKind::TouchMove:
        if (!t)
            return;
        // A touch that began this frame only updates its position, so its Began phase stays
        // visible for the frame.
        if (t->phase != TouchPhase::Began) {
            // Several moves in a frame add up: from x 10 to 14 and then to 20 gives 4, then 4 + 6
            // = 10.
            t->deltaPosition = {t->deltaPosition.x + position.x - t->position.x, t->deltaPosition.y + position.y - t->position.y};
            if (t->deltaPosition.x != 0 || t->deltaPosition.y != 0)
                t->phase = TouchPhase::Moved;
        }
        t->position = position;
        touchLastChange[static_cast<size_t>(index)] = now;
        break;
    case InputEventKind::TouchEnd:
    case InputEventKind::TouchCancel:
        if (!t)
            return;
        // The postponed end arrives on the next frame, when BeginFrame() has already turned Began
        // into Stationary.
        if (t->phase == TouchPhase::Began) { // never begin and end in one frame
            carry.push_back(original);
            return;
        }
        // The lift may report a new position, and that last stretch counts as movement too.
        if (position.x != t->position.x || position.y != t->position.y)
            t->deltaPosition = {t->deltaPosition.x + position.x - t->position.x, t->deltaPosition.y + position.y - t->position.y};
        t->position = position;
        t->phase = kind == InputEventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
        touchLastChange[static_cast<size_t>(index)] = now;
        touchesEndingThisFrame.insert(fingerId);
        // A cancelled touch leaves the tap series as it was.
        if (kind == InputEventKind::TouchEnd) {
            lastTap.position = t->position;
            lastTap.time = now;
            lastTap.count = t->tapCount;
        }
        break;
    default:
        break;
    }
}

// Turns the primary mouse button into finger 0. Returns true when the event has been dealt with,
// including mouse events that are dropped, so in touch-only mode the mouse state never changes;
// false sends other events on to normal handling.
bool InputSystem::ProcessMouseAsFinger(const InputEvent& e, std::vector<InputEvent>& carry)
{
    InputEvent touch{.position = e.position};
    switch (e.kind) {
    case InputEventKind::MouseDown:
        // Other buttons and a second press without a release are dropped.
        if (e.button != 0 || mouseFingerDown)
            return true;
        mouseFingerDown = true;
        touch.kind = InputEventKind::TouchBegin;
        break;
    case InputEventKind::MouseUp:
        if (e.button != 0 || !mouseFingerDown)
            return true;
        mouseFingerDown = false;
        touch.kind = InputEventKind::TouchEnd;
        break;
    case InputEventKind::MouseMove:
        // A mouse moving with no button down has no counterpart among touches.
        if (!mouseFingerDown)
            return true;
        touch.kind = InputEventKind::TouchMove;
        break;
    case InputEventKind::MouseLeave:
    case InputEventKind::MouseWheel:
        return true;
    default:
        return false;
    }
    ProcessTouch(0, touch.kind, touch.position, carry, touch);
    return true;
}

// Applies one event to the state. Keys, mouse buttons and named buttons share a pattern: a
// repeated press or an unmatched release is ignored, and a press following a release in the same
// frame, or the reverse, goes to `carry`.
void InputSystem::Process(const InputEvent& e, std::vector<InputEvent>& carry)
{
    if (touchOnly && ProcessMouseAsFinger(e, carry))
        return;
    switch (e.kind) {
    case InputEventKind::MouseMove:
        mousePresent = true;
        mouseOnScreen = true;
        mousePosition = e.position;
        // While the primary button is held, the mouse also drives finger 0, in addition to the
        // normal mouse state.
        if (touchFromMouse && mouseHeld[0])
            ProcessTouch(0, InputEventKind::TouchMove, e.position, carry, InputEvent{InputEventKind::TouchMove, e.position});
        break;
    case InputEventKind::MouseLeave:
        mouseOnScreen = false;
        break;
    case InputEventKind::MouseDown:
        if (!ValidButton(e.button))
            break;
        mousePresent = true;
        mouseOnScreen = true;
        mousePosition = e.position;
        if (mouseUp[e.button]) { // released earlier this frame
            carry.push_back(e);
            break;
        }
        // A second press without a release between them produces no new press and no new touch.
        if (!mouseHeld[e.button]) {
            mouseHeld[e.button] = true;
            mouseDown[e.button] = true;
            if (touchFromMouse && e.button == 0)
                ProcessTouch(0, InputEventKind::TouchBegin, e.position, carry, InputEvent{InputEventKind::TouchBegin, e.position});
        }
        break;
    case InputEventKind::MouseUp:
        if (!ValidButton(e.button))
            break;
        mousePresent = true;
        mousePosition = e.position;
        if (!mouseHeld[e.button])
            break;
        if (mouseDown[e.button]) { // pressed this frame: release next frame
            carry.push_back(e);
            break;
        }
        mouseHeld[e.button] = false;
        mouseUp[e.button] = true;
        if (touchFromMouse && e.button == 0)
            ProcessTouch(0, InputEventKind::TouchEnd, e.position, carry, InputEvent{InputEventKind::TouchEnd, e.position});
        break;
    case InputEventKind::MouseWheel:
        // Adds up, since several wheel events can arrive in one frame.
        scrollDelta = {scrollDelta.x + e.delta.x, scrollDelta.y + e.delta.y};
        break;
    case InputEventKind::TouchBegin:
    case InputEventKind::TouchMove:
    case InputEventKind::TouchEnd:
    case InputEventKind::TouchCancel:
        ProcessTouch(e.fingerId, e.kind, e.position, carry, e);
        break;
    case InputEventKind::KeyDown:
        if (e.key == KeyCode::None)
            break;
        if (keysUp.count(e.key)) {
            carry.push_back(e);
            break;
        }
        // Key repeat from the keyboard sends further downs for a held key; they give neither
        // another press nor another character below.
        if (!keysHeld.count(e.key)) {
            keysHeld.insert(e.key);
            keysDown.insert(e.key);
            // These keys also enter the frame's typed text, so code that reads only the text sees
            // deletions and line ends.
            if (e.key == KeyCode::Backspace)
                inputString += '\b';
            else if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter)
                inputString += '\n';
        }
        break;
    case InputEventKind::KeyUp:
        if (!keysHeld.count(e.key))
            break;
        if (keysDown.count(e.key)) {
            carry.push_back(e);
            break;
        }
        keysHeld.erase(e.key);
        keysUp.insert(e.key);
        break;
    case InputEventKind::Text:
        inputString += e.text;
        break;
    case InputEventKind::ButtonDown:
        if (buttonsUp.count(e.text)) {
            carry.push_back(e);
            break;
        }
        if (!buttonsHeld.count(e.text)) {
            buttonsHeld.insert(e.text);
            buttonsDown.insert(e.text);
        }
        break;
    case InputEventKind::ButtonUp:
        if (!buttonsHeld.count(e.text))
            break;
        if (buttonsDown.count(e.text)) {
            carry.push_back(e);
            break;
        }
        buttonsHeld.erase(buttonsHeld.find(e.text));
        buttonsUp.insert(e.text);
        break;
    case InputEventKind::Axis:
        // Zero removes the override and hands the axis back to the input map; a stored zero would
        // keep masking it.
        if (e.delta.x == 0)
            simulatedAxes.erase(e.text);
        else
            simulatedAxes[e.text] = e.delta.x;
        break;
    case InputEventKind::KeyboardText:
        // Text counts only while the keyboard is showing. Done and cancel below move the status
        // away from Visible, so text arriving after them is ignored until the keyboard is opened
        // again.
        if (keyboard.open && keyboard.status == TouchKeyboardStatus::Visible)
            keyboard.text = LimitText(e.text, keyboard.characterLimit);
        break;
    case InputEventKind::KeyboardDone:
    case InputEventKind::KeyboardCancel:
        if (keyboard.open && keyboard.status == TouchKeyboardStatus::Visible)
            keyboard.status = e.kind == InputEventKind::KeyboardDone ? TouchKeyboardStatus::Done : TouchKeyboardStatus::Canceled;
        break;
    }
}

// Goes through the key queries, so key codes that stand for mouse buttons work in bindings too.
bool InputSystem::AnyKeyIn(const std::vector<KeyCode>& keys, Edge edge) const
{
    for (KeyCode k : keys) {
        bool on = edge == Edge::Held ? GetKey(k) : (edge == Edge::Down ? GetKeyDown(k) : GetKeyUp(k));
        if (on)
            return true;
    }
    return false;
}

// Gives -1, 0 or 1: several positive keys together still count once, and opposite keys cancel out.
float InputSystem::RawKeyAxis(const InputAxisBinding& a) const
{
    float v = 0;
    if (AnyKeyIn(a.positiveCodes, Edge::Held))
        v += 1;
    if (AnyKeyIn(a.negativeCodes, Edge::Held))
        v -= 1;
    return a.invert ? -v : v;
}

// Not multiplied by the frame time, because the deltas already cover one frame. The wheel uses its
// vertical part only.
float InputSystem::MouseAxisValue(const InputAxisBinding& a) const
{
    float v = 0;
    switch (a.mouseAxis) {
    case MouseAxis::X: v = mouseDelta.x; break;
    case MouseAxis::Y: v = mouseDelta.y; break;
    case MouseAxis::Wheel: v = scrollDelta.y; break;
    case MouseAxis::None: break;
    }
    v *= a.sensitivity;
    return a.invert ? -v : v;
}

void InputSystem::UpdateAxes(float dt)
{
    if (!inputMap)
        return;
    // The states match the map's axes by index, so any change of the map rebuilds them and the
    // smoothed values start over.
    if (mapVersion != inputMap->version || axisStates.size() != inputMap->axes.size()) {
        axisStates.assign(inputMap->axes.size(), AxisState{});
        mapVersion = inputMap->version;
    }
    for (size_t i = 0; i < inputMap->axes.size(); ++i) {
        const auto& a = inputMap->axes[i];
        auto& s = axisStates[i];
        if (a.mouseAxis != MouseAxis::None) {
            s.value = MouseAxisValue(a);
            continue;
        }
        float target = RawKeyAxis(a);
        if (target != 0) {
            // Snap drops a value of the opposite sign to 0 before moving. With value 0.5, target
            // -1, sensitivity 3 and a step of 0.1 seconds, the result is -0.3; without snap it is
            // 0.2.
            if (a.snap && s.value * target < 0)
                s.value = 0;
            s.value = MoveTowards(s.value, target, a.sensitivity * dt);
        } else {
            // With no key held the value falls back to zero at the gravity rate: 0.5 with gravity
            // 3 and 0.1 seconds gives 0.2.
            s.value = MoveTowards(s.value, 0, a.gravity * dt);
        }
    }
}

// ---- Queries ----

bool InputSystem::GetKey(KeyCode key) const
{
    // A result of 0 or more means the key code names a mouse button, whose state lives in the
    // mouse arrays and not in the key sets.
    int mb = MouseButtonOfKey(key);
    return mb >= 0 ? mouseHeld[mb] : keysHeld.count(key) > 0;
}

bool InputSystem::GetKeyDown(KeyCode key) const
{
    int mb = MouseButtonOfKey(key);
    return mb >= 0 ? mouseDown[mb] : keysDown.count(key) > 0;
}

bool InputSystem::GetKeyUp(KeyCode key) const
{
    int mb = MouseButtonOfKey(key);
    return mb >= 0 ? mouseUp[mb] : keysUp.count(key) > 0;
}

// Covers keyboard keys and mouse buttons; touches and simulated named buttons do not count.
bool InputSystem::AnyKey() const
{
    if (!keysHeld.empty())
        return true;
    for (bool b : mouseHeld)
        if (b)
            return true;
    return false;
}

bool InputSystem::AnyKeyDown() const
{
    if (!keysDown.empty())
        return true;
    for (bool b : mouseDown)
        if (b)
            return true;
    return false;
}

// The range test comes first and keeps an invalid number from indexing the array.
bool InputSystem::GetMouseButton(int button) const { return ValidButton(button) && mouseHeld[button]; }
bool InputSystem::GetMouseButtonDown(int button) const { return ValidButton(button) && mouseDown[button]; }
bool InputSystem::GetMouseButtonUp(int button) const { return ValidButton(button) && mouseUp[button]; }

Touch InputSystem::GetTouch(int index) const
{
    // An index out of range gives a default touch, so a loop that outlives a touch still gets a
    // value.
    if (index < 0 || index >= TouchCount())
        return Touch{};
    return touches[static_cast<size_t>(index)];
}

// Looks at simulated buttons, then map buttons, then the positive keys of axes with this name.
// Entries sharing a name are all checked, so any one of them can hold the button. Without a map
// only simulated buttons respond.
bool InputSystem::GetButton(std::string_view name) const
{
    if (buttonsHeld.count(name))
        return true;
    if (!inputMap)
        return false;
    for (const auto& b : inputMap->buttons)
        if (b.name == name) {
            if (AnyKeyIn(b.keyCodes, Edge::Held))
                return true;
            for (int m : b.mouseButtons)
                if (GetMouseButton(m))
                    return true;
        }
    for (const auto& a : inputMap->axes)
        if (a.name == name && AnyKeyIn(a.positiveCodes, Edge::Held))
            return true;
    return false;
}

// Reports the press of any single binding, so with two keys bound to a name, pressing the second
// while the first is held counts again.
bool InputSystem::GetButtonDown(std::string_view name) const
{
    if (buttonsDown.count(name))
        return true;
    if (!inputMap)
        return false;
    for (const auto& b : inputMap->buttons)
        if (b.name == name) {
            if (AnyKeyIn(b.keyCodes, Edge::Down))
                return true;
            for (int m : b.mouseButtons)
                if (GetMouseButtonDown(m))
                    return true;
        }
    for (const auto& a : inputMap->axes)
        if (a.name == name && AnyKeyIn(a.positiveCodes, Edge::Down))
            return true;
    return false;
}

// As with presses, one bound key going up is enough, even if another is still held.
bool InputSystem::GetButtonUp(std::string_view name) const
{
    if (buttonsUp.count(name))
        return true;
    if (!inputMap)
        return false;
    for (const auto& b : inputMap->buttons)
        if (b.name == name) {
            if (AnyKeyIn(b.keyCodes, Edge::Up))
                return true;
            for (int m : b.mouseButtons)
                if (GetMouseButtonUp(m))
                    return true;
        }
    for (const auto& a : inputMap->axes)
        if (a.name == name && AnyKeyIn(a.positiveCodes, Edge::Up))
            return true;
    return false;
}

// A simulated value wins outright and is returned as given. Otherwise the entry with the largest
// magnitude among those of this name decides: 0.3 and -0.8 give -0.8.
float InputSystem::GetAxis(std::string_view name) const
{
    auto sim = simulatedAxes.find(name);
    if (sim != simulatedAxes.end())
        return sim->second;
    if (!inputMap)
        return 0;
    float best = 0;
    bool found = false;
    // Also bounded by the states, since the map may have gained axes after the last UpdateAxes().
    for (size_t i = 0; i < inputMap->axes.size() && i < axisStates.size(); ++i) {
        const auto& a = inputMap->axes[i];
        if (a.name != name)
            continue;
        found = true;
        float v = axisStates[i].value;
        // The dead zone applies to key axes only; small mouse movements pass through.
        if (a.mouseAxis == MouseAxis::None && std::fabs(v) < a.deadZone)
            v = 0;
        if (std::fabs(v) > std::fabs(best))
            best = v;
    }
    // A name that is no axis but a held button reads as 1.
    if (!found && GetButton(name))
        return 1;
    return best;
}

// Skips smoothing and dead zone by reading the bindings directly. Simulated values shrink to their
// sign, so 0.4 gives 1, while mouse axes keep their full size.
float InputSystem::GetAxisRaw(std::string_view name) const
{
    auto sim = simulatedAxes.find(name);
    if (sim != simulatedAxes.end())
        return sim->second > 0 ? 1.0f : (sim->second < 0 ? -1.0f : 0.0f);
    if (!inputMap)
        return 0;
    float best = 0;
    bool found = false;
    for (const auto& a : inputMap->axes) {
        if (a.name != name)
            continue;
        found = true;
        float v = a.mouseAxis != MouseAxis::None ? MouseAxisValue(a) : RawKeyAxis(a);
        if (std::fabs(v) > std::fabs(best))
            best = v;
    }
    if (!found && GetButton(name))
        return 1;
    return best;
}

int InputSystem::OpenTouchKeyboard(const std::string& text, TouchKeyboardType type, bool secure, int characterLimit)
{
    // Taken before the reset below wipes it. The number rises with each opening, so a caller can
    // tell its own session from a later one.
    int session = keyboard.session + 1;
    keyboard = TouchKeyboardState{};
    keyboard.open = true;
    keyboard.status = TouchKeyboardStatus::Visible;
    keyboard.type = type;
    keyboard.secure = secure;
    keyboard.characterLimit = characterLimit < 0 ? 0 : characterLimit;
    keyboard.text = LimitText(text, keyboard.characterLimit);
    keyboard.session = session;
    return session;
}

void InputSystem::CloseTouchKeyboard()
{
    if (!keyboard.open)
        return;
    keyboard.open = false;
    // A finished or cancelled keyboard keeps that result; only one still showing is marked as
    // having lost focus. The text stays readable.
    if (keyboard.status == TouchKeyboardStatus::Visible)
        keyboard.status = TouchKeyboardStatus::LostFocus;
}

// Asks the map alone, so a button that exists only through simulated events is not defined.
bool InputSystem::IsButtonDefined(std::string_view name) const { return inputMap && inputMap->Defines(name); }

} // namespace Engine
