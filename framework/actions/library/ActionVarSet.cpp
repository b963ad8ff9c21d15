/*
 * Writes a new value to one variable, drawn from a field, a formula, an animator or a menu element
 * according to the variable's type. Run and Skip share Apply, which finds the variable and passes
 * it to SetVariable. That method downloads a global variable, changes it in the branch for its
 * type, uploads it and then sends the change notice. The doSkip flag makes increases to numbers
 * start from the backup value, and AssignValues must have filled the fields beforehand.
 */
#include "framework/actions/library/ActionVarSet.h"

#include "framework/actions/library/LibrarySupport.h"
#include "framework/variables/Formula.h"
#include "framework/variables/GVar.h"
#include "framework/variables/Tokens.h"
#include "framework/variables/VarMath.h"

#include <cfloat>

namespace Vask {

namespace {

// Casting a double beyond the float range is undefined in C++, so the value is limited first:
// 1e300 becomes FLT_MAX. NaN fails both tests and stays NaN.
float ToFloatClamped(double value)
{
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

} // namespace

ActionVarSet::ActionVarSet()
{
    isDisplayed = true;
    category = ActionCategory::Variable;
    title = "Set";
    description = "Sets a global or local variable.";
}

void ActionVarSet::AssignParentList(ActionList* list) { localVariables = LibrarySupport::LocalVariablesFor(list); }

// setParameterID is offered to each value field and to the formula, as the variable's type is only
// known in SetVariable. The slot number has a parameter of its own.
void ActionVarSet::AssignValues(std::vector<ActionParameter>* parameters)
{
    variableID = AssignVariableID(parameters, parameterID, variableID);
    intValue = AssignInteger(parameters, setParameterID, intValue);
    boolValue = AssignBoolean(parameters, setParameterID, boolValue);
    floatValue = AssignFloat(parameters, setParameterID, floatValue);
    vector3Value = AssignVector3(parameters, setParameterID, vector3Value);
    stringValue = AssignString(parameters, setParameterID, stringValue);
    formula = AssignString(parameters, setParameterID, formula);
    slotNumber = AssignInteger(parameters, slotNumberParameterID, slotNumber);
}

float ActionVarSet::Run()
{
    Apply(false);
    return 0.0f;
}

// Makes the same change as Run, with the backup handling for a skipped list turned on.
void ActionVarSet::Skip() { Apply(true); }

void ActionVarSet::Apply(bool doSkip)
{
    if (variableID == -1)
        return;
    SetVariable(LibrarySupport::FindVariable(variableID, location, localVariables, isAssetFile), location, doSkip);
}

void ActionVarSet::SetVariable(GVar* var, VariableLocation where, bool doSkip)
{
    if (!var)
        return;
    const bool isGlobal = LibrarySupport::EffectiveLocation(where, isAssetFile) == VariableLocation::Global;
    // Has to come before the switch, because an increase builds on the variable's current value.
    if (isGlobal)
        var->Download();

    const int language = LibrarySupport::CurrentLanguage();
    // A lambda delays token conversion and calculation until a branch really uses the Formula
    // method. The result may be empty, which callers turn into 0.
    auto formulaValue = [&]() { return Formula::Calculate(Tokens::ConvertTokensForFormula(formula, language, localVariables, nullptr)); };

    switch (var->type) {
    case VariableType::Integer: {
        int number = intValue;
        if (setVarMethodIntBool == SetVarMethodIntBool::SetAsAnimatorParameter) {
            number = LibrarySupport::AnimatorInteger(animator.Get(), parameterName);
            // Forces a plain set, so an animator reading replaces the value instead of being added
            // to it. This changes the action's own field, which keeps SetValue afterwards.
            setVarMethod = SetVarMethod::SetValue;
        } else if (setVarMethod == SetVarMethod::Formula) {
            // A formula that cannot be computed was reported; the variable becomes 0 and the change goes on as any other.
            const auto value = formulaValue();
            number = value ? VarMath::TruncateToInt(*value) : 0;
        }
        // Returning to the backup first stops an increase from counting twice. With a backup of
        // 10, a current value of 15 and an increase of 5, the result is 15, not 20.
        if (setVarMethod == SetVarMethod::IncreaseByValue && doSkip)
            var->RestoreBackupValue();
        var->SetValue(number, setVarMethod);
        // Stores the result as the new backup, so a later skipped increase of this variable builds
        // on it.
        if (doSkip)
            var->BackupValue();
        break;
    }
    case VariableType::Boolean: {
        int value = static_cast<int>(boolValue);
        if (setVarMethodIntBool == SetVarMethodIntBool::SetAsAnimatorParameter)
            value = LibrarySupport::AnimatorBool(animator.Get(), parameterName) ? 1 : 0;
        // setVarMethod is not consulted for Booleans; the value is always set outright.
        var->SetValue(value, SetVarMethod::SetValue);
        break;
    }
    case VariableType::String: {
        std::string text;
        if (setVarMethodString == SetVarMethodString::SetAsMenuElementText)
            text = LibrarySupport::MenuElementText(menuName, elementName, slotNumber);
        else
            text = Tokens::ConvertTokens(stringValue, language, localVariables, nullptr);
        // Tokens are already resolved by now, so the variable receives finished text, with lineID
        // passed alongside.
        var->SetStringValue(text, lineID);
        break;
    }
    case VariableType::Float: {
        float number = floatValue;
        if (setVarMethodIntBool == SetVarMethodIntBool::SetAsAnimatorParameter) {
            number = LibrarySupport::AnimatorFloat(animator.Get(), parameterName);
            setVarMethod = SetVarMethod::SetValue;
        } else if (setVarMethod == SetVarMethod::Formula) {
            const auto value = formulaValue();
            // A formula result can exceed what a float holds, hence the clamp; a failed formula
            // gives 0.
            number = value ? ToFloatClamped(*value) : 0.0f;
        }
        if (setVarMethod == SetVarMethod::IncreaseByValue && doSkip)
            var->RestoreBackupValue();
        var->SetFloatValue(number, setVarMethod);
        if (doSkip)
            var->BackupValue();
        break;
    }
    case VariableType::PopUp: {
        if (setVarMethod == SetVarMethod::SetAsRandom) {
            // For a random choice the argument is the number of popUps entries, not an index: four
            // entries pass 4. Backups are left out of this path.
            var->SetValue(static_cast<int>(var->popUps.size()), SetVarMethod::SetAsRandom);
        } else {
            int number = intValue;
            if (setVarMethod == SetVarMethod::Formula) {
                const auto value = formulaValue();
                number = value ? VarMath::TruncateToInt(*value) : 0;
            }
            if (setVarMethod == SetVarMethod::IncreaseByValue && doSkip)
                var->RestoreBackupValue();
            var->SetValue(number, setVarMethod);
            if (doSkip)
                var->BackupValue();
        }
        break;
    }
    case VariableType::Vector3: {
        Engine::Vec3 value = vector3Value;
        // The sum is formed here because SetVector3Value takes no method argument: adding (0, 5,
        // 0) to (1, 2, 3) sets (1, 7, 3).
        if (setVarMethodVector == SetVarMethodVector::IncreaseByValue)
            value = Engine::Vec3{value.x + var->vector3Val.x, value.y + var->vector3Val.y, value.z + var->vector3Val.z};
        var->SetVector3Value(value);
        break;
    }
    }

    if (isGlobal)
        var->Upload();
    // Sent after the upload, so whatever reacts to the notice runs once the change is complete.
    LibrarySupport::NotifyVariableChanged();
}

void ActionVarSet::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("setVarMethod", setVarMethod);
    v.Field("setVarMethodString", setVarMethodString);
    v.Field("setVarMethodIntBool", setVarMethodIntBool);
    v.Field("setVarMethodVector", setVarMethodVector);
    v.Field("parameterID", parameterID);
    v.Field("variableID", variableID);
    v.Field("variableNumber", variableNumber);
    v.Field("setParameterID", setParameterID);
    v.Field("slotNumber", slotNumber);
    v.Field("slotNumberParameterID", slotNumberParameterID);
    v.Field("intValue", intValue);
    v.Field("floatValue", floatValue);
    v.Field("boolValue", boolValue);
    v.Field("stringValue", stringValue);
    v.Field("formula", formula);
    v.Field("vector3Value", vector3Value);
    v.Field("lineID", lineID);
    v.Field("location", location);
    v.Field("menuName", menuName);
    v.Field("elementName", elementName);
    v.Field("animator", animator);
    v.Field("parameterName", parameterName);
}

} // namespace Vask
