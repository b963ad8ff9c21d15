/*
 * Holds an action list as an asset and starts it through AdvGame, which is given a shared pointer
 * from SelfPtr. Reading the fields also marks the actions as asset-owned, and KillAllInstances
 * asks the asset manager to end the copies in progress.
 */
#include "framework/actions/ActionListAsset.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/AdvGame.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"

namespace Vask {

void ActionListAsset::VisitFields(Engine::FieldVisitor& v)
{
    VisitActions(v, "actions", actions);
    v.Field("isSkippable", isSkippable);
    v.Field("actionListType", actionListType);
    v.Field("unfreezePauseMenus", unfreezePauseMenus);
    v.Field("useParameters", useParameters);
    v.Field("canRunMultipleInstances", canRunMultipleInstances);
    v.Field("canSurviveSceneChanges", canSurviveSceneChanges);
    v.Field("parameters", parameters);
    v.Field("tagID", tagID);
    // The marks are set only after a read, when the actions have just been filled in.
    if (v.IsReading())
        MarkActionsAsAssetFile();
}

void ActionListAsset::MarkActionsAsAssetFile()
{
    for (auto& a : actions)
        if (a)
            a->isAssetFile = true;
}

std::shared_ptr<ActionListAsset> ActionListAsset::SelfPtr()
{
    // The address is compared as well as the ID, so a different object found under the same ID is
    // not returned.
    if (Engine::World* world = Engine::World::Current())
        if (auto found = std::dynamic_pointer_cast<ActionListAsset>(world->GetResources().FindByAssetID(assetID)); found.get() == this)
            return found;
    // The empty deleter makes this pointer non-owning: it does not keep the asset alive, so the
    // asset must outlast its users.
    return std::shared_ptr<ActionListAsset>(this, [](ActionListAsset*) {});
}

bool ActionListAsset::IsSkippable() const
{
    return isSkippable && actionListType == ActionListType::PauseGameplay;
}

void ActionListAsset::Interact()
{
    AdvGame::RunActionListAsset(SelfPtr());
}

void ActionListAsset::RunFromIndex(int index)
{
    AdvGame::RunActionListAsset(SelfPtr(), index, true);
}

void ActionListAsset::Interact(int parameterID, int parameterValue)
{
    AdvGame::RunActionListAsset(SelfPtr(), parameterID, parameterValue);
}

void ActionListAsset::KillAllInstances()
{
    int count = 0;
    // The null action spares no copy, and true keeps the loop going for single-instance assets
    // too. Without a manager the count stays 0.
    if (ActionListAssetManager* manager = KickStarter::actionListAssetManager())
        count = manager->EndAssetList(SelfPtr(), nullptr, true);
    VaskDebug::Log("Ended " + std::to_string(count) + " instances of the ActionList Asset '" + name + "'");
}

ActionParameter* ActionListAsset::GetParameter(int id)
{
    if (!useParameters)
        return nullptr;
    for (auto& p : parameters)
        if (p.ID == id)
            return &p;
    return nullptr;
}

} // namespace Vask
