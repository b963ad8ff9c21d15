/*
 * Branches an action list on how a variable compares with an entered value or a second variable.
 * AssignParentList and AssignValues have to run before End, which reads the local variables and
 * IDs they leave in the fields. End looks the variables up, downloads global ones and passes them
 * to CheckCondition, which switches on the type of the checked variable. Its bool then goes
 * through ProcessResult to choose the outcome. An unset ID or a checked variable that cannot be
 * found stops the list instead of following the false outcome.
 */
#include "framework/actions/library/ActionVarCheck.h"

#include "engine/core/Text.h"
#include "framework/actions/library/LibrarySupport.h"
#include "framework/core/VaskDebug.h"
#include "framework/variables/GVar.h"
#include "framework/variables/Tokens.h"
#include "framework/variables/VarMath.h"

#include <cmath>

namespace Vask {

namespace {

// A condition outside the four cases counts as not met.
bool CompareInt(int a, int b, IntCondition c)
{
    switch (c) {
    case IntCondition::EqualTo: return a == b;
    case IntCondition::NotEqualTo: return a != b;
    case IntCondition::LessThan: return a < b;
    case IntCondition::MoreThan: return a > b;
    }
    return false;
}

// Equality goes through VarMath::Approximately while the ordering tests are exact, so a pair it
// accepts may still pass LessThan or MoreThan.
bool CompareFloat(float a, float b, IntCondition c)
{
    switch (c) {
    case IntCondition::EqualTo: return VarMath::Approximately(a, b);
    case IntCondition::NotEqualTo: return !VarMath::Approximately(a, b);
    case IntCondition::LessThan: return a < b;
    case IntCondition::MoreThan: return a > b;
    }
    return false;
}

} // namespace

ActionVarCheck::ActionVarCheck()
{
    isDisplayed = true;
    category = ActionCategory::Variable;
    title = "Check";
    description = "Compares a variable with a value or another variable.";
}

// The pointer is kept for End, both for finding local variables and for converting tokens in
// entered text.
void ActionVarCheck::AssignParentList(ActionList* list) { localVariables = LibrarySupport::LocalVariablesFor(list); }

// One parameter, checkParameterID, is offered to the comparison ID and to every typed value,
// because the type of the variable is not known until End. CheckCondition later reads the field
// that suits that type.
void ActionVarCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    variableID = AssignVariableID(parameters, parameterID, variableID);
    compareVariableID = AssignVariableID(parameters, checkParameterID, compareVariableID);
    intValue = AssignInteger(parameters, checkParameterID, intValue);
    boolValue = AssignBoolean(parameters, checkParameterID, boolValue);
    floatValue = AssignFloat(parameters, checkParameterID, floatValue);
    vector3Value = AssignVector3(parameters, checkParameterID, vector3Value);
    stringValue = AssignString(parameters, checkParameterID, stringValue);
}

ActionEnd ActionVarCheck::End(const ActionSequence& actions)
{
    // An ID of -1 means no variable was chosen, and the list stops without a warning.
    if (variableID == -1)
        return GenerateStopActionEnd();

    GVar* compareVar = nullptr;
    if (getVarMethod == GetVarMethod::GlobalVariable || getVarMethod == GetVarMethod::LocalVariable) {
        if (compareVariableID == -1)
            return GenerateStopActionEnd();
        if (getVarMethod == GetVarMethod::GlobalVariable) {
            // Looked up explicitly as Global, so neither the local variables nor the asset-list
            // flag is needed. The download comes before CheckCondition reads the value.
            compareVar = LibrarySupport::FindVariable(compareVariableID, VariableLocation::Global, nullptr, false);
            if (compareVar)
                compareVar->Download();
        } else if (!isAssetFile) {
            // A local comparison variable does not exist for an asset list's action.
            compareVar = LibrarySupport::FindVariable(compareVariableID, VariableLocation::Local, localVariables, false);
        }
    }

    // The effective location decides the wording of the warning and whether to download.
    // FindVariable gets the raw location together with isAssetFile instead.
    const VariableLocation where = LibrarySupport::EffectiveLocation(location, isAssetFile);
    GVar* var = LibrarySupport::FindVariable(variableID, location, localVariables, isAssetFile);
    if (!var) {
        if (where == VariableLocation::Local)
            VaskDebug::LogWarning("The 'Variable: Check' Action halted the ActionList because it cannot find the Local Variable with an ID of " +
                                  std::to_string(variableID));
        else
            VaskDebug::LogWarning("The 'Variable: Check' Action halted the ActionList because it cannot find the Global Variable with an ID of " +
                                  std::to_string(variableID));
        return GenerateStopActionEnd();
    }
    if (where == VariableLocation::Global)
        var->Download();

    return ProcessResult(CheckCondition(var, compareVar), actions);
}

