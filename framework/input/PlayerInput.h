#pragma once
// Turns the engine's touches, mouse, named buttons and axes into the framework's input state: the cursor, the
// click state, the drag state and vector, direction keys, locks and the game's time scale. The state handler
// updates it each frame; consumers read the getters and reset the clicks they use.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector.h"
#include "framework/input/InputTypes.h"

#include <optional>
#include <set>
#include <string>

namespace Vask {

class Conversation;
class ArrowPrompt;
class DragBase;
enum class MovementMethod;
struct MainData;
struct PlayerData;

class PlayerInput : public Engine::Component {
    ENGINE_TYPE(PlayerInput)
public:
    MouseState mouseState = MouseState::Normal;
    DragState dragState = DragState::None;
    /// Screen pixels, origin bottom-left.
    Engine::Vec2 mousePosition{0, 0};
    Engine::Vec2 lastMousePosition{0, 0};
    /// Seconds loaded into the click and double-click timers after a click.
    float clickDelay = 0.3f;
    float doubleClickDelay = 1.0f;
    float clickTime = 0.0f;
    float doubleClickTime = 0.0f;
    float lastclickTime = 0.0f;
    bool lastClickWasDouble = false;
    bool hasUnclickedSinceClick = false;
    /// Seconds of the current touch in drag-cursor mode; −1 right after a short tap was released.
    float touchTime = 0.0f;
    float touchThreshold = 0.2f;
    /// Pixels, y measured from the top.
    Engine::Vec2 dragStartPosition{0, 0};
    Engine::Vec2 dragEndPosition{0, 0};
    Engine::Vec2 dragVector{0, 0};
    float dragSpeed = 0.0f;
    /// Cursor velocity, pixels per second.
    Engine::Vec2 deltaDragMouse{0, 0};
    Engine::Vec2 moveKeys{0, 0};
    bool playerIsControlledRunning = false;
    bool toggleRun = false;
    PlayerMoveLock runLock = PlayerMoveLock::Free;
    bool isUpLocked = false;
    bool isDownLocked = false;
    bool isLeftLocked = false;
    bool isRightLocked = false;
    bool freeAimLock = false;
    bool isJumpLocked = false;
    bool cursorIsLocked = false;
    bool toggleCursorOn = false;
    ForceGameplayCursor forceGameplayCursor = ForceGameplayCursor::None;
    float cursorMoveSpeed = 4.0f;
    /// The controller-driven cursor, screen pixels.
    Engine::Vec2 xboxCursor{0, 0};
    Engine::Vec2 freeAim{0, 0};
    /// The game's time scale, restored when a pause ends.
    float timeScale = 1.0f;
    std::optional<Engine::Curve> timeCurve;
    /// Real seconds at which the time curve started.
    double changeTimeStart = 0.0;
    std::string skipMovieKey;
    std::string dragOverrideInput;
    std::string menuButtonInput;
    Engine::Ref<Engine::Component> activeDragElement;
    Engine::Ref<DragBase> dragObject;
    Engine::Ref<ArrowPrompt> activeArrows;
    Engine::Ref<Conversation> activeConversation;
    Engine::Ref<Conversation> pendingOptionConversation;
    Engine::Ref<Engine::Component> activeContainer;
    bool canCycleInteractionInput = true;
    bool canKeyboardControlMenusDuringGameplay = false;
    bool mouseIsOnScreen = true;
    bool resetMouseDelta = false;
    bool canDragMoveable = false;


    // ---- Called by the state handler ----
    /// Initialises the cursor lock and the controller cursor.
    virtual void OnAwake();
    /// Locks or frees the cursor as the gameplay-cursor setting asks, warning when a game that is not
    /// first-person starts locked.
    void InitialiseCursorLock(MovementMethod movementMethod);
    /// Conversation number keys (frame pass, while choosing options).
    virtual void DetectConversationInputs();
    /// Conversation number keys in the GUI pass.
    virtual void DetectConversationNumerics();
    /// Once per frame: timers, click and drag state, cursor, active inputs, drag line.
    virtual void UpdateInput();
    /// Direction keys and running (gameplay only).
    virtual void UpdateDirectInput();
    /// The drag line is reported to the event hub by UpdateInput; nothing is drawn here.
    virtual void DrawDragLine() {}
    /// Moveable dragging forces (physics pass); moveables do not move yet.
    virtual void _FixedUpdate() {}

