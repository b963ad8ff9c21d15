#pragma once
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/actions/library/ActionEnums.h"

#include <memory>

namespace Vask {

class ActionList;
class ActionListAsset;

/// "ActionList: Kill" — ends a scene list, or the running copies of an asset other than the one running this action.
class ActionStopActionList : public Action {
    ENGINE_TYPE(ActionStopActionList)
public:
    ListSource listSource = ListSource::InScene;
    Engine::Ref<ActionList> actionList;
    int constantID = 0;
    int parameterID = -1;
    std::shared_ptr<ActionListAsset> invActionList;

    ActionStopActionList();

    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
