#pragma once
#include "framework/actions/ActionCheckMultiple.h"
#include "framework/variables/VariableType.h"

namespace Vask {

class LocalVariables;

/// "Variable: Run sequence" — follows its outcomes in turn, counting in an Integer variable or in itself.
class ActionVarSequence : public ActionCheckMultiple {
    ENGINE_TYPE(ActionVarSequence)
public:
    int parameterID = -1;
    int variableID = -1;
    bool doLoop = false;
    bool saveToVariable = true;
    /// Counter when not saving to a variable; kept on the action object.
    int ownVarValue = 0;
    VariableLocation location = VariableLocation::Global;
    /// Run-time: the list's local variables.
    LocalVariables* localVariables = nullptr;

    ActionVarSequence();

    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    ActionEnd End(const ActionSequence& actions) override;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
