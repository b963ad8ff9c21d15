/*
 * Compares one parameter of the running list with an entered value or with a second parameter,
 * then turns the outcome into an ending. AssignValues looks up both parameters, End fetches a
 * variable where the type needs one, and CheckCondition does the comparison. For item and variable
 * types CheckCondition relies on what End has just fetched, so calling it alone may use old
 * results. A second parameter of another type is ignored, except for a Float used as a vector
 * length limit.
 */
#include "framework/actions/library/ActionParamCheck.h"

#include "engine/core/Object.h"
#include "framework/core/VaskDebug.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/Tokens.h"
#include "framework/variables/VarMath.h"

#include <cmath>

namespace Vask {

namespace {

// Exact comparison, used for integers and for the ordering of floats. A condition outside the four
// listed gives false.
template <class T>
bool ByCondition(T a, T b, IntCondition c)
{
    switch (c) {
    case IntCondition::EqualTo: return a == b;
    case IntCondition::NotEqualTo: return a != b;
    case IntCondition::LessThan: return a < b;
    case IntCondition::MoreThan: return a > b;
    }
    return false;
}

// Equality of floats allows for rounding error, while LessThan and MoreThan stay exact and go to
// ByCondition.
bool ByConditionFloat(float a, float b, IntCondition c)
{
    if (c == IntCondition::EqualTo)
        return VarMath::Approximately(a, b);
    if (c == IntCondition::NotEqualTo)
        return !VarMath::Approximately(a, b);
    return ByCondition(a, b, c);
}

} // namespace

ActionParamCheck::ActionParamCheck()
{
    isDisplayed = true;
    category = ActionCategory::ActionList;
    title = "Check parameter";
    description = "Compares a parameter of this list.";
}

void ActionParamCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    _parameter = GetParameterWithID(parameters, parameterID);
    // Naming the same parameter twice counts as having no second parameter, so the check falls
    // back to the entered value and does not compare the parameter with itself.
    _compareParameter = compareParameterID != parameterID ? GetParameterWithID(parameters, compareParameterID) : nullptr;
    compareObject = AssignFile(compareObjectConstantID, compareObject.Get());
}

ActionEnd ActionParamCheck::End(const ActionSequence& actions)
{
    // A missing parameter stops the list; neither the true nor the false branch is taken.
    if (!_parameter)
        return GenerateStopActionEnd();

    // Clears what an earlier run fetched, so that a failed lookup cannot leave an old variable in
    // the comparison.
    compareVariable = nullptr;
    hasFetched = false;
    const ParameterType t = _parameter->parameterType;
    if (t == ParameterType::InventoryItem || t == ParameterType::GlobalVariable || t == ParameterType::LocalVariable) {
        const bool hasSameTypeCompare = _compareParameter && _compareParameter->parameterType == t;
        // An ID of -1 means that no item or variable was entered. Only a second parameter of the
        // same type can then decide the check, and without one the list stops.
        if (compareVariableID == -1) {
            if (!hasSameTypeCompare)
                return GenerateStopActionEnd();
        } else {
            // Also set for inventory items, which need no lookup because their ID is compared
            // directly.
            hasFetched = true;
            if (t == ParameterType::GlobalVariable)
                compareVariable = GlobalVariables::GetVariable(compareVariableID);
            else if (t == ParameterType::LocalVariable)
                compareVariable = LocalVariables::GetVariable(compareVariableID);
        }
    }
    return ProcessResult(CheckCondition(), actions);
}

bool ActionParamCheck::CheckCondition()
{
    if (!_parameter) {
        VaskDebug::LogWarning("Cannot check state of variable since it cannot be found!");
        return false;
    }
    const ActionParameter& p = *_parameter;
    const ParameterType t = p.parameterType;
    // From here on, null means that the entered value is used.
    const ActionParameter* compare = (_compareParameter && _compareParameter->parameterType == t) ? _compareParameter : nullptr;

    switch (t) {
    case ParameterType::SceneObject: {
        Engine::Object* own = p.sceneObject.Get();
        Engine::Object* other = compare ? compare->sceneObject.Get() : compareObject.Get();
        const int otherID = compare ? compare->intValue : compareObjectConstantID;
        // Two scene objects match if they are the same live object, share a non-zero constant ID,
        // or are both absent. With ID 120 on both sides they match even when a handle is empty,
        // whereas two different objects with ID 0 do not.
        return (own && own == other) || (otherID != 0 && p.intValue == otherID) || (!own && !other);
    }
    case ParameterType::InventoryItem:
    case ParameterType::GlobalVariable:
    case ParameterType::LocalVariable:
        // These types hold an ID in intValue, so the check asks whether both refer to the same
        // item or variable, not whether two variables have equal values.
        if (compare)
            return p.intValue == compare->intValue;
        if (t == ParameterType::InventoryItem)
            return hasFetched && p.intValue == compareVariableID;
        // A variable that was not found makes the check false.
        return compareVariable && p.intValue == compareVariable->id;
    case ParameterType::String: {
        // Tokens in the entered text are expanded at the moment of the check; text from a second
        // parameter is compared as it stands.
        const std::string other = compare ? compare->stringValue : Tokens::ConvertTokens(stringValue);
        const bool equal = p.stringValue == other;
        return boolCondition == BoolCondition::NotEqualTo ? !equal : equal;
    }
    case ParameterType::Float:
        return ByConditionFloat(p.floatValue, compare ? compare->floatValue : floatValue, intCondition);
    case ParameterType::Integer:
        return ByCondition(p.intValue, compare ? compare->intValue : intValue, intCondition);
    case ParameterType::Boolean: {
        // Booleans are held as numbers in intValue, so the entered value is converted before the
        // comparison.
        const bool equal = p.intValue == (compare ? compare->intValue : static_cast<int>(boolValue));
        return boolCondition == BoolCondition::NotEqualTo ? !equal : equal;
    }
    case ParameterType::AssetObject:
        return p.objectValue == (compare ? compare->objectValue : compareAssetObject);
    case ParameterType::Vector3: {
        const Engine::Vec3& v = p.vector3Value;
        if (vectorCondition == VectorCondition::MagnitudeGreaterThan) {
            // The limit is a number, so a second parameter counts here only if it is a Float. For
            // example, (3, 4, 0) has length 5 and passes a limit of 4 but not one of 5.
            const bool floatCompare = _compareParameter && _compareParameter->parameterType == ParameterType::Float;
            const float limit = floatCompare ? _compareParameter->floatValue : floatValue;
            return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) > limit;
        }
        const Engine::Vec3 other = compare ? compare->vector3Value : vector3Value;
        const float dx = v.x - other.x, dy = v.y - other.y, dz = v.z - other.z;
        // Compares the squared distance, so vectors less than about 0.00001 apart are equal. A
        // difference of 0.001 on one axis gives 0.000001, which is too large.
        return dx * dx + dy * dy + dz * dz < 9.99999944e-11f;
    }
    }
    return false;
}

void ActionParamCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("parameterID", parameterID);
    v.Field("compareParameterID", compareParameterID);
    v.Field("intValue", intValue);
    v.Field("floatValue", floatValue);
    v.Field("intCondition", intCondition);
    v.Field("stringValue", stringValue);
    v.Field("compareVariableID", compareVariableID);
    v.Field("vector3Value", vector3Value);
    v.Field("compareObject", compareObject);
    v.Field("compareObjectConstantID", compareObjectConstantID);
    v.Field("compareAssetObject", compareAssetObject);
    v.Field("boolValue", boolValue);
    v.Field("boolCondition", boolCondition);
    v.Field("vectorCondition", vectorCondition);
}

} // namespace Vask
