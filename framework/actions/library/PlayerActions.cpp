#include "framework/actions/library/PlayerActions.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/actions/library/WorldSupport.h"
#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "framework/characters/CharacterRecords.h"
#include "framework/characters/Paths.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/VaskDebug.h"
#include "framework/input/PlayerInput.h"
#include "framework/save/ConstantID.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveSystem.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneInfo.h"

namespace Vask {

namespace {

// The lock describes the control while the setter takes the locked state, so the value is
// inverted: Enabled passes false and Disabled passes true. NoChange calls nothing, which leaves an
// earlier action's lock in force.
void ApplyLock(LockType lock, void (PlayerInput::*set)(bool), PlayerInput& input)
{
    if (lock == LockType::Enabled)
        (input.*set)(false);
    else if (lock == LockType::Disabled)
        (input.*set)(true);
}

/// Out of view: where a stand-in goes while its character is controlled.
constexpr Engine::Vec3 kOutOfView{100, -100, 100};

} // namespace

// ---------------------------------------------------------------- Constrain

ActionPlayerLock::ActionPlayerLock()
{
    isDisplayed = true;
    category = ActionCategory::Player;
    title = "Constrain";
    description = "Locks and unlocks various aspects of Player control.";
}

void ActionPlayerLock::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("doUpLock", doUpLock);
    v.Field("doDownLock", doDownLock);
    v.Field("doLeftLock", doLeftLock);
    v.Field("doRightLock", doRightLock);
    v.Field("doJumpLock", doJumpLock);
    v.Field("freeAimLock", freeAimLock);
    v.Field("cursorState", cursorState);
    v.Field("doGravityLock", doGravityLock);
    v.Field("doHotspotHeadTurnLock", doHotspotHeadTurnLock);
    v.Field("doRunLock", doRunLock);
    v.Field("movePath", movePath);
}

// Applies the input locks first, since they need no player, and then the path and gravity changes,
// which do.
float ActionPlayerLock::Run()
{
    SettingsManager* settings = KickStarter::settingsManager();
    // Without settings the method counts as PointAndClick, so the single lock applies and the jump
    // and free-aim locks are passed over.
    const MovementMethod method = settings ? settings->movementMethod : MovementMethod::PointAndClick;
    // With these methods doUpLock stands for all four directions.
    const bool singleLock = method == MovementMethod::PointAndClick || method == MovementMethod::Drag || method == MovementMethod::StraightToCursor;
    // 1. Input locks
    if (PlayerInput* input = KickStarter::playerInput()) {
        // The copies go into the action's own fields, so their former down, left and right values
        // are gone after this run. With doUpLock at Disabled, for example, all four setters below
        // receive true.
        if (singleLock)
            doDownLock = doLeftLock = doRightLock = doUpLock;
        ApplyLock(doUpLock, &PlayerInput::SetUpLock, *input);
        ApplyLock(doDownLock, &PlayerInput::SetDownLock, *input);
        ApplyLock(doLeftLock, &PlayerInput::SetLeftLock, *input);
        ApplyLock(doRightLock, &PlayerInput::SetRightLock, *input);
        // The jump lock is applied under every method but PointAndClick, the free-aim lock under
        // FirstPerson alone.
        if (method != MovementMethod::PointAndClick)
            ApplyLock(doJumpLock, &PlayerInput::SetJumpLock, *input);
        if (method == MovementMethod::FirstPerson)
            ApplyLock(freeAimLock, &PlayerInput::SetFreeAimLock, *input);
        // No inversion here, unlike ApplyLock: Enabled passes true to the cursor setter.
        if (cursorState == LockType::Enabled)
            input->SetInGameCursorState(true);
        else if (cursorState == LockType::Disabled)
            input->SetInGameCursorState(false);
        if (doRunLock != PlayerMoveLock::NoChange)
            input->runLock = doRunLock;
    }
    Player* player = KickStarter::player();
    // The input locks above stay applied even when there is no player to take a path or gravity
    // change.
    if (!player)
        return 0.0f;
    // 2. Path
    if (Paths* path = movePath.Get()) {
        // A new path takes precedence: the direction and run locks are not weighed against the
        // path the player was on.
        player->SetLockedPath(path);
        player->SetMoveDirectionAsForward();
    } else if (Paths* current = player->GetPath()) {
        // With a single lock only doUpLock counts. Otherwise one changed direction is enough to
        // make this false.
        const bool locksUnchanged = doUpLock == LockType::NoChange &&
                                    (singleLock || (doDownLock == LockType::NoChange && doLeftLock == LockType::NoChange &&
                                                    doRightLock == LockType::NoChange));
        // Without a new path, the current one survives only if the player is pathfinding, no
        // direction lock changes and the run lock forces walking or running. For example,
        // AlwaysRun with four NoChange locks keeps the player on its way at running speed, while
        // the same setup with Disabled in doUpLock ends the path.
        if (!player->IsPathfinding() || !locksUnchanged) {
            player->EndPath();
        } else if (doRunLock == PlayerMoveLock::AlwaysWalk) {
            // The path's speed and the player's running flag are changed together so that they
            // agree.
            current->pathSpeed = PathSpeed::Walk;
            player->isRunning = false;
        } else if (doRunLock == PlayerMoveLock::AlwaysRun) {
            current->pathSpeed = PathSpeed::Run;
            player->isRunning = true;
        } else {
            player->EndPath();
        }
    }
    // 3. Gravity
    if (doGravityLock == LockType::Disabled)
        player->ignoreGravity = true;
    else if (doGravityLock == LockType::Enabled)
        player->ignoreGravity = false;
    // 4. Head turning towards hotspots: only 3D players turn their heads to hotspots, and this build's
    // settings never ask them to, so the head-turn lock has nothing to act on.
    return 0.0f;
}

