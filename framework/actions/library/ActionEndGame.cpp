#include "framework/actions/library/ActionEndGame.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/inventory/RuntimeDocuments.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/LevelStorage.h"
#include "framework/variables/RuntimeVariables.h"

namespace Vask {

ActionEndGame::ActionEndGame()
{
    isDisplayed = true;
    category = ActionCategory::Engine;
    title = "End game";
    description = "Quits, loads the autosave, resets the scene or restarts the game.";
    numSockets = 0;
}

float ActionEndGame::Run()
{
    Engine::World* world = Engine::World::Current();
    switch (endGameType) {
    case Vask_EndGameType::QuitGame:
        Engine::Application::Quit();
        return 0.0f;
    case Vask_EndGameType::LoadAutosave:
        VaskDebug::LogWarning("'Engine: End game' cannot load the autosave: the save system offers no autosave load in this build.");
        return 0.0f;
    default:
        break;
    }

    if (RuntimeInventory* inventory = KickStarter::runtimeInventory()) {
        inventory->SetNull();
        inventory->RemoveRecipes();
    }
    if (world)
        if (Engine::Object* player = world->FindWithTag("Player"))
            world->DestroyImmediate(player);

    if (endGameType == Vask_EndGameType::ResetScene) {
        Engine::Scene* scene = world ? world->GetActiveScene() : nullptr;
        if (!scene)
            return 0.0f;
        if (LevelStorage* storage = KickStarter::levelStorage())
            storage->ClearCurrentLevelData();
        world->LoadScene(scene->buildIndex, Engine::LoadSceneMode::Single);
        return 0.0f;
    }

    // RestartGame
    if (LevelStorage* storage = KickStarter::levelStorage())
        storage->ClearAllLevelData();
    if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
        inventory->OnStart();
    if (RuntimeDocuments* documents = KickStarter::runtimeDocuments())
        documents->OnStart();
    if (RuntimeVariables* variables = KickStarter::runtimeVariables())
        variables->OnStart();
    if (resetMenus)
        if (PlayerMenus* menus = KickStarter::playerMenus())
            menus->RebuildMenus();
    if (StateHandler* state = KickStarter::stateHandler())
        state->CanGlobalOnStart();
    if (world) {
        if (chooseSceneBy == ChooseSceneBy::Name)
            world->LoadScene(sceneName, Engine::LoadSceneMode::Single);
        else
            world->LoadScene(sceneNumber, Engine::LoadSceneMode::Single);
    }
    return 0.0f;
}

ActionEnd ActionEndGame::End(const ActionSequence&) { return GenerateStopActionEnd(); }

void ActionEndGame::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("endGameType", endGameType);
    v.Field("chooseSceneBy", chooseSceneBy);
    v.Field("sceneNumber", sceneNumber);
    v.Field("sceneName", sceneName);
    v.Field("resetMenus", resetMenus);
}

} // namespace Vask
