#pragma once
// One record of a running-list registry, and its text form in saved games.
#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Scene;
}

namespace Vask {

class ActionList;
class ActionListAsset;
class RuntimeActionList;
class Conversation;

class ActiveList {
public:
    Engine::Ref<ActionList> actionList;
    std::shared_ptr<ActionListAsset> actionListAsset;
    int startIndex = 0;
    bool inSkipQueue = false;
    bool isRunning = false;
    bool isConversationOverride = false;
    std::vector<int> resumeIndices;
    Engine::Ref<Conversation> conversationOnEnd;
    std::string parameterData;

    ActiveList() = default;
    /// A running record for a scene list.
    ActiveList(ActionList* list, bool inSkipQueue, int startIndex);
    /// A running record for a run-time copy of an asset.
    ActiveList(ActionList* list, const std::shared_ptr<ActionListAsset>& asset, bool inSkipQueue, int startIndex);

    bool IsRunning() const;
    bool IsNecessary() const;
    bool CanResetSkipVars() const;
    bool CanUnfreezePauseMenus() const;
    bool IsFor(const ActionList* list) const;
    bool IsFor(const ActionListAsset* asset) const;

    /// Not running; resets the list (destroying a run-time copy); leaves the skip queue only when asked.
    void Reset(bool removeFromSkipQueue);
    void ClearNecessity();
    /// The conversation to open at the end (setting Cutscene), else null.
    Conversation* GetConversationOnEnd();
    void RunConversation();
    /// Skips a queued entry.
    void Skip();
    /// Resumes the list (a given copy replaces the stored list).
    void Resume(RuntimeActionList* runtimeActionList = nullptr, bool rerunPausedActions = false);
    void SetResumeIndices(const std::vector<int>& indices);

    /// The record text ("" for a running entry or one that cannot be written).
    std::string GetSaveData(Engine::Scene* subScene = nullptr) const;
    /// Reads a record; false (entry unusable) when its list or asset cannot be found.
    bool LoadData(const std::string& text, Engine::Scene* subScene = nullptr);
};

} // namespace Vask
