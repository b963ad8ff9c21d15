/*
 * Runs a scene's own set-up and answers questions about its perspective, attributes and default
 * sound. OnAwake prepares navigation and gathers the hooks and audio source that OnStateChange and
 * PlayDefaultSound use later. OnStart then restores level data, places the player and begins the
 * start-up list, in that order, depending on whether a game is being loaded. The list itself runs
 * a moment later through a delayed call to RunCutsceneOnStart. The static queries look at the
 * current scene's override first and fall back to the settings manager.
 */
#include "framework/scenes/SceneSettings.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/AdvGame.h"
#include "framework/audio/Sound.h"
#include "framework/characters/SortingMap.h"
#include "framework/scenes/PlayerStart.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/References.h"
#include "framework/core/SaveLink.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/camera/MainCamera.h"
#include "framework/save/LevelStorage.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/navigation/NavigationManager.h"

namespace Vask {

// Presents the public settings under string names. stateChangeHooks and defaultAudioSource are
// left out because OnAwake rebuilds them.
void SceneSettings::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("actionListSource", actionListSource);
    v.Field("cutsceneOnStart", cutsceneOnStart);
    v.Field("cutsceneOnLoad", cutsceneOnLoad);
    v.Field("cutsceneOnVarChange", cutsceneOnVarChange);
    v.Field("actionListAssetOnStart", actionListAssetOnStart);
    v.Field("actionListAssetOnLoad", actionListAssetOnLoad);
    v.Field("actionListAssetOnVarChange", actionListAssetOnVarChange);
    v.Field("defaultPlayerStart", defaultPlayerStart);
    v.Field("navigationMethod", navigationMethod);
    v.Field("customNavigationClass", customNavigationClass);
    v.Field("navMesh", navMesh);
    v.Field("sortingMap", sortingMap);
    v.Field("defaultSound", defaultSound);
    v.Field("tintMap", tintMap);
    v.Field("attributes", attributes);
    v.Field("requiredManagerPackage", requiredManagerPackage);
    v.Field("overrideVerticalReductionFactor", overrideVerticalReductionFactor);
    v.Field("verticalReductionFactor", verticalReductionFactor);
    v.Field("sharedLayerSeparationDistance", sharedLayerSeparationDistance);
    v.Field("overrideCameraPerspective", overrideCameraPerspective);
    v.Field("cameraPerspective", cameraPerspective);
    v.Field("movingTurning", movingTurning);
}

void SceneSettings::OnAwake()
{
    if (NavigationManager* nav = KickStarter::navigationManager())
        nav->OnAwake();
    // Only the chosen walkable area is on.
    Engine::Scene* scene = GetObject().GetScene();
    // When navMesh is empty, no mesh equals it, so each one found in this scene is switched off
    // and none is switched on again.
    for (NavMeshBase* mesh : GetWorld().FindObjectsOfType<NavMeshBase>(true, scene))
        if (mesh != navMesh.Get())
            mesh->SetEnabled(false);
    if (NavMeshBase* mesh = navMesh.Get())
        mesh->SetEnabled(true);
    // Cleared first so that a second wake does not register a component twice, which would notify
    // it twice per state change.
    stateChangeHooks.clear();
    for (auto& c : GetObject().Components())
        if (!c->IsDestroyed() && dynamic_cast<IStateChange*>(c.get()))
            stateChangeHooks.emplace_back(c.get());
    // Looked up once here; PlayDefaultSound searches again if this turns out empty.
    defaultAudioSource = defaultSound ? defaultSound->GetObject().GetComponent<Engine::AudioSource>() : nullptr;
    if (SceneChanger* changer = KickStarter::sceneChanger())
        changer->AssignThisSceneInfo();
}

