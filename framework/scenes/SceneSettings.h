#pragma once
// Per-scene settings on the game engine object: the scene's start, load and variable-change lists, the
// player's default start, navigation, sorting, sound, attributes and the state-change hooks.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "framework/actions/ActionListType.h"
#include "framework/core/GameState.h"
#include "framework/scenes/CameraPerspective.h"
#include "framework/variables/GVar.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace Vask {

class Cutscene;
class ActionListAsset;
class PlayerStart;
class Sound;
class SortingMap;
class NavMeshBase;
class ManagerPackage;

/// Which pathfinding engine a scene uses. The numbers are stored in data.
enum class Vask_NavigationMethod { EngineNavigation = 0, meshCollider = 1, PolygonCollider = 2, Custom = 3 };

/// A component told of every change of game state (gathered from the game engine object at wake).
class IStateChange {
public:
    virtual ~IStateChange() = default;
    virtual void OnStateChange(GameState gameState) = 0;
};

class SceneSettings : public Engine::Component {
    ENGINE_TYPE(SceneSettings)
public:
    ActionListSource actionListSource = ActionListSource::InScene;
    Engine::Ref<Cutscene> cutsceneOnStart;
    Engine::Ref<Cutscene> cutsceneOnLoad;
    Engine::Ref<Cutscene> cutsceneOnVarChange;
    std::shared_ptr<ActionListAsset> actionListAssetOnStart;
    std::shared_ptr<ActionListAsset> actionListAssetOnLoad;
    std::shared_ptr<ActionListAsset> actionListAssetOnVarChange;
    Engine::Ref<PlayerStart> defaultPlayerStart;
    Vask_NavigationMethod navigationMethod = Vask_NavigationMethod::PolygonCollider;
    std::string customNavigationClass;
    /// The active walkable area; every other navigation mesh of the scene is switched off at wake.
    Engine::Ref<NavMeshBase> navMesh;
    Engine::Ref<SortingMap> sortingMap;
    Engine::Ref<Sound> defaultSound;
    /// The scene's colour tint map.
    Engine::Ref<Engine::Component> tintMap;
    /// Scene attributes: typed values looked up by ID.
    std::vector<GVar> attributes;
    /// Checked in the editor only.
    std::shared_ptr<ManagerPackage> requiredManagerPackage;
    bool overrideVerticalReductionFactor = false;
    float verticalReductionFactor = 0.7f;
    float sharedLayerSeparationDistance = 0.001f;
    bool overrideCameraPerspective = false;
    CameraPerspective cameraPerspective = CameraPerspective::TwoD;
    MovingTurning movingTurning = MovingTurning::Native2D;

    void VisitFields(Engine::FieldVisitor& v) override;
    ENGINE_METHODS(Engine::Component, Engine::Method("RunCutsceneOnStart", &SceneSettings::RunCutsceneOnStart))

    /// Wakes navigation, leaves only navMesh on, gathers the state-change hooks and the default audio source.
    void OnAwake();
    /// First frame: restores the scene's stored state, places the player, runs the game's and the scene's start-up lists.
    void OnStart();
    void PlayStartCutscene();
    void RunCutsceneOnStart();
    /// Places the player at the start that fits the scene he came from.
    void FindPlayerStart();
    /// The first start that fits the previous scene (the default one last); the default (or null) when none fits.
    PlayerStart* GetPlayerStart();
    /// After a save game was loaded into the scene.
    void OnLoad();
    /// Plays the clip from its start on the default sound, at full volume.
    void PlayDefaultSound(const std::shared_ptr<Engine::AudioClip>& clip, bool doLoop);
    void OnStateChange();
    /// Time scale 0; audio pauses one frame later.
    void PauseGame();
    void UnpauseGame(float newScale);
    /// The scene's variable-change list, started by the action-list manager.
    void RunVarChangeList();
    /// The scene's value when overridden, else the settings' value.
    float GetVerticalReductionFactor() const;
    /// The first attribute with that ID; null for a negative ID or none.
    GVar* GetAttribute(int ID);
    /// Every sorting map of the scene updates its followers.
    void UpdateAllSortingMaps();
    bool OverridesCameraPerspective() const { return overrideCameraPerspective; }
    Engine::AudioSource* GetDefaultAudioSource() const { return defaultAudioSource.Get(); }

    /// The perspective in force: the current scene's override, else the settings' (TwoD without settings).
    static CameraPerspective GetCameraPerspective();
    static MovingTurning GetMovingTurning();
    /// 2D scenes whose characters move in screen space.
    static bool ActInScreenSpace();
    static bool IsNative2D();
    static bool IsTopDown();
    /// True when the active scene has a player start: a scene without one (a title, a cutscene, an arcade screen)
    /// is made to run with no player and no walkable area, so neither is missing there.
    static bool PlacesPlayer();

private:
    std::vector<Engine::Ref<Engine::Component>> stateChangeHooks;
    Engine::Ref<Engine::AudioSource> defaultAudioSource;
};

} // namespace Vask
