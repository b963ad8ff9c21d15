/*
 * Turns mouse, touch, controller and simulated input into one pointer position, one mouse state
 * and one drag state per frame. UpdateInput drives the frame: it counts down the click timers,
 * runs either the touch or the mouse path, then limits the pointer, measures the drag and starts
 * the action lists bound to active inputs. Both paths share RegisterPress, SetDragState and
 * SetDoubleClickState, and their branches test the mouse state of the previous frame before
 * replacing it, so the order of steps matters. UpdateDirectInput and the conversation methods are
 * separate entry points that read the state left behind. The save methods store locks, time scale
 * and active objects, the latter as ids.
 */
#include "framework/input/PlayerInput.h"

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/AdvGame.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Conversation.h"
#include "framework/input/DragBase.h"
#include "framework/input/InputQueries.h"
#include "framework/input/PlayerCursor.h"
#include "framework/input/CursorManager.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/inventory/InventorySettings.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/save/ConstantID.h"
#include "framework/save/SaveData.h"

#include <cmath>

namespace Vask {

namespace {

// Seconds assumed for a frame in which game time stands still, so that timers go on counting and
// divisions by the step stay defined.
constexpr float PausedStep = 0.02f;

Engine::Vec2 ScreenCentre() { return {Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.5f}; }

Engine::Vec2 ClampToScreen(Engine::Vec2 p)
{
    return {std::fmin(std::fmax(p.x, 0.0f), static_cast<float>(Engine::Screen::Width())),
            std::fmin(std::fmax(p.y, 0.0f), static_cast<float>(Engine::Screen::Height()))};
}

// Began is left out on purpose: the first frame of a touch belongs to the press test, and only
// later frames count as holding.
bool IsTouchDown(Engine::TouchPhase phase) { return phase == Engine::TouchPhase::Moved || phase == Engine::TouchPhase::Stationary; }

bool ItemSelected() { return InputQueries::IsItemSelected(); }

bool OverHotspot()
{
    PlayerInteraction* interaction = KickStarter::playerInteraction();
    return interaction && interaction->GetActiveHotspot();
}

} // namespace

// ---- Lifecycle ----

void PlayerInput::OnAwake()
{
    // Without settings the movement method counts as None, which still sets the lock. The
    // controller pointer starts mid-screen, since its axes only move it from where it is.
    SettingsManager* settings = KickStarter::settingsManager();
    InitialiseCursorLock(settings ? settings->movementMethod : MovementMethod::None);
    xboxCursor = ScreenCentre();
}

void PlayerInput::InitialiseCursorLock(MovementMethod movementMethod)
{
    // The two forced modes win over toggleCursorOn but leave its value alone, so the toggle
    // applies again once the force is lifted. Both input paths repeat this choice each time they
    // run.
    if (forceGameplayCursor == ForceGameplayCursor::KeepLocked)
        cursorIsLocked = true;
    else if (forceGameplayCursor == ForceGameplayCursor::KeepUnlocked)
        cursorIsLocked = false;
    else
        cursorIsLocked = toggleCursorOn;
    // This only warns; the lock stays as chosen above.
    if (cursorIsLocked && movementMethod != MovementMethod::FirstPerson)
        VaskDebug::LogWarning("Starting a non-First Person game with a locked cursor - is this correct?");
}

// ---- State helpers ----

bool PlayerInput::InCutscene() const
{
    // Without a state handler this query and the two below answer false, so the game then counts
    // as neither in a cutscene, in gameplay nor paused.
    StateHandler* s = KickStarter::stateHandler();
    return s && s->gameState() == GameState::Cutscene;
}

bool PlayerInput::InGameplay() const
{
    StateHandler* s = KickStarter::stateHandler();
    return s && s->IsInGameplay();
}

bool PlayerInput::IsPaused() const
{
    StateHandler* s = KickStarter::stateHandler();
    return s && s->gameState() == GameState::Paused;
}

float PlayerInput::GetDeltaTime() const
{
    // The result is above zero even when paused or when the time scale is zero. UpdateDrag divides
    // by it, so that must stay true.
    float dt = Engine::Time::DeltaTime();
    if (dt <= 0.0f || IsPaused())
        return PausedStep;
    return dt;
}

Engine::Vec2 PlayerInput::GetInvertedMouse() const
{
    // mousePosition counts y from the bottom edge, this from the top: on a screen 1080 high, y 200
    // becomes 880. Drag start, drag end and dragVector use this form, so a positive y there means
    // downwards.
    return {mousePosition.x, static_cast<float>(Engine::Screen::Height()) - mousePosition.y};
}

void PlayerInput::ResetClick()
{
    // Starts the click block as if a click had just happened: RegisterPress takes no new single
    // click until clickTime has run out.
    hasUnclickedSinceClick = false;
    clickTime = clickDelay;
}

bool PlayerInput::IsDragMoveSpeedOverWalkThreshold() const
{
    // Despite its name, dragSpeed is the distance in pixels between the drag start and the
    // pointer. With a threshold of 5, the drag must be longer than 50 pixels.
    return dragSpeed > SettingsManager::InUse().dragWalkThreshold * 10.0f;
}

float PlayerInput::GetDragMovementSlowDown() const
{
    DragBase* held = dragObject.Get();
    if (!held)
        return 1.0f;
    // A factor for the movement speed: 1 means no slowing, and a held object reporting 0.3 gives
    // 0.7.
    return 1.0f - held->GetSlowDown();
}

bool PlayerInput::IsInConversation(bool alsoPendingOption) const
{
    return activeConversation.Get() != nullptr || (alsoPendingOption && pendingOptionConversation.Get() != nullptr);
}

bool PlayerInput::IsCursorReadable() const
{
    SettingsManager* settings = KickStarter::settingsManager();
    // The pointer has no meaning only on a touch screen with no press under way. The exceptions
    // below are a dragged item and the offset cursor, which keeps its place after the finger
    // lifts.
    if (!settings || settings->inputMethod != InputMethod::TouchScreen || mouseState != MouseState::Normal)
        return true;
    const SettingsManager& is = SettingsManager::InUse();
    if (RuntimeInventory::Settings().InventoryDragDrop() && ItemSelected())
        return true;
    return is.offsetTouchCursor && settings->movementMethod != MovementMethod::FirstPerson;
}

bool PlayerInput::IsDragObjectHeld(const DragBase* object) const
{
    // A null object never counts as held, even when nothing is being dragged and both sides would
    // compare equal.
    return object && dragObject.Get() && dragObject.Get() == object;
}

void PlayerInput::SetDragObject(DragBase* object) { dragObject = object; }

void PlayerInput::LetGoOfDragObject()
{
    // The reference is cleared before LetGo is called, so code run from LetGo already finds
    // nothing held and cannot release the same object twice through here.
    DragBase* held = dragObject.Get();
    dragObject.Reset();
    if (held)
        held->LetGo();
}

void PlayerInput::SetSimulatedCursorPosition(Engine::Vec2 position)
{
    // Both must be set: with a controller, UpdateMouseInput rebuilds mousePosition from
    // xboxCursor, so changing mousePosition alone would last only until then. With a mouse, the
    // real pointer takes over at the next update.
    xboxCursor = position;
    mousePosition = position;
}

// ---- Engine queries ----

bool PlayerInput::IsDefined(const std::string& name, bool showError) const
{
    // A simulated name passes even if the engine's input map lacks it; otherwise the queries below
    // would reject the simulated press before asking the engine.
    if (SettingsManager::InUse().assumeInputsDefined || simulatedButtons.count(name) || simulatedAxes.count(name) ||
        Engine::Input::IsButtonDefined(name))
        return true;
    if (showError)
        VaskDebug::LogWarning("The input '" + name + "' is not defined - please define it in the engine's input map.");
    return false;
}

bool PlayerInput::InputGetButtonDown(const std::string& name, bool showError) const
{
    // An empty name means that no input is assigned. It returns before IsDefined, so it raises no
    // warning; the queries below do the same.
    if (name.empty())
        return false;
    return IsDefined(name, showError) && Engine::Input::GetButtonDown(name);
}

bool PlayerInput::InputGetButtonUp(const std::string& name, bool showError) const
{
    if (name.empty())
        return false;
    return IsDefined(name, showError) && Engine::Input::GetButtonUp(name);
}

bool PlayerInput::InputGetButton(const std::string& name, bool showError) const
{
    if (name.empty())
        return false;
    return IsDefined(name, showError) && Engine::Input::GetButton(name);
}

float PlayerInput::InputGetAxis(const std::string& name, bool showError) const
{
    if (name.empty())
        return 0.0f;
    return IsDefined(name, showError) ? Engine::Input::GetAxis(name) : 0.0f;
}

float PlayerInput::InputGetAxisRaw(const std::string& name, bool showError) const
{
    if (name.empty())
        return 0.0f;
    return IsDefined(name, showError) ? Engine::Input::GetAxisRaw(name) : 0.0f;
}

bool PlayerInput::InputGetMouseButton(int button) const
{
    return Engine::Input::GetMouseButton(button);
}

bool PlayerInput::InputGetMouseButtonDown(int button) const
{
    return Engine::Input::GetMouseButtonDown(button);
}

Engine::Vec2 PlayerInput::InputMousePosition(bool locked) const
{
    // A locked cursor reports the middle of the screen, whatever the mouse does.
    return locked ? ScreenCentre() : Engine::Input::MousePosition();
}

Engine::Vec2 PlayerInput::InputTouchPosition() const
{
    // Reads the first touch without checking that there is one; UpdateTouchInput calls it only
    // when at least one finger is down.
    return Engine::Input::GetTouch(0).position;
}

Engine::TouchPhase PlayerInput::InputTouchPhase(int index) const
{
    return Engine::Input::GetTouch(index).phase;
}

Engine::Vec2 PlayerInput::InputGetFreeAim(bool) const
{
    // Free aim belongs to first-person games, which this framework does not run.
    return Engine::Vec2{0, 0};
}

bool PlayerInput::InputAnyKey() const { return Engine::Input::AnyKey(); }

// ---- Simulated input ----

void PlayerInput::SimulateInput(SimulateInputType type, const std::string& name, float value)
{
    // An empty name or a missing input system makes this a no-op, and the name is not recorded
    // either. For buttons the value is ignored.
    Engine::InputSystem* system = Engine::InputSystem::Current();
    if (name.empty() || !system)
        return;
    Engine::InputEvent e;
    e.text = name;
    if (type == SimulateInputType::Button) {
        // Down and up together: the engine keeps the press for one whole frame and releases it in the next.
        e.kind = Engine::InputEventKind::ButtonDown;
        system->Push(e);
        e.kind = Engine::InputEventKind::ButtonUp;
        system->Push(e);
        simulatedButtons.insert(name);
    } else {
        // The axis value travels in the x part of delta. The name is kept so that IsDefined
        // accepts it and StopSimulatingInput knows which axes to reset.
        e.kind = Engine::InputEventKind::Axis;
        e.delta = {value, 0};
        system->Push(e);
        simulatedAxes.insert(name);
    }
}

void PlayerInput::StopSimulatingInput()
{
    // Only axes need a closing event, because SimulateInput already pushes the release of a button
    // with its press. Both name sets are emptied even without an input system, after which
    // IsDefined again relies on the input map.
    if (Engine::InputSystem* system = Engine::InputSystem::Current())
        for (const std::string& name : simulatedAxes) {
            Engine::InputEvent e;
            e.kind = Engine::InputEventKind::Axis;
            e.text = name;
            system->Push(e);
        }
    simulatedAxes.clear();
    simulatedButtons.clear();
}

// ---- Game speed ----

void PlayerInput::SetTimeScale(float scale)
{
    // Zero and negative scales are ignored, so neither a time curve nor a loaded save can stop the
    // game through this method.
    if (scale <= 0)
        return;
    // The scale is remembered even while paused, but passed to the engine only when not paused, so
    // that setting it does not set a paused game moving.
    timeScale = scale;
    if (!IsPaused())
        Engine::Time::SetTimeScale(scale);
}

void PlayerInput::SetTimeCurve(const Engine::Curve& _timeCurve)
{
    timeCurve = _timeCurve;
    Engine::World* world = Engine::World::Current();
    // The curve is timed in real time. If it ran on game time, a curve that slows the game would
    // also slow its own progress.
    changeTimeStart = world ? world->time.realtimeSinceStartup : 0.0;
}

void PlayerInput::UpdateTimeCurve()
{
    if (!timeCurve)
        return;
    Engine::World* world = Engine::World::Current();
    float t = static_cast<float>((world ? world->time.realtimeSinceStartup : 0.0) - changeTimeStart);
    // Past the last key the final value is applied once and stays as the time scale; without that,
    // a long frame could skip the end of the curve. An empty curve is dropped with no change.
    if (timeCurve->Empty() || t > timeCurve->LastTime()) {
        if (!timeCurve->Empty())
            SetTimeScale(timeCurve->keys.back().value);
        timeCurve.reset();
        return;
    }
    SetTimeScale(timeCurve->Evaluate(t));
}

// ---- The frame ----

void PlayerInput::UpdateInput()
{
    // 1. – 3. Time curve, click timers, skipped movie
    UpdateTimeCurve();
    float dt = GetDeltaTime();
    // Both timers run down at four units per second: a clickDelay of 0.4 blocks for about 0.1
    // seconds, and a doubleClickDelay of 1 lasts about 0.25.
    clickTime = std::fmax(0.0f, clickTime - 4.0f * dt);
    doubleClickTime = std::fmax(0.0f, doubleClickTime - 4.0f * dt);
    skippedMovie = false;
    // Works once per assigned key, since the key is cleared on use. skippedMovie stays true until
    // the next update, which keeps the same press from also ending the cutscene below.
    if (!skipMovieKey.empty() && !IsPaused() && InputGetButtonDown(skipMovieKey)) {
        skipMovieKey.clear();
        skippedMovie = true;
    }

    // 4. Nothing more without a state handler or settings, but the drag line
    StateHandler* state = KickStarter::stateHandler();
    SettingsManager* settings = KickStarter::settingsManager();
    if (!state || !settings) {
        UpdateDragLine();
        return;
    }

    // 5. Last cursor position, cursor toggle, ending a cutscene
    lastMousePosition = mousePosition;
    if (state->IsInGameplay() && InputGetButtonDown("ToggleCursor"))
        ToggleCursor();
    if (state->gameState() == GameState::Cutscene && !skippedMovie && InputGetButtonDown("EndCutscene"))
        if (ActionListManager* lists = KickStarter::actionListManager())
            lists->EndCutscene();

    // 6. Input by method
    const SettingsManager& is = SettingsManager::InUse();
    // The argument selects drag-cursor mode, in which the finger pushes the pointer along instead
    // of the pointer jumping to the finger. First-person movement excludes it.
    if (settings->inputMethod == InputMethod::TouchScreen)
        UpdateTouchInput(is.offsetTouchCursor && settings->movementMethod != MovementMethod::FirstPerson);
    else
        UpdateMouseInput(settings->inputMethod == InputMethod::KeyboardOrController);

    // 7. No free aim while walking to a hotspot
    if (InputQueries::IsPlayerMovingToHotspot())
        freeAim = {0, 0};

    // 8. Cursor-icon buttons
    if (state->IsInGameplay() && settings->interactionMethod == Vask_InteractionMethod::ChooseInteractionThenHotspot)
        DetectCursorInputs();

    // 11. Cursor limits, drag and active inputs
    mousePosition = InputQueries::LimitToAspect(mousePosition);
    // SetDragState asks for this when a drag begins. Levelling the two positions makes the first
    // deltaDragMouse zero, so a pointer that jumped to a new touch does not jerk what is dragged.
    // It must come after the limit above and before UpdateDrag.
    if (resetMouseDelta) {
        lastMousePosition = mousePosition;
        resetMouseDelta = false;
    }
    if (mouseState == MouseState::Normal) {
        hasUnclickedSinceClick = true;
        canDragMoveable = true;
    }
    UpdateDrag();
    // Measured after the input step, so SetDragState works with the vector of the previous frame.
    // With no drag the vector is zero, which gives a new drag a clean start.
    if (dragState != DragState::None) {
        dragVector = GetInvertedMouse() - dragStartPosition;
        dragSpeed = dragVector.Magnitude();
    } else {
        dragVector = {0, 0};
        dragSpeed = 0.0f;
    }
    UpdateActiveInputs();
    mouseIsOnScreen = mousePosition.x >= 0 && mousePosition.y >= 0 && mousePosition.x <= Engine::Screen::Width() &&
                      mousePosition.y <= Engine::Screen::Height();

    // 12. Drag line
    UpdateDragLine();
}

// touchTime drives drag-cursor mode: 0 is idle, a positive value is how long the finger has been
// down, and -1 means that a short tap has just ended and is to click in this frame.
void PlayerInput::UpdateTouchInput(bool dragCursorMode)
{
    const SettingsManager& is = SettingsManager::InUse();
    const bool paused = IsPaused();
    const int n = Engine::Input::TouchCount();

    // 1. Cursor lock
    if (forceGameplayCursor == ForceGameplayCursor::KeepLocked)
        cursorIsLocked = true;
    else if (forceGameplayCursor == ForceGameplayCursor::KeepUnlocked)
        cursorIsLocked = false;
    else
        cursorIsLocked = toggleCursorOn;

    // 2. Cursor position
    if (cursorIsLocked) {
        // A locked cursor ignores the finger's position, but the press and drag states below still
        // follow the touch.
        mousePosition = ScreenCentre();
    } else if (n >= 1) {
        if (dragCursorMode) {
            // The pointer moves only once the touch has outlasted touchThreshold, so a tap clicks
            // where the pointer already is instead of shifting it.
            if (touchTime > touchThreshold && n == 1 && InputTouchPhase(0) == Engine::TouchPhase::Moved) {
                Engine::Touch touch = Engine::Input::GetTouch(0);
                // The finger's step covers its own time span, so it is scaled to the frame: over
                // 0.01 seconds in a frame of 0.02 it counts double. While paused a fixed factor is
                // used, since game time cannot serve as a measure.
                Engine::Vec2 move = touch.deltaPosition;
                if (paused)
                    move *= 1.7f;
                else if (touch.deltaTime > 0.0f) // a touch's own step of 0 would divide by zero: unscaled
                    move *= Engine::Time::DeltaTime() / touch.deltaTime;
                mousePosition = ClampToScreen(mousePosition + move);
            }
        } else {
            // With no finger down this is not reached, and the pointer stays where the last touch
            // left it.
            mousePosition = InputTouchPosition();
        }
    }

    // 3. Drag start
    if (mouseState == MouseState::Normal)
        dragState = DragState::None;
    // touchTime advances only in drag-cursor mode. Until the threshold passes, the drag start
    // stays on the pointer, so the drag is measured from the moment the pointer may move.
    if (touchTime > 0.0f && touchTime < touchThreshold)
        dragStartPosition = GetInvertedMouse();

    // 4. – 5. A press, or the other touch states
    const Engine::TouchPhase phase0 = n >= 1 ? InputTouchPhase(0) : Engine::TouchPhase::Ended;
    const bool began = n == 1 && phase0 == Engine::TouchPhase::Began;
    // A press is a single finger landing, but in drag-cursor mode outside cutscenes it is instead
    // the frame after a short tap, marked by -1.
    const bool press = (began && InCutscene()) || (began && !dragCursorMode) || touchTime == -1.0f;
    if (press) {
        // With this option a touch landing during pause does nothing yet; the click is raised
        // further down when the held finger lifts.
        if (is.touchUpWhenPaused && paused)
            mouseState = MouseState::Normal;
        else if (mouseState == MouseState::Normal)
            RegisterPress(true);
    } else if (n == 2 && InputTouchPhase(1) == Engine::TouchPhase::Began) {
        // A second finger landing stands for the right button.
        mouseState = MouseState::RightClick;
    } else if (n == 1 && IsTouchDown(phase0)) {
        mouseState = MouseState::HeldDown;
        SetDragState();
    } else if (mouseState == MouseState::HeldDown && dragState == DragState::None && clickTime <= 0.0f &&
               !(dragCursorMode && touchTime > 0.0f && touchTime < touchThreshold)) {
        // In drag-cursor mode a short touch clicks on the next frame instead of letting go.
        if (is.touchUpWhenPaused && paused) {
            // The click delayed during pause. It sets the same timers as a single click in
            // RegisterPress, so that the click block and the double-click window work alike.
            mouseState = MouseState::SingleClick;
            clickTime = clickDelay;
            doubleClickTime = doubleClickDelay;
            hasUnclickedSinceClick = false;
        } else {
            mouseState = MouseState::LetGo;
        }
    } else {
        mouseState = MouseState::Normal;
    }

    // 6. Double-click memory
    SetDoubleClickState();

    // 7. Touch time in drag-cursor mode
    if (dragCursorMode) {
        // With a threshold of 0.2, a touch lifted after 0.1 seconds gives -1, clicks in the next
        // frame and then returns to 0. One lifted after 0.3 goes straight to 0 and does not click.
        const bool touching = n >= 1 && phase0 != Engine::TouchPhase::Ended && phase0 != Engine::TouchPhase::Canceled;
        if (touching)
            touchTime = (touchTime < 0.0f ? 0.0f : touchTime) + GetDeltaTime();
        else
            touchTime = (touchTime > 0.0f && touchTime < touchThreshold) ? -1.0f : 0.0f;
    }
}

void PlayerInput::UpdateMouseInput(bool controller)
{
    const float dt = GetDeltaTime();
    if (forceGameplayCursor == ForceGameplayCursor::KeepLocked)
        cursorIsLocked = true;
    else if (forceGameplayCursor == ForceGameplayCursor::KeepUnlocked)
        cursorIsLocked = false;
    else
        cursorIsLocked = toggleCursorOn;

    if (controller) {
        Engine::Vec2 axes{InputGetAxis("CursorHorizontal"), InputGetAxis("CursorVertical")};
        Engine::Vec2 speed{300.0f, 300.0f};
        if (SettingsManager::InUse().scaleCursorSpeedWithScreen)
            speed = {Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.5f};
        // With an axis at 1, a cursorMoveSpeed of 4, a step of 0.02 and the fixed speed of 300,
        // the pointer moves 24 pixels. Clamping the stored position keeps it from running far off
        // screen and needing as long to come back.
        xboxCursor = ClampToScreen({xboxCursor.x + axes.x * cursorMoveSpeed * dt * speed.x, xboxCursor.y + axes.y * cursorMoveSpeed * dt * speed.y});
        // xboxCursor goes on moving while locked; only the reported position is held in the
        // centre.
        mousePosition = cursorIsLocked ? ScreenCentre() : xboxCursor;
    } else {
        mousePosition = InputMousePosition(cursorIsLocked);
    }

    // mouseState still holds last frame's value here, so the drag state outlives the release by
    // one frame. The branches below rely on this to tell the end of a drag from the end of a plain
    // press.
    if (mouseState == MouseState::Normal)
        dragState = DragState::None;

    // Controller mode ignores the physical mouse buttons; the named interaction buttons work in
    // both modes.
    const bool leftDown = (!controller && InputGetMouseButtonDown(0)) || InputGetButtonDown("InteractionA");
    const bool rightDown = (!controller && InputGetMouseButtonDown(1)) || InputGetButtonDown("InteractionB");
    // An override input replaces the normal buttons for holding, not for clicking: a held left
    // button then no longer gives HeldDown.
    const bool held = !dragOverrideInput.empty() ? InputGetButton(dragOverrideInput)
                                                 : ((!controller && InputGetMouseButton(0)) || InputGetButton("InteractionA"));
    const bool gameplay = InGameplay();
    // The override does not pass through RegisterPress as a click does, so its drag start is
    // recorded here.
    if (!dragOverrideInput.empty() && gameplay && InputGetButtonDown(dragOverrideInput))
        dragStartPosition = GetInvertedMouse();

    // The order sets the priority: a left press beats a right press, which beats holding. A click
    // state thus lasts one frame and becomes HeldDown in the next if the button stays down.
    if (leftDown) {
        if (mouseState == MouseState::Normal)
            RegisterPress(gameplay);
    } else if (rightDown) {
        mouseState = MouseState::RightClick;
    } else if (held) {
        mouseState = MouseState::HeldDown;
        SetDragState();
    } else if (mouseState == MouseState::HeldDown && dragState == DragState::None && clickTime <= 0.0f) {
        // LetGo is reported only for a hold that did not become a drag and whose click block has
        // run out. Any other release goes straight to Normal.
        mouseState = MouseState::LetGo;
    } else {
        mouseState = MouseState::Normal;
    }
    SetDoubleClickState();
}

void PlayerInput::RegisterPress(bool recordDragStart)
{
    // The mouse path asks for this only in gameplay, the touch path on each press it registers.
    if (recordDragStart)
        dragStartPosition = GetInvertedMouse();
    // Tested before the click block, so an accepted double click is not swallowed by it.
    // doubleClickTime is not restarted here, unlike for a single click.
    if (CanDoubleClick()) {
        mouseState = MouseState::DoubleClick;
        clickTime = clickDelay;
        hasUnclickedSinceClick = false;
    } else if (clickTime > 0.0f) {
        // Inside the click block: the press is ignored.
    } else {
        mouseState = MouseState::SingleClick;
        clickTime = clickDelay;
        doubleClickTime = doubleClickDelay;
        hasUnclickedSinceClick = false;
    }
}

void PlayerInput::SetDoubleClickState()
{
    // Remembers the last click after mouseState has moved on. lastclickTime falls at normal speed,
    // not four times as fast like clickTime, and it stands still in a LetGo frame.
    switch (mouseState) {
    case MouseState::SingleClick:
    case MouseState::RightClick:
    case MouseState::DoubleClick:
        lastClickWasDouble = mouseState == MouseState::DoubleClick;
        lastclickTime = clickDelay;
        break;
    case MouseState::LetGo:
        lastClickWasDouble = false;
        break;
    default:
        lastclickTime = std::fmax(0.0f, lastclickTime - GetDeltaTime());
        break;
    }
}

void PlayerInput::SetDragState()
{
    // The first matching case below wins, and the choice is made anew in each held frame, so a
    // drag can change its kind while the button is down. The old state is kept to detect the start
    // of a drag.
    const DragState before = dragState;
    SettingsManager* settings = KickStarter::settingsManager();
    const SettingsManager& is = SettingsManager::InUse();
    const bool gameplay = InGameplay();
    const bool gameplayOrNotPaused = gameplay || !IsPaused();
    const bool touch = settings && settings->inputMethod == InputMethod::TouchScreen;

    if (ItemSelected() && RuntimeInventory::Settings().InventoryDragDrop() && gameplayOrNotPaused) {
        // dragVector is last frame's and zero before a drag starts, so with a threshold of 20 an
        // item begins as PreInventory and becomes Inventory one frame after the pointer is 20
        // pixels away.
        dragState = dragVector.Magnitude() >= is.dragDropThreshold ? DragState::Inventory : DragState::PreInventory;
    } else if (activeDragElement.Get() && gameplayOrNotPaused) {
        dragState = DragState::Menu;
    } else if (activeArrows.Get() && touch) {
        dragState = DragState::ScreenArrows;
    } else if (IsDragObjectHeld()) {
        dragState = DragState::Moveable;
    } else if (InputQueries::IsCameraDragControlled() && !OverHotspot()) {
        // An unlocked cursor must travel or move quickly first, so that taps do not nudge the camera.
        const bool moved = (GetInvertedMouse() - dragStartPosition).Magnitude() >= 10.0f || (mousePosition - lastMousePosition).Magnitude() > 1.0f;
        // With an unlocked cursor, a pointer resting 12 pixels from the start keeps the camera
        // drag, while one resting 5 pixels away drops back to None.
        dragState = (cursorIsLocked || moved) ? DragState::_Camera : DragState::None;
    } else {
        const MovementMethod m = settings ? settings->movementMethod : MovementMethod::None;
        // Drag and StraightToCursor move the player by dragging with any input method, the others
        // only on a touch screen, and PointAndClick not at all. The None check below is needed
        // because the touch clause would let None through.
        const bool dragMoves = m == MovementMethod::Drag || m == MovementMethod::StraightToCursor || (m != MovementMethod::PointAndClick && touch);
        if (dragMoves && m != MovementMethod::None && gameplay && !InputQueries::IsMouseOverMenu() && !InputQueries::IsInteractionMenuOn() && !OverHotspot())
            dragState = DragState::Player;
        else
            dragState = DragState::None;
    }
    if (before == DragState::None && dragState != DragState::None)
        resetMouseDelta = true;
}

void PlayerInput::UpdateDrag()
{
    // Pointer speed in pixels per second. While paused it is based on the fixed step, not on real
    // time.
    deltaDragMouse = (mousePosition - lastMousePosition) / GetDeltaTime();
    if (dragObject.Get() && !InGameplay())
        LetGoOfDragObject();
}

void PlayerInput::DetectCursorInputs()
{
    CursorManager* cursors = KickStarter::cursorManager();
    // The button is asked for last, so a missing Icon_Walk is not looked up when the icon inputs
    // are switched off.
    if (!cursors || !cursors->allowIconInput || !cursors->allowWalkCursor || !InputGetButtonDown("Icon_Walk"))
        return;
    if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
        inventory->SetNull();
    if (PlayerCursor* cursor = KickStarter::playerCursor())
        cursor->ResetSelectedCursor();
}

void PlayerInput::UpdateActiveInputs()
{
    SettingsManager* settings = KickStarter::settingsManager();
    StateHandler* state = KickStarter::stateHandler();
    if (!settings || !state)
        return;
    ActionListAssetManager* running = KickStarter::actionListAssetManager();
    for (ActiveInput& input : settings->activeInputs) {
        if (!input.isEnabled || !input.TestForInput())
            continue;
        // The game state is read anew for each entry, so a list started earlier in this loop that
        // changes the state also decides which later entries may run.
        if (state->gameState() != input.gameState || !input.actionListAsset)
            continue;
        // A list that is still running is not started again, so an input that stays active does
        // not restart it each frame.
        if (running && running->IsListRunning(input.actionListAsset.get()))
            continue;
        AdvGame::RunActionListAsset(input.actionListAsset);
    }
}

void PlayerInput::UpdateDragLine()
{
    SettingsManager* settings = KickStarter::settingsManager();
    const bool straight = settings && settings->movementMethod == MovementMethod::StraightToCursor;
    const bool dragging = dragState == DragState::Player && !straight;
    // The event below is raised whether or not there is a drag; with none, both ends are zero, so
    // listeners also learn that the line has gone. StraightToCursor drags count as none here.
    dragEndPosition = dragging ? GetInvertedMouse() : Engine::Vec2{0, 0};
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnUpdateDragLine(dragging ? dragStartPosition : Engine::Vec2{0, 0}, dragEndPosition);

    // A menu drag element follows the held press; it is let go with the press.
    if (activeDragElement.Get() && mouseState != MouseState::HeldDown)
        activeDragElement.Reset();
}

// ---- Conversations ----

void PlayerInput::DetectConversationKeys()
{
    SettingsManager* settings = KickStarter::settingsManager();
    Conversation* conversation = activeConversation.Get();
    if (!conversation || !settings || !settings->runConversationsWithKeys)
        return;
    for (int i = 1; i <= 9; ++i)
        if (InputGetButtonDown("DialogueOption" + std::to_string(i))) {
            // Buttons count from 1 and options from 0, so DialogueOption3 runs option 2. Returning
            // at once limits a call to one option, even if several buttons are pressed.
            conversation->RunOption(i - 1, false);
            return;
        }
}

void PlayerInput::DetectConversationInputs() { DetectConversationKeys(); }
void PlayerInput::DetectConversationNumerics() { DetectConversationKeys(); }

// ---- Direction input ----

void PlayerInput::UpdateDirectInput()
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (!settings)
        return;
    const SettingsManager& is = SettingsManager::InUse();
    const bool touch = settings->inputMethod == InputMethod::TouchScreen;
    const MovementMethod m = settings->movementMethod;