void SceneSettings::OnStart()
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (!settings || settings->IsInLoadingScene())
        return;
    // Read once so that all the steps below decide on the same value. A new scene (No) gets all
    // three steps, JustSwitchingPlayer gets only the level data, and any other value gets none of
    // them.
    const LoadingGame loading = SaveLink::GetLoadingGame();
    // 1. Level data and the player start
    if (loading == LoadingGame::No || loading == LoadingGame::JustSwitchingPlayer)
        if (LevelStorage* storage = KickStarter::levelStorage())
            storage->ReturnCurrentLevelData(false);
    if (loading == LoadingGame::No)
        FindPlayerStart();
    // 2. Start-up list
    if (loading == LoadingGame::No)
        PlayStartCutscene();
}

void SceneSettings::PlayStartCutscene()
{
    StateHandler* state = KickStarter::stateHandler();
    // The Cutscene state is set here only when PlayGlobalOnStart returns false.
    if (state && !state->PlayGlobalOnStart())
        state->SetGameState(GameState::Cutscene);
    // The method is found by its text name, which must stay the same as the entry in
    // ENGINE_METHODS. The call is made even when no list is assigned, so the start event is still
    // raised.
    Invoke("RunCutsceneOnStart", 0.01f);
    PlayerMenus* menus = KickStarter::playerMenus();
    // With no in-scene list to wait for, play returns to Normal at once, unless a pause menu is
    // on. With one assigned, the state is left as it is during the 0.01 s gap.
    if (!cutsceneOnStart && !(menus && menus->ArePauseMenusOn(nullptr)) && state)
        state->SetGameState(GameState::Normal);
}

void SceneSettings::RunCutsceneOnStart()
{
    // The event comes before the list, so its listeners run first, and it does not depend on a
    // list being assigned.
    if (EventManager* e = KickStarter::eventManager())
        e->Call_OnStartScene();
    StateHandler* state = KickStarter::stateHandler();
    if (actionListSource == ActionListSource::AssetFile) {
        if (actionListAssetOnStart) {
            if (state)
                state->SetGameState(GameState::Normal);
            AdvGame::RunActionListAsset(actionListAssetOnStart);
        }
    } else if (Cutscene* c = cutsceneOnStart.Get()) {
        // Normal is set before the list starts, so a state that the list sets for itself is not
        // overwritten.
        if (state)
            state->SetGameState(GameState::Normal);
        c->Interact();
    }
}

// Unlike RunCutsceneOnStart, this raises no event and leaves the game state alone before starting
// the list.
void SceneSettings::OnLoad()
{
    if (actionListSource == ActionListSource::AssetFile) {
        if (actionListAssetOnLoad)
            actionListAssetOnLoad->Interact();
    } else if (Cutscene* c = cutsceneOnLoad.Get()) {
        c->Interact();
    }
}

void SceneSettings::OnStateChange()
{
    StateHandler* state = KickStarter::stateHandler();
    if (!state)
        return;
    // Hooks are stored as component references, so each is cast to the interface again here; an
    // empty one gives null and is skipped. The state is read anew for each hook.
    for (auto& hook : stateChangeHooks)
        if (auto* h = dynamic_cast<IStateChange*>(hook.Get()))
            h->OnStateChange(state->gameState());
}

void SceneSettings::PauseGame()
{
    Engine::Time::SetTimeScale(0.0f);
}

// The caller supplies the scale because PauseGame does not store the one it replaces.
void SceneSettings::UnpauseGame(float newScale)
{
    Engine::Time::SetTimeScale(newScale);
}

// Only the chosen source is looked at: an empty in-scene reference does not fall back to the
// asset, nor the other way round.
void SceneSettings::RunVarChangeList()
{
    if (actionListSource == ActionListSource::InScene) {
        if (Cutscene* c = cutsceneOnVarChange.Get())
            c->Interact();
    } else if (actionListAssetOnVarChange) {
        AdvGame::RunActionListAsset(actionListAssetOnVarChange, 0, true);
    }
}

