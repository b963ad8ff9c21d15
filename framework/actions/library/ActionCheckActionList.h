#pragma once
#include "engine/core/Handle.h"
#include "framework/actions/ActionCheck.h"
#include "framework/actions/library/ActionEnums.h"

#include <memory>

namespace Vask {

class ActionList;
class ActionListAsset;

/// "ActionList: Check running" — true while a given list runs (or while this action is being skipped).
class ActionCheckActionList : public ActionCheck {
    ENGINE_TYPE(ActionCheckActionList)
public:
    ListSource listSource = ListSource::InScene;
    bool checkSelfSkipping = false;
    Engine::Ref<ActionList> actionList;
    std::shared_ptr<ActionListAsset> actionListAsset;
    int constantID = 0;
    int parameterID = -1;
    /// Run-time: this action is being skipped.
    bool isSkipping = false;

    ActionCheckActionList();

    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    bool CheckCondition() override;
    /// A skippable target (or a self-skipping check) stores a blank outcome, so a skip evaluates afresh.
    void SetLastResult(const ActionEnd& end) override;

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    bool IsTargetSkippable() const;
};

} // namespace Vask
