/*
 * Switches game systems on or off and can change the movement method, all in one call. Each lock
 * setting goes through Apply, which turns it into a call on the state handler, the menus or the
 * input object, or into no call at all. The changes are not tied to the list: nothing here
 * restores the earlier state, so undoing them takes another change.
 */
#include "framework/actions/library/ActionSystemLock.h"

#include "framework/core/KickStarter.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/input/PlayerInput.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"

namespace Vask {

namespace {

// Any value other than Enabled or Disabled leaves setOn uncalled, so that system keeps its present
// state instead of being reset.
template <class F>
void Apply(LockType lock, F&& setOn)
{
    if (lock == LockType::Enabled)
        setOn(true);
    else if (lock == LockType::Disabled)
        setOn(false);
}

} // namespace

ActionSystemLock::ActionSystemLock()
{
    isDisplayed = true;
    category = ActionCategory::Engine;
    title = "Manage systems";
    description = "Switches whole systems (cursor, input, movement...) on or off.";
}

float ActionSystemLock::Run()
{
    PlayerInput* input = KickStarter::playerInput();
    // The input object and the settings are tested separately, so the new method is still stored
    // when there is no input object.
    if (changeMovementMethod) {
        if (input)
            input->InitialiseCursorLock(newMovementMethod);
        if (SettingsManager* settings = KickStarter::settingsManager())
            settings->movementMethod = newMovementMethod;
    }

    // The lambdas capture by reference, which holds because Apply calls them at once and does not
    // keep them.
    if (StateHandler* state = KickStarter::stateHandler()) {
        Apply(cursorLock, [&](bool on) { state->SetCursorSystem(on); });
        Apply(inputLock, [&](bool on) { state->SetInputSystem(on); });
        Apply(interactionLock, [&](bool on) { state->SetInteractionSystem(on); });
        Apply(menuLock, [&](bool on) { state->SetMenuSystem(on); });
        Apply(movementLock, [&](bool on) { state->SetMovementSystem(on); });
        Apply(cameraLock, [&](bool on) { state->SetCameraSystem(on); });
        Apply(triggerLock, [&](bool on) { state->SetTriggerSystem(on); });
        Apply(playerLock, [&](bool on) { state->SetPlayerSystem(on); });
    }

    // Saving is locked by hand while the lock is "disabled".
    if (PlayerMenus* menus = KickStarter::playerMenus())
        Apply(saveLock, [&](bool on) { menus->SetManualSaveLock(!on); });
    // This switch is a plain flag on the input object, so it is written directly and does not
    // depend on the state handler being present.
    if (input)
        Apply(keyboardGameplayMenusLock, [&](bool on) { input->canKeyboardControlMenusDuringGameplay = on; });
    return 0.0f;
}

void ActionSystemLock::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("changeMovementMethod", changeMovementMethod);
    v.Field("newMovementMethod", newMovementMethod);
    v.Field("cursorLock", cursorLock);
    v.Field("inputLock", inputLock);
    v.Field("interactionLock", interactionLock);
    v.Field("menuLock", menuLock);
    v.Field("movementLock", movementLock);
    v.Field("cameraLock", cameraLock);
    v.Field("triggerLock", triggerLock);
    v.Field("playerLock", playerLock);
    v.Field("saveLock", saveLock);
    v.Field("keyboardGameplayMenusLock", keyboardGameplayMenusLock);
}

} // namespace Vask
