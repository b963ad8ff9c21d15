/*
 * Lets a scene opened beside the main one sit there passively and later take over. Initialise
 * records the added scene's components, then switches off its registry object, camera and players;
 * MakeMain works from those records to bring the registry object and camera back and point the
 * static registry at this scene. Initialise therefore has to run first, and the marker destroys
 * itself at the end of MakeMain.
 */
#include "framework/scenes/SubScene.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneSettings.h"
#include "framework/variables/LocalVariables.h"

namespace Vask {

Engine::Scene* SubScene::GetScene() const { return GetObject().GetScene(); }

void SubScene::Initialise(Engine::Object* gameEngine)
{
    // Stored before the null check; MakeMain falls back on this object when it has no KickStarter.
    sourceGameEngine = gameEngine;
    if (!gameEngine)
        return;
    Engine::World& world = GetWorld();
    Engine::Scene* scene = gameEngine->GetScene();
    // Without a scene the index falls back to -1, which gives the name "SubScene -1".
    GetObject().name = "SubScene " + std::to_string(scene ? scene->buildIndex : -1);
    kickStarter = gameEngine->GetComponent<KickStarter>();
    sceneInfo = SceneInfo::Of(scene);
    localVariables = gameEngine->GetComponent<LocalVariables>();
    sceneSettings = gameEngine->GetComponent<SceneSettings>();
    if (scene)
        world.MoveObjectToScene(&GetObject(), scene);

    // The added scene runs through the main scene's registry, camera and player.
    mainCamera = world.FindObjectOfType<MainCamera>(true, scene);
    gameEngine->SetActive(false);
    if (MainCamera* camera = mainCamera.Get())
        camera->GetObject().SetActive(false);
    for (Player* player : world.FindObjectsOfType<Player>(false, scene))
        player->GetObject().SetActive(false);

    if (SceneSettings* settings = sceneSettings.Get(); settings && settings->OverridesCameraPerspective())
        VaskDebug::LogError("The added scene (" + sceneInfo.name + ", " + std::to_string(sceneInfo.number) +
                            ") overrides the default camera perspective - this feature should not be used in conjunction with multiple-open scenes.");

    if (SceneChanger* changer = KickStarter::sceneChanger())
        changer->RegisterSubScene(this);
}

void SubScene::MakeMain()
{
    Engine::World& world = GetWorld();
    if (MainCamera* camera = mainCamera.Get()) {
        camera->GetObject().SetActive(true);
        camera->OnAwake(false);
        camera->OnStart();
    }
    Engine::Object* registryObject = kickStarter ? &kickStarter->GetObject() : sourceGameEngine.Get();
    if (registryObject)
        registryObject->SetActive(true);

    // The registry forgets the old scene's components and finds this scene's through its game engine object.
    KickStarter::SetGameEngine(&GetObject());
    // When settings were found, their object is the last one handed to the registry; otherwise the
    // marker's own object stays the one given.
    if (SceneSettings* settings = sceneSettings.Get())
        KickStarter::SetGameEngine(&settings->GetObject());
    if (MainCamera* camera = mainCamera.Get())
        KickStarter::SetMainCamera(camera);
    if (Engine::Scene* scene = GetScene())
        world.SetActiveScene(scene);
    // This comes last because the steps above still read the marker's references and its object.
    world.Destroy(&GetObject());
}

} // namespace Vask
