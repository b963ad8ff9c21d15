#pragma once
// One record per visited scene, so a scene looks as it was left when the player comes back.
#include "engine/core/Component.h"
#include "framework/save/LevelData.h"

#include <functional>
#include <vector>

namespace Engine {
class Object;
class Scene;
} // namespace Engine

namespace Vask {

/// Where level storage reaches beyond the framework: object templates are the engine's resources, and which
/// template a stored ID names is the game's content. Unset: nothing is re-created.
struct SceneRecordHooks {
    /// A copy of the object template with that constant ID, in the scene; null when there is none.
    std::function<Engine::Object*(int linkedTemplateID, Engine::Scene*)> spawnFromTemplate;
};

class LevelStorage : public Engine::Component {
    ENGINE_TYPE(LevelStorage)
public:
    /// At most one record per scene number.
    std::vector<SingleLevelData> allLevelData;
    static inline SceneRecordHooks hooks;

    virtual void OnAwake() {}

    /// Stores the active scene.
    void StoreCurrentLevelData();
    /// Stores one loaded sub-scene.
    void StoreSubSceneData(Engine::Scene* subScene);
    /// Stores the active scene and every other loaded scene.
    void StoreAllOpenLevelData();
    /// Restores the active scene from its record, when there is one.
    void ReturnCurrentLevelData(bool restoringSaveFile);
    void ReturnSubSceneData(Engine::Scene* subScene, bool restoringSaveFile);
    std::vector<SingleLevelData>& GetLevelData() { return allLevelData; }
    /// The record of a scene number, or null.
    SingleLevelData* GetLevelData(int sceneNumber);
    void ClearCurrentLevelData();
    void ClearAllLevelData() { allLevelData.clear(); }

    /// Builds the record of a scene (the active one when null) and keeps it.
    void SendSceneToData(Engine::Scene* scene = nullptr);
    /// Applies a record to a scene (the active one when null).
    void SendDataToScene(const SingleLevelData& levelData, bool restoringSaveFile, Engine::Scene* scene = nullptr);
};

} // namespace Vask
