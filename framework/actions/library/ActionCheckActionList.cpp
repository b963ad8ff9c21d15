/*
 * Tests whether a chosen scene list or list asset is running, or, with checkSelfSkipping, whether
 * this action is itself being skipped. Run and Skip record which of the two happened in
 * isSkipping, and CheckCondition reads that flag, so one of them must come first. AssignValues
 * settles the target before either.
 */
#include "framework/actions/library/ActionCheckActionList.h"

#include "engine/core/Object.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/library/LibrarySupport.h"
#include "framework/core/KickStarter.h"

namespace Vask {

ActionCheckActionList::ActionCheckActionList()
{
    isDisplayed = true;
    category = ActionCategory::ActionList;
    title = "Check running";
    description = "True while the chosen list is running.";
}

// Only the target that listSource selects is resolved; the other keeps its old value.
void ActionCheckActionList::AssignValues(std::vector<ActionParameter>* parameters)
{
    if (listSource == ListSource::InScene) {
        Engine::Object* current = actionList ? &actionList->GetObject() : nullptr;
        actionList = LibrarySupport::ListOn(AssignFile(parameters, parameterID, constantID, current));
    } else {
        actionListAsset = std::dynamic_pointer_cast<ActionListAsset>(AssignObject(parameters, parameterID, actionListAsset));
    }
}

float ActionCheckActionList::Run()
{
    isSkipping = false;
    return 0.0f;
}

void ActionCheckActionList::Skip() { isSkipping = true; }

bool ActionCheckActionList::IsTargetSkippable() const
{
    if (listSource == ListSource::InScene)
        return actionList && actionList->IsSkippable();
    return actionListAsset && actionListAsset->IsSkippable();
}

bool ActionCheckActionList::CheckCondition()
{
    if (checkSelfSkipping)
        return isSkipping;
    // During a skip, a skippable target is reported as not running, whatever the registries say.
    if (isSkipping && IsTargetSkippable())
        return false;

    if (listSource == ListSource::InScene) {
        ActionList* list = actionList.Get();
        if (!list)
            return false;
        // Run-time copies are registered with the asset list manager and ordinary scene lists with
        // the other manager, so asking the wrong one would miss the list. Without the needed
        // manager the answer is false.
        if (list->IsRuntimeList()) {
            ActionListAssetManager* assets = KickStarter::actionListAssetManager();
            return assets && assets->IsListRunning(static_cast<const ActionList*>(list));
        }
        ActionListManager* manager = KickStarter::actionListManager();
        return manager && manager->IsListRunning(list);
    }
    ActionListAssetManager* assets = KickStarter::actionListAssetManager();
    return actionListAsset && assets && assets->IsListRunning(actionListAsset.get());
}

void ActionCheckActionList::SetLastResult(const ActionEnd& end)
{
    // For these checks the answer depends on whether the action is being skipped, so the branch
    // taken in a normal run is not kept; a blank result marked kNeverEnded replaces it.
    if (IsTargetSkippable() || checkSelfSkipping) {
        ActionEnd blank;
        blank.skipAction = kNeverEnded;
        Action::SetLastResult(blank);
        return;
    }
    Action::SetLastResult(end);
}

void ActionCheckActionList::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("listSource", listSource);
    v.Field("checkSelfSkipping", checkSelfSkipping);
    v.Field("actionList", actionList);
    v.Field("actionListAsset", actionListAsset);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
}

} // namespace Vask
