#pragma once
#include "framework/actions/ActionCheckMultiple.h"
#include "framework/variables/VariableType.h"

namespace Vask {

class LocalVariables;

/// "Variable: Pop Up switch" — follows the outcome numbered by a PopUp variable's index.
class ActionVarPopup : public ActionCheckMultiple {
    ENGINE_TYPE(ActionVarPopup)
public:
    int parameterID = -1;
    int variableID = -1;
    int variableNumber = 0;
    VariableLocation location = VariableLocation::Global;
    /// Run-time: the list's local variables.
    LocalVariables* localVariables = nullptr;

    ActionVarPopup();

    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    ActionEnd End(const ActionSequence& actions) override;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
