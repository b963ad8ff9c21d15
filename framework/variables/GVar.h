#pragma once
// One typed variable, global or local. Setters clamp and raise change events; the plain properties do not.
#include "engine/core/Serialize.h"
#include "engine/math/Vector.h"
#include "framework/variables/VariableType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vask {

class GVar {
public:
    std::string label;
    int id = 0;
    VariableType type = VariableType::Boolean;
    int val = 0;
    float floatVal = 0.0f;
    std::string textVal;
    std::vector<std::string> popUps;
    Engine::Vec3 vector3Val{};
    VarLink link = VarLink::None;
    std::string pmVar;
    bool updateLinkOnStart = false;
    bool isEditing = false;
    bool canTranslate = true;
    int textValLineID = -1;
    int popUpsLineID = -1;
    float backupFloatVal = 0.0f;
    int backupVal = 0;
    /// Run-time only: element i is the translation into language i + 1; empty when there are none.
    std::vector<std::string> runtimeTranslations;

    GVar() = default;
    /// A new variable labelled "Variable " + (id + 1).
    explicit GVar(int newId);
    /// Copies every field except isEditing and runtimeTranslations; backups take the copied values.
    GVar(const GVar& other);
    GVar& operator=(const GVar& other);
    /// Moving keeps every field, so a list that grows or shrinks keeps its run-time translations.
    GVar(GVar&& other) noexcept = default;
    GVar& operator=(GVar&& other) noexcept = default;
    virtual ~GVar() = default;

    /// Applies a number to val by method, clamps Boolean and PopUp, raises OnVariableChange when val changed.
    void SetValue(int newValue, SetVarMethod method = SetVarMethod::SetValue);
    /// Applies a number to floatVal by method; raises OnVariableChange unless old and new are approximately equal.
    void SetFloatValue(float newValue, SetVarMethod method = SetVarMethod::SetValue);
    /// Stores the text; lineID >= 0 on a String also stores the line ID and rebuilds translations.
    void SetStringValue(const std::string& newValue, int lineID = -1);
    /// Stores the vector; raises OnVariableChange when it changed.
    void SetVector3Value(const Engine::Vec3& newValue);

    /// The value as display text in a language (0 = untranslated). A PopUp index out of range is clamped and stored.
    std::string GetValue(int languageNumber = 0);
    /// The pop-up labels joined by "]".
    std::string GetPopUpsString() const;

    /// Takes the value from the link (CustomScript raises OnDownloadVariable).
    void Download();
    /// Pushes the value to the link (CustomScript raises OnUploadVariable; OptionsData saves the options).
    void Upload();

    void BackupValue();
    void RestoreBackupValue();

    /// Takes another variable's value with type conversion; a Global source is downloaded first.
    void CopyFromVariable(GVar& oldVar, VariableLocation oldLocation);

    /// Rebuilds runtimeTranslations from the language system.
    void CreateRuntimeTranslations();
    /// True for a translatable String or PopUp.
    bool HasTranslations() const;
    /// True when this very record is one of the global working copies.
    bool IsGlobalVariable() const;

    /// Translatable text: textVal for String, else the pop-up labels joined by "]".
    std::string GetTranslatableString() const;
    /// Line ID of the translatable text.
    int GetTranslationID() const;

    // Plain properties: no clamping and no event.
    int IntegerValue() const { return val; }
    void IntegerValue(int v) { val = v; }
    bool BooleanValue() const { return val == 1; }
    void BooleanValue(bool v) { val = v ? 1 : 0; }
    float FloatValue() const { return floatVal; }
    void FloatValue(float v) { floatVal = v; }
    const std::string& TextValue() const { return textVal; }
    void TextValue(const std::string& v) { textVal = v; }
    const Engine::Vec3& Vector3Value() const { return vector3Val; }
    void Vector3Value(const Engine::Vec3& v) { vector3Val = v; }

    /// Authored fields (run-time state is not stored).
    void VisitFields(Engine::FieldVisitor& v);

private:
    void CopyFields(const GVar& other);
};

} // namespace Vask