    // An active arrow prompt takes the direction input for itself: moveKeys and the running flag
    // are not updated while it is there.
    if (ArrowPrompt* arrows = activeArrows.Get()) {
        // The vertical axis is negated to match dragVector, where y points down, so pushing up
        // gives a negative y and presses button 0.
        Engine::Vec2 v{InputGetAxis("Horizontal"), -InputGetAxis("Vertical")};
        if (touch && dragState == DragState::ScreenArrows) {
            // Brings the drag to the scale of an axis: with thresholds 5 and 20 the divisor is
            // 100, so 96 pixels give 0.96 and just pass the 0.95 needed on touch. A zero divisor
            // counts as no input.
            float scale = is.dragRunThreshold * is.dragWalkThreshold;
            v = scale != 0.0f ? dragVector / scale : Engine::Vec2{0, 0};
        }
        const float threshold = settings->inputMethod == InputMethod::MouseAndKeyboard ? 0.05f : 0.95f;
        if (v.y < -threshold)
            arrows->DoButtonPress(0);
        else if (v.y > threshold)
            arrows->DoButtonPress(1);
        // Tested apart from the vertical direction, so a diagonal can press two arrows in one
        // call.
        if (v.x < -threshold)
            arrows->DoButtonPress(2);
        else if (v.x > threshold)
            arrows->DoButtonPress(3);
    } else if (m != MovementMethod::PointAndClick) {
        // For these methods moveKeys is the drag itself, in pixels and not limited to 1. Its y is
        // flipped because drags count downwards and keys upwards.
        const bool dragBased = m == MovementMethod::Drag || (m == MovementMethod::Direct && settings->directTouchScreen == DirectTouchScreen::DragBased);
        if (touch && dragBased)
            moveKeys = dragState == DragState::Player ? Engine::Vec2{dragVector.x, -dragVector.y} : Engine::Vec2{0, 0};
        else
            moveKeys = {InputGetAxis("Horizontal"), InputGetAxis("Vertical")};
        // Each lock stops only its own direction, so with up locked the player can still move
        // down.
        if ((isUpLocked && moveKeys.y > 0) || (isDownLocked && moveKeys.y < 0))
            moveKeys.y = 0;
        if ((isLeftLocked && moveKeys.x < 0) || (isRightLocked && moveKeys.x > 0))
            moveKeys.x = 0;

        if (touch) {
            // A drag start of exactly zero counts as no drag. With a dragRunThreshold of 8, the
            // player runs once the drag is longer than 80 pixels.
            playerIsControlledRunning = dragStartPosition != Engine::Vec2{0, 0} && dragSpeed > is.dragRunThreshold * 10.0f;
        } else {
            bool run = InputGetAxis("Run") > 0.1f || InputGetButton("Run");
            if (InputGetButtonDown("ToggleRun"))
                toggleRun = !toggleRun;
            // The toggle inverts the Run input: with it on, the player runs by default and walks
            // while Run is held. Other movement methods follow Run alone.
            if (m == MovementMethod::Direct || m == MovementMethod::FirstPerson)
                run = run != toggleRun;
            playerIsControlledRunning = run;
        }
        // Applied last, so a run lock overrides drag length, button and toggle alike.
        if (runLock == PlayerMoveLock::AlwaysWalk)
            playerIsControlledRunning = false;
        else if (runLock == PlayerMoveLock::AlwaysRun)
            playerIsControlledRunning = true;
        // Must follow the direction locks: with up locked, keys of (0.6, 0.8) become (0.6, 0) and
        // still move sideways under FourDirections. Limited first, they would become (0, 0.8) and
        // then be cancelled.
        CreateMoveKeys();
    }

}

