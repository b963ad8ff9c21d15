#pragma once
// Per-scene settings on the game engine object: the scene's start, load and variable-change lists.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "framework/actions/ActionListType.h"
#include "framework/core/GameState.h"

#include <memory>
#include <vector>

namespace Vask {

class Cutscene;
class ActionListAsset;
class PlayerStart;
class Sound;
class SortingMap;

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
    Engine::Ref<SortingMap> sortingMap;
    Engine::Ref<Sound> defaultSound;

    void VisitFields(Engine::FieldVisitor& v) override;
    ENGINE_METHODS(Engine::Component, Engine::Method("RunCutsceneOnStart", &SceneSettings::RunCutsceneOnStart))

    void OnAwake();
    /// First frame: runs the game's and the scene's start-up lists.
    void OnStart();
    void PlayStartCutscene();
    void RunCutsceneOnStart();
    /// After a save game was loaded into the scene.
    void OnLoad();
    void OnStateChange();
    /// Time scale 0; audio pauses one frame later.
    void PauseGame();
    void UnpauseGame(float newScale);
    /// The scene's variable-change list, started by the action-list manager.
    void RunVarChangeList();

private:
    std::vector<Engine::Ref<Engine::Component>> stateChangeHooks;
};

} // namespace Vask
