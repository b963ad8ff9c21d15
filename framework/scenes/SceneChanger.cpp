/*
 * Takes a scene change from request to load and keeps the list of open sub-scenes. ChangeScene
 * makes all its checks first, notes where the change began, has PrepareSceneForExit store the room
 * and then lets LoadLevel start one of three routines. While changeInFlight or isLoading is set,
 * further changes are refused, and the origin fields let RecoverFromFailedChange put the earlier
 * state back. The subScenes list holds references that can go null, so methods that need the live
 * sub-scenes read it through GetSubScenes.
 */
#include "framework/scenes/SceneChanger.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListManager.h"
#include "framework/audio/Sound.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Dialog.h"
#include "framework/save/LevelStorage.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveSystem.h"
#include "framework/scenes/SceneSettings.h"

#include <algorithm>

namespace Vask {

void SceneChanger::OnAwake()
{
    previousSceneInfo = SceneInfo::None();
    previousGlobalSceneInfo = SceneInfo::None();
    relativePosition = Engine::Vec3{0, 0, 0};
    isLoading = false;
    changeInFlight = false;
    AssignThisSceneInfo();
}

// A default-constructed SceneInfo describes the active scene, while SceneInfo::None() describes no
// scene. The result is a snapshot, so it has to be taken again after the active scene changes.
void SceneChanger::AssignThisSceneInfo() { thisSceneInfo = SceneInfo(); }

// ---------------------------------------------------------------- changing scene

void SceneChanger::ChangeScene(const SceneInfo& nextSceneInfoRef, bool saveRoomData, bool forceReload, int newRemoveNPCID,
                               bool newTakeNPCPosition)
{
    // A copy: the caller may pass one of our own fields (previousSceneInfo), which leaving the scene rewrites.
    const SceneInfo nextSceneInfo = nextSceneInfoRef;
    // A refused change must leave the change in flight (and its character hand-off) as it is.
    if (isLoading || changeInFlight)
        return;
    // This return comes before the preload is looked at, so asking for the scene already open
    // leaves a held preload untouched.
    if (nextSceneInfo.Matches(thisSceneInfo) && !forceReload)
        return;
    // Everything is checked before the scene is left, so a refused change leaves the room, its lists and its
    // picture as they were.
    if (!nextSceneInfo.IsInBuild()) {
        VaskDebug::LogWarning("Cannot change to scene '" + nextSceneInfo.GetLabel() + "' - it is not in the build.");
        UndoExitPresentation();
        return;
    }
    std::string why;
    if (!nextSceneInfo.CanLoad(&why)) {
        VaskDebug::LogError("Cannot change to scene '" + nextSceneInfo.GetLabel() + "' - " + why + ".");
        UndoExitPresentation();
        return;
    }
    SettingsManager* settings = KickStarter::settingsManager();
    const bool useLoadingScreen = settings && settings->useLoadingScreen;
    const bool useAsyncLoading = settings && settings->useAsyncLoading;
    // The loading scene is opened ahead of the target, so it must pass the same two tests.
    // Otherwise the room would be left for a scene that cannot be shown.
    if (useLoadingScreen) {
        SceneInfo loadingScene(settings->loadingSceneIs, settings->loadingSceneName, settings->loadingScene);
        if (!loadingScene.IsInBuild()) {
            VaskDebug::LogWarning("Cannot change to scene '" + nextSceneInfo.GetLabel() + "' - the loading scene '" +
                                  loadingScene.GetLabel() + "' is not in the build.");
            UndoExitPresentation();
            return;
        }
        if (!loadingScene.CanLoad(&why)) {
            VaskDebug::LogError("Cannot change to scene '" + nextSceneInfo.GetLabel() + "' - the loading scene cannot be opened: " + why + ".");
            UndoExitPresentation();
            return;
        }
    }

    // A preload of the target itself is kept, while one of another scene is let go before the load
    // starts. With scene 5 held, a change to 7 releases 5; a change to 5 does not.
    if (preloadSceneInfo.IsValid() && !preloadSceneInfo.Matches(nextSceneInfo)) {
        VaskDebug::LogWarning("Opening scene '" + nextSceneInfo.GetLabel() + "', but have preloaded scene '" + preloadSceneInfo.GetLabel() +
                              "'.  Preloaded data must be scrapped.");
        ReleasePreload();
    }

    removeNPCID = newRemoveNPCID;
    takeNPCPosition = newTakeNPCPosition;
    // Set before the exit is prepared, so that a listener of OnBeforeChangeScene that calls
    // ChangeScene is refused instead of starting a second change inside this one.
    changeInFlight = true;
    changeTarget = nextSceneInfo;
    // These copies must be made before PrepareSceneForExit, which overwrites both previous-scene
    // fields when saveRoomData is set.
    changeOrigin = thisSceneInfo;
    originPrevious = previousSceneInfo;
    originPreviousGlobal = previousGlobalSceneInfo;

    // Leaving comes before loading because the room's data can only be stored while its scene is
    // still open. The instant form, with its immediate fade-out and halted player, is used only
    // when loading is not asynchronous.
    PrepareSceneForExit(!useAsyncLoading, saveRoomData);
    LoadLevel(nextSceneInfo, useLoadingScreen, useAsyncLoading, forceReload);
}

void SceneChanger::UndoExitPresentation()
{
    // An overlay or fade-out started for the change would otherwise cover the room for good.
    textureOnTransition.reset();
    if (MainCamera* camera = KickStarter::mainCamera())
        camera->FadeIn(0);
}

// The reopening at the end goes through ChangeScene, which returns at once while isLoading or
// changeInFlight is set, so both must be cleared before this is called. It passes saveRoomData as
// false, which keeps the loading scene from being stored as the previous scene.
void SceneChanger::RecoverFromFailedChange()
{
    // Read afresh, because the active scene may by now be the loading scene instead of
    // changeOrigin.
    const SceneInfo active;
    VaskDebug::LogError("Could not open scene '" + changeTarget.GetLabel() + "' - staying in '" + active.GetLabel() + "'.");
    // Leaving may already have moved these on. For a player who came from scene 1 to 2 and failed
    // to reach 3, the previous scene became 2 on exit and goes back to 1 here.
    previousSceneInfo = originPrevious;
    previousGlobalSceneInfo = originPreviousGlobal;
    UndoExitPresentation();
    if (StateHandler* state = KickStarter::stateHandler())
        state->SetGameState(GameState::Normal);
    // Behind a loading scene the old room is already gone: it is opened again from its stored state.
    if (changeOrigin.IsValid() && !changeOrigin.Matches(active) && changeOrigin.CanLoad())
        ChangeScene(changeOrigin, false, true);
}

void SceneChanger::LoadPreviousScene()
{
    if (!previousSceneInfo.IsValid()) {
        VaskDebug::LogWarning("Cannot load previous scene - no scene data present!");
        return;
    }
    // The scene being left becomes the previous one in turn, so repeated calls go back and forth:
    // from 2 with previous 1, the first call opens 1 and the next opens 2.
    ChangeScene(previousSceneInfo, true, false, 0, false);
}

void SceneChanger::LoadLevel(const SceneInfo& next, bool useLoadingScreen, bool useAsyncLoading, bool forceReload)
{
    // The loading screen takes precedence and is told whether to load asynchronously behind it.
    // Without it, a forced reload always takes the plain routine, even when asynchronous loading
    // is on.
    SettingsManager* settings = KickStarter::settingsManager();
    if (useLoadingScreen && settings) {
        SceneInfo loadingScene(settings->loadingSceneIs, settings->loadingSceneName, settings->loadingScene);
        StartRoutine(LoadLoadingScreen(next, loadingScene, useAsyncLoading), "LoadLoadingScreen");
    } else if (useAsyncLoading && !forceReload) {
        StartRoutine(LoadLevelAsync(next), "LoadLevelAsync");
    } else {
        StartRoutine(LoadLevelCo(next, forceReload), "LoadLevelCo");
    }
}

// The order matters: data is stored while subScenes still lists the open scenes, then the list is
// emptied, and the event comes last. Listeners therefore find no sub-scenes and, if data was
// saved, the previous scene already updated.
void SceneChanger::PrepareSceneForExit(bool isInstant, bool saveRoomData)
{
    // 1. Last-frame overlay
    if (isInstant) {
        if (MainCamera* camera = KickStarter::mainCamera())
            camera->FadeOut(0);
        if (Player* player = KickStarter::player())
            player->Halt();
        if (StateHandler* state = KickStarter::stateHandler())
            state->SetGameState(GameState::Normal);
    }

    // 2. Speech ends
    if (Dialog* dialog = KickStarter::dialog())
        dialog->KillDialog(true, true);
    // One-shot sounds of the scene being left go once they have finished.
    if (Engine::World* world = Engine::World::Current())
        for (Sound* sound : world->FindObjectsOfType<Sound>())
            sound->TryDestroy();

    // 3. Room data
    if (saveRoomData) {
        if (LevelStorage* storage = KickStarter::levelStorage())
            storage->StoreAllOpenLevelData();
        // Set before the player's record is stored: SavePlayerData copies this field, so a record
        // written through it names the scene being left. Without saveRoomData the previous scene
        // stays what it was.
        previousSceneInfo = SceneInfo();
        previousGlobalSceneInfo = previousSceneInfo;
        if (SaveSystem* save = KickStarter::saveSystem())
            save->SaveCurrentPlayerData();
    }

    // 4. Sub-scenes and the player to carry over
    subScenes.clear();
    // Kept as a reference so that DestroyOldPlayer can still find this player once the next scene
    // has a player of its own.
    playerOnTransition = KickStarter::player();
    EventManager::OnBeforeChangeScene.Raise();
}

void SceneChanger::ReleasePreload()
{
    // Dropping the pointer alone would leave the load held, so activation is allowed first.
    if (preloadAsync)
        preloadAsync->allowSceneActivation = true;
    preloadAsync.reset();
    preloadSceneInfo = SceneInfo::None();
}

void SceneChanger::PreloadScene(const SceneInfo& nextSceneInfo)
{
    // Only one preload is held at a time. With scene 5 held, asking for 5 again is merely logged,
    // while asking for 6 is refused with a warning and 5 stays held.
    if (preloadSceneInfo.IsValid() && preloadSceneInfo.Matches(nextSceneInfo)) {
        VaskDebug::Log("Skipping preload of scene '" + nextSceneInfo.GetLabel() + "' - already preloaded.");
        return;
    }
    if (!nextSceneInfo.IsInBuild()) {
        VaskDebug::LogWarning("Cannot preload scene '" + nextSceneInfo.GetLabel() + "' - it is not in the build.");
        return;
    }
    // A second held load would wait behind the first for ever, and so would every later change.
    if (preloadSceneInfo.IsValid()) {
        VaskDebug::LogWarning("Cannot preload scene '" + nextSceneInfo.GetLabel() + "' - scene '" + preloadSceneInfo.GetLabel() +
                              "' is already preloaded.");
        return;
    }
    StartRoutine(PreloadLevelAsync(nextSceneInfo), "PreloadLevelAsync");
}

// ---------------------------------------------------------------- positions and queries

void SceneChanger::SetRelativePosition(Engine::Object* marker)
{
    Player* player = KickStarter::player();
    if (!player || !marker) {
        relativePosition = Engine::Vec3{0, 0, 0};
        return;
    }
    // The offset runs from marker to player: a player at (4, 2, 7) and a marker at (3, 0, 5) give
    // (1, 2, 2). The axis that is not part of the walking plane is then zeroed, so in a top-down
    // scene (1, 0, 2) is kept and a difference in height does not carry over.
    relativePosition = player->GetTransform().GetPosition() - marker->transform.GetPosition();
    if (SceneSettings::IsNative2D())
        relativePosition.z = 0;
    else if (SceneSettings::IsTopDown())
        relativePosition.y = 0;
}

Engine::Vec3 SceneChanger::GetStartPosition(const Engine::Vec3& playerStartPosition)
{
    Engine::Vec3 position = playerStartPosition + relativePosition;
    relativePosition = Engine::Vec3{0, 0, 0};
    return position;
}

float SceneChanger::GetLoadingProgress() const
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (!settings || !settings->useAsyncLoading) {
        VaskDebug::LogWarning("Cannot get the loading progress because asynchronous loading is not enabled in the Settings Manager.");
        return 0.0f;
    }
    // The field can still hold a figure from an earlier load, so it counts only while isLoading is
    // set.
    return isLoading ? loadingProgress : 0.0f;
}

