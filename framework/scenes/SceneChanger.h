#pragma once
// Moves between scenes (a component of the persistent engine): leaves the current scene, loads the next one
// plainly, in the background or behind a loading scene, preloads, and opens and closes sub-scenes.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"
#include "framework/scenes/SceneInfo.h"
#include "framework/scenes/SubScene.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AsyncOperation;
class Texture;
} // namespace Engine

namespace Vask {

class Player;
struct PlayerData;

class SceneChanger : public Engine::Component {
    ENGINE_TYPE(SceneChanger)
public:
    /// The scene the player last left.
    SceneInfo previousSceneInfo = SceneInfo::None();
    SceneInfo previousGlobalSceneInfo = SceneInfo::None();
    /// Open sub-scenes in the order opened.
    std::vector<Engine::Ref<SubScene>> subScenes;
    /// The player's offset from a marker, carried into the next scene once (world units).
    Engine::Vec3 relativePosition{0, 0, 0};
    /// The held load of a preloaded scene.
    std::shared_ptr<Engine::AsyncOperation> preloadAsync;
    SceneInfo preloadSceneInfo = SceneInfo::None();
    /// The main scene.
    SceneInfo thisSceneInfo = SceneInfo::None();
    std::shared_ptr<Engine::Texture> textureOnTransition;
    bool isLoading = false;
    /// 0..1 while loading.
    float loadingProgress = 0.0f;
    /// Constant ID of a character to move out of the way after the change (0 = none).
    int removeNPCID = 0;
    bool takeNPCPosition = false;

    /// Operations the change needs of cameras, characters, sounds and menus (shared by every changer).

    /// Called once when the persistent engine is created.
    virtual void OnAwake();
    /// thisSceneInfo = the active scene.
    void AssignThisSceneInfo();

    /// Leaves the current scene and loads the next. Refused while a change is loading, for the open scene
    /// unless forced, and (with a warning) for a scene that is not in the build.
    void ChangeScene(const SceneInfo& nextSceneInfo, bool saveRoomData, bool forceReload = false, int removeNPCID = 0,
                     bool takeNPCPosition = false);
    /// Changes to the previous scene (storing this one); warns when there is none.
    void LoadPreviousScene();
    /// Loads a scene in the background and holds it until a change to it activates it.
    void PreloadScene(const SceneInfo& nextSceneInfo);
    /// The player's offset from the marker (zero without player or marker); used by the next placement only.
    void SetRelativePosition(Engine::Object* marker);
    /// The start position plus the stored offset; the offset is then cleared.
    Engine::Vec3 GetStartPosition(const Engine::Vec3& playerStartPosition);
    /// 0..1 during an asynchronous load; 0 otherwise (with a warning when loading is not asynchronous).
    float GetLoadingProgress() const;
    /// A scene change is under way.
    virtual bool IsLoading() const { return isLoading; }
    /// A change has been accepted and has not yet completed (ChangeScene is refused meanwhile).
    bool IsChangeInFlight() const { return changeInFlight; }
    /// forPlayer: the scene the player left; else the global one.
    const SceneInfo& GetPreviousSceneInfo(bool forPlayer = true) const { return forPlayer ? previousSceneInfo : previousGlobalSceneInfo; }

    /// The player carried over from the previous scene, else null.
    Player* GetPlayerOnTransition() const { return playerOnTransition.Get(); }
    void SetPlayerOnTransition(Player* p);
    /// Destroys the carried-over player.
    virtual void DestroyOldPlayer();
    void SetTransitionTexture(std::shared_ptr<Engine::Texture> texture) { textureOnTransition = std::move(texture); }
    /// The stored last-frame picture, which is cleared.
    std::shared_ptr<Engine::Texture> GetAndResetTransitionTexture();

    /// Opens a scene beside the main one; false when it is the main scene, already open, or not in the build.
    bool AddSubScene(const SceneInfo& sceneInfo);
    /// AddSubScene after the end of the frame.
    void AddSubSceneLater(const SceneInfo& sceneInfo);
    /// Records an added scene once and restores its stored state.
    void RegisterSubScene(SubScene* subScene);
    /// Open sub-scenes that still exist, in the order opened.
    std::vector<SubScene*> GetSubScenes() const;
    /// Closes a sub-scene, or hands the main role to the last sub-scene; false when nothing was closed.
    bool RemoveScene(const SceneInfo& sceneInfo);
    /// 1 + the position of the sub-scene holding the object; 0 for the main scene, null or none.
    int GetSubSceneIndexOfObject(const Engine::Object* object) const;

    /// Writes previousScene, previousSceneName and openSubScenes ("name:number" joined by "|").
    void SavePlayerData(PlayerData& playerData) const;
    /// Reads the previous scene; closes open sub-scenes and (loadSubScenes) reopens the stored ones a frame later.
    void LoadPlayerData(const PlayerData& playerData, bool loadSubScenes);

    /// Kills a running list on the object (with a warning), then destroys it at the end of the frame.
    virtual void ScheduleForDeletion(Engine::Object* object);

    /// Leaves the current scene: speech, sounds and menus let go; with saveRoomData the open scenes and the
    /// player's record are stored and the previous scene is set; OnBeforeChangeScene is raised.
    void PrepareSceneForExit(bool isInstant, bool saveRoomData);

private:
    void LoadLevel(const SceneInfo& next, bool useLoadingScreen, bool useAsyncLoading, bool forceReload);
    Engine::Routine LoadLevelCo(SceneInfo next, bool forceReload);
    Engine::Routine LoadLevelAsync(SceneInfo next);
    Engine::Routine LoadLoadingScreen(SceneInfo next, SceneInfo loadingScene, bool loadAsynchronously);
    Engine::Routine OnCompleteSceneChange();
    Engine::Routine PreloadLevelAsync(SceneInfo next);
    Engine::Routine AddSubSceneRoutine(SceneInfo sceneInfo);
    Engine::Routine CloseSceneRoutine(SceneInfo sceneInfo);
    /// Lets a held preload go (it cannot be cancelled, and it would block every later asynchronous load).
    void ReleasePreload();
    void StartCompletion();
    /// Takes away the overlay and fade-out a change put over the room.
    void UndoExitPresentation();
    /// After a load that did not open its scene: logs it, puts the previous-scene fields back, shows the room.
    void RecoverFromFailedChange();

    Engine::Ref<Player> playerOnTransition;
    bool changeInFlight = false;
    /// The change in flight: where it goes, where it started and the previous-scene fields before it.
    SceneInfo changeTarget = SceneInfo::None();
    SceneInfo changeOrigin = SceneInfo::None();
    SceneInfo originPrevious = SceneInfo::None();
    SceneInfo originPreviousGlobal = SceneInfo::None();
};

} // namespace Vask