    // ---- State ----
    MouseState GetMouseState() const { return mouseState; }
    /// Sets the click state back to Normal after it was used.
    void ResetMouseClick() { mouseState = MouseState::Normal; }
    DragState GetDragState() const { return dragState; }
    Engine::Vec2 GetDragVector() const { return dragVector; }
    Engine::Vec2 GetMoveKeys() const { return moveKeys; }
    Engine::Vec2 GetMousePosition() const { return mousePosition; }
    /// The cursor with y measured from the top of the screen.
    Engine::Vec2 GetInvertedMouse() const;
    Engine::Vec2 GetFreeAim() const { return freeAim; }
    bool CanClick() const { return clickTime <= 0.0f; }
    bool CanDoubleClick() const { return doubleClickTime > 0.0f && clickTime <= 0.0f; }
    void ResetClick();
    void ResetDoubleClick() { doubleClickTime = doubleClickDelay; }
    /// A click happened recently and its doubleness equals checkForDouble.
    bool ClickedRecently(bool checkForDouble = false) const { return lastclickTime > 0.0f && lastClickWasDouble == checkForDouble; }
    bool LastClickWasDouble() const { return lastClickWasDouble; }
    bool IsDragMoveSpeedOverWalkThreshold() const;
    /// Factor 0..1 on character speed while a moveable is held (1 when none is).
    float GetDragMovementSlowDown() const;
    bool IsPlayerControlledRunning() const { return playerIsControlledRunning; }
    bool IsMouseOnScreen() const { return mouseIsOnScreen; }
    bool IsCursorLocked() const { return cursorIsLocked; }
    /// A conversation is open (or, with alsoPendingOption, an option's reply is about to return to it).
    virtual bool IsInConversation(bool alsoPendingOption = false) const;
    /// The cursor position means something this frame (touch screens: only while touching, with exceptions).
    bool IsCursorReadable() const;
    bool IsDragObjectHeld() const { return dragObject.Get() != nullptr; }
    /// That moveable is the held one (false when either is missing).
    bool IsDragObjectHeld(const DragBase* object) const;
    /// Seconds of this frame; 0.02 when the frame time is 0 or the game is paused, so click timers still run.
    float GetDeltaTime() const;

    // ---- Locks (true = locked) ----
    void SetUpLock(bool state) { isUpLocked = state; }
    void SetDownLock(bool state) { isDownLocked = state; }
    void SetLeftLock(bool state) { isLeftLocked = state; }
    void SetRightLock(bool state) { isRightLocked = state; }
    void SetJumpLock(bool state) { isJumpLocked = state; }
    void SetFreeAimLock(bool state) { freeAimLock = state; }

    // ---- Engine input; empty names answer false / 0 ----
    /// Unknown names (unless assumed defined) answer false, with a warning when showError is set.
    bool InputGetButtonDown(const std::string& name, bool showError = false) const;
    bool InputGetButtonUp(const std::string& name, bool showError = false) const;
    bool InputGetButton(const std::string& name, bool showError = false) const;
    float InputGetAxis(const std::string& name, bool showError = false) const;
    float InputGetAxisRaw(const std::string& name, bool showError = false) const;
    bool InputGetMouseButton(int button) const;
    bool InputGetMouseButtonDown(int button) const;
    /// Screen pixels; the screen centre while the cursor is locked.
    Engine::Vec2 InputMousePosition(bool locked) const;
    Engine::Vec2 InputTouchPosition() const;
    Engine::TouchPhase InputTouchPhase(int index) const;
    Engine::Vec2 InputGetFreeAim(bool locked) const;
    /// Any key is held.
    bool InputAnyKey() const;

    // ---- Simulated input ----
    /// Presses a button for one frame (from the next frame), or holds an axis at value until stopped.
    void SimulateInput(SimulateInputType type, const std::string& name, float value);
    void SimulateInputButton(const std::string& name) { SimulateInput(SimulateInputType::Button, name, 1.0f); }
    void SimulateInputAxis(const std::string& name, float value) { SimulateInput(SimulateInputType::Axis, name, value); }
    /// Releases every simulated button and axis.
    void StopSimulatingInput();

    // ---- Game speed ----
    /// Sets the game's time scale (and the engine's, unless paused); scales of 0 or less are ignored.
    virtual void SetTimeScale(float scale);
    /// Starts a curve now (real time); the time scale follows it until its last key.
    void SetTimeCurve(const Engine::Curve& _timeCurve);
    bool HasTimeCurve() const { return timeCurve.has_value(); }

    // ---- Cursor and bindings ----
    /// The menu drag element that takes this press (null releases it).
    void SetActiveDragElement(Engine::Component* menuDrag) { activeDragElement = menuDrag; }
    /// Moves the controller cursor (and the cursor) to a screen point.
    void SetSimulatedCursorPosition(Engine::Vec2 position);
    void ToggleCursor() { toggleCursorOn = !toggleCursorOn; }
    void SetInGameCursorState(bool locked) { toggleCursorOn = locked; }
    /// The player dragged a moveable / lets it go.
    void SetDragObject(DragBase* object);
    void LetGoOfDragObject();

    /// The movie-skip key was pressed this frame.
    bool SkippedMovieThisFrame() const { return skippedMovie; }

    // ---- Saves ----
    /// Time scale, screen arrows, conversation and the keyboard menu flag.
    void SaveMainData(MainData& mainData) const;
    /// The same, plus the cursor toggle when the record holds one.
    void LoadMainData(const MainData& mainData);
    /// Direction, run and aim locks.
    void SavePlayerData(PlayerData& playerData) const;
    void LoadPlayerData(const PlayerData& playerData);

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void UpdateTimeCurve();
    void UpdateTouchInput(bool dragCursorMode);
    void UpdateMouseInput(bool controller);
    void RegisterPress(bool recordDragStart);
    void SetDragState();
    void SetDoubleClickState();
    void UpdateDrag();
    void UpdateActiveInputs();
    void UpdateDragLine();
    /// "Icon_Walk" clears the selected item and cursor (choose-interaction-then-hotspot games).
    void DetectCursorInputs();
    void DetectConversationKeys();
    void CreateMoveKeys();
    bool IsDefined(const std::string& name, bool showError) const;
    bool InCutscene() const;
    bool InGameplay() const;
    bool IsPaused() const;

    bool skippedMovie = false;
    std::set<std::string> simulatedButtons;
    std::set<std::string> simulatedAxes;
};

} // namespace Vask
