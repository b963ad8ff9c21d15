/*
 * Starts another scene list or list asset, sends it parameter values and can hold the calling list
 * until it ends. AssignValues resolves the target and the values to send. Run then ends a previous
 * run where needed, writes the parameters and starts the target, and on later calls polls it while
 * isRunning is set. Skip takes the same route without waiting. Both rely on SendParameters, which
 * first lets SyncLists line up localParameters and parameterIDs with the target's parameters by
 * ID.
 */
#include "framework/actions/library/ActionRunActionList.h"

#include "engine/core/Object.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/AdvGame.h"
#include "framework/actions/RuntimeActionList.h"
#include "framework/actions/library/LibrarySupport.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"

namespace Vask {

ActionRunActionList::ActionRunActionList()
{
    isDisplayed = true;
    category = ActionCategory::ActionList;
    title = "Run";
    description = "Starts another list or list asset, optionally passing parameters and waiting for it.";
}

void ActionRunActionList::AssignValues(std::vector<ActionParameter>* parameters)
{
    if (listSource == ListSource::InScene) {
        Engine::Object* current = actionList ? &actionList->GetObject() : nullptr;
        Engine::Object* resolved = AssignFile(parameters, parameterID, constantID, current);
        actionList = LibrarySupport::ListOn(resolved);
    } else {
        auto asset = AssignObject(parameters, assetParameterID, invActionList);
        invActionList = std::dynamic_pointer_cast<ActionListAsset>(asset);
    }
    jumpToAction = AssignInteger(parameters, jumpToActionParameterID, jumpToAction);

    // Stops at the shorter of the two vectors. An ID the calling list does not have leaves the
    // entry as it was. With parameterIDs {-1, 4}, entry 0 keeps its entered value and entry 1
    // copies from the caller's parameter 4.
    for (size_t i = 0; i < localParameters.size() && i < parameterIDs.size(); ++i) {
        if (parameterIDs[i] < 0)
            continue;
        if (ActionParameter* source = GetParameterWithID(parameters, parameterIDs[i]))
            localParameters[i].CopyValues(*source);
    }
}

// Takes effect once: the flag it sets makes further calls return at once, so Run and Skip can both
// call it and an endAction chosen later is not overwritten.
void ActionRunActionList::Upgrade()
{
    if (runInParallel)
        return;
    numSockets = 1;
    runInParallel = true;
    endAction = ResultAction::Stop;
}

// Prefers the position of the referenced action in the target, so the jump follows that action
// when the list is reordered. If it now sits at index 3 while jumpToAction says 1, the result is
// 3. The stored number is used only when there is no reference or the action is not in this list.
int ActionRunActionList::GetSkipIndex(const ActionSequence& actions) const
{
    if (jumpToActionActual) {
        const int index = IndexOfAction(actions, jumpToActionActual.get());
        if (index >= 0)
            return index;
    }
    return jumpToAction;
}

bool ActionRunActionList::TargetContainsThis() const
{
    if (listSource == ListSource::InScene) {
        if (!actionList)
            return false;
        if (LibrarySupport::Contains(actionList->actions, this))
            return true;
        // A scene list can also be tied to an asset, so this action may sit in the asset's actions
        // rather than in the list's own.
        auto asset = actionList->GetAsset();
        return asset && LibrarySupport::Contains(asset->actions, this);
    }
    return invActionList && LibrarySupport::Contains(invActionList->actions, this);
}

// The pointer leads straight into the target, so what SendParameters writes through it changes the
// target itself.
std::vector<ActionParameter>* ActionRunActionList::TargetParameters(bool& toAsset) const
{
    toAsset = false;
    if (listSource == ListSource::InScene) {
        ActionList* list = actionList.Get();
        if (!list)
            return nullptr;
        // A scene list that syncs its values with its asset takes them from there, so the asset's
        // parameters are the ones to write, ahead of the list's own.
        if (list->source == ActionListSource::AssetFile && list->assetFile && list->assetFile->useParameters && list->syncParamValues) {
            toAsset = true;
            return &list->assetFile->parameters;
        }
        return list->useParameters ? &list->parameters : nullptr;
    }
    if (invActionList && invActionList->useParameters) {
        toAsset = true;
        return &invActionList->parameters;
    }
    return nullptr;
}

// The isRunning branch is the polling phase and comes first, so a repeated call never starts the
// target again while it is being waited for.
float ActionRunActionList::Run()
{
    if (isRunning) {
        bool running = false;
        if (listSource == ListSource::InScene) {
            ActionListManager* manager = KickStarter::actionListManager();
            running = actionList && manager && manager->IsListRunning(actionList.Get());
        } else if (ActionListAssetManager* assets = KickStarter::actionListAssetManager()) {
            // When several copies may run side by side, only the one started by this action
            // counts. Otherwise the asset as a whole is asked about, as there is no need to tell
            // its copies apart.
            if (invActionList && invActionList->canRunMultipleInstances)
                running = runtimeActionList && assets->IsListRunning(static_cast<const ActionList*>(runtimeActionList.Get()));
            else
                running = invActionList && assets->IsListRunning(invActionList.get());
        }
        if (running)
            return defaultPauseTime();
        isRunning = false;
        return 0.0f;
    }

    Upgrade();
    isRunning = true;
    // Forgets the copy from an earlier run, so polling cannot mistake it for the one about to
    // start.
    runtimeActionList = nullptr;

    const bool hasTarget = listSource == ListSource::InScene ? static_cast<bool>(actionList) : static_cast<bool>(invActionList);
    // Without a target there is nothing to start; a list holding this action is never restarted, and waiting
    // for it would wait for ever.
    if (!hasTarget || TargetContainsThis()) {
        isRunning = false;
        return 0.0f;
    }

    bool toAsset = false;
    if (listSource == ListSource::InScene) {
        ActionList* list = actionList.Get();
        // The order matters: the old run ends before its parameters change, and Interact comes
        // last so that the list starts with the new values.
        if (ActionListManager* manager = KickStarter::actionListManager())
            manager->EndList(list);
        if (auto* target = TargetParameters(toAsset))
            SendParameters(target, toAsset);
        list->Interact(runFromStart ? 0 : GetSkipIndex(list->actions), !isSkippable);
    } else {
        // Assets that allow several instances keep their running copies; others are ended first so
        // that the new run replaces the old one.
        if (!invActionList->canRunMultipleInstances)
            if (ActionListAssetManager* assets = KickStarter::actionListAssetManager())
                assets->EndAssetList(invActionList, nullptr, false);
        if (auto* target = TargetParameters(toAsset))
            SendParameters(target, toAsset);
        runtimeActionList =
            AdvGame::RunActionListAsset(invActionList, runFromStart ? 0 : GetSkipIndex(invActionList->actions), !isSkippable);
    }

    return willWait ? defaultPauseTime() : 0.0f;
}

// Sends parameters before skipping, since the skipped actions may depend on them. Unlike Run it
// does not end a running target first, and it neither sets isRunning nor waits.
void ActionRunActionList::Skip()
{
    Upgrade();
    if (TargetContainsThis())
        return;
    bool toAsset = false;
    if (listSource == ListSource::InScene && actionList) {
        if (auto* target = TargetParameters(toAsset))
            SendParameters(target, toAsset);
        actionList->Skip(runFromStart ? 0 : GetSkipIndex(actionList->actions));
    } else if (listSource == ListSource::AssetFile && invActionList) {
        if (auto* target = TargetParameters(toAsset))
            SendParameters(target, toAsset);
        if (runFromStart)
            runtimeActionList = AdvGame::SkipActionListAsset(invActionList);
        else
            runtimeActionList = AdvGame::SkipActionListAsset(invActionList, GetSkipIndex(invActionList->actions), nullptr);
    }
}

void ActionRunActionList::SendParameters(std::vector<ActionParameter>* externalParameters, bool sendingToAsset)
{
    if (!setParameters || !externalParameters)
        return;
    // Must come before the copy loop: afterwards index i means the same parameter in both vectors.
    SyncLists(externalParameters, localParameters);

    // Sends the object together with its constant ID. Without one the object is still sent, with a
    // warning and ID 0. Callers must pass a non-null object, as its name is read for the warning.
    auto withConstantID = [](ActionParameter& target, Engine::Object* object) {
        int id = 0;
        if (!LibrarySupport::ConstantIDOf(object, id)) {
            VaskDebug::LogWarning(object->name + " requires a ConstantID script component!");
            id = 0;
        }
        target.SetValue(object, id);
    };

    const size_t count = std::min(externalParameters->size(), localParameters.size());
    for (size_t i = 0; i < count; ++i) {
        ActionParameter& target = (*externalParameters)[i];
        const ActionParameter& local = localParameters[i];
        // The target's type decides which field of the local entry is read, so an entry needs no
        // matching type of its own.
        switch (target.parameterType) {
        case ParameterType::String: target.SetValue(local.stringValue); break;
        case ParameterType::Float: target.SetValue(local.floatValue); break;
        case ParameterType::AssetObject: target.SetValue(local.objectValue); break;
        case ParameterType::Vector3: target.SetValue(local.vector3Value); break;
        case ParameterType::SceneObject: {
            Engine::Object* object = local.sceneObject.Get();
            // With no object the integer value is sent instead. A scene target takes the object
            // directly, and so does an asset target when this action is in an asset and the entry
            // refers to the object as a template. In the remaining case the constant ID goes
            // along.
            if (!object)
                target.SetValue(local.intValue);
            else if (!sendingToAsset)
                target.SetValue(object);
            else if (isAssetFile && local.sceneObjectParameterReferences == SceneObjectParameterReferences::ReferenceTemplate)
                target.SetValue(object);
            else
                withConstantID(target, object);
            break;
        }
        default: target.SetValue(local.intValue); break;
        }
    }
}

// The old parameters come in by value because the caller passes localParameters itself: matched
// entries can be erased from the copy while the member stays whole until it is replaced at the
// end.
void ActionRunActionList::SyncLists(std::vector<ActionParameter>* externalParameters, std::vector<ActionParameter> oldLocalParameters)
{
    if (!externalParameters)
        return;
    std::vector<int> oldIDs = parameterIDs;
    // Pads with -1 or cuts the IDs to the length of the values, so that index j is valid in both
    // vectors below.
    oldIDs.resize(oldLocalParameters.size(), -1);

    // On the first sync, entries receive the target's IDs by position, since matching by ID needs
    // them. The flag is among the visited fields and stops this from being repeated; doing it
    // again after the target was reordered would attach values to the wrong parameters.
    if (!hasUpgradedAgain) {
        if (externalParameters->size() != oldLocalParameters.size() && !oldLocalParameters.empty())
            VaskDebug::LogWarning("Parameter mismatch detected - please check the 'ActionList: Run' Action for its parameter values.");
        for (size_t i = 0; i < oldLocalParameters.size() && i < externalParameters->size(); ++i)
            oldLocalParameters[i].ID = (*externalParameters)[i].ID;
        hasUpgradedAgain = true;
    }

    std::vector<ActionParameter> rebuilt;
    std::vector<int> rebuiltIDs;
    rebuilt.reserve(externalParameters->size());
    // Rebuilds both vectors in the target's order. For target IDs {2, 0, 5} and local IDs {0, 2},
    // the result is the old entry 2, the old entry 0 and a fresh entry 5 whose parameter ID is -1.
    // Local entries the target no longer has are dropped.
    for (const ActionParameter& external : *externalParameters) {
        bool found = false;
        for (size_t j = 0; j < oldLocalParameters.size(); ++j) {
            if (oldLocalParameters[j].ID == external.ID) {
                rebuilt.push_back(oldLocalParameters[j]);
                rebuiltIDs.push_back(oldIDs[j]);
                // A used entry is removed so that a duplicate ID cannot claim it twice. Both
                // vectors lose the same index and so stay paired.
                oldLocalParameters.erase(oldLocalParameters.begin() + static_cast<std::ptrdiff_t>(j));
                oldIDs.erase(oldIDs.begin() + static_cast<std::ptrdiff_t>(j));
                found = true;
                break;
            }
        }
        if (!found) {
            rebuilt.push_back(ActionParameter(external.ID));
            rebuiltIDs.push_back(-1);
        }
    }
    localParameters = std::move(rebuilt);
    parameterIDs = std::move(rebuiltIDs);
}

void ActionRunActionList::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("listSource", listSource);
    v.Field("actionList", actionList);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("invActionList", invActionList);
    v.Field("assetParameterID", assetParameterID);
    v.Field("runFromStart", runFromStart);
    v.Field("jumpToAction", jumpToAction);
    v.Field("jumpToActionParameterID", jumpToActionParameterID);
    v.Field("runInParallel", runInParallel);
    v.Field("localParameters", localParameters);
    v.Field("parameterIDs", parameterIDs);
    v.Field("setParameters", setParameters);
    v.Field("hasUpgradedAgain", hasUpgradedAgain);
}

} // namespace Vask