float SceneSettings::GetVerticalReductionFactor() const
{
    if (overrideVerticalReductionFactor)
        return verticalReductionFactor;
    SettingsManager* settings = KickStarter::settingsManager();
    // Without settings the scene's own factor is used even though its override is off, 0.7 unless
    // the scene changes it.
    return settings ? settings->verticalReductionFactor : verticalReductionFactor;
}

// The pointer leads into the attributes vector, so adding or removing entries can invalidate it;
// do not keep it across such changes.
GVar* SceneSettings::GetAttribute(int ID)
{
    if (ID < 0)
        return nullptr;
    for (GVar& attribute : attributes)
        if (attribute.id == ID)
            return &attribute;
    return nullptr;
}

void SceneSettings::UpdateAllSortingMaps()
{
    for (SortingMap* map : GetWorld().FindObjectsOfType<SortingMap>(false, GetObject().GetScene()))
        map->UpdateSimilarFollowers();
}

void SceneSettings::PlayDefaultSound(const std::shared_ptr<Engine::AudioClip>& clip, bool doLoop)
{
    Engine::AudioSource* source = defaultAudioSource.Get();
    // Covers a default sound assigned after wake, or one that had no audio source then. The source
    // found here is not stored, so the search repeats on the next call.
    if (!source && defaultSound)
        source = defaultSound->GetObject().GetComponent<Engine::AudioSource>();
    if (!defaultSound || !source) {
        VaskDebug::Log("Cannot play sound since no Default Sound is defined in the scene - please assign one in the Scene Manager.");
        return;
    }
    source->SetClip(clip);
    source->SetLoop(doLoop);
    source->SetVolume(1.0f);
    // Stopped first so that a sound already playing starts again from the beginning.
    source->Stop();
    source->Play();
}

CameraPerspective SceneSettings::GetCameraPerspective()
{
    if (SceneSettings* scene = KickStarter::sceneSettings(); scene && scene->overrideCameraPerspective)
        return scene->cameraPerspective;
    SettingsManager* settings = KickStarter::settingsManager();
    return settings ? settings->cameraPerspective : CameraPerspective::TwoD;
}

MovingTurning SceneSettings::GetMovingTurning()
{
    // The same flag as for the camera perspective: a scene overrides both values together or
    // neither.
    if (SceneSettings* scene = KickStarter::sceneSettings(); scene && scene->overrideCameraPerspective)
        return scene->movingTurning;
    SettingsManager* settings = KickStarter::settingsManager();
    return settings ? settings->movingTurning : MovingTurning::Native2D;
}

namespace {
/// Whether the camera is 2D with this way of moving and turning; characters ask several times a frame, so the
/// scene and the settings are looked up once for both.
bool TwoDWith(MovingTurning turning)
{
    // With the override on, the settings are not consulted at all. A TwoD scene with TopDown makes
    // IsTopDown true and the other two queries false; a perspective other than TwoD makes all
    // three false.
    if (SceneSettings* scene = KickStarter::sceneSettings(); scene && scene->overrideCameraPerspective)
        return scene->cameraPerspective == CameraPerspective::TwoD && scene->movingTurning == turning;
    SettingsManager* settings = KickStarter::settingsManager();
    // With neither override nor settings, the answer is TwoD with Native2D, in agreement with the
    // fallbacks of GetCameraPerspective and GetMovingTurning.
    return settings ? settings->cameraPerspective == CameraPerspective::TwoD && settings->movingTurning == turning
                    : turning == MovingTurning::Native2D;
}
} // namespace

// This and the next two queries test one value against different constants, so at most one of them
// is true at a time.
bool SceneSettings::ActInScreenSpace() { return TwoDWith(MovingTurning::ScreenSpace); }

bool SceneSettings::IsNative2D() { return TwoDWith(MovingTurning::Native2D); }

bool SceneSettings::IsTopDown() { return TwoDWith(MovingTurning::TopDown); }

} // namespace Vask
