#pragma once
// The scene's registry of running scene lists; derives the game state from the running set.
#include "engine/core/Component.h"
#include "framework/actions/ActiveList.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Scene;
}

namespace Vask {

class Action;
class ActionList;
class ActionListAsset;

class ActionListManager : public Engine::Component {
    ENGINE_TYPE(ActionListManager)
public:
    bool ignoreNextConversationSkip = false;
    bool playCutsceneOnVarChange = false;
    bool saveAfterCutscene = false;
    int playerIDOnStartQueue = -1;
    bool noPlayerOnStartQueue = false;
    std::vector<std::shared_ptr<ActiveList>> activeLists;

    void OnAwake();
    void OnDestroy() override;

    /// Once per frame, from the state handler.
    void UpdateActionListManager();
    /// The player's skip: skips the queued cutscene.
    void EndCutscene();
    bool IsListRunning(const ActionList* list) const;
    bool CanResetSkipVars(const ActionList* list) const;
    bool IsGameplayBlocked(const Action* actionToIgnore = nullptr) const;
    bool IsGameplayBlockedAndUnfrozen() const;
    bool IsInSkippableCutscene() const;
    bool HasSkipQueue() const;
    bool IsOverrideConversationRunning() const;
    /// Registers a starting scene list (replacing its earlier record) and sets the game state.
    void AddToList(ActionList* list, bool addToSkipQueue, int startIndex);
    void EndList(ActionList* list);
    void EndList(const std::shared_ptr<ActiveList>& entry);
    void VariableChanged();
    void KillAllLists();
    static void KillAll();
    void KillAllFromScene(Engine::Scene* scene);
    void SetCorrectGameState();
    void SetCorrectGameStateEnd();
    void PurgeLists();
    void ResetSkipVars(bool ignoreBlockCheck = false);
    void ResetSkippableData();
    void SetConversationPoint(const Action* actionConversation);
    bool OverrideConversation(int optionIndex);
    void OnEndConversation();
    bool CanAddToSkipQueue(const ActionList* list, bool originalValue);
    void AssignResumeIndices(const ActionList* list, const std::vector<int>& indices);
    void Resume(ActionList* list, bool rerunPausedActions = false);

    /// Records of the scene registry joined by "|".
    std::string GetSaveData(Engine::Scene* subScene = nullptr);
    void LoadData(const std::string& data, Engine::Scene* subScene = nullptr);

    /// The record of a list in this registry, else null.
    std::shared_ptr<ActiveList> FindEntry(const ActionList* list) const;
    /// Resets the skip data before a blocking list is registered while not in Cutscene.
    void PrepareSkipDataFor(const ActionList& list);
    void ClearSkipDataMark() { skipDataResetForNewList = false; }

private:
    bool skipDataResetForNewList = false;
};

} // namespace Vask
