#pragma once
#include "framework/actions/Action.h"

namespace Vask {

/// "ActionList: Wait for preceding" — joins parallel branches: passes on once every branch leading to it arrived.
class ActionWaitMultiple : public Action {
    ENGINE_TYPE(ActionWaitMultiple)
public:
    /// Branches still to arrive; re-armed whenever the list is reset.
    int triggersToWait = 100;

    ActionWaitMultiple();

    /// Counts the other actions of the list that lead here.
    void Reset(ActionList* list) override;
    float Run() override;
    /// Stop (this branch ends) until the last branch arrives; then the normal outcome, once.
    ActionEnd End(const ActionSequence& actions) override;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