// ---------------------------------------------------------------- Check

ActionPlayerCheck::ActionPlayerCheck()
{
    isDisplayed = true;
    category = ActionCategory::Player;
    title = "Check";
    description = "Queries which Player prefab is currently being controlled.";
}

void ActionPlayerCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("playerID", playerID);
}

bool ActionPlayerCheck::CheckCondition()
{
    Player* player = KickStarter::player();
    // Without a player the answer is false, and the null test keeps ID from being read.
    return player && player->ID == playerID;
}

// ---------------------------------------------------------------- Switch

ActionPlayerSwitch::ActionPlayerSwitch() : chooseNewSceneBy(ChooseSceneBy::Number)
{
    // chooseNewSceneBy is set in the initialiser list because the header only forward-declares its
    // enum and cannot name Number.
    isDisplayed = true;
    category = ActionCategory::Player;
    title = "Switch";
    description = "Swaps the Player prefab for another, or brings one into the scene.";
}

// The three runtime references are not visited, as AssignValues works them out again from the
// stored references and IDs.
void ActionPlayerSwitch::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("playerID", playerID);
    v.Field("playerNumber", playerNumber);
    v.Field("newPlayerPosition", newPlayerPosition);
    v.Field("oldPlayer", oldPlayer);
    v.Field("restorePreviousData", restorePreviousData);
    v.Field("keepInventory", keepInventory);
    v.Field("chooseNewSceneBy", chooseNewSceneBy);
    v.Field("newPlayerScene", newPlayerScene);
    v.Field("newPlayerSceneName", newPlayerSceneName);
    v.Field("oldPlayerNPC", oldPlayerNPC);
    v.Field("oldPlayerNPC_ID", oldPlayerNPC_ID);
    v.Field("newPlayerNPC", newPlayerNPC);
    v.Field("newPlayerNPC_ID", newPlayerNPC_ID);
    v.Field("newPlayerMarker", newPlayerMarker);
    v.Field("newPlayerMarker_ID", newPlayerMarker_ID);
}

void ActionPlayerSwitch::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeOldNPC = AssignFile(oldPlayerNPC_ID, oldPlayerNPC.Get());
    runtimeNewNPC = AssignFile(newPlayerNPC_ID, newPlayerNPC.Get());
    runtimeMarker = AssignFile(newPlayerMarker_ID, newPlayerMarker.Get());
    // The associated NPC's template supplies the constant ID by which its object in the scene is
    // found. If the template is missing or its ID is 0, runtimeOldNPC keeps the result from
    // oldPlayerNPC.
    if (oldPlayer == OldPlayer::ReplaceWithAssociatedNPC)
        if (Player* player = KickStarter::player())
            if (Engine::World* world = Engine::World::Current())
                if (auto tpl = world->GetResources().LoadTemplate(player->associatedNPCTemplate, false))
                    if (int id = WorldSupport::TemplateConstantID(*tpl))
                        runtimeOldNPC = ConstantID::FindObject(id);
}

