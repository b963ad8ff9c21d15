#pragma once
// The one per-frame driver: it calls every subsystem in a fixed order and holds the game state and the
// eight system locks. Update is the frame pass, LateUpdate the late pass, PhysicsStep the physics pass and
// Gui the GUI pass; the order is written out in StateHandler.cpp.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "framework/core/GameState.h"

#include <vector>

namespace Vask {

class Music;
class Ambience;
class ArrowPrompt;
class DragBase;
class Parallax2D;
class Hotspot;
class Highlight;
class _Camera;
class Sound;
class LimitVisibility;
class Char;
class FollowSortingMap;
class NavMeshBase;
class SortingMap;
class BackgroundCamera;
struct MainData;

class StateHandler : public Engine::Component {
    ENGINE_TYPE(StateHandler)
public:
    Engine::Ref<Music> music;
    Engine::Ref<Ambience> ambience;
    bool inScriptedCutscene = false;
    GameState previousUpdateState = GameState::Normal;
    GameState lastNonPausedState = GameState::Normal;
    bool isVaskDisabled = false;
    bool cursorIsOff = false;
    bool inputIsOff = false;
    bool interactionIsOff = false;
    bool menuIsOff = false;
    bool movementIsOff = false;
    bool cameraIsOff = false;
    bool triggerIsOff = false;
    bool playerIsOff = false;
    bool runAtLeastOnce = false;
    bool hasGameEngine = false;

    /// Runs before game scripts in every phase.
    int ExecutionOrder() const override { return -1000; }

    GameState gameState() const { return _gameState; }
    /// Stores the state (cancelling a pending pause of the main camera); its effects follow in the next frame pass.
    void SetGameState(GameState state);

    /// Once, when the persistent engine is created.
    void OnAwake();
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void PhysicsStep() override;
    void Gui() override;

    void StartCutscene();
    void EndCutscene();
    void RestoreLastNonPausedState();
    GameState GetLastNonPausedState() const { return lastNonPausedState; }
    bool IsInScriptedCutscene() const { return inScriptedCutscene; }
    bool IsInCutscene() const;
    bool IsPaused() const;
    bool IsInGameplay() const;
    bool HasGameStateChanged() const { return previousUpdateState != _gameState; }
    void SetVaskState(bool on) { isVaskDisabled = !on; }
    bool IsVaskEnabled() const { return !isVaskDisabled; }

    void SetCursorSystem(bool on) { cursorIsOff = !on; }
    void SetInputSystem(bool on) { inputIsOff = !on; }
    void SetInteractionSystem(bool on);
    void SetMenuSystem(bool on) { menuIsOff = !on; }
    void SetMovementSystem(bool on) { movementIsOff = !on; }
    void SetCameraSystem(bool on) { cameraIsOff = !on; }
    void SetTriggerSystem(bool on) { triggerIsOff = !on; }
    void SetPlayerSystem(bool on) { playerIsOff = !on; }
    bool CanInteract() const { return !interactionIsOff; }
    bool AreTriggersDisabled() const { return triggerIsOff; }
    bool MovementIsOff() const { return movementIsOff; }

    void RegisterWithGameEngine() { hasGameEngine = true; }
    void UnregisterWithGameEngine() { hasGameEngine = false; }
    /// Runs the game's start-up list once per game; true when it was started.
    bool PlayGlobalOnStart();
    void CanGlobalOnStart() { runAtLeastOnce = false; }
    void AfterLoad() { inScriptedCutscene = false; }
    void SaveMainData(MainData& mainData);
    void LoadMainData(MainData& mainData);
    Music* GetMusicEngine();
    Ambience* GetAmbienceEngine();
    Music* CreateMusicEngine() { return GetMusicEngine(); }
    void UpdateAllMaxVolumes();
    void IgnoreNavMeshCollisions();
    void LimitHotspotsToCamera(_Camera* camera);

    // Registration of scene objects (append if absent / remove).
    void Register(ArrowPrompt* o);
    void Unregister(ArrowPrompt* o);
    void Register(DragBase* o);
    void Unregister(DragBase* o);
    void Register(Parallax2D* o);
    void Unregister(Parallax2D* o);
    void Register(Hotspot* o);
    void Unregister(Hotspot* o);
    void Register(Highlight* o);
    void Unregister(Highlight* o);
    void Register(_Camera* o);
    void Unregister(_Camera* o);
    void Register(Sound* o);
    void Unregister(Sound* o);
    void Register(LimitVisibility* o);
    void Unregister(LimitVisibility* o);
    void Register(Char* o);
    void Unregister(Char* o);
    void Register(FollowSortingMap* o);
    void Unregister(FollowSortingMap* o);
    void Register(NavMeshBase* o);
    void Unregister(NavMeshBase* o);
    void Register(SortingMap* o);
    void Unregister(SortingMap* o);
    void Register(BackgroundCamera* o);
    void Unregister(BackgroundCamera* o);

    /// Registered characters that still exist, in registration order.
    std::vector<Char*> Characters() const;
    std::vector<FollowSortingMap*> FollowSortingMaps() const;
    std::vector<SortingMap*> SortingMaps() const;
    std::vector<BackgroundCamera*> BackgroundCameras() const;
    std::vector<Hotspot*> GetHotSpotList() const;

    /// Number of frame passes that reported a state change (diagnostics and tests).
    int StateChangeReports() const { return stateChangeReports; }

private:
    template <class T>
    static void AddUnique(std::vector<Engine::Ref<T>>& list, T* o);
    template <class T>
    static void RemoveFrom(std::vector<Engine::Ref<T>>& list, T* o);
    template <class T>
    static std::vector<T*> Alive(const std::vector<Engine::Ref<T>>& list);
    bool InLoadingScene() const;
    void PruneDeadEntries();
    void UpdateCharacter(Char* c, int pass);

    GameState _gameState = GameState::Normal;
    std::vector<Engine::Ref<ArrowPrompt>> arrowPrompts;
    std::vector<Engine::Ref<DragBase>> dragBases;
    std::vector<Engine::Ref<Parallax2D>> parallax2Ds;
    std::vector<Engine::Ref<Hotspot>> hotspots;
    std::vector<Engine::Ref<Highlight>> highlights;
    std::vector<Engine::Ref<_Camera>> cameras;
    std::vector<Engine::Ref<Sound>> sounds;
    std::vector<Engine::Ref<LimitVisibility>> limitVisibilitys;
    std::vector<Engine::Ref<Char>> characters;
    std::vector<Engine::Ref<FollowSortingMap>> followSortingMaps;
    std::vector<Engine::Ref<NavMeshBase>> navMeshBases;
    std::vector<Engine::Ref<SortingMap>> sortingMaps;
    std::vector<Engine::Ref<BackgroundCamera>> backgroundCameras;
    int stateChangeReports = 0;
    bool startedOnce = false;
    bool onAwakeDone = false;
};

} // namespace Vask
