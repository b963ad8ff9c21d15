/*
 * Looks up and changes the variables belonging to one scene. The static methods work on the
 * current scene's component, though the two lookups also accept a specific one, while the preset
 * methods and GetVariableAt act on the component they are called on. Reads and writes touch the
 * GVar records directly and never use their links, which is why there is no synchronise option as
 * there is for globals.
 */
#include "framework/variables/LocalVariables.h"

#include "framework/variables/VariableLinks.h"
#include "framework/variables/VariablesManager.h"

namespace Vask {

namespace {

// An explicit component wins, which lets callers reach the variables of a scene other than the
// current one.
LocalVariables* Resolve(LocalVariables* given) { return given ? given : VariableLinks::GetSceneLocalVariables(); }

} // namespace

// Translations are not among the stored fields, so they have to be rebuilt from the line IDs here.
void LocalVariables::Awake()
{
    for (GVar& v : localVars)
        v.CreateRuntimeTranslations();
}

// The first match wins. The pointer leads into localVars and becomes invalid when that list is
// resized.
GVar* LocalVariables::GetVariable(int id, LocalVariables* localVariables)
{
    LocalVariables* lv = Resolve(localVariables);
    if (!lv)
        return nullptr;
    for (GVar& v : lv->localVars)
        if (v.id == id)
            return &v;
    return nullptr;
}

GVar* LocalVariables::GetVariableByLabel(const std::string& label, LocalVariables* localVariables)
{
    LocalVariables* lv = Resolve(localVariables);
    if (!lv)
        return nullptr;
    for (GVar& v : lv->localVars)
        if (v.label == label)
            return &v;
    return nullptr;
}

// Gives null, not an empty list, when the current scene has no component, so callers must check.
std::vector<GVar>* LocalVariables::GetAllVars()
{
    LocalVariables* lv = Resolve(nullptr);
    return lv ? &lv->localVars : nullptr;
}

int LocalVariables::GetIntegerValue(int id)
{
    GVar* v = GetVariable(id);
    return v ? v->val : 0;
}

bool LocalVariables::GetBooleanValue(int id)
{
    GVar* v = GetVariable(id);
    return v ? v->val == 1 : false;
}

std::string LocalVariables::GetStringValue(int id, int languageNumber)
{
    GVar* v = GetVariable(id);
    return v ? v->GetValue(languageNumber) : std::string();
}

float LocalVariables::GetFloatValue(int id)
{
    GVar* v = GetVariable(id);
    return v ? v->floatVal : 0.0f;
}

Engine::Vec3 LocalVariables::GetVector3Value(int id)
{
    GVar* v = GetVariable(id);
    return v ? v->vector3Val : Engine::Vec3{0, 0, 0};
}

// Like GetStringValue, leaves the text to GetValue, which may also clamp and store an out-of-range
// PopUp index.
std::string LocalVariables::GetPopupValue(int id, int languageNumber)
{
    GVar* v = GetVariable(id);
    return v ? v->GetValue(languageNumber) : std::string();
}

void LocalVariables::SetIntegerValue(int id, int value)
{
    if (GVar* v = GetVariable(id))
        v->val = value;
}

void LocalVariables::SetBooleanValue(int id, bool value)
{
    if (GVar* v = GetVariable(id))
        v->val = value ? 1 : 0;
}

void LocalVariables::SetStringValue(int id, const std::string& value)
{
    if (GVar* v = GetVariable(id))
        v->textVal = value;
}

void LocalVariables::SetFloatValue(int id, float value)
{
    if (GVar* v = GetVariable(id))
        v->floatVal = value;
}

void LocalVariables::SetVector3Value(int id, const Engine::Vec3& value)
{
    if (GVar* v = GetVariable(id))
        v->vector3Val = value;
}

// Stores the index unchecked; an index past the labels is corrected only when GetValue reads it.
void LocalVariables::SetPopupValue(int id, int value)
{
    if (GVar* v = GetVariable(id))
        v->val = value;
}

void LocalVariables::BackupAllValues()
{
    if (auto* all = GetAllVars())
        for (GVar& v : *all)
            v.BackupValue();
}

// Variables the preset does not mention keep their values. If the preset lists an ID twice, the
// later entry wins, because the inner loop runs to the end.
void LocalVariables::AssignFromPreset(const VarPreset& preset)
{
    for (GVar& var : localVars) {
        for (const PresetValue& pv : preset.presetValues) {
            if (pv.id != var.id)
                continue;
            // All four values are copied whatever the variable's type, with no clamping and no
            // event. Line IDs and translations stay unchanged.
            var.val = pv.val;
            var.floatVal = pv.floatVal;
            var.textVal = pv.textVal;
            var.vector3Val = pv.vector3Val;
        }
    }
}

// An unknown preset ID changes nothing.
void LocalVariables::AssignFromPreset(int presetID)
{
    if (VarPreset* p = GetPreset(presetID))
        AssignFromPreset(*p);
}

VarPreset* LocalVariables::GetPreset(int presetID)
{
    for (VarPreset& p : varPresets)
        if (p.ID == presetID)
            return &p;
    return nullptr;
}

// Takes a list position, not an ID: with IDs 4 and 7 in the list, index 1 gives the variable with
// ID 7.
GVar* LocalVariables::GetVariableAt(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= localVars.size())
        return nullptr;
    return &localVars[index];
}

void LocalVariables::VisitFields(Engine::FieldVisitor& v)
{
    Component::VisitFields(v);
    v.Field("localVars", localVars);
    v.Field("varPresets", varPresets);
    // Matters because lookups stop at the first match, so a second variable with the same ID could
    // not be reached by it.
    if (v.IsReading())
        WarnAboutDuplicates(localVars, "a scene's local variables");
}

} // namespace Vask
