#pragma once
// One typed parameter of an action list, and the text form its value takes in saves and data strings.
#include "engine/core/Asset.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"
#include "framework/actions/ParameterType.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Object;
class FieldVisitor;
} // namespace Engine

namespace Vask {

/// Joins parameter values in a parameter data string.
inline constexpr const char* kParameterSeparator = "{PARAM_SEP}";

class ActionParameter {
public:
    std::string label;
    int ID = 0;
    ParameterType parameterType = ParameterType::SceneObject;
    /// Item ID, variable ID, integer, boolean (1/0) or a constant ID; -1 when unset.
    int intValue = -1;
    float floatValue = 0.0f;
    std::string stringValue;
    Engine::Ref<Engine::Object> sceneObject;
    std::shared_ptr<Engine::Asset> objectValue;
    Engine::Vec3 vector3Value{};
    SceneObjectParameterReferences sceneObjectParameterReferences = SceneObjectParameterReferences::ReferenceTemplate;

    ActionParameter() = default;
    /// That ID, type SceneObject, unset values.
    explicit ActionParameter(int id);
    /// An ID not in existingIDs (one more than the largest), labelled "Parameter " + (ID + 1).
    explicit ActionParameter(const std::vector<int>& existingIDs);
    /// Copies label, ID and type; the values too when alsoCopyValues.
    ActionParameter(const ActionParameter& other, bool alsoCopyValues);
    ActionParameter(const ActionParameter&) = default;
    ActionParameter& operator=(const ActionParameter&) = default;

    /// Copies every value field (not label, ID or type).
    void CopyValues(const ActionParameter& other);
    /// Clears every value (intValue -1).
    void Reset();
    bool IsIntegerBased() const { return Vask::IsIntegerBased(parameterType); }

    void SetValue(int value);
    void SetValue(float value);
    /// Expands text tokens first.
    void SetValue(const std::string& value);
    void SetValue(const char* value) { SetValue(std::string(value)); }
    void SetValue(const Engine::Vec3& value);
    void SetValue(Engine::Object* object);
    void SetValue(std::shared_ptr<Engine::Asset> asset);
    /// Object together with its constant ID.
    void SetValue(Engine::Object* object, int constantID);

    /// The value as text (see the parameter data string).
    std::string GetSaveData() const;
    /// Reads a value written by GetSaveData; never throws.
    void LoadData(const std::string& text);
    /// Display text of the value.
    std::string GetLabel() const;

    void VisitFields(Engine::FieldVisitor& v);
};

/// Joins the parameters' value texts with "{PARAM_SEP}".
std::string GetParameterDataString(const std::vector<ActionParameter>& parameters);
/// Hands the i-th part of the text to the i-th parameter; extra parts or parameters are ignored.
void SetParameterDataString(std::vector<ActionParameter>& parameters, const std::string& text);
/// First parameter with that ID; null for a null list or a negative ID.
ActionParameter* GetParameterWithID(std::vector<ActionParameter>* parameters, int id);

} // namespace Vask
