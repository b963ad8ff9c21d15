/*
 * Keeps the records of action list assets that run, are paused or wait to be resumed. AddToList
 * makes a record when a run-time copy starts, pausing stores resume indices in it, and Resume
 * builds a new copy from it. Ending goes through ActionListManager when there is one, and
 * PurgeLists drops records that are no longer necessary. Saving joins the records into one string
 * that LoadData splits again.
 */
#include "framework/actions/ActionListAssetManager.h"

#include "engine/core/Text.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/AdvGame.h"
#include "framework/actions/RuntimeActionList.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Conversation.h"
#include "framework/menus/PlayerMenus.h"

#include <algorithm>
#include <set>

namespace Vask {

void ActionListAssetManager::Awake()
{
    activeLists.clear();
}

void ActionListAssetManager::OnDestroy()
{
    activeLists.clear();
}

std::shared_ptr<ActiveList> ActionListAssetManager::FindEntry(const ActionList* runtimeList) const
{
    for (auto& e : activeLists)
        if (e->IsFor(runtimeList))
            return e;
    return nullptr;
}

std::shared_ptr<ActiveList> ActionListAssetManager::FindEntry(const ActionListAsset* asset) const
{
    for (auto& e : activeLists)
        if (e->IsFor(asset))
            return e;
    return nullptr;
}

// A record can exist without running, for instance after a pause, so finding one with FindEntry is
// not enough.
bool ActionListAssetManager::IsListRunning(const ActionListAsset* asset) const
{
    for (auto& e : activeLists)
        if (e->IsFor(asset) && e->IsRunning())
            return true;
    return false;
}

bool ActionListAssetManager::IsListRunning(const ActionList* runtimeList) const
{
    for (auto& e : activeLists)
        if (e->IsFor(runtimeList) && e->IsRunning())
            return true;
    return false;
}

void ActionListAssetManager::AddToList(RuntimeActionList* runtimeActionList, const std::shared_ptr<ActionListAsset>& asset, bool addToSkipQueue,
                                       int startIndex)
{
    if (!runtimeActionList)
        return;
    // A single-instance asset keeps one record, so older ones, including paused ones, make way for
    // the new run.
    if (asset && !asset->canRunMultipleInstances)
        activeLists.erase(std::remove_if(activeLists.begin(), activeLists.end(), [&](auto& e) { return e->IsFor(asset.get()); }),
                          activeLists.end());
    ActionListManager* manager = KickStarter::actionListManager();
    if (manager)
        manager->PrepareSkipDataFor(*runtimeActionList);
    bool inQueue = manager ? manager->CanAddToSkipQueue(runtimeActionList, addToSkipQueue) : false;
    activeLists.push_back(std::make_shared<ActiveList>(runtimeActionList, asset, inQueue, startIndex));
    PlayerMenus* menus = KickStarter::playerMenus();
    // With pause menus on, a background list or one that leaves those menus frozen does not change
    // the game state, so the update at the end is passed over.
    if (menus && menus->ArePauseMenusOn(nullptr)) {
        bool stays = runtimeActionList->actionListType == ActionListType::RunInBackground ||
                     (runtimeActionList->actionListType == ActionListType::PauseGameplay && !runtimeActionList->unfreezePauseMenus);
        if (stays) {
            if (manager)
                manager->ClearSkipDataMark();
            return;
        }
    }
    if (manager)
        manager->SetCorrectGameState();
}

void ActionListAssetManager::DestroyAssetList(const ActionListAsset* asset)
{
    // Iterates over a copy so that changes to activeLists during Reset cannot upset the loop.
    std::vector<std::shared_ptr<ActiveList>> copy = activeLists;
    for (auto& e : copy)
        if (e->IsFor(asset))
            e->Reset(true);
}

// Ends the asset's records and returns how many, sparing a list that contains the given action.
// Each pass searches from the front again, because ending a record can change activeLists. Unless
// forceEndAll is set, a single-instance asset stops after the first record that is really removed.
int ActionListAssetManager::EndAssetList(const std::shared_ptr<ActionListAsset>& asset, const Action* action, bool forceEndAll)
{
    if (!asset)
        return 0;
    ActionListManager* manager = KickStarter::actionListManager();
    std::set<const ActiveList*> retained;
    int ended = 0;
    while (true) {
        std::shared_ptr<ActiveList> entry;
        for (auto& e : activeLists) {
            if (!e->IsFor(asset.get()) || retained.count(e.get()))
                continue;
            ActionList* list = e->actionList.Get();
            if (action && list && IndexOfAction(list->actions, action) >= 0)
                continue;
            entry = e;
            break;
        }
        if (!entry)
            break;
        // Has to precede the ending, since PurgeLists keeps records that still count as necessary.
        entry->ClearNecessity();
        if (manager) {
            manager->EndList(entry);
        } else {
            entry->Reset(false);
            PurgeLists();
        }
        ++ended;
        if (std::find(activeLists.begin(), activeLists.end(), entry) != activeLists.end()) {
            VaskDebug::LogWarning("Ended asset " + asset->name + ", but ActiveList data is retained.");
            // Remembering a record that stayed keeps the search from finding it forever. It is
            // still counted: with 3 records of which 1 stays, a forced call returns 3.
            retained.insert(entry.get());
            continue;
        }
        if (!asset->canRunMultipleInstances && !forceEndAll)
            break;
    }
    return ended;
}

void ActionListAssetManager::EndAssetList(RuntimeActionList* runtimeActionList)
{
    auto entry = FindEntry(static_cast<const ActionList*>(runtimeActionList));
    if (!entry)
        return;
    if (ActionListManager* manager = KickStarter::actionListManager()) {
        manager->EndList(entry);
    } else {
        entry->Reset(false);
        PurgeLists();
    }
}

void ActionListAssetManager::AssignResumeIndices(const ActionListAsset* asset, const std::vector<int>& indices)
{
    if (auto e = FindEntry(asset))
        e->SetResumeIndices(indices);
}

void ActionListAssetManager::AssignResumeIndices(const ActionList* runtimeList, const std::vector<int>& indices)
{
    if (auto e = FindEntry(runtimeList)) {
        e->SetResumeIndices(indices);
        // Parameter values are stored with the indices, while the live list can still supply them.
        e->parameterData = runtimeList->GetParameterData();
    }
}

// Returns the copies that were asked to pause; their current actions may still be finishing. The
// loop runs on a copy because Pause raises an event whose handlers could change activeLists.
std::vector<RuntimeActionList*> ActionListAssetManager::Pause(const ActionListAsset* asset)
{
    std::vector<RuntimeActionList*> paused;
    std::vector<std::shared_ptr<ActiveList>> copy = activeLists;
    for (auto& e : copy)
        if (e->IsFor(asset) && e->IsRunning())
            if (auto* list = dynamic_cast<RuntimeActionList*>(e->actionList.Get())) {
                list->Pause();
                paused.push_back(list);
            }
    return paused;
}

void ActionListAssetManager::Resume(const std::shared_ptr<ActionListAsset>& asset, bool rerunPausedActions)
{
    if (!asset)
        return;
    if (IsListRunning(asset.get()) && !asset->canRunMultipleInstances)
        return;
    // Matches are collected first, since resuming below can add records to activeLists.
    std::vector<std::shared_ptr<ActiveList>> entries;
    for (auto& e : activeLists)
        if (e->IsFor(asset.get()))
            entries.push_back(e);
    if (entries.empty()) {
        VaskDebug::LogWarning("No resume data found for '" + asset->name + "' - running from start.");
        // Two integers select the form that takes a parameter ID and a value, so -1 is a parameter
        // ID here and not a start index.
        AdvGame::RunActionListAsset(asset, -1, 0);
        return;
    }
    for (auto& e : entries) {
        RuntimeActionList* copy = AdvGame::CreateRuntimeCopy(asset);
        if (!copy)
            break;
        // The new copy inherits the record's closing conversation, start index and place in the
        // skip queue before it resumes.
        copy->DownloadActions(asset, e->conversationOnEnd.Get(), e->startIndex, false, e->inSkipQueue, true);
        e->Resume(copy, rerunPausedActions);
        // The resumed copy has its own record now; the old one is spent.
        bool replaced = false;
        // The old record is left out of the search, as it may refer to the copy itself by now. It
        // is erased only if another record for the copy exists, so the resumed list does not lose
        // its only one.
        for (auto& other : activeLists)
            if (other != e && other->IsFor(static_cast<const ActionList*>(copy)))
                replaced = true;
        if (replaced)
            activeLists.erase(std::remove(activeLists.begin(), activeLists.end(), e), activeLists.end());
        // A single-instance asset resumes just its first record.
        if (!asset->canRunMultipleInstances)
            break;
    }
}

void ActionListAssetManager::PurgeLists()
{
    activeLists.erase(std::remove_if(activeLists.begin(), activeLists.end(), [](auto& e) { return !e->IsNecessary(); }), activeLists.end());
}

// Purges first so that spent records are not saved. An empty record is left out, which can leave a
// separator at the end: "A" followed by an empty record gives "A|", and LoadData ignores the empty
// piece.
std::string ActionListAssetManager::GetSaveData()
{
    PurgeLists();
    std::string out;
    for (size_t i = 0; i < activeLists.size(); ++i) {
        std::string record = activeLists[i]->GetSaveData();
        if (record.empty())
            continue;
        out += record;
        if (i + 1 < activeLists.size())
            out += "|";
    }
    return out;
}

// Adds to the records already held without clearing them. A piece that its record cannot read is
// dropped, and the others still load.
void ActionListAssetManager::LoadData(const std::string& data)
{
    for (const std::string& piece : Engine::Text::Split(data, '|')) {
        if (piece.empty())
            continue;
        auto e = std::make_shared<ActiveList>();
        if (e->LoadData(piece))
            activeLists.push_back(e);
    }
}

} // namespace Vask