void PlayerInput::CreateMoveKeys()
{
    switch (SettingsManager::InUse().limitDirectMovement) {
    case LimitDirectMovement::FourDirections:
        // The stronger axis wins, and a tie goes to the vertical one: (1, 1) becomes (0, 1).
        if (std::fabs(moveKeys.x) > std::fabs(moveKeys.y))
            moveKeys.y = 0;
        else
            moveKeys.x = 0;
        break;
    case LimitDirectMovement::EightDirections: {
        float length = moveKeys.Magnitude();
        if (length <= 0.0f)
            break;
        constexpr float step = 3.14159265f / 4.0f;
        // Turns the direction to the nearest multiple of 45 degrees and keeps the length: (0.9,
        // 0.2) points at about 12.5 degrees, snaps to 0 and becomes about (0.92, 0).
        float angle = std::round(std::atan2(moveKeys.y, moveKeys.x) / step) * step;
        moveKeys = {std::cos(angle) * length, std::sin(angle) * length};
        // Sine and cosine leave tiny remainders on an axis that should be still, such as the
        // cosine of a quarter turn. They are set to exactly zero so that they do not pass for
        // movement.
        if (std::fabs(moveKeys.x) < 1e-6f)
            moveKeys.x = 0;
        if (std::fabs(moveKeys.y) < 1e-6f)
            moveKeys.y = 0;
        break;
    }
    default:
        break;
    }
}

