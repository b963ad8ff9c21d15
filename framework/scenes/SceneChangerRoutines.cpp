// The scene changer's work that spans frames: the three loading routes, the completion step, preloading and
// closing sub-scenes.
#include "framework/scenes/SceneChanger.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/NPC.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Dialog.h"
#include "framework/save/ConstantID.h"

namespace Vask {

namespace {

// The asynchronous routes call this once their wait loops have ended; the synchronous ones go
// straight to StartCompletion. Without a StateHandler it does nothing.
void IgnoreNavMeshCollisions()
{
    if (StateHandler* state = KickStarter::stateHandler())
        state->IgnoreNavMeshCollisions();
}

} // namespace

// Common ending of the loading routes. isLoading drops first, so a PreloadLevelAsync waiting on it
// can go on, while changeInFlight is left for OnCompleteSceneChange to clear at the end of the
// frame.
void SceneChanger::StartCompletion()
{
    isLoading = false;
    StartRoutine(OnCompleteSceneChange(), "OnCompleteSceneChange");
}

// The scene is taken by value because the routine outlives the call that started it; a reference
// could dangle across the co_await.
Engine::Routine SceneChanger::LoadLevelCo(SceneInfo next, bool forceReload)
{
    isLoading = true;
    co_await Engine::WaitForEndOfFrame{};
    next.LoadLevel(forceReload);
    StartCompletion();
}

Engine::Routine SceneChanger::LoadLevelAsync(SceneInfo next)
{
    isLoading = true;
    loadingProgress = 0.0f;
    PrepareSceneForExit(true, false);

    std::shared_ptr<Engine::AsyncOperation> op;
    // A preload of the same scene is taken over: it was held with allowSceneActivation false, and
    // setting it true lets the scene come in. Without a match a fresh load starts.
    if (preloadAsync && preloadSceneInfo.IsValid() && preloadSceneInfo.Matches(next)) {
        op = preloadAsync;
        op->allowSceneActivation = true;
    } else {
        op = next.LoadLevelASync();
    }
    // A null or failed operation also gets past this loop and still reaches StartCompletion;
    // OnCompleteSceneChange then checks whether the target became active.
    while (op && !op->isDone && !op->failed) {
        loadingProgress = op->progress;
        co_await Engine::WaitForNextFrame{};
    }
    if (op)
        loadingProgress = op->progress;
    IgnoreNavMeshCollisions();
    // Both preload fields are emptied together. Left set, they would let a later change to the
    // same scene pick up this finished operation.
    preloadAsync.reset();
    preloadSceneInfo = SceneInfo::None();
    StartCompletion();
}

Engine::Routine SceneChanger::LoadLoadingScreen(SceneInfo next, SceneInfo loadingScene, bool loadAsynchronously)
{
    if (preloadSceneInfo.IsValid()) {
        VaskDebug::LogWarning("Cannot use preloaded scene '" + preloadSceneInfo.GetLabel() +
                              "' because the loading scene overrides it - discarding preloaded data.");
        ReleasePreload();
    }
    isLoading = true;
    loadingProgress = 0.0f;
    loadingScene.LoadLevel(false);

    co_await Engine::WaitForNextFrame{};
    // The player is moved 10000 units down, with x and z kept: y = 2 becomes -9998.
    if (Player* player = KickStarter::player()) {
        Engine::Transform& t = player->GetTransform();
        t.SetPosition(t.GetPosition() + Engine::Vec3{0, -10000.0f, 0});
    }
    PrepareSceneForExit(true, false);
    // The instant exit fades out the camera in view, which is now the loading scene's: it stays visible.
    if (MainCamera* camera = KickStarter::mainCamera())
        camera->FadeIn(0);

    if (!loadAsynchronously) {
        // Queued at the end of the frame like the plain route, so the completion step sees the new scene.
        co_await Engine::WaitForEndOfFrame{};
        next.LoadLevel(false);
        StartCompletion();
        co_return;
    }

    SettingsManager* settings = KickStarter::settingsManager();
    const float delay = settings ? settings->loadingDelay : 0.0f;
    // The delay is used twice, before the load starts and again once it is held ready. With
    // loadingDelay 2 the loading scene stays for 2 s, the loading time and another 2 s; with 0 the
    // load is simply followed to its end.
    if (delay > 0)
        co_await Engine::WaitRealSeconds{delay};
    std::shared_ptr<Engine::AsyncOperation> op = next.LoadLevelASync();
    if (op && delay <= 0) {
        while (!op->isDone && !op->failed) {
            loadingProgress = op->progress;
            co_await Engine::WaitForNextFrame{};
        }
        loadingProgress = op->progress;
    } else if (op) {
        // While activation is held back, the loop below takes progress 0.9 as loaded instead of
        // waiting for isDone.
        op->allowSceneActivation = false;
        while (op->progress < 0.9f && !op->failed) {
            loadingProgress = op->progress;
            co_await Engine::WaitForNextFrame{};
        }
        loadingProgress = op->progress;
        isLoading = false;
        co_await Engine::WaitRealSeconds{delay};
        op->allowSceneActivation = true;
        // The change stays in flight (ChangeScene refused) until the held scene has activated.
        while (!op->isDone && !op->failed)
            co_await Engine::WaitForNextFrame{};
    }
    IgnoreNavMeshCollisions();
    StartCompletion();
}

Engine::Routine SceneChanger::OnCompleteSceneChange()
{
    // Copied and cleared before the first wait, so the ID serves one change and a failed change
    // leaves none behind for the next.
    const int npcID = removeNPCID;
    removeNPCID = 0;
    if (Dialog* dialog = KickStarter::dialog())
        dialog->KillDialog(true, true);
    co_await Engine::WaitForEndOfFrame{};
    changeInFlight = false;
    // SceneInfo() reads the active scene, so this asks whether the target really came up. If the
    // target is Hall (3) and Yard (2) is still active, recovery runs and the NPC is left alone.
    if (!changeTarget.Matches(SceneInfo())) {
        RecoverFromFailedChange();
        co_return;
    }
    AssignThisSceneInfo();

    if (npcID == 0)
        co_return;
    NPC* npc = ConstantID::FindComponent<NPC>(npcID);
    if (!npc)
        co_return;
    Engine::Transform& npcTransform = npc->GetTransform();
    if (takeNPCPosition)
        if (Player* player = KickStarter::player()) {
            player->Teleport(npcTransform.GetPosition());
            player->SetRotation(npcTransform.GetRotation());
            player->GetTransform().SetLocalScale(npcTransform.LocalScale());
        }
    // The player has copied the NPC's pose by now; moving the NPC first would send the player
    // along. The offset is relative, so (2, 0, 5) becomes (102, -100, 105), and it applies even
    // when takeNPCPosition is off.
    npcTransform.SetPosition(npcTransform.GetPosition() + Engine::Vec3{100.0f, -100.0f, 100.0f});
}

Engine::Routine SceneChanger::PreloadLevelAsync(SceneInfo next)
{
    // A preload writes the same loadingProgress as the loading routes, so it starts after
    // isLoading has dropped.
    while (isLoading)
        co_await Engine::WaitForNextFrame{};
    loadingProgress = 0.0f;
    preloadSceneInfo = next;
    std::shared_ptr<Engine::AsyncOperation> op = next.LoadLevelASync();
    if (!op) {
        preloadSceneInfo = SceneInfo::None();
        co_return;
    }
    op->allowSceneActivation = false;
    preloadAsync = op;
    while (!op->isDone && op->progress < 0.9f && !op->failed) {
        loadingProgress = op->progress;
        co_await Engine::WaitForNextFrame{};
    }
    loadingProgress = op->progress;
    // The pointer refers to this routine's own copy of the scene info, so a listener that needs it
    // later must copy the value.
    EventManager::OnCompleteScenePreload.Raise(&next);
}

Engine::Routine SceneChanger::AddSubSceneRoutine(SceneInfo sceneInfo)
{
    co_await Engine::WaitForEndOfFrame{};
    AddSubScene(sceneInfo);
}

Engine::Routine SceneChanger::CloseSceneRoutine(SceneInfo sceneInfo)
{
    co_await Engine::WaitForNextFrame{};
    sceneInfo.CloseLevel();
    // The result of CloseLevel is not used: the StateHandler registers again one frame later even
    // when nothing was closed.
    co_await Engine::WaitForNextFrame{};
    if (StateHandler* state = KickStarter::stateHandler())
        state->RegisterWithGameEngine();
}

} // namespace Vask
