#pragma once
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/actions/library/ActionEnums.h"
#include "framework/variables/VariableType.h"

#include <string>

namespace Engine {
class Object;
}

namespace Vask {

class GVar;
class LocalVariables;

/// "Variable: Set" — sets a global or local variable from an entered value, a formula, an animator or a menu element.
class ActionVarSet : public Action {
    ENGINE_TYPE(ActionVarSet)
public:
    /// Nested: how a vector is applied.
    enum class SetVarMethodVector : int { SetValue = 0, IncreaseByValue = 1 };

    SetVarMethod setVarMethod = SetVarMethod::SetValue;
    SetVarMethodString setVarMethodString = SetVarMethodString::EnteredHere;
    SetVarMethodIntBool setVarMethodIntBool = SetVarMethodIntBool::EnteredHere;
    SetVarMethodVector setVarMethodVector = SetVarMethodVector::SetValue;
    int parameterID = -1;
    int variableID = -1;
    int variableNumber = 0;
    int setParameterID = -1;
    int slotNumber = 0;
    int slotNumberParameterID = -1;
    int intValue = 0;
    float floatValue = 0.0f;
    BoolValue boolValue = BoolValue::False;
    std::string stringValue;
    std::string formula;
    Engine::Vec3 vector3Value{};
    int lineID = -1;
    VariableLocation location = VariableLocation::Global;
    std::string menuName;
    std::string elementName;
    /// Object whose animator supplies the value with SetAsAnimatorParameter.
    Engine::Ref<Engine::Object> animator;
    std::string parameterName;
    /// Run-time: the list's local variables.
    LocalVariables* localVariables = nullptr;

    ActionVarSet();

    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;

    /// Applies the action's value to the variable (doSkip: replaying while a list is skipped).
    void SetVariable(GVar* var, VariableLocation location, bool doSkip);

    /// Translatable entered text.
    std::string GetTranslatableString() const { return stringValue; }
    int GetTranslationID() const { return lineID; }

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void Apply(bool doSkip);
};

} // namespace Vask