// ---- Saves ----

void PlayerInput::SaveMainData(MainData& mainData) const
{
    // Saves the stored scale, not the engine's current one, so a save made while paused keeps the
    // speed of play. Scene objects are written as ids, with 0 for none.
    mainData.timeScale = timeScale;
    ArrowPrompt* arrows = activeArrows.Get();
    mainData.activeArrows = arrows ? ConstantID::Of(&arrows->GetObject()) : 0;
    Conversation* conversation = activeConversation.Get();
    mainData.activeConversation = conversation ? ConstantID::Of(&conversation->GetObject()) : 0;
    mainData.canKeyboardControlMenusDuringGameplay = canKeyboardControlMenusDuringGameplay;
}

void PlayerInput::LoadMainData(const MainData& mainData)
{
    // Goes through SetTimeScale, so a saved scale of zero or less leaves the current one in place,
    // and loading while paused does not change the engine's scale.
    SetTimeScale(mainData.timeScale);
    activeArrows = ConstantID::FindComponent<ArrowPrompt>(mainData.activeArrows);
    activeConversation = ConstantID::FindComponent<Conversation>(mainData.activeConversation);
    canKeyboardControlMenusDuringGameplay = mainData.canKeyboardControlMenusDuringGameplay;
    // Three cases: 0 or less leaves the toggle as it is, 1 turns it on and a larger value turns it
    // off.
    if (mainData.toggleCursorState > 0)
        toggleCursorOn = mainData.toggleCursorState == 1;
}

