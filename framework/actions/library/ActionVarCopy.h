#pragma once
#include "framework/actions/Action.h"
#include "framework/variables/VariableType.h"

namespace Vask {

class GVar;
class LocalVariables;

/// "Variable: Copy" — copies one variable's value into another, converting between types.
class ActionVarCopy : public Action {
    ENGINE_TYPE(ActionVarCopy)
public:
    int oldParameterID = -1;
    int oldVariableID = -1;
    VariableLocation oldLocation = VariableLocation::Global;
    int newParameterID = -1;
    int newVariableID = -1;
    VariableLocation newLocation = VariableLocation::Global;
    /// Run-time: the list's local variables.
    LocalVariables* localVariables = nullptr;

    ActionVarCopy();

    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    /// Copies oldVar into newVar, or warns when either is missing.
    void CopyVariable(GVar* newVar, GVar* oldVar);

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
