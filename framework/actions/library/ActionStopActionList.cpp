/*
 * Ends a scene list, or the running copies of a list asset, in a single call without waiting.
 * AssignValues resolves either kind of target from the same parameterID, and listSource decides in
 * both methods which of the two fields is used. A missing target or manager makes Run do nothing.
 */
#include "framework/actions/library/ActionStopActionList.h"

#include "engine/core/Object.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/library/LibrarySupport.h"
#include "framework/core/KickStarter.h"

namespace Vask {

ActionStopActionList::ActionStopActionList()
{
    isDisplayed = true;
    category = ActionCategory::ActionList;
    title = "Kill";
    description = "Ends a running list or the running copies of a list asset.";
}

void ActionStopActionList::AssignValues(std::vector<ActionParameter>* parameters)
{
    if (listSource == ListSource::InScene) {
        Engine::Object* current = actionList ? &actionList->GetObject() : nullptr;
        actionList = LibrarySupport::ListOn(AssignFile(parameters, parameterID, constantID, current));
    } else {
        // An object that is not a list asset becomes null here, which Run then skips.
        invActionList = std::dynamic_pointer_cast<ActionListAsset>(AssignObject(parameters, parameterID, invActionList));
    }
}

float ActionStopActionList::Run()
{
    if (listSource == ListSource::InScene) {
        if (actionList)
            if (ActionListManager* manager = KickStarter::actionListManager())
                manager->EndList(actionList.Get());
    } else if (invActionList) {
        // Passing this action lets the manager recognise the copy that is running it and leave
        // that one alone.
        if (ActionListAssetManager* assets = KickStarter::actionListAssetManager())
            assets->EndAssetList(invActionList, this, false);
    }
    return 0.0f;
}

void ActionStopActionList::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("listSource", listSource);
    v.Field("actionList", actionList);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("invActionList", invActionList);
}

} // namespace Vask
