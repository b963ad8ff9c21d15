/*
 * Decides at wake-up whether its scene is the active one, and so which start-up to run. In a scene
 * opened beside the active one, Awake creates a marker object carrying a SubScene and stops. In
 * the active scene it finds the registry component, then wakes the managers one after another.
 * Start runs the first-frame step later and relies on ownKickStarter, which Awake sets, as the
 * sign that the wake-up got through.
 */
#include "framework/scenes/MultiSceneChecker.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/actions/ActionListManager.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Dialog.h"
#include "framework/input/PlayerInput.h"
#include "framework/input/PlayerMovement.h"
#include "framework/input/PlayerQTE.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneSettings.h"

namespace Vask {

bool MultiSceneChecker::IsInActiveScene() const
{
    // Without an active scene the answer is true, so the object goes through the full start-up
    // instead of becoming a sub-scene.
    Engine::Scene* active = GetWorld().GetActiveScene();
    return !active || GetObject().GetScene() == active;
}

void MultiSceneChecker::Awake()
{
    Engine::World& world = GetWorld();
    if (!IsInActiveScene()) {
        Engine::Scene* scene = GetObject().GetScene();
        // The marker goes into the active scene, not into the one being added. Build index 3 gives
        // "SubScene 3"; an object with no scene gives "SubScene -1".
        Engine::Object* marker = world.CreateObject("SubScene " + std::to_string(scene ? scene->buildIndex : -1), world.GetActiveScene());
        marker->AddComponent<SubScene>()->Initialise(&GetObject());
        return;
    }

    // 1. Our registry component and the main camera.
    ownKickStarter = GetObject().GetComponent<KickStarter>();
    Engine::Object* cameraObject = world.FindWithTag("MainCamera");
    if (!cameraObject)
        VaskDebug::LogError("No MainCamera found - please click 'Organise room objects' in the Scene Manager to create one.");
    else if (!cameraObject->GetComponentInParent<MainCamera>())
        VaskDebug::LogError("MainCamera has no MainCamera component.");
    // The camera errors above are only logged, but without the registry nothing below can be
    // reached, and Start stops as well because ownKickStarter stays null.
    if (!ownKickStarter) {
        VaskDebug::LogError("No KickStarter component found in the scene!");
        return;
    }

    // 2. Wake the scene's components in their fixed order.
    if (MainCamera* mainCamera = KickStarter::mainCamera())
        mainCamera->OnAwake(true);
    KickStarter::OnAwake();
    if (PlayerInput* input = KickStarter::playerInput())
        input->OnAwake();
    if (PlayerQTE* qte = KickStarter::playerQTE())
        qte->OnAwake();
    if (SceneSettings* settings = KickStarter::sceneSettings())
        settings->OnAwake();
    if (Dialog* dialog = KickStarter::dialog())
        dialog->OnAwake();
    if (NavigationManager* nav = KickStarter::navigationManager())
        nav->OnAwake();
    if (ActionListManager* lists = KickStarter::actionListManager())
        lists->OnAwake();
    if (StateHandler* state = KickStarter::stateHandler())
        state->RegisterWithGameEngine();
}

// A sub-scene's checker never gets ownKickStarter, so it stops here even if its scene has become
// active since Awake.
void MultiSceneChecker::Start()
{
    // 3. First frame of the scene.
    if (!IsInActiveScene() || !ownKickStarter)
        return;
    if (SceneSettings* settings = KickStarter::sceneSettings())
        settings->OnStart();
    if (PlayerMovement* movement = KickStarter::playerMovement())
        movement->OnStart();
    if (MainCamera* mainCamera = KickStarter::mainCamera())
        mainCamera->OnStart();
}

} // namespace Vask
