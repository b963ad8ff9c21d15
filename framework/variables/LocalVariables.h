#pragma once
// A scene's own variables and presets (on the scene's game engine object).
#include "engine/core/Component.h"
#include "framework/variables/GVar.h"
#include "framework/variables/VarPreset.h"

#include <string>
#include <vector>

namespace Vask {

class LocalVariables : public Engine::Component {
    ENGINE_TYPE(LocalVariables)
public:
    std::vector<GVar> localVars;
    std::vector<VarPreset> varPresets;

    /// Builds each variable's translations.
    void Awake() override;

    /// The variable with that ID in the given component (the current scene's when null); null when none.
    static GVar* GetVariable(int id, LocalVariables* localVariables = nullptr);
    /// The first variable with exactly that label in the given (or current scene's) component; null when none.
    static GVar* GetVariableByLabel(const std::string& label, LocalVariables* localVariables = nullptr);
    /// The current scene's variables (empty without a component).
    static std::vector<GVar>* GetAllVars();

    // Reads of the current scene's variables; an unknown ID gives the type's default.
    static int GetIntegerValue(int id);
    static bool GetBooleanValue(int id);
    static std::string GetStringValue(int id, int languageNumber = 0);
    static float GetFloatValue(int id);
    static Engine::Vec3 GetVector3Value(int id);
    static std::string GetPopupValue(int id, int languageNumber = 0);
    // Direct writes (no clamping, no event); an unknown ID does nothing.
    static void SetIntegerValue(int id, int value);
    static void SetBooleanValue(int id, bool value);
    static void SetStringValue(int id, const std::string& value);
    static void SetFloatValue(int id, float value);
    static void SetVector3Value(int id, const Engine::Vec3& value);
    static void SetPopupValue(int id, int value);

    /// Backs up every variable of the current scene.
    static void BackupAllValues();

    /// Writes the preset's values directly into this component's variables.
    void AssignFromPreset(const VarPreset& preset);
    void AssignFromPreset(int presetID);
    VarPreset* GetPreset(int presetID);

    /// Variable at a list position, or null (translatable entries are addressed by position).
    GVar* GetVariableAt(int index);

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
