#include "framework/scenes/SceneSettings.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/AdvGame.h"
#include "framework/audio/Sound.h"
#include "framework/characters/SortingMap.h"
#include "framework/scenes/PlayerStart.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SaveLink.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/navigation/NavigationManager.h"

namespace Vask {

void SceneSettings::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("actionListSource", actionListSource);
    v.Field("cutsceneOnStart", cutsceneOnStart);
    v.Field("cutsceneOnLoad", cutsceneOnLoad);
    v.Field("cutsceneOnVarChange", cutsceneOnVarChange);
    v.Field("actionListAssetOnStart", actionListAssetOnStart);
    v.Field("actionListAssetOnLoad", actionListAssetOnLoad);
    v.Field("actionListAssetOnVarChange", actionListAssetOnVarChange);
    v.Field("defaultPlayerStart", defaultPlayerStart);
    v.Field("sortingMap", sortingMap);
    v.Field("defaultSound", defaultSound);
}

void SceneSettings::OnAwake()
{
    if (NavigationManager* nav = KickStarter::navigationManager())
        nav->OnAwake();
    stateChangeHooks.clear();
    for (auto& c : GetObject().Components())
        if (!c->IsDestroyed() && dynamic_cast<IStateChange*>(c.get()))
            stateChangeHooks.emplace_back(c.get());
}

void SceneSettings::OnStart()
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (!settings || settings->IsInLoadingScene())
        return;
    if (SaveLink::GetLoadingGame() == LoadingGame::No)
        PlayStartCutscene();
}

void SceneSettings::PlayStartCutscene()
{
    StateHandler* state = KickStarter::stateHandler();
    if (state && !state->PlayGlobalOnStart())
        state->SetGameState(GameState::Cutscene);
    Invoke("RunCutsceneOnStart", 0.01f);
    PlayerMenus* menus = KickStarter::playerMenus();
    if (!cutsceneOnStart && !(menus && menus->ArePauseMenusOn(nullptr)) && state)
        state->SetGameState(GameState::Normal);
}

void SceneSettings::RunCutsceneOnStart()
{
    if (EventManager* e = KickStarter::eventManager())
        e->Call_OnStartScene();
    StateHandler* state = KickStarter::stateHandler();
    if (actionListSource == ActionListSource::AssetFile) {
        if (actionListAssetOnStart) {
            if (state)
                state->SetGameState(GameState::Normal);
            AdvGame::RunActionListAsset(actionListAssetOnStart);
        }
    } else if (Cutscene* c = cutsceneOnStart.Get()) {
        if (state)
            state->SetGameState(GameState::Normal);
        c->Interact();
    }
}

void SceneSettings::OnLoad()
{
    if (actionListSource == ActionListSource::AssetFile) {
        if (actionListAssetOnLoad)
            actionListAssetOnLoad->Interact();
    } else if (Cutscene* c = cutsceneOnLoad.Get()) {
        c->Interact();
    }
}

void SceneSettings::OnStateChange()
{
    StateHandler* state = KickStarter::stateHandler();
    if (!state)
        return;
    for (auto& hook : stateChangeHooks)
        if (auto* h = dynamic_cast<IStateChange*>(hook.Get()))
            h->OnStateChange(state->gameState());
}

void SceneSettings::PauseGame()
{
    Engine::Time::SetTimeScale(0.0f);
}

void SceneSettings::UnpauseGame(float newScale)
{
    Engine::Time::SetTimeScale(newScale);
}

void SceneSettings::RunVarChangeList()
{
    if (actionListSource == ActionListSource::InScene) {
        if (Cutscene* c = cutsceneOnVarChange.Get())
            c->Interact();
    } else if (actionListAssetOnVarChange) {
        AdvGame::RunActionListAsset(actionListAssetOnVarChange, 0, true);
    }
}

} // namespace Vask