void PlayerInput::SavePlayerData(PlayerData& playerData) const
{
    playerData.playerUpLock = isUpLocked;
    playerData.playerDownLock = isDownLocked;
    playerData.playerLeftlock = isLeftLocked;
    playerData.playerRightLock = isRightLocked;
    playerData.playerRunLock = static_cast<int>(runLock);
    playerData.playerFreeAimLock = freeAimLock;
}

void PlayerInput::LoadPlayerData(const PlayerData& playerData)
{
    isUpLocked = playerData.playerUpLock;
    isDownLocked = playerData.playerDownLock;
    isLeftLocked = playerData.playerLeftlock;
    isRightLocked = playerData.playerRightLock;
    // The number is checked before the cast, because a value outside the four accepted ones would
    // match no case. A saved 7, for example, loads as Free.
    runLock = playerData.playerRunLock >= 0 && playerData.playerRunLock <= 3 ? static_cast<PlayerMoveLock>(playerData.playerRunLock) : PlayerMoveLock::Free;
    freeAimLock = playerData.playerFreeAimLock;
}

void PlayerInput::VisitFields(Engine::FieldVisitor& v)
{
    // Only configuration is listed; passing state such as the mouse state, the drag and the timers
    // is left out. The quoted names are what the visitor receives, so renaming a member does not
    // require changing them.
    v.Field("clickDelay", clickDelay);
    v.Field("doubleClickDelay", doubleClickDelay);
    v.Field("touchThreshold", touchThreshold);
    v.Field("runLock", runLock);
    v.Field("toggleCursorOn", toggleCursorOn);
    v.Field("forceGameplayCursor", forceGameplayCursor);
    v.Field("cursorMoveSpeed", cursorMoveSpeed);
    v.Field("timeScale", timeScale);
    v.Field("skipMovieKey", skipMovieKey);
    v.Field("dragOverrideInput", dragOverrideInput);
    v.Field("menuButtonInput", menuButtonInput);
    v.Field("canCycleInteractionInput", canCycleInteractionInput);
    v.Field("canKeyboardControlMenusDuringGameplay", canKeyboardControlMenusDuringGameplay);
}

} // namespace Vask
