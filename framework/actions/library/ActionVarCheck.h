#pragma once
#include "framework/actions/ActionCheck.h"
#include "framework/actions/library/ActionEnums.h"
#include "framework/variables/VariableType.h"

#include <string>

namespace Vask {

class GVar;
class LocalVariables;

/// "Variable: Check" — compares a variable with an entered value or with another variable.
class ActionVarCheck : public ActionCheck {
    ENGINE_TYPE(ActionVarCheck)
public:
    int parameterID = -1;
    int variableID = -1;
    int variableNumber = 0;
    int checkParameterID = -1;
    GetVarMethod getVarMethod = GetVarMethod::EnteredValue;
    int compareVariableID = -1;
    int intValue = 0;
    float floatValue = 0.0f;
    IntCondition intCondition = IntCondition::EqualTo;
    bool isAdditive = false;
    BoolValue boolValue = BoolValue::True;
    BoolCondition boolCondition = BoolCondition::EqualTo;
    std::string stringValue;
    bool checkCase = true;
    Engine::Vec3 vector3Value{};
    VectorCondition vectorCondition = VectorCondition::EqualTo;
    VariableLocation location = VariableLocation::Global;
    /// Run-time: the list's local variables.
    LocalVariables* localVariables = nullptr;

    ActionVarCheck();

    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    ActionEnd End(const ActionSequence& actions) override;
    /// Compares the variable with the comparison variable, or with the entered value when that is null.
    bool CheckCondition(GVar* var, GVar* compareVar);
    using ActionCheck::CheckCondition;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
