#pragma once
#include "framework/actions/ActionList.h"

namespace Vask {

/// A run-time copy of an asset list, on an object made from the template "RuntimeActionList".
class RuntimeActionList : public ActionList {
    ENGINE_TYPE(RuntimeActionList)
public:
    std::shared_ptr<ActionListAsset> assetSource;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Fills the list from the asset and, unless dontRun, runs (or skips) it from index.
    void DownloadActions(const std::shared_ptr<ActionListAsset>& asset, Conversation* endConversation, int index, bool doSkip,
                         bool addToSkipQueue, bool dontRun = false);

    void BeginActionList(int index, bool addToSkipQueue) override;
    void Kill() override;
    void FinishPause() override;
    void AddResumeToManager(int startIndex) override;
    std::shared_ptr<ActionListAsset> GetAsset() const override { return assetSource; }
    bool IsRuntimeList() const override { return true; }

private:
    void OnBeforeChangeScene();
    void OnAfterChangeScene();
    int beforeChangeHandle = 0;
    int afterChangeHandle = 0;
};

} // namespace Vask