void SceneChanger::SetPlayerOnTransition(Player* p) { playerOnTransition = p; }

void SceneChanger::DestroyOldPlayer()
{
    // Destroyed at once, not at the end of the frame as in ScheduleForDeletion, so the old player
    // is gone when this returns.
    if (Player* p = playerOnTransition.Get())
        GetWorld().DestroyImmediate(&p->GetObject());
    playerOnTransition.Reset();
}

std::shared_ptr<Engine::Texture> SceneChanger::GetAndResetTransitionTexture()
{
    // Ownership passes to the caller, and a second call returns null until a new texture is set.
    std::shared_ptr<Engine::Texture> texture = std::move(textureOnTransition);
    textureOnTransition.reset();
    return texture;
}

void SceneChanger::ScheduleForDeletion(Engine::Object* object)
{
    if (!object)
        return;
    if (ActionList* list = object->GetComponent<ActionList>()) {
        // The list is killed first because an object destroyed in mid-run could not finish it.
        // With no manager to ask, the object is simply destroyed.
        ActionListManager* lists = KickStarter::actionListManager();
        if (lists && lists->IsListRunning(list)) {
            VaskDebug::LogWarning("The ActionList '" + object->name +
                                  "' is being removed from the scene while running!  Killing it now to prevent hanging.");
            list->Kill();
        }
    }
    GetWorld().Destroy(object);
}

