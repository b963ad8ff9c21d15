#pragma once
// The persistent registry of run-time copies of asset lists.
#include "engine/core/Component.h"
#include "framework/actions/ActiveList.h"

#include <memory>
#include <string>
#include <vector>

namespace Vask {

class Action;
class ActionList;
class ActionListAsset;
class RuntimeActionList;

class ActionListAssetManager : public Engine::Component {
    ENGINE_TYPE(ActionListAssetManager)
public:
    std::vector<std::shared_ptr<ActiveList>> activeLists;

    void Awake() override;
    void OnDestroy() override;

    bool IsListRunning(const ActionListAsset* asset) const;
    bool IsListRunning(const ActionList* runtimeList) const;
    void AddToList(RuntimeActionList* runtimeActionList, const std::shared_ptr<ActionListAsset>& asset, bool addToSkipQueue, int startIndex);
    void DestroyAssetList(const ActionListAsset* asset);
    /// Ends running copies of the asset (except the one holding `action`); returns how many ended.
    int EndAssetList(const std::shared_ptr<ActionListAsset>& asset, const Action* action = nullptr, bool forceEndAll = false);
    void EndAssetList(RuntimeActionList* runtimeActionList);
    void AssignResumeIndices(const ActionListAsset* asset, const std::vector<int>& indices);
    void AssignResumeIndices(const ActionList* runtimeList, const std::vector<int>& indices);
    /// Pauses every copy of the asset and returns them.
    std::vector<RuntimeActionList*> Pause(const ActionListAsset* asset);
    void Resume(const std::shared_ptr<ActionListAsset>& asset, bool rerunPausedActions = false);
    void PurgeLists();
    /// Non-empty records, each followed by "|" unless last.
    std::string GetSaveData();
    void LoadData(const std::string& data);

    std::shared_ptr<ActiveList> FindEntry(const ActionList* runtimeList) const;
    std::shared_ptr<ActiveList> FindEntry(const ActionListAsset* asset) const;
};

} // namespace Vask
