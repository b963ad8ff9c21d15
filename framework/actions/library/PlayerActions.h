#pragma once
// The player actions: movement, cursor and gravity locks, which player is controlled, and player switching.
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/actions/ActionCheck.h"
#include "framework/actions/library/ActionEnums.h"
#include "framework/input/InputTypes.h"

#include <string>

namespace Engine {
class Object;
}

namespace Vask {

class Paths;
enum class ChooseSceneBy;

/// "Player: Constrain" — movement, cursor, gravity and head-turning locks.
class ActionPlayerLock : public Action {
    ENGINE_TYPE(ActionPlayerLock)
public:
    LockType doUpLock = LockType::NoChange;
    LockType doDownLock = LockType::NoChange;
    LockType doLeftLock = LockType::NoChange;
    LockType doRightLock = LockType::NoChange;
    LockType doJumpLock = LockType::NoChange;
    LockType freeAimLock = LockType::NoChange;
    LockType cursorState = LockType::NoChange;
    LockType doGravityLock = LockType::NoChange;
    LockType doHotspotHeadTurnLock = LockType::NoChange;
    PlayerMoveLock doRunLock = PlayerMoveLock::NoChange;
    Engine::Ref<Paths> movePath;

    ActionPlayerLock();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Player: Check" — a player exists and has the ID.
class ActionPlayerCheck : public ActionCheck {
    ENGINE_TYPE(ActionPlayerCheck)
public:
    int playerID = 0;

    ActionPlayerCheck();
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Player: Switch" — the controlled player becomes another player definition.
class ActionPlayerSwitch : public Action {
    ENGINE_TYPE(ActionPlayerSwitch)
public:
    enum class NewPlayerPosition : int {
        ReplaceCurrentPlayer = 0,
        ReplaceNPC = 1,
        AppearAtMarker = 2,
        AppearInOtherScene = 3,
        ReplaceAssociatedNPC = 4
    };
    enum class OldPlayer : int { RemoveFromScene = 0, ReplaceWithNPC = 1, ReplaceWithAssociatedNPC = 2 };

    int playerID = 0;
    /// Index into the settings' players.
    int playerNumber = 0;
    NewPlayerPosition newPlayerPosition = NewPlayerPosition::ReplaceNPC;
    OldPlayer oldPlayer = OldPlayer::RemoveFromScene;
    bool restorePreviousData = false;
    bool keepInventory = false;
    ChooseSceneBy chooseNewSceneBy;
    int newPlayerScene = 0;
    std::string newPlayerSceneName;
    Engine::Ref<Engine::Object> oldPlayerNPC;
    int oldPlayerNPC_ID = 0;
    Engine::Ref<Engine::Object> newPlayerNPC;
    int newPlayerNPC_ID = 0;
    Engine::Ref<Engine::Object> newPlayerMarker;
    int newPlayerMarker_ID = 0;

    ActionPlayerSwitch();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Object> runtimeOldNPC, runtimeNewNPC, runtimeMarker;
};

/// Registers the player actions (idempotent).
void RegisterPlayerActions();

} // namespace Vask
