#include "framework/scenes/SceneTypes.h"

#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "framework/actions/library/SceneActions.h"
#include "framework/core/KickStarter.h"
#include "framework/save/SaveSystem.h"
#include "framework/scenes/MultiSceneChecker.h"
#include "framework/scenes/PlayerStart.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneManager.h"
#include "framework/scenes/SceneSettings.h"
#include "framework/scenes/SubScene.h"

namespace Vask {

void RegisterSceneTypes()
{
    auto& r = Engine::TypeRegistry::Instance();
    r.Register<SceneSettings>();
    r.Register<SceneChanger>();
    r.Register<SubScene>();
    r.Register<MultiSceneChecker>();
    r.Register<SceneManager>();
    r.Register<PlayerStart>();
    RegisterSceneActions();

    // A load's scene change does not store the scene being left over the loaded record.
    if (!SaveSystem::hooks.changeScene)
        SaveSystem::hooks.changeScene = [](int sceneNumber, bool forceReload) {
            if (SceneChanger* changer = KickStarter::sceneChanger())
                changer->ChangeScene(SceneInfo(sceneNumber), false, forceReload);
            else if (Engine::World* world = Engine::World::Current())
                world->LoadScene(sceneNumber);
        };
}

} // namespace Vask
