#pragma once
// A scene list: a component that runs its actions as routines, following each action's outcome.
// Chains of instant actions run in a loop, not by recursion, so lists that jump to each other cannot
// overflow the stack.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/actions/ActionListType.h"
#include "framework/actions/ActionParameter.h"

#include <memory>
#include <string>
#include <vector>

namespace Vask {

class ActionListAsset;
class Conversation;

class ActionList : public Engine::Component {
    ENGINE_TYPE(ActionList)
public:
    static constexpr const char* parameterSeparator = "{PARAM_SEP}";
    /// Instant actions run in one chain before the rest waits for the end of the frame.
    static constexpr int kMaxInstantSteps = 10000;

    ActionSequence actions;
    bool isSkippable = true;
    /// Seconds of game time before a run from the start begins.
    float triggerTime = 0.0f;
    bool autosaveAfter = false;
    ActionListType actionListType = ActionListType::PauseGameplay;
    Engine::Ref<Conversation> conversation;
    std::shared_ptr<ActionListAsset> assetFile;
    ActionListSource source = ActionListSource::InScene;
    bool unfreezePauseMenus = true;
    bool useParameters = false;
    std::vector<ActionParameter> parameters;
    int tagID = -1;
    bool syncParamValues = true;
    /// Run-time: the list is being skipped.
    bool isSkipping = false;
    int LayerHotspot = 0;
    int LayerOff = 0;
    std::vector<int> resumeIndices;
    bool pauseWhenActionFinishes = false;
    bool isChangingScene = false;
    int skipIteractions = 0;

    ActionList();
    ~ActionList() override;

    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// Interact(0, true).
    void Interact();
    void RunFromIndex(int index);
    /// Starts at index (delayed by triggerTime from 0); with no actions or an index out of range, Kill.
    virtual void Interact(int index, bool addToSkipQueue);
    void Skip();
    /// Runs the list to its end at once, each action through Skip.
    void Skip(int index);
    virtual void BeginActionList(int index, bool addToSkipQueue);
    /// Stops the list's routines, raises the end event and ends its registry entry.
    virtual void Kill();
    /// Clears isSkipping, stops routines, resets every action.
    void ResetList();
    /// Forgets stored branches.
    void ResetSkips();
    bool AreActionsRunning() const;
    /// Stops after the running actions, remembering them for a resume.
    void Pause();
    virtual void FinishPause();
    void Resume(int startIndex, const std::vector<int>& resumeIndices, const std::string& parameterData, bool rerunPreviousAction = false);
    virtual void AddResumeToManager(int startIndex);
    std::string GetParameterData() const;
    void SetParameterData(const std::string& data);
    ActionParameter* GetParameter(const std::string& label);
    ActionParameter* GetParameter(int id);
    bool IsSkippable() const;
    void TurnOn();
    void TurnOff();
    /// The parameters in use: the asset's own list when shared with an asset, else this list's.
    std::vector<ActionParameter>& Parameters();
    /// Parameters for AssignValues: null when the list uses none.
    std::vector<ActionParameter>* ParametersOrNull() { return useParameters ? &Parameters() : nullptr; }
    /// The list's display name (its object's name).
    const std::string& Name() const;

    /// Asset this list runs for (run-time copies and AssetFile scene lists), else null.
    virtual std::shared_ptr<ActionListAsset> GetAsset() const;
    virtual bool IsRuntimeList() const { return false; }

    // The runner's steps; public so that flow actions can drive them.
    void ProcessAction(int index);
    void EndAction(Action& action);
    void EndActionParallel(Action& action);
    void ProcessActionEnd(const ActionEnd& end, int index, bool doStackOverflowDelay);
    /// Ends the list at the end of the frame when no action runs any more.
    void CheckEndCutscene();

    ENGINE_METHODS(Engine::Component, Engine::Method("Interact", static_cast<void (ActionList::*)()>(&ActionList::Interact)),
                   Engine::Method("Kill", &ActionList::Kill), Engine::Method("Skip", static_cast<void (ActionList::*)()>(&ActionList::Skip)))

protected:
    /// Stops every routine of the list and drops steps queued by the current run.
    void StopRunning();
    /// Runs from index 0 after triggerTime.
    void StartDelayed(bool addToSkipQueue);
    bool CanRunInRealtime() const;
    /// Copies the asset's actions and parameters when the source is AssetFile.
    void DownloadFromAssetFile();

    /// Set when the list shares its asset's parameter list.
    std::shared_ptr<ActionListAsset> sharedParameterAsset;

private:
    Engine::Routine RunAction(std::shared_ptr<Action> action, int index, uint64_t generation);
    Engine::Routine DelayedStart(float delay, bool addToSkipQueue);
    Engine::Routine DelayedProcess(float delay, int index, uint64_t generation);
    Engine::Routine EndCutsceneCheck(uint64_t generation);
    Engine::Routine ContinueChain(uint64_t generation);
    void RunChain();
    void ProcessActionNow(int index);

    struct PendingStep {
        int index;
        uint64_t generation;
    };
    std::vector<PendingStep> chainStack;
    std::vector<PendingStep> queuedThisStep;
    int chainDepth = 0;
    bool inChain = false;
    bool chainDeferred = false;
    /// Bumped when the list is reset, so steps queued by an older run are dropped.
    uint64_t runGeneration = 1;
    bool endCheckPending = false;
};

/// Scene-list kinds that tell the scene's other systems what the list is for.
class Cutscene : public ActionList {
    ENGINE_TYPE(Cutscene)
};
class Interaction : public ActionList {
    ENGINE_TYPE(Interaction)
};
class DialogueOption : public ActionList {
    ENGINE_TYPE(DialogueOption)
};

} // namespace Vask
