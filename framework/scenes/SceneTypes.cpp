/*
 * Enters the scene types in the engine's shared type registry and then has the scene actions
 * register themselves, so one call to RegisterSceneTypes covers both; a new scene type needs its
 * own line in that function to be included.
 */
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
}

} // namespace Vask
