#pragma once
#include "framework/actions/ActionCheckMultiple.h"
#include "framework/variables/VariableType.h"

namespace Vask {

class LocalVariables;

/// "Variable: Check random number" — follows a random outcome, optionally never the same one twice in a row.
class ActionRandomCheck : public ActionCheckMultiple {
    ENGINE_TYPE(ActionRandomCheck)
public:
    bool disallowSuccessive = false;
    bool saveToVariable = true;
    /// The last outcome taken (when not kept in a variable).
    int ownVarValue = -1;
    int parameterID = -1;
    int variableID = -1;
    VariableLocation location = VariableLocation::Global;
    /// Run-time: the list's local variables.
    LocalVariables* localVariables = nullptr;

    ActionRandomCheck();

    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    ActionEnd End(const ActionSequence& actions) override;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
