#pragma once
// Blank actions that game code copies as starting points.
#include "framework/actions/ActionCheck.h"
#include "framework/actions/ActionCheckMultiple.h"

namespace Vask {

/// "Custom: Template" — first call waits a frame, second call ends.
class ActionTemplate : public Action {
    ENGINE_TYPE(ActionTemplate)
public:
    ActionTemplate();
    float Run() override;
};

/// "Custom: Check template" — a check that is always false.
class ActionCheckTemplate : public ActionCheck {
    ENGINE_TYPE(ActionCheckTemplate)
public:
    ActionCheckTemplate();
    bool CheckCondition() override { return false; }
};

/// "Custom: Check multiple template" — always follows outcome 0.
class ActionCheckMultipleTemplate : public ActionCheckMultiple {
    ENGINE_TYPE(ActionCheckMultipleTemplate)
public:
    ActionCheckMultipleTemplate();
    ActionEnd End(const ActionSequence& actions) override { return ProcessResult(0, actions); }
};

} // namespace Vask