// ---------------------------------------------------------------- sub-scenes

bool SceneChanger::AddSubScene(const SceneInfo& sceneInfo)
{
    // True means that the load was requested. The entry in subScenes is made by RegisterSubScene,
    // not here.
    if (sceneInfo.Matches(thisSceneInfo))
        return false;
    for (SubScene* sub : GetSubScenes())
        if (sceneInfo.Matches(sub->sceneInfo))
            return false;
    if (!sceneInfo.IsInBuild()) {
        VaskDebug::LogWarning("Cannot open scene '" + sceneInfo.GetLabel() + "' - it is not in the build.");
        return false;
    }
    sceneInfo.AddLevel();
    return true;
}

void SceneChanger::AddSubSceneLater(const SceneInfo& sceneInfo) { StartRoutine(AddSubSceneRoutine(sceneInfo)); }

void SceneChanger::RegisterSubScene(SubScene* subScene)
{
    if (!subScene)
        return;
    // A repeated registration returns before the stored state is applied, so changes made in the
    // scene since then are not overwritten.
    for (auto& s : subScenes)
        if (s.Get() == subScene)
            return;
    subScenes.emplace_back(subScene);
    if (LevelStorage* storage = KickStarter::levelStorage()) {
        // Storage is told whether a saved game is being loaded: true for InSameScene and
        // InNewScene, false otherwise or when there is no save system.
        LoadingGame loading = LoadingGame::No;
        if (SaveSystem* save = KickStarter::saveSystem())
            loading = save->loadingGame;
        storage->ReturnSubSceneData(subScene->GetScene(), loading == LoadingGame::InSameScene || loading == LoadingGame::InNewScene);
    }
    if (StateHandler* state = KickStarter::stateHandler())
        state->IgnoreNavMeshCollisions();
}

