/*
 * Keeps one entry of a running-list registry: which list or asset it stands for, where it started,
 * where it can resume and which conversation follows it. An entry built from a list starts as
 * running; Reset marks it stopped, yet it still counts as necessary while it is queued for
 * skipping, has resume points or carries a conversation override. GetSaveData turns a stopped
 * entry into one colon-separated record and LoadData reads it back. A loaded asset entry has no
 * list, so Resume must then be given a new run-time copy.
 */
#include "framework/actions/ActiveList.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/AdvGame.h"
#include "framework/actions/RuntimeActionList.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Conversation.h"
#include "framework/save/ConstantID.h"

namespace Vask {

// The conversation is taken from the list at this moment; a later change to the list's own
// conversation does not reach the entry.
ActiveList::ActiveList(ActionList* list, bool inQueue, int start)
    : actionList(list), startIndex(start), inSkipQueue(inQueue), isRunning(true)
{
    if (list)
        conversationOnEnd = list->conversation;
}

ActiveList::ActiveList(ActionList* list, const std::shared_ptr<ActionListAsset>& asset, bool inQueue, int start)
    : ActiveList(list, inQueue, start)
{
    actionListAsset = asset;
}

// The flag alone is not enough: an entry whose list handle yields null counts as stopped even
// while isRunning is still true.
bool ActiveList::IsRunning() const
{
    return actionList.Get() && isRunning;
}

bool ActiveList::IsNecessary() const
{
    return IsRunning() || isConversationOverride || inSkipQueue || !resumeIndices.empty();
}

// Resume points and a conversation override do not count here, unlike in IsNecessary.
bool ActiveList::CanResetSkipVars() const
{
    return !IsRunning() && !inSkipQueue;
}

bool ActiveList::CanUnfreezePauseMenus() const
{
    return actionListAsset && actionListAsset->unfreezePauseMenus && actionListAsset->actionListType == ActionListType::PauseGameplay;
}

// The null test matters because an entry may hold no list, and a null argument would otherwise
// match it.
bool ActiveList::IsFor(const ActionList* list) const
{
    return list && actionList.Get() == list;
}

bool ActiveList::IsFor(const ActionListAsset* asset) const
{
    return asset && actionListAsset.get() == asset;
}

// Resume points and the conversation override are left as they are; ClearNecessity drops those.
void ActiveList::Reset(bool removeFromSkipQueue)
{
    // Cleared before ResetList, so code that looks at this entry during the reset already sees it
    // as stopped.
    isRunning = false;
    if (ActionList* list = actionList.Get()) {
        list->ResetList();
        // A scene list stays in its scene for the next run, but a run-time copy was made for one
        // run, so its whole object goes.
        if (list->IsRuntimeList())
            list->GetWorld().Destroy(&list->GetObject());
    }
    if (removeFromSkipQueue)
        inSkipQueue = false;
}

void ActiveList::ClearNecessity()
{
    resumeIndices.clear();
    isConversationOverride = false;
}

// Asking has a side effect: when a conversation is set, the game switches to Cutscene. The handle
// is kept, so RunConversation can still open it afterwards.
Conversation* ActiveList::GetConversationOnEnd()
{
    Conversation* c = conversationOnEnd.Get();
    if (!c)
        return nullptr;
    if (StateHandler* s = KickStarter::stateHandler())
        s->SetGameState(GameState::Cutscene);
    else
        VaskDebug::LogWarning("Could not set correct GameState!");
    return c;
}

void ActiveList::RunConversation()
{
    Conversation* c = conversationOnEnd.Get();
    // Cleared before Interact, so whatever Interact sets off finds no conversation left on this
    // entry to open again.
    conversationOnEnd.Reset();
    if (c)
        c->Interact();
}

void ActiveList::Skip()
{
    if (!inSkipQueue)
        return;
    if (actionListAsset) {
        std::shared_ptr<ActionListAsset> asset = actionListAsset;
        // Destroying the asset's copies resets every entry for it, this one included; this entry keeps its own flags.
        bool wasInQueue = inSkipQueue;
        bool wasOverride = isConversationOverride;
        std::vector<int> kept = resumeIndices;
        if (ActionListAssetManager* manager = KickStarter::actionListAssetManager())
            manager->DestroyAssetList(asset.get());
        inSkipQueue = wasInQueue;
        isConversationOverride = wasOverride;
        resumeIndices = kept;
        // A null result, as for an asset without actions, leaves the previous handle in place.
        if (RuntimeActionList* copy = AdvGame::SkipActionListAsset(asset, startIndex, conversationOnEnd.Get()))
            actionList = copy;
    } else if (ActionList* list = actionList.Get()) {
        list->Skip(startIndex);
    }
}

// With neither a copy passed in nor a stored list, nothing happens. The start index, resume points
// and parameter text all come from this entry, so they must be set first.
void ActiveList::Resume(RuntimeActionList* runtimeActionList, bool rerunPausedActions)
{
    if (runtimeActionList)
        actionList = static_cast<ActionList*>(runtimeActionList);
    if (ActionList* list = actionList.Get())
        list->Resume(startIndex, resumeIndices, parameterData, rerunPausedActions);
}

void ActiveList::SetResumeIndices(const std::vector<int>& indices)
{
    resumeIndices = indices;
}

std::string ActiveList::GetSaveData(Engine::Scene* subScene) const
{
    if (IsRunning())
        return {};
    std::string key;
    ActionList* list = actionList.Get();
    // Asset entries are keyed by escaped name and are written whatever the scene. Scene lists are
    // keyed by constant ID and are written only when they belong to the scene being saved.
    if (actionListAsset) {
        key = AdvGame::PrepareStringForSaving(actionListAsset->name);
    } else {
        if (!list)
            return {};
        int id = ConstantID::Of(&list->GetObject());
        if (id == 0) {
            VaskDebug::LogWarning("Data for the ActionList '" + list->Name() + "' was not saved because it has no Constant ID.", &list->GetObject());
            return {};
        }
        Engine::Scene* scene = list->GetObject().GetScene();
        Engine::Scene* wanted = subScene ? subScene : list->GetWorld().GetActiveScene();
        if (scene != wanted)
            return {};
        key = std::to_string(id);
    }
    std::string resume;
    for (size_t i = 0; i < resumeIndices.size(); ++i) {
        if (i > 0)
            resume += "]";
        resume += std::to_string(resumeIndices[i]);
    }
    Conversation* c = conversationOnEnd.Get();
    int conversationID = c ? ConstantID::Of(&c->GetObject()) : 0;
    // Parameter text already held by the entry wins over the list's current values.
    std::string params = !parameterData.empty() ? parameterData : (list ? list->GetParameterData() : std::string());
    // A scene list with constant ID 42, resume points 2 and 5, start index 0, queued for skipping,
    // stopped, with no conversation and no parameters gives "42:2]5:0:1:0::".
    return key + ":" + resume + ":" + std::to_string(startIndex) + ":" + (inSkipQueue ? "1" : "0") + ":" + (isRunning ? "1" : "0") + ":" +
           (conversationID != 0 ? std::to_string(conversationID) : std::string()) + ":" + params;
}

// Each failure returns before the first field is written, so a false result leaves the entry as it
// was.
bool ActiveList::LoadData(const std::string& text, Engine::Scene* subScene)
{
    std::vector<std::string> parts = Engine::Text::Split(text, ':');
    // Six fields are required; the parameter text comes seventh and may be absent.
    if (parts.size() < 6) {
        VaskDebug::LogWarning("Could not restore ActionList data '" + text + "' - the record is incomplete.");
        return false;
    }
    int start = 0;
    if (!Engine::Text::ParseInt(parts[2], start)) {
        VaskDebug::LogWarning("Could not restore ActionList data '" + text + "' - its start index is not a number.");
        return false;
    }
    int listID = 0;
    // A first field that parses as a number is a scene list's constant ID; other text is an
    // escaped asset name.
    if (!Engine::Text::ParseInt(parts[0], listID)) {
        std::string assetName = AdvGame::PrepareStringForLoading(parts[0]);
        Engine::World* world = Engine::World::Current();
        std::shared_ptr<ActionListAsset> asset;
        // Names from save files resolve only through the resource index, never as paths.
        if (world && Engine::Resources::IsSafeName(assetName) && world->GetResources().Exists(assetName))
            asset = world->GetResources().Load<ActionListAsset>(assetName, false);
        if (!asset) {
            VaskDebug::LogWarning("Could not restore data related to the ActionList asset '" + assetName +
                                  "' - to restore it correctly, the asset must be placed in a folder named Resources.");
            return false;
        }
        actionListAsset = asset;
        actionList.Reset();
    } else {
        ActionList* list = ConstantID::FindComponent<ActionList>(listID, subScene);
        if (!list)
            return false;
        actionList = list;
        actionListAsset.reset();
    }
    resumeIndices.clear();
    for (const std::string& piece : Engine::Text::Split(parts[1], ']')) {
        int index = 0;
        // Pieces that are not numbers and negative indices are dropped: "2]x]5" gives 2 and 5.
        if (Engine::Text::ParseInt(piece, index) && index >= 0)
            resumeIndices.push_back(index);
    }
    startIndex = start;
    inSkipQueue = parts[3] == "1";
    isRunning = parts[4] == "1";
    conversationOnEnd.Reset();
    int conversationID = 0;
    if (Engine::Text::ParseInt(parts[5], conversationID) && conversationID != 0)
        conversationOnEnd = ConstantID::FindComponent<Conversation>(conversationID);
    // Parameter data holds no ":" (values are escaped), but join any extra pieces rather than lose them.
    parameterData.clear();
    for (size_t i = 6; i < parts.size(); ++i) {
        if (i > 6)
            parameterData += ":";
        parameterData += parts[i];
    }
    return true;
}

} // namespace Vask