bool ActionVarCheck::CheckCondition(GVar* var, GVar* compareVar)
{
    if (!var)
        return false;
    // A type mismatch is false whatever the condition: Integer 3 against Float 3.0 fails even
    // under NotEqualTo.
    if (compareVar && compareVar->type != var->type) {
        VaskDebug::LogWarning("Cannot compare " + var->label + " and " + compareVar->label + " as they are not the same type!");
        return false;
    }

    switch (var->type) {
    case VariableType::Boolean: {
        // Booleans are held as integers in val, so the entered BoolValue is cast before the two
        // are compared.
        const int other = compareVar ? compareVar->val : static_cast<int>(boolValue);
        const bool equal = var->val == other;
        return boolCondition == BoolCondition::NotEqualTo ? !equal : equal;
    }
    // Pop-ups are compared by their stored index, not by their label, so the ordering conditions
    // work on them too.
    case VariableType::Integer:
    case VariableType::PopUp:
        return CompareInt(var->val, compareVar ? compareVar->val : intValue, intCondition);
    case VariableType::Float:
        return CompareFloat(var->floatVal, compareVar ? compareVar->floatVal : floatValue, intCondition);
    // Both texts are copies, so lowering their case leaves the variables unchanged. Tokens are
    // converted in the entered text only; a comparison variable's text is used as stored.
    case VariableType::String: {
        std::string a = var->textVal;
        std::string b = compareVar ? compareVar->textVal
                                   : Tokens::ConvertTokens(stringValue, LibrarySupport::CurrentLanguage(), localVariables, nullptr);
        if (!checkCase) {
            a = Engine::Text::ToLower(a);
            b = Engine::Text::ToLower(b);
        }
        const bool equal = a == b;
        return boolCondition == BoolCondition::NotEqualTo ? !equal : equal;
    }
    case VariableType::Vector3: {
        const Engine::Vec3& v = var->vector3Val;
        // The length test is strict and takes its limit from floatValue: (3, 4, 0) has length 5,
        // which passes a limit of 4 but not one of 5.
        if (vectorCondition == VectorCondition::MagnitudeGreaterThan)
            return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) > floatValue;
        const float dx = v.x - vector3Value.x, dy = v.y - vector3Value.y, dz = v.z - vector3Value.z;
        // Comparing the squared distance avoids a square root. The limit corresponds to a distance
        // of about 0.00001, so a gap of 0.001 on one axis gives 0.000001 and counts as different.
        return dx * dx + dy * dy + dz * dz < 9.99999944e-11f;
    }
    }
    return false;
}

// localVariables is not visited, since AssignParentList supplies it at run time.
void ActionVarCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("parameterID", parameterID);
    v.Field("variableID", variableID);
    v.Field("variableNumber", variableNumber);
    v.Field("checkParameterID", checkParameterID);
    v.Field("getVarMethod", getVarMethod);
    v.Field("compareVariableID", compareVariableID);
    v.Field("intValue", intValue);
    v.Field("floatValue", floatValue);
    v.Field("intCondition", intCondition);
    v.Field("isAdditive", isAdditive);
    v.Field("boolValue", boolValue);
    v.Field("boolCondition", boolCondition);
    v.Field("stringValue", stringValue);
    v.Field("checkCase", checkCase);
    v.Field("vector3Value", vector3Value);
    v.Field("vectorCondition", vectorCondition);
    v.Field("location", location);
}

} // namespace Vask
