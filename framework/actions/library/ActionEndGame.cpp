/*
 * Ends the current play session in one of four ways and then stops the action list. Quitting and
 * loading the autosave return early from Run, while the two reset modes share the clearing of
 * inventory state and player. ResetScene then reloads the active scene; RestartGame also rebuilds
 * the player, wipes stored data and restarts the runtime managers before it changes scene.
 * Managers are fetched through KickStarter and a missing one is passed over.
 */
#include "framework/actions/library/ActionEndGame.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/core/Resources.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/inventory/RuntimeDocuments.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/LevelStorage.h"
#include "framework/save/SaveSystem.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneInfo.h"
#include "framework/variables/RuntimeVariables.h"

namespace Vask {

namespace {

/// A change that stores nothing of the scene being left and reloads even the scene that is open.
void ChangeSceneFresh(const SceneInfo& scene)
{
    // Without a scene changer the level is loaded directly, but only while a world exists; with
    // neither, nothing happens.
    if (SceneChanger* changer = KickStarter::sceneChanger())
        changer->ChangeScene(scene, false, true);
    else if (Engine::World::Current())
        scene.LoadLevel(true);
}

/// The settings' default player is created again, as at the start of a new game.
void SetUpDefaultPlayer()
{
    SettingsManager* settings = KickStarter::settingsManager();
    Engine::World* world = Engine::World::Current();
    // With no default player set, a restart carries on without creating one here.
    if (!settings || !world || settings->GetDefaultPlayer().empty())
        return;
    std::shared_ptr<Engine::ObjectTemplate> player = world->GetResources().LoadTemplate(settings->GetDefaultPlayer(), false);
    if (player)
        KickStarter::ResetPlayer(player, settings->GetDefaultPlayerID(), true, Engine::Quat{}, false, true, false);
}

} // namespace

ActionEndGame::ActionEndGame()
{
    isDisplayed = true;
    category = ActionCategory::Engine;
    title = "End game";
    description = "Quits, loads the autosave, resets the scene or restarts the game.";
    // No outgoing sockets, which matches End: nothing can follow this action.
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
        if (SaveSystem* saves = KickStarter::saveSystem())
            saves->LoadAutoSave();
        return 0.0f;
    default:
        break;
    }

    // Only ResetScene and RestartGame get this far, as the other two modes have already returned.
    if (RuntimeInventory* inventory = KickStarter::runtimeInventory()) {
        inventory->SetNull();
        inventory->RemoveRecipes();
    }
    // The old player goes at once, before SetUpDefaultPlayer creates its replacement, so the
    // object found here does not overlap with the new one.
    if (world)
        if (Engine::Object* player = world->FindWithTag("Player"))
            world->DestroyImmediate(player);

    if (endGameType == Vask_EndGameType::ResetScene) {
        Engine::Scene* scene = world ? world->GetActiveScene() : nullptr;
        if (!scene)
            return 0.0f;
        // Only the current level's stored data is cleared; a restart clears that of all levels
        // further down.
        if (LevelStorage* storage = KickStarter::levelStorage())
            storage->ClearCurrentLevelData();
        // The target is the scene already open, so the reload has to be forced, as
        // ChangeSceneFresh does.
        ChangeSceneFresh(SceneInfo(scene->buildIndex));
        return 0.0f;
    }

    // RestartGame
    SetUpDefaultPlayer();
    // Saved and level data are wiped before the inventory, documents and variables start again,
    // and the scene change comes last so that it follows all of these resets.
    if (SaveSystem* saves = KickStarter::saveSystem())
        saves->ClearAllData();
    if (LevelStorage* storage = KickStarter::levelStorage())
        storage->ClearAllLevelData();
    if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
        inventory->OnStart();
    if (RuntimeDocuments* documents = KickStarter::runtimeDocuments())
        documents->OnStart();
    if (RuntimeVariables* variables = KickStarter::runtimeVariables())
        variables->OnStart();
    // Menus keep their present state across a restart unless the author asked for a rebuild.
    if (resetMenus)
        if (PlayerMenus* menus = KickStarter::playerMenus())
            menus->RebuildMenus();
    if (StateHandler* state = KickStarter::stateHandler())
        state->CanGlobalOnStart();
    ChangeSceneFresh(SceneInfo(chooseSceneBy, sceneName, sceneNumber));
    return 0.0f;
}

// The sequence is ignored, since every mode ends the list.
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
