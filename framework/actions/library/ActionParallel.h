#pragma once
#include "framework/actions/Action.h"

#include <vector>

namespace Vask {

/// "ActionList: Run in parallel" — starts several branches at once; the runner follows every ending.
class ActionParallel : public Action {
    ENGINE_TYPE(ActionParallel)
public:
    std::vector<ActionEnd> endings;

    ActionParallel();

    /// Every ending in order, Skip targets resolved (skipActionActual when in the list, else skipAction, -1 -> 0).
    std::vector<ActionEnd> Ends(const ActionSequence& actions, bool doSkip) override;
    bool RunsInParallel() const override { return true; }

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
