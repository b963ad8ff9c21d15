#pragma once
#include "framework/actions/Action.h"
#include "framework/variables/VariableType.h"

namespace Vask {

class LocalVariables;

/// "Variable: Assign preset" — applies a global or local variable preset.
class ActionVarPreset : public Action {
    ENGINE_TYPE(ActionVarPreset)
public:
    VariableLocation location = VariableLocation::Global;
    int presetID = 0;
    int parameterID = -1;
    bool ignoreOptionLinked = false;
    /// Run-time: the list's local variables.
    LocalVariables* localVariables = nullptr;

    ActionVarPreset();

    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
