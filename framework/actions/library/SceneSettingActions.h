#pragma once
// "Scene: Change setting" — the scene's navigation mesh and its holes, default player start, sorting map,
// tint map and start-up and on-load lists, changed at run time.
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/actions/library/InventoryActions.h"
#include "framework/navigation/NavigationTypes.h"

namespace Engine {
class Object;
}

namespace Vask {

class SceneSettings;

enum class SceneSetting : int { DefaultNavMesh = 0, DefaultPlayerStart = 1, SortingMap = 2, OnStartCutscene = 3, OnLoadCutscene = 4, TintMap = 5 };

class ActionNavMesh : public Action {
    ENGINE_TYPE(ActionNavMesh)
public:
    SceneSetting sceneSetting = SceneSetting::DefaultNavMesh;
    ChangeNavMeshMethod changeNavMeshMethod = ChangeNavMeshMethod::ChangeNavMesh;
    InvAction holeAction = InvAction::Add;
    /// The object the chosen setting takes (mesh, hole, start, map or list), by constant ID or parameter.
    Engine::Ref<Engine::Object> newObject;
    int constantID = 0;
    int parameterID = -1;
    /// The hole that Replace takes away.
    Engine::Ref<Engine::Object> replaceHole;
    int replaceConstantID = 0;
    int replaceParameterID = -1;

    ActionNavMesh();
    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<SceneSettings> sceneSettings;
    Engine::Ref<Engine::Object> runtimeObject, runtimeReplace;
};

/// Registers the scene-setting action (idempotent).
void RegisterSceneSettingActions();

} // namespace Vask
