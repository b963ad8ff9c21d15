#pragma once
// An action list stored as an asset ("*.asset.json" with "$type": "ActionListAsset"), run through run-time copies.
#include "engine/core/Asset.h"
#include "framework/actions/Action.h"
#include "framework/actions/ActionListType.h"
#include "framework/actions/ActionParameter.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Object;
}

namespace Vask {

class ActionListAsset : public Engine::Asset {
    ENGINE_TYPE(ActionListAsset)
public:
    ActionSequence actions;
    bool isSkippable = true;
    ActionListType actionListType = ActionListType::PauseGameplay;
    bool unfreezePauseMenus = true;
    bool useParameters = false;
    bool canRunMultipleInstances = false;
    bool canSurviveSceneChanges = false;
    std::vector<ActionParameter> parameters;
    int tagID = -1;

    void VisitFields(Engine::FieldVisitor& v) override;

    bool IsSkippable() const;
    /// Runs the asset from the start.
    void Interact();
    void RunFromIndex(int index);
    /// Sets an integer-based parameter, then runs.
    void Interact(int parameterID, int parameterValue);
    /// Ends every running copy and logs how many.
    void KillAllInstances();
    ActionParameter* GetParameter(int id);
    /// This asset as the shared pointer the resources hold (a non-owning one for assets made in code).
    std::shared_ptr<ActionListAsset> SelfPtr();
    /// Marks the actions as belonging to an asset (after loading or building in code).
    void MarkActionsAsAssetFile();
};

} // namespace Vask