std::vector<SubScene*> SceneChanger::GetSubScenes() const
{
    // Dead references are skipped but not removed from subScenes, so positions in the result can
    // differ from those in the list. With three entries and the middle one gone, the third comes
    // back at index 1.
    std::vector<SubScene*> out;
    for (auto& s : subScenes)
        if (SubScene* sub = s.Get())
            out.push_back(sub);
    return out;
}

bool SceneChanger::RemoveScene(const SceneInfo& sceneInfo)
{
    Engine::World& world = GetWorld();
    if (Engine::Scene* scene = sceneInfo.FindLoadedScene())
        if (ActionListManager* lists = KickStarter::actionListManager())
            lists->KillAllFromScene(scene);

    // A copy of the live entries, so erasing from subScenes below does not disturb the loop.
    std::vector<SubScene*> open = GetSubScenes();
    for (SubScene* sub : open) {
        if (!sceneInfo.Matches(sub->sceneInfo))
            continue;
        // Stored before the closing routine starts, while the scene's objects still exist.
        if (LevelStorage* storage = KickStarter::levelStorage())
            storage->StoreSubSceneData(sub->GetScene());
        StartRoutine(CloseSceneRoutine(sub->sceneInfo));
        // Dead references are cleared out in the same pass.
        subScenes.erase(std::remove_if(subScenes.begin(), subScenes.end(), [&](const Engine::Ref<SubScene>& s) { return !s || s.Get() == sub; }),
                        subScenes.end());
        return true;
    }

    if (!sceneInfo.Matches(thisSceneInfo))
        return false;
    // The main scene can close only if a sub-scene is there to take over its role.
    if (open.empty()) {
        VaskDebug::LogWarning("Cannot remove scene " + std::to_string(thisSceneInfo.number) + ", as it is the only one open!");
        return false;
    }
    if (LevelStorage* storage = KickStarter::levelStorage())
        storage->StoreCurrentLevelData();
    if (MainCamera* camera = KickStarter::mainCamera())
        camera->GetObject().SetActive(false);
    SceneInfo oldMain = thisSceneInfo;
    // Read before MakeMain hands over the main role, so that the closing routine is given the old
    // scene and not its successor.
    if (Engine::Scene* active = world.GetActiveScene())
        oldMain = SceneInfo::Of(active);
    // The sub-scene opened last takes over. With main scene 2 and sub-scenes 4 and 6, removing 2
    // makes 6 the main scene and leaves 4 as a sub-scene.
    SubScene* newMain = open.back();
    subScenes.erase(std::remove_if(subScenes.begin(), subScenes.end(), [&](const Engine::Ref<SubScene>& s) { return !s || s.Get() == newMain; }),
                    subScenes.end());
    // Copied before the handover, so thisSceneInfo does not depend on what MakeMain does to the
    // marker.
    SceneInfo newInfo = newMain->sceneInfo;
    newMain->MakeMain();
    StartRoutine(CloseSceneRoutine(oldMain));
    thisSceneInfo = newInfo;
    return true;
}

