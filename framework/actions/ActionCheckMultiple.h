#pragma once
#include "framework/actions/Action.h"

namespace Vask {

/// An action with any number of outcomes, one per socket.
class ActionCheckMultiple : public Action {
public:
    std::vector<ActionEnd> endings;

    ActionCheckMultiple();
    std::string_view TypeName() const override { return "ActionCheckMultiple"; }
    bool IsCheck() const override { return true; }

    /// ProcessResult(-1): warns and stops.
    ActionEnd End(const ActionSequence& actions) override;
    /// Ending i (skip targets resolved); out of range: the warning and Stop.
    ActionEnd ProcessResult(int i, const ActionSequence& actions) const;

    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Reads and writes one outcome's fields.
void VisitActionEnd(Engine::FieldVisitor& v, ActionEnd& end);

} // namespace Vask
