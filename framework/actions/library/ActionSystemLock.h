/*
 * Stores one lock setting per engine system, plus an optional switch of movement method, for Run
 * to apply. The defaults request no change.
 */
#pragma once
#include "framework/actions/Action.h"
#include "framework/actions/library/ActionEnums.h"
#include "framework/core/SettingsManager.h"

namespace Vask {

/// "Engine: Manage systems" — switches engine systems on and off, and can change the movement method.
class ActionSystemLock : public Action {
    ENGINE_TYPE(ActionSystemLock)
public:
    // MovementMethod starts at a real method rather than at a NoChange value, so this flag tells a
    // chosen method from an untouched field.
    bool changeMovementMethod = false;
    MovementMethod newMovementMethod = MovementMethod::PointAndClick;
    LockType cursorLock = LockType::NoChange;
    LockType inputLock = LockType::NoChange;
    LockType interactionLock = LockType::NoChange;
    LockType menuLock = LockType::NoChange;
    LockType movementLock = LockType::NoChange;
    LockType cameraLock = LockType::NoChange;
    LockType triggerLock = LockType::NoChange;
    LockType playerLock = LockType::NoChange;
    LockType saveLock = LockType::NoChange;
    LockType keyboardGameplayMenusLock = LockType::NoChange;

    ActionSystemLock();

    float Run() override;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
