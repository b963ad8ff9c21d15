/*
 * Pauses or resumes a scene list or the running copies of a list asset, and can hold the calling
 * list until the paused target has wound down. AssignValues settles which target is meant, and Run
 * then acts on it. Run works in two phases told apart by isRunning: the first call issues the
 * request, and later calls only poll. What the first call paused is kept in pausedSceneList and
 * runtimeActionLists, which is all the polling looks at.
 */
#include "framework/actions/library/ActionPauseActionList.h"

#include "engine/core/Object.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/RuntimeActionList.h"
#include "framework/actions/library/LibrarySupport.h"
#include "framework/core/KickStarter.h"

namespace Vask {

ActionPauseActionList::ActionPauseActionList()
{
    isDisplayed = true;
    category = ActionCategory::ActionList;
    title = "Pause or resume";
    description = "Pauses a list after its running steps, or resumes it.";
}

void ActionPauseActionList::AssignValues(std::vector<ActionParameter>* parameters)
{
    if (listSource == ListSource::InScene) {
        Engine::Object* current = actionList ? &actionList->GetObject() : nullptr;
        actionList = LibrarySupport::ListOn(AssignFile(parameters, parameterID, constantID, current));
    } else {
        // The cast gives null when the resolved object is not a list asset, and Run then pauses
        // nothing.
        actionListAsset = std::dynamic_pointer_cast<ActionListAsset>(AssignObject(parameters, parameterID, actionListAsset));
    }
}

// Looks for this very action among the target's actions. A missing target counts as not containing
// it, so Run still needs its own null checks.
bool ActionPauseActionList::TargetContainsThis() const
{
    if (listSource == ListSource::InScene)
        return actionList && LibrarySupport::Contains(actionList->actions, this);
    return actionListAsset && LibrarySupport::Contains(actionListAsset->actions, this);
}

float ActionPauseActionList::Run()
{
    if (!isRunning) {
        isRunning = true;
        // Results of an earlier run are dropped first, otherwise the polling phase could wait on
        // lists this run never paused.
        runtimeActionLists.clear();
        pausedSceneList = false;
        // A list that paused itself and waited would be waiting for this action, which is itself
        // still running. Resuming the own list is skipped by the same test.
        if (TargetContainsThis())
            return 0.0f;

        // Resuming finishes within this call: willWait is not consulted, and nothing is recorded
        // for polling.
        if (pauseResume == PauseResume::Resume) {
            if (listSource == ListSource::AssetFile) {
                if (actionListAsset)
                    if (ActionListAssetManager* assets = KickStarter::actionListAssetManager())
                        assets->Resume(actionListAsset, rerunPausedActions);
            } else if (actionList) {
                if (ActionListManager* manager = KickStarter::actionListManager())
                    manager->Resume(actionList.Get(), rerunPausedActions);
            }
            return 0.0f;
        }

        if (listSource == ListSource::AssetFile) {
            if (actionListAsset)
                if (ActionListAssetManager* assets = KickStarter::actionListAssetManager())
                    for (RuntimeActionList* copy : assets->Pause(actionListAsset.get()))
                        runtimeActionLists.emplace_back(copy);
            // One asset may have several running copies, and each one paused is remembered. With
            // no copy running the vector stays empty and there is nothing to wait for.
            if (willWait && !runtimeActionLists.empty())
                return defaultPauseTime();
        } else if (actionList) {
            actionList->Pause();
            pausedSceneList = true;
            if (willWait)
                return defaultPauseTime();
        }
        return 0.0f;
    }

    // Waiting for the paused lists to finish their running actions.
    if (pausedSceneList && actionList) {
        ActionListManager* manager = KickStarter::actionListManager();
        if (manager && manager->IsListRunning(actionList.Get()))
            return defaultPauseTime();
    }
    // A single copy still running its actions is enough to keep waiting. Copies whose reference
    // has become null are passed over.
    if (ActionListAssetManager* assets = KickStarter::actionListAssetManager())
        for (const auto& copy : runtimeActionLists)
            if (copy && assets->IsListRunning(static_cast<const ActionList*>(copy.Get())))
                return defaultPauseTime();
    isRunning = false;
    return 0.0f;
}

void ActionPauseActionList::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("pauseResume", pauseResume);
    v.Field("listSource", listSource);
    v.Field("actionListAsset", actionListAsset);
    v.Field("rerunPausedActions", rerunPausedActions);
    v.Field("actionList", actionList);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
}

} // namespace Vask
