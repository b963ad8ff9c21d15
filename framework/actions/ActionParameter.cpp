#include "framework/actions/ActionParameter.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "framework/actions/AdvGame.h"
#include "framework/characters/Char.h"
#include "framework/core/VaskDebug.h"
#include "framework/interaction/Hotspot.h"
#include "framework/save/ConstantID.h"
#include "framework/save/Options.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/Tokens.h"

#include <algorithm>

namespace Vask {

ActionParameter::ActionParameter(int id) : ID(id) {}

ActionParameter::ActionParameter(const std::vector<int>& existingIDs)
{
    // One more than the largest ID in use: a single pass over unsorted IDs can land on a later one.
    int next = 0;
    for (int id : existingIDs)
        next = std::max(next, id + 1);
    ID = next;
    label = "Parameter " + std::to_string(ID + 1);
}

ActionParameter::ActionParameter(const ActionParameter& other, bool alsoCopyValues)
    : label(other.label), ID(other.ID), parameterType(other.parameterType)
{
    if (alsoCopyValues)
        CopyValues(other);
}

void ActionParameter::CopyValues(const ActionParameter& other)
{
    intValue = other.intValue;
    floatValue = other.floatValue;
    stringValue = other.stringValue;
    sceneObject = other.sceneObject;
    objectValue = other.objectValue;
    vector3Value = other.vector3Value;
    sceneObjectParameterReferences = other.sceneObjectParameterReferences;
}

void ActionParameter::Reset()
{
    intValue = -1;
    floatValue = 0.0f;
    stringValue.clear();
    sceneObject.Reset();
    objectValue.reset();
    vector3Value = Engine::Vec3{};
    sceneObjectParameterReferences = SceneObjectParameterReferences::ReferenceTemplate;
}

void ActionParameter::SetValue(int value)
{
    Reset();
    intValue = value;
}

void ActionParameter::SetValue(float value)
{
    Reset();
    floatValue = value;
}

void ActionParameter::SetValue(const std::string& value)
{
    std::string expanded = Tokens::ConvertTokens(value);
    Reset();
    stringValue = std::move(expanded);
}

void ActionParameter::SetValue(const Engine::Vec3& value)
{
    Reset();
    vector3Value = value;
}

void ActionParameter::SetValue(Engine::Object* object)
{
    Reset();
    sceneObject = object;
}

void ActionParameter::SetValue(std::shared_ptr<Engine::Asset> asset)
{
    Reset();
    objectValue = std::move(asset);
}

void ActionParameter::SetValue(Engine::Object* object, int constantID)
{
    Reset();
    sceneObject = object;
    intValue = constantID;
}

std::string ActionParameter::GetSaveData() const
{
    switch (parameterType) {
    case ParameterType::SceneObject: {
        Engine::Object* o = sceneObject.Get();
        if (!o) {
            // A value given only as a constant ID still has to survive the save.
            return intValue > 0 ? std::to_string(intValue) : std::string();
        }
        auto* c = o->GetComponent<ConstantID>();
        if (!c || c->constantID == 0) {
            VaskDebug::LogWarning("Could not save parameter data for '" + o->name + "' as it has no Constant ID number.", o);
            return {};
        }
        return std::to_string(c->constantID);
    }
    case ParameterType::InventoryItem:
    case ParameterType::GlobalVariable:
    case ParameterType::LocalVariable:
    case ParameterType::Integer:
    case ParameterType::Boolean:
        return std::to_string(intValue);
    case ParameterType::String:
        if (stringValue.find(kParameterSeparator) != std::string::npos)
            VaskDebug::LogWarning("The text of parameter '" + label + "' contains \"{PARAM_SEP}\" and will not read back as it was.");
        return AdvGame::PrepareStringForSaving(stringValue);
    case ParameterType::Float:
        return Engine::Text::FormatFloat(floatValue);
    case ParameterType::AssetObject:
        return objectValue ? AdvGame::PrepareStringForSaving(objectValue->name) : std::string();
    case ParameterType::Vector3:
        return AdvGame::PrepareStringForSaving(Engine::Text::FormatFloat(vector3Value.x) + "," + Engine::Text::FormatFloat(vector3Value.y) +
                                               "," + Engine::Text::FormatFloat(vector3Value.z));
    }
    return {};
}

void ActionParameter::LoadData(const std::string& text)
{
    switch (parameterType) {
    case ParameterType::SceneObject: {
        sceneObject.Reset();
        int id = 0;
        if (Engine::Text::ParseInt(text, id)) {
            // Keep intValue in step so a later lookup by constant ID finds the same object.
            intValue = id;
            if (Engine::Object* o = ConstantID::FindObject(id))
                sceneObject = o;
        }
        break;
    }
    case ParameterType::InventoryItem:
    case ParameterType::GlobalVariable:
    case ParameterType::LocalVariable:
    case ParameterType::Integer:
    case ParameterType::Boolean:
        intValue = Engine::Text::ToInt(text, 0);
        break;
    case ParameterType::String:
        stringValue = AdvGame::PrepareStringForLoading(text);
        break;
    case ParameterType::Float:
        floatValue = Engine::Text::ToFloat(text, 0.0f);
        break;
    case ParameterType::AssetObject: {
        if (text.empty()) {
            objectValue.reset();
            break;
        }
        std::string assetName = AdvGame::PrepareStringForLoading(text);
        Engine::World* world = Engine::World::Current();
        // Names from saves resolve only through the resource index.
        if (world && Engine::Resources::IsSafeName(assetName) && world->GetResources().Exists(assetName))
            if (auto a = world->GetResources().LoadAsset(assetName, false))
                objectValue = a;
        break;
    }
    case ParameterType::Vector3: {
        if (text.empty())
            break;
        auto parts = Engine::Text::Split(AdvGame::PrepareStringForLoading(text), ',');
        if (parts.size() == 3)
            vector3Value = Engine::Vec3{Engine::Text::ToFloat(parts[0], 0), Engine::Text::ToFloat(parts[1], 0), Engine::Text::ToFloat(parts[2], 0)};
        else
            vector3Value = Engine::Vec3{};
        break;
    }
    }
}

std::string ActionParameter::GetLabel() const
{
    int language = Options::GetLanguage();
    switch (parameterType) {
    case ParameterType::SceneObject:
        if (Engine::Object* o = sceneObject.Get()) {
            if (auto* h = o->GetComponent<Hotspot>())
                return h->GetName(language);
            if (auto* c = o->GetComponent<Char>())
                return c->GetName(language);
            return o->name;
        }
        return {};
    case ParameterType::GlobalVariable:
        if (GVar* v = GlobalVariables::GetVariable(intValue))
            return v->label;
        break;
    case ParameterType::LocalVariable:
        if (GVar* v = LocalVariables::GetVariable(intValue))
            return v->label;
        break;
    default:
        break;
    }
    return GetSaveData();
}

void ActionParameter::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("label", label);
    v.Field("ID", ID);
    v.Field("parameterType", parameterType);
    v.Field("intValue", intValue);
    v.Field("floatValue", floatValue);
    v.Field("stringValue", stringValue);
    v.Field("sceneObject", sceneObject);
    v.Field("objectValue", objectValue);
    v.Field("vector3Value", vector3Value);
    v.Field("sceneObjectParameterReferences", sceneObjectParameterReferences);
}

std::string GetParameterDataString(const std::vector<ActionParameter>& parameters)
{
    std::string out;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            out += kParameterSeparator;
        out += parameters[i].GetSaveData();
    }
    return out;
}

void SetParameterDataString(std::vector<ActionParameter>& parameters, const std::string& text)
{
    if (text.empty() || parameters.empty())
        return;
    auto parts = Engine::Text::Split(text, kParameterSeparator);
    for (size_t i = 0; i < parts.size() && i < parameters.size(); ++i)
        parameters[i].LoadData(parts[i]);
}

ActionParameter* GetParameterWithID(std::vector<ActionParameter>* parameters, int id)
{
    if (!parameters || id < 0)
        return nullptr;
    for (auto& p : *parameters)
        if (p.ID == id)
            return &p;
    return nullptr;
}

} // namespace Vask
