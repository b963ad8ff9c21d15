#pragma once
// The marker object made for each scene opened beside the main one.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "framework/scenes/SceneInfo.h"

namespace Vask {

class KickStarter;
class LocalVariables;
class SceneSettings;
class MainCamera;

class SubScene : public Engine::Component {
    ENGINE_TYPE(SubScene)
public:
    /// Takes the added scene's registry, settings and variables from its game engine object, moves this
    /// marker into that scene, switches off that scene's own registry object, camera and player, and
    /// registers with the scene changer.
    virtual void Initialise(Engine::Object* gameEngine);
    /// Makes this scene the main one: its camera and registry object come back on and it becomes active.
    void MakeMain();

    const SceneInfo& GetSceneInfo() const { return sceneInfo; }
    LocalVariables* GetLocalVariables() const { return localVariables.Get(); }
    SceneSettings* GetSceneSettings() const { return sceneSettings.Get(); }
    /// The scene the marker lives in (the added scene).
    Engine::Scene* GetScene() const;

    Engine::Ref<Engine::Object> sourceGameEngine;
    SceneInfo sceneInfo = SceneInfo::None();
    Engine::Ref<LocalVariables> localVariables;
    Engine::Ref<SceneSettings> sceneSettings;
    Engine::Ref<KickStarter> kickStarter;
    Engine::Ref<MainCamera> mainCamera;
};

} // namespace Vask
