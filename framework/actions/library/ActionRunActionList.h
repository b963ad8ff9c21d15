#pragma once
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/actions/library/ActionEnums.h"

#include <memory>
#include <vector>

namespace Vask {

class ActionList;
class ActionListAsset;
class RuntimeActionList;

/// "ActionList: Run" — starts another list or asset, passing parameters, optionally waiting for it.
class ActionRunActionList : public Action {
    ENGINE_TYPE(ActionRunActionList)
public:
    ListSource listSource = ListSource::InScene;
    Engine::Ref<ActionList> actionList;
    int constantID = 0;
    int parameterID = -1;
    std::shared_ptr<ActionListAsset> invActionList;
    int assetParameterID = -1;
    bool runFromStart = true;
    int jumpToAction = 0;
    int jumpToActionParameterID = -1;
    std::shared_ptr<Action> jumpToActionActual;
    bool runInParallel = false;
    /// Set by the runner: whether the calling list is skippable.
    bool isSkippable = false;
    /// Values to send, aligned with parameterIDs.
    std::vector<ActionParameter> localParameters;
    /// Per entry: a calling-list parameter that supplies the value, -1 = the entered value.
    std::vector<int> parameterIDs;
    bool setParameters = true;
    /// The asset copy started last.
    Engine::Ref<RuntimeActionList> runtimeActionList;
    bool hasUpgradedAgain = false;

    ActionRunActionList();

    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void SetCallerSkippable(bool skippable) override { isSkippable = skippable; }

    /// Index to start from when not running from the start.
    int GetSkipIndex(const ActionSequence& actions) const;
    /// Writes localParameters into the target's parameters by the target's types.
    void SendParameters(std::vector<ActionParameter>* externalParameters, bool sendingToAsset);
    /// Aligns localParameters and parameterIDs with the target's parameter list.
    void SyncLists(std::vector<ActionParameter>* externalParameters, std::vector<ActionParameter> oldLocalParameters);
    /// A list that does not run in parallel is turned into one that ends the calling list.
    void Upgrade();

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    /// The parameters of the target that values go to (null when none), and whether that is an asset's list.
    std::vector<ActionParameter>* TargetParameters(bool& toAsset) const;
    bool TargetContainsThis() const;
};

} // namespace Vask
