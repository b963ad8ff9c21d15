#include "framework/actions/ActionListManager.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/AdvGame.h"
#include "framework/actions/RuntimeActionList.h"
#include "framework/audio/Sound.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SaveLink.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/dialogue/Conversation.h"
#include "framework/input/PlayerInput.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/scenes/SceneSettings.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/LocalVariables.h"

#include <algorithm>

namespace Vask {

namespace {

using Registry = std::vector<std::shared_ptr<ActiveList>>;

Registry* AssetRegistry()
{
    ActionListAssetManager* m = KickStarter::actionListAssetManager();
    return m ? &m->activeLists : nullptr;
}

bool PauseMenusOn()
{
    PlayerMenus* menus = KickStarter::playerMenus();
    return menus && menus->ArePauseMenusOn(nullptr);
}

bool Blocks(const ActiveList& e, const Action* actionToIgnore)
{
    ActionList* list = e.actionList.Get();
    if (!e.IsRunning() || list->actionListType != ActionListType::PauseGameplay)
        return false;
    return !actionToIgnore || IndexOfAction(list->actions, actionToIgnore) < 0;
}

std::shared_ptr<Engine::ObjectTemplate> PlayerTemplateFor(int id)
{
    SettingsManager* settings = KickStarter::settingsManager();
    Engine::World* world = Engine::World::Current();
    if (!settings || !world)
        return nullptr;
    for (auto& p : settings->players)
        if (p.ID == id && !p.playerOb.empty())
            return world->GetResources().LoadTemplate(p.playerOb, false);
    return nullptr;
}

} // namespace

void ActionListManager::OnAwake()
{
    activeLists.clear();
}

void ActionListManager::OnDestroy()
{
    activeLists.clear();
}

std::shared_ptr<ActiveList> ActionListManager::FindEntry(const ActionList* list) const
{
    for (auto& e : activeLists)
        if (e->IsFor(list))
            return e;
    return nullptr;
}

void ActionListManager::UpdateActionListManager()
{
    if (saveAfterCutscene && !IsGameplayBlocked()) {
        saveAfterCutscene = false;
        SaveLink::SaveAutoSave();
    }
    StateHandler* state = KickStarter::stateHandler();
    if (playCutsceneOnVarChange && state && (state->gameState() == GameState::Normal || state->gameState() == GameState::DialogOptions)) {
        playCutsceneOnVarChange = false;
        if (SceneSettings* settings = KickStarter::sceneSettings())
            settings->RunVarChangeList();
    }
}

void ActionListManager::EndCutscene()
{
    if (!IsInSkippableCutscene())
        return;
    SettingsManager* settings = KickStarter::settingsManager();
    if (settings && settings->blackOutWhenSkipping)
        if (MainCamera* camera = KickStarter::mainCamera())
            camera->HideScene();

    for (Sound* sound : GetWorld().FindObjectsOfType<Sound>())
        if (sound->soundType != SoundType::Music && !sound->IsLooping())
            sound->Stop();

    if (settings && settings->playerSwitching == PlayerSwitching::Allow) {
        Player* player = KickStarter::player();
        Engine::Quat identity{};
        if (player) {
            if (!noPlayerOnStartQueue && playerIDOnStartQueue >= 0 && player->ID != playerIDOnStartQueue)
                KickStarter::ResetPlayer(PlayerTemplateFor(playerIDOnStartQueue), playerIDOnStartQueue, true, identity, false, true, false);
            else if (noPlayerOnStartQueue)
                KickStarter::ResetPlayer(nullptr, settings->emptyPlayerID, true, identity, false, true, false);
        } else if (!noPlayerOnStartQueue && playerIDOnStartQueue >= 0) {
            KickStarter::ResetPlayer(PlayerTemplateFor(playerIDOnStartQueue), playerIDOnStartQueue, true, identity, false, true, false);
        }
    }

    Registry scene = activeLists;
    for (auto& e : scene) {
        if (e->inSkipQueue)
            e->Skip();
        else if (ActionList* list = e->actionList.Get(); list && list->IsSkippable())
            e->Reset(true);
    }
    if (Registry* assets = AssetRegistry()) {
        Registry copy = *assets;
        for (auto& e : copy) {
            if (e->inSkipQueue)
                e->Skip();
            else if (e->actionListAsset && e->actionListAsset->IsSkippable())
                e->Reset(true);
        }
    }
}

bool ActionListManager::IsListRunning(const ActionList* list) const
{
    if (!list)
        return false;
    if (list->IsRuntimeList()) {
        ActionListAssetManager* m = KickStarter::actionListAssetManager();
        return m && m->IsListRunning(list);
    }
    for (auto& e : activeLists)
        if (e->IsFor(list) && e->IsRunning())
            return true;
    return false;
}

bool ActionListManager::CanResetSkipVars(const ActionList* list) const
{
    if (list && list->IsRuntimeList()) {
        if (ActionListAssetManager* m = KickStarter::actionListAssetManager()) {
            if (auto e = m->FindEntry(list))
                return e->CanResetSkipVars();
            if (auto asset = list->GetAsset())
                if (auto e = m->FindEntry(asset.get()))
                    return e->CanResetSkipVars();
        }
        return true;
    }
    if (auto e = FindEntry(list))
        return e->CanResetSkipVars();
    return true;
}

bool ActionListManager::IsGameplayBlocked(const Action* actionToIgnore) const
{
    if (StateHandler* state = KickStarter::stateHandler(); state && state->IsInScriptedCutscene())
        return true;
    for (auto& e : activeLists)
        if (Blocks(*e, actionToIgnore))
            return true;
    if (Registry* assets = AssetRegistry())
        for (auto& e : *assets)
            if (Blocks(*e, actionToIgnore))
                return true;
    return false;
}

bool ActionListManager::IsGameplayBlockedAndUnfrozen() const
{
    for (auto& e : activeLists)
        if (e->IsRunning() && e->CanUnfreezePauseMenus())
            return true;
    if (Registry* assets = AssetRegistry())
        for (auto& e : *assets)
            if (e->IsRunning() && e->CanUnfreezePauseMenus())
                return true;
    return false;
}

bool ActionListManager::IsInSkippableCutscene() const
{
    if (!IsGameplayBlocked())
        return false;
    if (HasSkipQueue())
        return true;
    for (auto& e : activeLists)
        if (e->IsRunning() && e->actionList->IsSkippable())
            return true;
    if (Registry* assets = AssetRegistry())
        for (auto& e : *assets)
            if (e->IsRunning() && e->actionListAsset && e->actionListAsset->IsSkippable())
                return true;
    return false;
}

bool ActionListManager::HasSkipQueue() const
{
    for (auto& e : activeLists)
        if (e->IsRunning() && e->inSkipQueue)
            return true;
    if (Registry* assets = AssetRegistry())
        for (auto& e : *assets)
            if (e->IsRunning() && e->inSkipQueue)
                return true;
    return false;
}

bool ActionListManager::IsOverrideConversationRunning() const
{
    PlayerInput* input = KickStarter::playerInput();
    if (!input || !input->activeConversation)
        return false;
    for (auto& e : activeLists)
        if (e->isConversationOverride)
            return true;
    if (Registry* assets = AssetRegistry())
        for (auto& e : *assets)
            if (e->isConversationOverride)
                return true;
    return false;
}

void ActionListManager::AddToList(ActionList* list, bool addToSkipQueue, int startIndex)
{
    if (!list)
        return;
    activeLists.erase(std::remove_if(activeLists.begin(), activeLists.end(), [list](auto& e) { return e->IsFor(list); }), activeLists.end());
    PrepareSkipDataFor(*list);
    bool inQueue = CanAddToSkipQueue(list, addToSkipQueue);
    activeLists.push_back(std::make_shared<ActiveList>(list, inQueue, startIndex));
    if (PauseMenusOn()) {
        bool stays = list->actionListType == ActionListType::RunInBackground ||
                     (list->IsRuntimeList() && list->actionListType == ActionListType::PauseGameplay && !list->unfreezePauseMenus);
        if (stays) {
            skipDataResetForNewList = false;
            return;
        }
    }
    SetCorrectGameState();
}

void ActionListManager::PrepareSkipDataFor(const ActionList& list)
{
    // Entering Cutscene resets the skip data. Done before the new record is added, so the list that starts
    // the cutscene keeps its place in the skip queue (afterwards it would lose it, and skipping would only stop it).
    StateHandler* state = KickStarter::stateHandler();
    if (state && state->gameState() != GameState::Cutscene && list.actionListType == ActionListType::PauseGameplay) {
        ResetSkippableData();
        skipDataResetForNewList = true;
    }
}

void ActionListManager::EndList(ActionList* list)
{
    if (!list)
        return;
    if (auto e = FindEntry(list))
        EndList(e);
}

void ActionListManager::EndList(const std::shared_ptr<ActiveList>& entry)
{
    if (!entry)
        return;
    entry->Reset(false);
    if (entry->GetConversationOnEnd()) {
        ResetSkipVars(false);
        entry->RunConversation();
        return;
    }
    StateHandler* state = KickStarter::stateHandler();
    const ActionListAsset* asset = entry->actionListAsset.get();
    if (asset && asset->actionListType == ActionListType::PauseGameplay && !asset->unfreezePauseMenus && PauseMenusOn()) {
        if (!state || state->gameState() != GameState::Cutscene)
            ResetSkipVars(false);
        PurgeLists();
        return;
    }
    SetCorrectGameStateEnd();
}

void ActionListManager::VariableChanged()
{
    playCutsceneOnVarChange = true;
}

void ActionListManager::KillAllLists()
{
    Registry scene = activeLists;
    for (auto& e : scene)
        e->Reset(true);
    if (Registry* assets = AssetRegistry()) {
        Registry copy = *assets;
        for (auto& e : copy)
            e->Reset(true);
    }
}

void ActionListManager::KillAll()
{
    if (ActionListManager* m = KickStarter::actionListManager())
        m->KillAllLists();
}

void ActionListManager::KillAllFromScene(Engine::Scene* scene)
{
    Registry copy = activeLists;
    for (auto& e : copy)
        if (ActionList* list = e->actionList.Get(); list && !e->actionListAsset && list->GetObject().GetScene() == scene)
            e->Reset(true);
}

void ActionListManager::SetCorrectGameState()
{
    StateHandler* state = KickStarter::stateHandler();
    if (!state)
        return;
    bool alreadyReset = skipDataResetForNewList;
    skipDataResetForNewList = false;
    if (IsGameplayBlocked()) {
        if (state->gameState() != GameState::Cutscene && !alreadyReset)
            ResetSkippableData();
        state->SetGameState(GameState::Cutscene);
        if (IsGameplayBlockedAndUnfrozen()) {
            PlayerInput* input = KickStarter::playerInput();
            Engine::Time::SetTimeScale(input ? input->timeScale : 1.0f);
        }
    } else if (PauseMenusOn()) {
        state->SetGameState(GameState::Paused);
        if (SceneSettings* settings = KickStarter::sceneSettings())
            settings->PauseGame();
    } else {
        PlayerInput* input = KickStarter::playerInput();
        state->SetGameState(input && input->IsInConversation(true) ? GameState::DialogOptions : GameState::Normal);
    }
}

void ActionListManager::SetCorrectGameStateEnd()
{
    StateHandler* state = KickStarter::stateHandler();
    if (state) {
        if (!PauseMenusOn() || IsGameplayBlockedAndUnfrozen()) {
            state->RestoreLastNonPausedState();
        } else if (MainCamera* camera = KickStarter::mainCamera()) {
            camera->PauseGame(true);
        } else {
            state->SetGameState(GameState::Paused);
            if (SceneSettings* settings = KickStarter::sceneSettings())
                settings->PauseGame();
        }
        if (state->gameState() != GameState::Cutscene)
            ResetSkipVars(false);
    }
    PurgeLists();
}

void ActionListManager::PurgeLists()
{
    bool autosave = false;
    Registry kept;
    for (auto& e : activeLists) {
        if (e->IsNecessary()) {
            kept.push_back(e);
            continue;
        }
        // Any removed list that asks for an autosave counts, not only the first.
        if (!saveAfterCutscene)
            if (ActionList* list = e->actionList.Get(); list && list->autosaveAfter)
                autosave = true;
    }
    activeLists.swap(kept);
    if (ActionListAssetManager* m = KickStarter::actionListAssetManager())
        m->PurgeLists();
    if (autosave) {
        if (IsGameplayBlocked())
            saveAfterCutscene = true;
        else
            SaveLink::SaveAutoSave();
    }
}

void ActionListManager::ResetSkipVars(bool ignoreBlockCheck)
{
    if (!ignoreBlockCheck && IsGameplayBlocked())
        return;
    ignoreNextConversationSkip = false;
    for (auto& e : activeLists)
        e->inSkipQueue = false;
    if (Registry* assets = AssetRegistry())
        for (auto& e : *assets)
            e->inSkipQueue = false;
    GlobalVariables::BackupAll();
    LocalVariables::BackupAllValues();
}

void ActionListManager::ResetSkippableData()
{
    ResetSkipVars(true);
}

void ActionListManager::SetConversationPoint(const Action* actionConversation)
{
    auto mark = [actionConversation](Registry& registry) {
        Registry copy = registry;
        for (auto& e : copy) {
            ActionList* list = e->actionList.Get();
            int index = list ? IndexOfAction(list->actions, actionConversation) : -1;
            if (index < 0)
                continue;
            e->startIndex = index;
            e->isConversationOverride = true;
            e->Reset(true);
        }
    };
    mark(activeLists);
    if (Registry* assets = AssetRegistry())
        mark(*assets);
}

bool ActionListManager::OverrideConversation(int)
{
    auto resume = [](const std::shared_ptr<ActiveList>& e) {
        e->isConversationOverride = false;
        if (e->actionListAsset) {
            if (RuntimeActionList* copy = AdvGame::RunActionListAsset(e->actionListAsset, e->startIndex, true))
                e->actionList = static_cast<ActionList*>(copy);
        } else if (ActionList* list = e->actionList.Get()) {
            list->Interact(e->startIndex, true);
        }
    };
    for (auto& e : Registry(activeLists))
        if (e->isConversationOverride) {
            resume(e);
            return true;
        }
    if (Registry* assets = AssetRegistry())
        for (auto& e : Registry(*assets))
            if (e->isConversationOverride) {
                resume(e);
                return true;
            }
    return false;
}

void ActionListManager::OnEndConversation()
{
    auto drop = [](Registry& registry) {
        Registry copy = registry;
        for (auto& e : copy)
            if (e->isConversationOverride)
                e->Reset(true);
        registry.erase(std::remove_if(registry.begin(), registry.end(), [](auto& e) { return e->isConversationOverride; }), registry.end());
    };
    drop(activeLists);
    if (Registry* assets = AssetRegistry())
        drop(*assets);
}

bool ActionListManager::CanAddToSkipQueue(const ActionList* list, bool originalValue)
{
    if (!list || !list->IsSkippable())
        return false;
    if (!HasSkipQueue()) {
        if (Player* player = KickStarter::player()) {
            playerIDOnStartQueue = player->ID;
            noPlayerOnStartQueue = false;
        } else {
            noPlayerOnStartQueue = true;
        }
        return true;
    }
    return originalValue;
}

void ActionListManager::AssignResumeIndices(const ActionList* list, const std::vector<int>& indices)
{
    if (auto e = FindEntry(list)) {
        e->SetResumeIndices(indices);
        e->parameterData = list->GetParameterData();
    }
}

void ActionListManager::Resume(ActionList* list, bool rerunPausedActions)
{
    if (!list || IsListRunning(list))
        return;
    auto e = FindEntry(list);
    if (!e) {
        list->Interact();
        return;
    }
    e->Resume(nullptr, rerunPausedActions);
}

std::string ActionListManager::GetSaveData(Engine::Scene* subScene)
{
    PurgeLists();
    std::string out;
    for (size_t i = 0; i < activeLists.size(); ++i) {
        if (i > 0)
            out += "|";
        out += activeLists[i]->GetSaveData(subScene);
    }
    return out;
}

void ActionListManager::LoadData(const std::string& data, Engine::Scene* subScene)
{
    if (!subScene)
        activeLists.clear();
    for (const std::string& piece : Engine::Text::Split(data, '|')) {
        if (piece.empty())
            continue;
        auto e = std::make_shared<ActiveList>();
        if (e->LoadData(piece, subScene))
            activeLists.push_back(e);
    }
}

} // namespace Vask