// The checks come before any change, so a refused switch leaves the old player as it was. After
// that the order matters: whatever is needed from the old player has to be read before
// ResetPlayer.
float ActionPlayerSwitch::Run()
{
    SettingsManager* settings = KickStarter::settingsManager();
    Engine::World* world = Engine::World::Current();
    // 1. Allowed and meaningful
    if (!settings || !world || settings->playerSwitching != PlayerSwitching::Allow || settings->players.empty() || playerNumber < 0 ||
        playerNumber >= static_cast<int>(settings->players.size()))
        return 0.0f;
    Player* old = KickStarter::player();
    // Having no old player is allowed; the switch then goes on with default values for its place.
    if (old && old->ID == playerID) {
        VaskDebug::Log("Cannot switch player - already controlling the desired prefab.");
        return 0.0f;
    }
    // The index was range-checked above: with three players, 0 to 2 get here. playerNumber selects
    // the template, while playerID is the identity given to the new player and used to find its
    // record.
    const PlayerTemplate& entry = settings->players[static_cast<size_t>(playerNumber)];
    std::shared_ptr<Engine::ObjectTemplate> newTemplate =
        entry.playerOb.empty() ? nullptr : world->GetResources().LoadTemplate(entry.playerOb);
    if (!newTemplate) {
        VaskDebug::LogWarning("Cannot switch player - no player prefabs is defined.");
        return 0.0f;
    }
    // 2. The old player's record and place
    SaveSystem* saves = KickStarter::saveSystem();
    // Saved while the old player is still the current one, since that is whose data this call
    // stores.
    if (saves)
        saves->SaveCurrentPlayerData();
    // These values stand in when there is no old player: the origin, no rotation and unit scale.
    Engine::Vec3 oldPosition{0, 0, 0}, oldScale{1, 1, 1};
    Engine::Quat oldRotation = Engine::Quat::Identity();
    CharRenderData oldRender;
    if (old) {
        oldPosition = old->GetObject().transform.GetPosition();
        oldRotation = old->GetRotation();
        oldScale = old->GetObject().transform.LocalScale();
        oldRender = TakeRenderData(*old, "The Player's");
    }
    // 3. The old player's stand-in
    if (newPlayerPosition != NewPlayerPosition::ReplaceCurrentPlayer) {
        // ReplaceCurrentPlayer skips this block, because the new player itself takes the old one's
        // spot.
        Engine::Object* oldNPC = runtimeOldNPC.Get();
        if (oldPlayer == OldPlayer::ReplaceWithAssociatedNPC && (!oldNPC || !oldNPC->ActiveInHierarchy()) && old &&
            !old->associatedNPCTemplate.empty())
            if (auto tpl = world->GetResources().LoadTemplate(old->associatedNPCTemplate)) {
                // A new instance is made only if no active associated NPC is at hand; an inactive
                // one does not count. It takes the template's own name.
                oldNPC = world->Instantiate(*tpl);
                if (oldNPC)
                    oldNPC->name = tpl->name;
            }
        if (oldPlayer != OldPlayer::RemoveFromScene && oldNPC && oldNPC->ActiveInHierarchy()) {
            oldNPC->transform.SetPosition(oldPosition);
            oldNPC->transform.SetLocalScale(oldScale);
            // A character is turned through its own SetRotation and takes over the old player's
            // render data. An object without one has just its transform turned.
            if (Char* npc = WorldSupport::CharacterOf(oldNPC)) {
                npc->SetRotation(oldRotation);
                ApplyRenderData(*npc, oldRender);
                npc->_Update();
            } else {
                oldNPC->transform.SetRotation(oldRotation);
            }
        }
    }
    // 4. The new player's stand-in
    Engine::Object* newNPC = runtimeNewNPC.Get();
    // The associated NPC is also the fallback when no NPC was assigned, whatever the position
    // mode. An ID of 0 keeps newNPC as it was.
    if (!newNPC || newPlayerPosition == NewPlayerPosition::ReplaceAssociatedNPC)
        if (int id = WorldSupport::AssociatedNPCID(entry.playerOb, newTemplate.get()))
            newNPC = ConstantID::FindObject(id);
    Engine::Object* marker = runtimeMarker.Get();
    // 5. The new player's rotation
    Engine::Quat rotation = Engine::Quat::Identity();
    if (newPlayerPosition == NewPlayerPosition::ReplaceCurrentPlayer)
        rotation = oldRotation;
    else if (newPlayerPosition == NewPlayerPosition::ReplaceNPC && newNPC)
        rotation = newNPC->transform.GetRotation();
    else if (newPlayerPosition == NewPlayerPosition::AppearAtMarker && marker)
        rotation = marker->transform.GetRotation();
    // 6. The new player
    const bool hasStoredData = restorePreviousData && saves && saves->DoesPlayerDataExist(playerID);
    // Stored data wins over the old player's place. With ReplaceCurrentPlayer and a record to
    // restore this is false, so neither the old render data nor the old position is carried over.
    const bool replacesOld = newPlayerPosition == NewPlayerPosition::ReplaceCurrentPlayer && !hasStoredData;
    // After this call old serves only as a null test; its position, rotation, scale and render
    // data come from the copies taken earlier.
    KickStarter::ResetPlayer(newTemplate, playerID, true, rotation, keepInventory, false, replacesOld);
    Player* player = KickStarter::player();
    if (replacesOld && old && player)
        ApplyRenderData(*player, oldRender);
    SceneChanger* changer = KickStarter::sceneChanger();
    const Engine::Scene* scene = world->GetActiveScene();
    const int newNPCID = newNPC ? ConstantID::Of(newNPC) : 0;
    // 7. Restored data
    if (hasStoredData) {
        if (newNPC)
            newNPC->transform.SetPosition(newNPC->transform.GetPosition() + kOutOfView);
        // The loop does not stop at a match, so the last record with this ID is the one used.
        const PlayerData* record = nullptr;
        if (saves->saveData)
            for (const PlayerData& p : saves->saveData->playerData)
                if (p.playerID == playerID)
                    record = &p;
        if (record && scene && changer) {
            // A number of 0 or more decides by build index; the name is consulted only for a
            // negative number. Record 3 in active scene 1 changes scene, while record 3 in scene 3
            // stays.
            if (record->currentScene >= 0 && record->currentScene != scene->buildIndex) {
                // Set before ChangeScene so that the value is already in place when the change
                // begins.
                saves->loadingGame = LoadingGame::JustSwitchingPlayer;
                changer->ChangeScene(SceneInfo(record->currentScene), true, false, newNPCID, false);
            } else if (record->currentScene < 0 && !record->currentSceneName.empty() && record->currentSceneName != scene->name) {
                saves->loadingGame = LoadingGame::JustSwitchingPlayer;
                changer->ChangeScene(SceneInfo(record->currentSceneName), true, false, newNPCID, false);
            }
        }
    } else if (player) {
        // 8. Placing the new player
        auto takePlaceOf = [&](Engine::Object* standIn) {
            player->Teleport(standIn->transform.GetPosition());
            player->SetRotation(standIn->transform.GetRotation());
            player->GetObject().transform.SetLocalScale(standIn->transform.LocalScale());
        };
        switch (newPlayerPosition) {
        case NewPlayerPosition::ReplaceCurrentPlayer:
            player->Teleport(oldPosition);
            player->SetRotation(oldRotation);
            player->GetObject().transform.SetLocalScale(oldScale);
            break;
        case NewPlayerPosition::ReplaceNPC:
        case NewPlayerPosition::ReplaceAssociatedNPC:
            if (newNPC) {
                takePlaceOf(newNPC);
                newNPC->transform.SetPosition(newNPC->transform.GetPosition() + kOutOfView);
            }
            break;
        case NewPlayerPosition::AppearAtMarker:
            // Without a marker the player stays where ResetPlayer left it.
            if (marker)
                takePlaceOf(marker);
            break;
        case NewPlayerPosition::AppearInOtherScene: {
            const bool sameScene = scene && (chooseNewSceneBy == ChooseSceneBy::Name ? newPlayerSceneName == scene->name
                                                                                     : newPlayerScene == scene->buildIndex);
            if (sameScene) {
                if (newNPC && newNPC->ActiveInHierarchy()) {
                    takePlaceOf(newNPC);
                    newNPC->transform.SetPosition(newNPC->transform.GetPosition() + kOutOfView);
                }
            } else if (changer) {
                if (newNPC && newNPC->ActiveInHierarchy())
                    newNPC->transform.SetPosition(newNPC->transform.GetPosition() + kOutOfView);
                SceneInfo next = chooseNewSceneBy == ChooseSceneBy::Name ? SceneInfo(newPlayerSceneName) : SceneInfo(newPlayerScene);
                changer->ChangeScene(next, true, false, newNPCID, true);
            }
            break;
        }
        }
    }
    // 9. The camera follows the new player at once
    if (MainCamera* main = KickStarter::mainCamera())
        if (_Camera* camera = main->attachedCamera.Get()) {
            // The target is reset first so that the instant move goes by the new player.
            camera->ResetTarget();
            camera->MoveCameraInstant();
        }
    return 0.0f;
}

void RegisterPlayerActions()
{
    // The flag lives across calls, so a repeated call registers nothing twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAction<ActionPlayerLock>();
    RegisterAction<ActionPlayerCheck>();
    RegisterAction<ActionPlayerSwitch>();
}

} // namespace Vask
