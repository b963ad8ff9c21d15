/*
 * Runs a list of actions as engine routines and follows the outcome of each. Interact, Skip and
 * Resume hand indices to ProcessAction, and RunChain starts a RunAction routine for each step.
 * EndAction or EndActionParallel then passes the outcome to ProcessActionEnd, which queues the
 * next index, starts another list or asks for an end check. StopRunning raises runGeneration, and
 * queued steps and routines carry a copy of it to tell whether their run is still current. While
 * pauseWhenActionFinishes is set, finished actions become resume indices instead of leading on.
 */
#include "framework/actions/ActionList.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/AdvGame.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Conversation.h"
#include "framework/menus/PlayerMenus.h"

namespace Vask {

ActionList::ActionList() = default;
ActionList::~ActionList() = default;

// Covers the authored settings only; run-time state such as isSkipping, resumeIndices and
// skipIteractions is not visited.
void ActionList::VisitFields(Engine::FieldVisitor& v)
{
    VisitActions(v, "actions", actions);
    v.Field("isSkippable", isSkippable);
    v.Field("triggerTime", triggerTime);
    v.Field("autosaveAfter", autosaveAfter);
    v.Field("actionListType", actionListType);
    v.Field("conversation", conversation);
    v.Field("assetFile", assetFile);
    v.Field("source", source);
    v.Field("unfreezePauseMenus", unfreezePauseMenus);
    v.Field("useParameters", useParameters);
    v.Field("parameters", parameters);
    v.Field("tagID", tagID);
    v.Field("syncParamValues", syncParamValues);
}

void ActionList::Awake()
{
    if (SettingsManager* settings = KickStarter::settingsManager()) {
        int on = Engine::LayerMask::NameToLayer(settings->hotspotLayer);
        int off = Engine::LayerMask::NameToLayer(settings->deactivatedLayer);
        // A negative layer number counts as no match and leaves the field at its earlier value, 0
        // by default.
        LayerHotspot = on >= 0 ? on : LayerHotspot;
        LayerOff = off >= 0 ? off : LayerOff;
    }
    DownloadFromAssetFile();
}

void ActionList::DownloadFromAssetFile()
{
    if (source == ActionListSource::AssetFile && assetFile) {
        actions = assetFile->actions;
        for (auto& a : actions)
            if (a)
                a->isAssetFile = false;
        // The list's own parameters survive only when they are not synced and both sides use
        // parameters in equal number, say 3 and 3. With 3 against 4 they are replaced by the
        // asset's. Keeping them also returns before the Reset at the bottom.
        bool keepOwn = !syncParamValues && useParameters && assetFile->useParameters && parameters.size() == assetFile->parameters.size();
        if (keepOwn)
            return;
        useParameters = assetFile->useParameters;
        // Syncing shares the asset's parameter vector instead of copying it, so a value written
        // through Parameters() also shows in other lists synced to the same asset.
        if (syncParamValues) {
            sharedParameterAsset = assetFile;
        } else {
            sharedParameterAsset.reset();
            parameters.clear();
            for (auto& p : assetFile->parameters)
                parameters.emplace_back(p, false);
        }
    }
    if (useParameters)
        for (auto& p : Parameters())
            p.Reset();
}

std::vector<ActionParameter>& ActionList::Parameters()
{
    return sharedParameterAsset ? sharedParameterAsset->parameters : parameters;
}

const std::string& ActionList::Name() const
{
    return GetObject().name;
}

std::shared_ptr<ActionListAsset> ActionList::GetAsset() const
{
    return source == ActionListSource::AssetFile ? assetFile : nullptr;
}

void ActionList::Interact()
{
    Interact(0, true);
}

void ActionList::RunFromIndex(int index)
{
    Interact(index, true);
}

void ActionList::Interact(int index, bool addToSkipQueue)
{
    if (!actions.empty() && index >= 0 && index < static_cast<int>(actions.size())) {
        // A delayed start leaves the current run alone until triggerTime has passed, because
        // DelayedStart does the resetting after its wait. Other indices ignore the delay: with
        // triggerTime 2 and index 3 the run begins at once.
        if (index == 0 && triggerTime > 0.0f) {
            StartDelayed(addToSkipQueue);
        } else {
            ResetList();
            ResetSkips();
            BeginActionList(index, addToSkipQueue);
        }
    } else {
        Kill();
    }
}

void ActionList::Skip()
{
    Skip(0);
}

void ActionList::Skip(int index)
{
    skipIteractions = 0;
    // Background lists are not skipped but run normally, and are not offered to the skip queue.
    if (actionListType == ActionListType::RunInBackground) {
        Interact(index, false);
        return;
    }
    if (index < 0 || index >= static_cast<int>(actions.size()))
        return;
    // A list that cannot be skipped runs normally from its start, whatever index was asked for.
    if (!IsSkippable()) {
        Interact();
        return;
    }
    if (isSkipping)
        return;
    ResetList();
    ActionListManager* manager = KickStarter::actionListManager();
    // Stored branches are wiped unless the manager objects. Those that are kept let EndAction
    // repeat the choices made earlier.
    if (!manager || manager->CanResetSkipVars(this))
        ResetSkips();
    // Has to follow ResetList, which clears the flag, and precede BeginActionList, whose actions
    // read it.
    isSkipping = true;
    BeginActionList(index, false);
}

void ActionList::BeginActionList(int index, bool addToSkipQueue)
{
    pauseWhenActionFinishes = false;
    ActionListManager* manager = KickStarter::actionListManager();
    if (!manager) {
        VaskDebug::LogWarning("Cannot run " + Name() + " because no ActionListManager was found.", &GetObject());
        return;
    }
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnBeginActionList(this, nullptr, index, isSkipping);
    // The list is registered before ProcessAction, which can work through a whole chain of instant
    // actions before it returns.
    manager->AddToList(this, addToSkipQueue, index);
    ProcessAction(index);
}

// Raising the generation covers what stopping routines does not: steps still on chainStack, and a
// RunAction that is inside the action's own Run call. The end check is a routine as well, so its
// flag must fall here or CheckEndCutscene would not schedule another.
void ActionList::StopRunning()
{
    StopAllRoutines();
    ++runGeneration;
    endCheckPending = false;
}

void ActionList::Kill()
{
    StopRunning();
    // The event goes out before EndList, so handlers hear of the end before the manager is asked
    // to close the record.
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnEndActionList(this, nullptr, isSkipping);
    if (ActionListManager* manager = KickStarter::actionListManager())
        manager->EndList(this);
}

void ActionList::ResetList()
{
    isSkipping = false;
    StopRunning();
    for (auto& a : actions)
        if (a)
            a->Reset(this);
}

void ActionList::ResetSkips()
{
    // kNeverEnded marks an action without a stored branch; EndAction tests for it while skipping.
    for (auto& a : actions)
        if (a)
            a->lastResult.skipAction = kNeverEnded;
}

bool ActionList::AreActionsRunning() const
{
    for (auto& a : actions)
        if (a && a->isRunning)
            return true;
    return false;
}

// Nothing is interrupted here: actions in progress finish normally and ProcessActionEnd collects
// their indices. Older indices are cleared first so that a resume does not repeat those of an
// earlier pause.
void ActionList::Pause()
{
    resumeIndices.clear();
    pauseWhenActionFinishes = true;
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnPauseActionList(this);
}

// The indices are handed over before the end check is scheduled, because that check can lead to
// Kill and so to EndList.
void ActionList::FinishPause()
{
    if (ActionListManager* manager = KickStarter::actionListManager())
        manager->AssignResumeIndices(this, resumeIndices);
    CheckEndCutscene();
}

// Picks up a paused run at the recorded actions; with none recorded, the list is ended and started
// afresh. With rerunPreviousAction each recorded action runs again. Otherwise it is treated as
// just finished, so index 4 with a Continue outcome goes on at 5.
void ActionList::Resume(int startIndex, const std::vector<int>& indices, const std::string& parameterData, bool rerunPreviousAction)
{
    resumeIndices = indices;
    if (resumeIndices.empty()) {
        Kill();
        Interact();
        return;
    }
    ResetList();
    ResetSkips();
    // Saved values must be in place before the loop below, since RunAction hands the parameters to
    // the actions it starts.
    SetParameterData(parameterData);
    pauseWhenActionFinishes = false;
    if (!KickStarter::actionListManager()) {
        VaskDebug::LogWarning("Cannot run " + Name() + " because no ActionListManager was found.", &GetObject());
        return;
    }
    AddResumeToManager(startIndex);
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnResumeActionList(this);
    // The loop uses a copy because a resumed action may pause the list again, which clears and
    // refills resumeIndices.
    std::vector<int> toResume = resumeIndices;
    uint64_t generation = runGeneration;
    for (int index : toResume) {
        // If a resumed action resets or ends the list, the remaining indices belong to a run that
        // is over.
        if (generation != runGeneration)
            break;
        if (index < 0 || index >= static_cast<int>(actions.size()) || !actions[static_cast<size_t>(index)])
            continue;
        Action& action = *actions[static_cast<size_t>(index)];
        if (rerunPreviousAction)
            ProcessAction(index);
        else if (action.RunsInParallel())
            EndActionParallel(action);
        else
            EndAction(action);
    }
}

void ActionList::AddResumeToManager(int startIndex)
{
    if (ActionListManager* manager = KickStarter::actionListManager())
        manager->AddToList(this, true, startIndex);
}

std::string ActionList::GetParameterData() const
{
    if (!useParameters)
        return {};
    // Parameters() has no const form, hence the cast.
    return GetParameterDataString(const_cast<ActionList*>(this)->Parameters());
}

void ActionList::SetParameterData(const std::string& data)
{
    if (useParameters)
        SetParameterDataString(Parameters(), data);
}

// Gives the first match, or null if there is none or parameters are off. The pointer reaches into
// the vector behind Parameters(), so it must not be kept across a refill, and for a synced list it
// edits the asset's own entry.
ActionParameter* ActionList::GetParameter(const std::string& label)
{
    if (!useParameters)
        return nullptr;
    for (auto& p : Parameters())
        if (p.label == label)
            return &p;
    return nullptr;
}

ActionParameter* ActionList::GetParameter(int id)
{
    if (!useParameters)
        return nullptr;
    for (auto& p : Parameters())
        if (p.ID == id)
            return &p;
    return nullptr;
}

bool ActionList::IsSkippable() const
{
    return isSkippable && actionListType == ActionListType::PauseGameplay;
}

void ActionList::TurnOn()
{
    GetObject().layer = LayerHotspot;
}

void ActionList::TurnOff()
{
    GetObject().layer = LayerOff;
}

void ActionList::StartDelayed(bool addToSkipQueue)
{
    StartRoutine(DelayedStart(triggerTime, addToSkipQueue));
}

Engine::Routine ActionList::DelayedStart(float delay, bool addToSkipQueue)
{
    if (delay > 0.0f)
        co_await Engine::WaitSeconds{delay};
    ResetList();
    ResetSkips();
    BeginActionList(0, addToSkipQueue);
}

// True only while pause menus are on, for a run-time copy that pauses gameplay and does not
// unfreeze those menus. RunAction then waits in real seconds, as game time may be standing still.
bool ActionList::CanRunInRealtime() const
{
    if (!IsRuntimeList() || actionListType != ActionListType::PauseGameplay || unfreezePauseMenus)
        return false;
    PlayerMenus* menus = KickStarter::playerMenus();
    return menus && menus->ArePauseMenusOn(nullptr);
}

// ---- Processing ----

void ActionList::ProcessAction(int index)
{
    // Calls made while RunChain is working only add to its queue. A call from outside, such as
    // EndAction after a wait, starts a new chain.
    if (inChain) {
        queuedThisStep.push_back(PendingStep{index, runGeneration});
        return;
    }
    chainStack.clear();
    chainStack.push_back(PendingStep{index, runGeneration});
    RunChain();
}

void ActionList::RunChain()
{
    // Instant actions that lead to further actions queue them here instead of recursing; the stack keeps
    // the depth-first order that nested calls would have had.
    inChain = true;
    int steps = 0;
    while (!chainStack.empty()) {
        PendingStep step = chainStack.back();
        chainStack.pop_back();
        // A reset in mid-chain makes older steps stale, while steps queued after it carry the new
        // generation and still run.
        if (step.generation != runGeneration)
            continue;
        if (steps >= kMaxInstantSteps) {
            // The step goes back on the stack before ContinueChain takes it over, so step 10001 is
            // delayed and not lost.
            chainStack.push_back(step);
            VaskDebug::LogWarning("ActionList '" + Name() + "' ran " + std::to_string(kMaxInstantSteps) +
                                      " instant Actions in a row - the rest will continue at the end of the frame.",
                                  &GetObject());
            StartRoutine(ContinueChain(runGeneration));
            break;
        }
        ++steps;
        queuedThisStep.clear();
        ProcessActionNow(step.index);
        // Pushed in reverse so the first queued step is popped first. If an action queues 4 and
        // then 7, the stack gets 7 and 4; step 4 and all that it queues run before 7.
        for (auto it = queuedThisStep.rbegin(); it != queuedThisStep.rend(); ++it)
            chainStack.push_back(*it);
        queuedThisStep.clear();
    }
    inChain = false;
}

Engine::Routine ActionList::ContinueChain(uint64_t generation)
{
    // The steps move into the routine before it waits, because a ProcessAction call in the
    // meantime clears chainStack.
    std::vector<PendingStep> pending = chainStack;
    chainStack.clear();
    co_await Engine::WaitForEndOfFrame{};
    if (generation != runGeneration || inChain)
        co_return;
    chainStack = pending;
    RunChain();
}

// Starts the first enabled action at or after index: if 2 is disabled and 3 is enabled, 3 runs. An
// empty slot stops the search, and so does the end of the list; both lead to the end check.
void ActionList::ProcessActionNow(int index)
{
    for (int i = index; i >= 0 && i < static_cast<int>(actions.size()); ++i) {
        std::shared_ptr<Action> action = actions[static_cast<size_t>(i)];
        if (!action)
            break;
        if (action->isEnabled) {
            StartRoutine(RunAction(action, i, runGeneration));
            return;
        }
    }
    CheckEndCutscene();
}

// Takes one action from set-up to its outcome. Run returns the wait before its next call: a
// negative value means once per frame, and 0.5 means half a second. A value near 0 from the first
// call finishes the action, but inside the loop only a cleared isRunning does. The shared pointer
// is held by value to keep the action alive across the waits.
Engine::Routine ActionList::RunAction(std::shared_ptr<Action> action, int index, uint64_t generation)
{
    SettingsManager* settings = KickStarter::settingsManager();
    bool printComments = settings && settings->printActionCommentsInConsole;

    action->AssignParentList(this);
    action->AssignValues(ParametersOrNull());

    if (isSkipping) {
        ++skipIteractions;
        action->Skip();
        if (printComments)
            action->PrintComment(this);
    } else {
        action->SetCallerSkippable(isSkippable && actionListType == ActionListType::PauseGameplay);
        if (isChangingScene) {
            VaskDebug::Log("Cannot begin Action #" + std::to_string(index) + " " + CategoryName(action->category) + ": " + action->title +
                               " in list " + Name() + " while changing scene, will resume once loading is complete.",
                           &GetObject());
            while (isChangingScene)
                co_await Engine::WaitForNextFrame{};
        }
        // Cleared so that, after Run, the flag shows whether this call left the action in
        // progress.
        action->isRunning = false;
        float t = action->Run();
        if (printComments)
            action->PrintComment(this);
        // The action reset or ended its own list: nothing of this run follows.
        if (generation != runGeneration)
            co_return;

        // Parallel actions are not polled; they go on to their outcomes right after the first Run.
        if (!action->RunsInParallel() && !Engine::Mathf::Approximately(t, 0.0f) && action->isRunning) {
            bool loggedChange = false;
            while (true) {
                // Asked again on every turn, since pause menus may open or close during a wait.
                bool realtime = CanRunInRealtime();
                if (isChangingScene) {
                    if (!loggedChange)
                        VaskDebug::Log("Cannot continue Action #" + std::to_string(index) + " " + CategoryName(action->category) + ": " +
                                           action->title + " in list " + Name() +
                                           " while changing scene, will resume once loading is complete.",
                                       &GetObject());
                    loggedChange = true;
                    while (isChangingScene)
                        co_await Engine::WaitForNextFrame{};
                }
                if (t < 0.0f) {
                    if (realtime || Engine::Time::TimeScale() > 0.0f) {
                        co_await Engine::WaitForEndOfFrame{};
                    } else {
                        // With game time stopped, a per-frame action is held here until the time
                        // scale rises above 0.
                        do {
                            co_await Engine::WaitForEndOfFrame{};
                        } while (Engine::Time::TimeScale() <= 0.0f);
                    }
                } else if (realtime) {
                    co_await Engine::WaitRealSeconds{t};
                } else {
                    co_await Engine::WaitSeconds{t};
                }
                if (generation != runGeneration)
                    co_return;
                if (!action->isRunning) {
                    // Reset from outside while waiting.
                    ResetList();
                    break;
                }
                t = action->Run();
                if (generation != runGeneration)
                    co_return;
                if (!action->isRunning)
                    break;
            }
        }
    }

    if (action->RunsInParallel())
        EndActionParallel(*action);
    else
        EndAction(*action);
}

void ActionList::EndAction(Action& action)
{
    action.isRunning = false;
    ActionEnd end = action.End(actions);
    // While skipping, a check that has ended before takes its stored branch, so the skip follows
    // the path chosen then. In other cases the new outcome is stored for later.
    if (isSkipping && action.IsCheck() && action.lastResult.skipAction != kNeverEnded)
        end = action.lastResult;
    else
        action.SetLastResult(end);
    int index = IndexOfAction(actions, &action);
    // A check that leads back to itself, say one at index 4 with a Skip to 4, is tried again after
    // 0.05 seconds. This turns a tight loop into polling.
    bool doStackOverflowDelay = action.IsCheck() && end.resultAction == ResultAction::Skip && end.skipAction == index;
    ProcessActionEnd(end, index, doStackOverflowDelay);
}

void ActionList::EndActionParallel(Action& action)
{
    action.isRunning = false;
    int index = IndexOfAction(actions, &action);
    // One action can open several branches; within a chain they are queued in the order given
    // here.
    for (const ActionEnd& end : action.Ends(actions, isSkipping))
        ProcessActionEnd(end, index, false);
}

void ActionList::ProcessActionEnd(const ActionEnd& end, int index, bool doStackOverflowDelay)
{
    // RunAction counts the skipped actions. With 5 actions the limit is 15, so the 16th leads to
    // the end check instead of another lap.
    if (isSkipping && skipIteractions > 3 * static_cast<int>(actions.size())) {
        VaskDebug::LogWarning("Looping ActionList '" + Name() + "' detected while skipping - ending prematurely to avoid a StackOverflow exception.",
                              &GetObject());
        CheckEndCutscene();
        return;
    }
    // The outcome is not followed now, only the index is kept. The caller has already cleared
    // isRunning, so the last action to finish finds none running and completes the pause.
    if (pauseWhenActionFinishes) {
        resumeIndices.push_back(index);
        if (!AreActionsRunning())
            FinishPause();
        return;
    }
    switch (end.resultAction) {
    case ResultAction::Continue:
        ProcessAction(index + 1);
        break;
    case ResultAction::Stop:
        CheckEndCutscene();
        break;
    case ResultAction::Skip:
        if (doStackOverflowDelay)
            StartRoutine(DelayedProcess(0.05f, end.skipAction, runGeneration));
        else
            ProcessAction(end.skipAction);
        break;
    case ResultAction::RunCutscene: {
        // A linked list is offered to the skip queue only if this list is not skippable itself.
        bool addToSkipQueue = !IsSkippable();
        Cutscene* linked = end.linkedCutscene.Get();
        if (end.linkedAsset) {
            if (isSkipping)
                AdvGame::SkipActionListAsset(end.linkedAsset);
            else
                AdvGame::RunActionListAsset(end.linkedAsset, 0, addToSkipQueue);
            // This branch ends here without waiting for the linked list to finish.
            CheckEndCutscene();
        } else if (linked && linked != this) {
            if (isSkipping)
                linked->Skip(0);
            else
                linked->Interact(0, addToSkipQueue);
            CheckEndCutscene();
        } else if (linked == this) {
            if (triggerTime > 0.0f) {
                // Kill has to come first, as it stops the list's routines and would stop a delayed
                // start made before it. Without a delay the list loops to index 0 within the same
                // run, with no reset.
                Kill();
                StartDelayed(addToSkipQueue);
            } else {
                ProcessAction(0);
            }
        } else {
            CheckEndCutscene();
        }
        break;
    }
    }
    pauseWhenActionFinishes = false;
}

Engine::Routine ActionList::DelayedProcess(float delay, int index, uint64_t generation)
{
    co_await Engine::WaitSeconds{delay};
    if (generation == runGeneration)
        ProcessAction(index);
}

// Several branches can finish in the same frame; endCheckPending keeps them to one scheduled
// check.
void ActionList::CheckEndCutscene()
{
    if (AreActionsRunning() || endCheckPending)
        return;
    endCheckPending = true;
    StartRoutine(EndCutsceneCheck(runGeneration));
}

Engine::Routine ActionList::EndCutsceneCheck(uint64_t generation)
{
    co_await Engine::WaitForEndOfFrame{};
    if (generation != runGeneration)
        co_return;
    // Another branch may have started an action since the check was scheduled. The list then lives
    // on, and the lowered flag lets a later end schedule a new check.
    endCheckPending = false;
    if (!AreActionsRunning())
        Kill();
}

} // namespace Vask
