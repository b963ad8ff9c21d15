/*
 * Writes a new value into a parameter of the running list, another scene list or a list asset.
 * AssignValues uses TargetParameters to find the right parameter set, keeps pointers to the
 * parameter and to a possible copy source, and prepares the value to be entered. Run then writes
 * through those pointers in the way setParamMethod selects. AssignValues must therefore run first,
 * and the target's parameters must stay in place until Run has finished.
 */
#include "framework/actions/library/ActionParamSet.h"

#include "engine/core/Object.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/library/LibrarySupport.h"
#include "framework/core/VaskDebug.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/VarMath.h"

namespace Vask {

const char* ParameterTypeName(ParameterType type)
{
    switch (type) {
    case ParameterType::SceneObject: return "SceneObject";
    case ParameterType::InventoryItem: return "InventoryItem";
    case ParameterType::GlobalVariable: return "GlobalVariable";
    case ParameterType::LocalVariable: return "LocalVariable";
    case ParameterType::String: return "String";
    case ParameterType::Float: return "Float";
    case ParameterType::Integer: return "Integer";
    case ParameterType::Boolean: return "Boolean";
    case ParameterType::AssetObject: return "AssetObject";
    case ParameterType::Vector3: return "Vector3";
    }
    // Reached only for a number that matches none of the listed types.
    return "Unknown";
}

ActionParamSet::ActionParamSet()
{
    isDisplayed = true;
    category = ActionCategory::ActionList;
    title = "Set parameter";
    description = "Changes a parameter of this or another list.";
}

// Returns the live parameter set to change, or null if there is none. toAsset reports whether that
// set belongs to an asset, which matters to AssignValues when it stores a scene object.
std::vector<ActionParameter>* ActionParamSet::TargetParameters(std::vector<ActionParameter>* own, bool& toAsset)
{
    toAsset = false;
    // Changing the running list takes priority, and the source and target list fields are then
    // ignored.
    if (changeOwn) {
        toAsset = isAssetFile;
        return own;
    }
    if (actionListSource == ListSource::AssetFile) {
        toAsset = true;
        return actionListAsset ? &actionListAsset->parameters : nullptr;
    }
    Engine::Object* current = actionList ? &actionList->GetObject() : nullptr;
    // The list is looked up again through its constant ID, with the object of the current
    // reference passed along, and the result replaces the stored reference, even when it is null.
    ActionList* list = LibrarySupport::ListOn(AssignFile(actionListConstantID, current));
    actionList = list;
    if (!list)
        return nullptr;
    // A scene list that plays an asset can share the asset's parameters or hold its own values.
    // Only with syncing on and parameters enabled in the asset does the change go to the asset;
    // otherwise it stays with the scene list.
    if (list->source == ActionListSource::AssetFile && list->assetFile) {
        if (list->syncParamValues && list->assetFile->useParameters) {
            toAsset = true;
            return &list->assetFile->parameters;
        }
        return &list->parameters;
    }
    return list->useParameters ? &list->parameters : nullptr;
}

void ActionParamSet::AssignValues(std::vector<ActionParameter>* parameters)
{
    bool toAsset = false;
    std::vector<ActionParameter>* target = TargetParameters(parameters, toAsset);
    _parameter = GetParameterWithID(target, parameterID);
    // The copy source is looked up in the target's set, not in the running list's, so copying
    // works within one list.
    _parameterToCopy = GetParameterWithID(target, parameterToCopyID);

    // An asset refers to a scene object by constant ID, so a missing ID is taken from the object
    // itself. If the stored ID is 0 and the object carries 512, 512 is used; without one, a
    // warning is logged and the ID stays 0.
    if (_parameter && _parameter->parameterType == ParameterType::SceneObject && toAsset && sceneObjectConstantID == 0 &&
        sceneObjectValue) {
        int id = 0;
        if (LibrarySupport::ConstantIDOf(sceneObjectValue.Get(), id))
            sceneObjectConstantID = id;
        else
            VaskDebug::LogWarning(sceneObjectValue->name + " requires a ConstantID script component to be passed as a parameter to an asset file.");
    }
    // Comes after the step above so that an ID just found is already used here.
    sceneObjectValue = AssignFile(sceneObjectConstantID, sceneObjectValue.Get());

    // Only entered values can be replaced by a parameter of the running list. The random and copy
    // methods leave here, as does a negative ownParamID.
    if (setParamMethod != SetParamMethod::EnteredHere || !_parameter || ownParamID < 0)
        return;
    // The target's type decides which value field is filled, and Run reads the same field when it
    // writes.
    switch (_parameter->parameterType) {
    case ParameterType::SceneObject:
        sceneObjectValue = AssignFile(parameters, ownParamID, 0, sceneObjectValue.Get());
        // The constant ID is taken over together with the object, so that Run does not pair the
        // new object with the ID of the entered one.
        if (ActionParameter* own = GetParameterWithID(parameters, ownParamID); own && own->parameterType == ParameterType::SceneObject)
            sceneObjectConstantID = own->intValue;
        break;
    case ParameterType::InventoryItem: intValue = AssignInvItemID(parameters, ownParamID, intValue); break;
    case ParameterType::GlobalVariable:
    case ParameterType::LocalVariable: intValue = AssignVariableID(parameters, ownParamID, intValue); break;
    case ParameterType::String: stringValue = AssignString(parameters, ownParamID, stringValue); break;
    case ParameterType::Float: floatValue = AssignFloat(parameters, ownParamID, floatValue); break;
    case ParameterType::Integer: intValue = AssignInteger(parameters, ownParamID, intValue); break;
    case ParameterType::Boolean:
        // Booleans travel in intValue: 1 counts as True, any other number as False, and the result
        // is converted back to a number.
        intValue = static_cast<int>(AssignBoolean(parameters, ownParamID, intValue == 1 ? BoolValue::True : BoolValue::False));
        break;
    case ParameterType::AssetObject: assetObjectValue = AssignObject(parameters, ownParamID, assetObjectValue); break;
    case ParameterType::Vector3: vector3Value = AssignVector3(parameters, ownParamID, vector3Value); break;
    }
}

float ActionParamSet::Run()
{
    // Covers both a target list that was not found and an ID that is not in its set.
    if (!_parameter) {
        VaskDebug::LogWarning("Cannot set parameter value since it cannot be found!");
        return 0.0f;
    }
    ActionParameter& p = *_parameter;

    switch (setParamMethod) {
    case SetParamMethod::EnteredHere:
        switch (p.parameterType) {
        case ParameterType::SceneObject: p.SetValue(sceneObjectValue.Get(), sceneObjectConstantID); break;
        case ParameterType::String: p.SetValue(stringValue); break;
        case ParameterType::Float: p.SetValue(floatValue); break;
        case ParameterType::AssetObject: p.SetValue(assetObjectValue); break;
        case ParameterType::Vector3: p.SetValue(vector3Value); break;
        // Items, variables, integers and booleans all keep their value in intValue, so one case
        // serves them.
        default: p.SetValue(intValue); break;
        }
        break;

    case SetParamMethod::CopiedFromGlobalVariable: {
        GVar* var = GlobalVariables::GetVariable(globalVariableID);
        // An unknown variable leaves the parameter as it was.
        if (!var)
            break;
        switch (p.parameterType) {
        // The parameter's type picks which field of the variable is read; the variable's own type
        // is not checked here.
        case ParameterType::Boolean:
        case ParameterType::Integer: p.SetValue(var->val); break;
        case ParameterType::Float: p.SetValue(var->floatVal); break;
        case ParameterType::Vector3: p.SetValue(var->vector3Val); break;
        case ParameterType::String:
            // Text is fetched through GlobalVariables with the current language, not read straight
            // from a field of the variable as the other types are.
            p.SetValue(GlobalVariables::GetStringValue(globalVariableID, true, LibrarySupport::CurrentLanguage()));
            break;
        // Scene objects, items, variable references and asset objects are left unchanged by this
        // method.
        default: break;
        }
        break;
    }

    case SetParamMethod::Random:
        switch (p.parameterType) {
        case ParameterType::Float:
            // A reversed range, such as 5 to 2, is reported, but the draw still goes ahead.
            if (floatValueMax < floatValue)
                VaskDebug::LogWarning("The random range of '" + GetLabel() + "' is reversed; its bounds were swapped.");
            p.SetValue(VarMath::RandomFloat(floatValue, floatValueMax));
            break;
        case ParameterType::Integer:
            if (intValueMax < intValue)
                VaskDebug::LogWarning("The random range of '" + GetLabel() + "' is reversed; its bounds were swapped.");
            p.SetValue(VarMath::RandomIntInclusive(intValue, intValueMax));
            break;
        case ParameterType::Boolean: p.SetValue(VarMath::RandomInt(0, 2)); break;
        default:
            // The remaining types have no range to draw from, so they keep their value and the
            // author gets a warning that names the type.
            VaskDebug::LogWarning(std::string("Parameters of type '") + ParameterTypeName(p.parameterType) + "' cannot be set randomly.");
            break;
        }
        break;

    case SetParamMethod::CopiedFromParameter:
        // Without a copy source the parameter keeps its value.
        if (_parameterToCopy)
            p.CopyValues(*_parameterToCopy);
        else
            VaskDebug::LogWarning("Cannot copy parameter value since it cannot be found!");
        break;
    }
    return 0.0f;
}

void ActionParamSet::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("actionListSource", actionListSource);
    v.Field("actionList", actionList);
    v.Field("actionListConstantID", actionListConstantID);
    v.Field("actionListAsset", actionListAsset);
    v.Field("changeOwn", changeOwn);
    v.Field("parameterID", parameterID);
    v.Field("parameterToCopyID", parameterToCopyID);
    v.Field("intValue", intValue);
    v.Field("intValueMax", intValueMax);
    v.Field("floatValue", floatValue);
    v.Field("floatValueMax", floatValueMax);
    v.Field("stringValue", stringValue);
    v.Field("sceneObjectValue", sceneObjectValue);
    v.Field("sceneObjectConstantID", sceneObjectConstantID);
    v.Field("assetObjectValue", assetObjectValue);
    v.Field("vector3Value", vector3Value);
    v.Field("setParamMethod", setParamMethod);
    v.Field("globalVariableID", globalVariableID);
    v.Field("ownParamID", ownParamID);
}

} // namespace Vask
