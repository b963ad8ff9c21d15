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

class LevelStorage : public Engine::Component {
    ENGINE_TYPE(LevelStorage)
public:
    /// At most one record per scene number.
    std::vector<SingleLevelData> allLevelData;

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
    /// A copy, in the scene, of the object template whose constant ID is linkedTemplateID; null when no
    /// template has that ID.
    static Engine::Object* SpawnFromTemplate(int linkedTemplateID, Engine::Scene* scene);
};

} // namespace Vask