int SceneChanger::GetSubSceneIndexOfObject(const Engine::Object* object) const
{
    if (!object)
        return 0;
    std::vector<SubScene*> open = GetSubScenes();
    // Zero is reserved for the main scene, hence the 1 added. With sub-scenes 4 and 6 open in that
    // order, an object in 6 gives 2. An object without a scene matches none and gives 0.
    for (size_t i = 0; i < open.size(); ++i)
        if (open[i]->GetScene() && open[i]->GetScene() == object->GetScene())
            return static_cast<int>(i) + 1;
    return 0;
}

// ---------------------------------------------------------------- save data

void SceneChanger::SavePlayerData(PlayerData& playerData) const
{
    playerData.previousScene = previousSceneInfo.number;
    playerData.previousSceneName = previousSceneInfo.name;
    // Two open sub-scenes are written as "Cellar:4|Attic:6", and none as an empty string.
    // LoadPlayerData reads this format back, so the two must change together.
    std::string open;
    for (SubScene* sub : GetSubScenes()) {
        if (!open.empty())
            open += "|";
        open += sub->sceneInfo.name + ":" + std::to_string(sub->sceneInfo.number);
    }
    playerData.openSubScenes = open;
}

void SceneChanger::LoadPlayerData(const PlayerData& playerData, bool loadSubScenes)
{
    previousSceneInfo = SceneInfo(playerData.previousSceneName, playerData.previousScene);

    for (SubScene* sub : GetSubScenes())
        StartRoutine(CloseSceneRoutine(sub->sceneInfo));
    // The list is emptied at once while the closing routines run on their own. Otherwise
    // AddSubScene could take a scene that is on its way out for one already open and refuse to
    // reopen it.
    subScenes.clear();

    if (loadSubScenes) {
        // An empty or garbled entry names no scene: it is skipped, never read as build scene 0.
        for (const std::string& entry : Engine::Text::Split(playerData.openSubScenes, "|")) {
            if (entry.empty())
                continue;
            // Splitting at the last colon keeps names that contain one: "Hall:East:7" gives
            // "Hall:East" and 7. A colon in first place means an empty name, and the entry is
            // skipped.
            size_t colon = entry.rfind(':');
            if (colon == std::string::npos || colon == 0)
                continue;
            std::string name = entry.substr(0, colon);
            std::string digits = entry.substr(colon + 1);
            // One leading minus is set aside for the digit test only, so "-1" is accepted while
            // "-" and "7a" are skipped.
            std::string_view unsignedDigits(digits);
            if (!unsignedDigits.empty() && unsignedDigits.front() == '-')
                unsignedDigits.remove_prefix(1);
            // Nine digits at most keep the value within a 32-bit int, as 999999999 is below
            // 2147483647. A longer number could make std::stoi throw and break off the loading.
            if (unsignedDigits.empty() || unsignedDigits.size() > 9 ||
                !std::all_of(unsignedDigits.begin(), unsignedDigits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            AddSubSceneLater(SceneInfo(name, std::stoi(digits)));
        }
    }
    if (StateHandler* state = KickStarter::stateHandler())
        state->RegisterWithGameEngine();
}

} // namespace Vask
