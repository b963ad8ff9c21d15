/*
 * Gives static access by ID or label to the global variables held by RuntimeVariables. Typed reads
 * go through ForRead, which can download from the link before the value is taken; typed writes go
 * through Write, which can upload after the value is stored. Both work on the live records, so a
 * returned pointer is valid only as long as the list is not rebuilt or resized.
 */
#include "framework/variables/GlobalVariables.h"

#include "framework/core/VaskDebug.h"
#include "framework/variables/GVar.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/VariableLinks.h"

namespace Vask {

namespace {

// Searches in list order, so with duplicate IDs only the first record can be reached.
GVar* Find(int id)
{
    auto* all = GlobalVariables::GetAllVars();
    if (!all)
        return nullptr;
    for (GVar& g : *all)
        if (g.id == id)
            return &g;
    return nullptr;
}

// A read: downloads when asked, warns when the ID is unknown.
GVar* ForRead(int id, bool synchronise)
{
    // Checked separately so that a missing RuntimeVariables stays silent and only an unknown ID
    // logs a warning.
    if (!GlobalVariables::GetAllVars())
        return nullptr;
    GVar* var = Find(id);
    if (!var) {
        VaskDebug::LogWarning("Variable with ID=" + std::to_string(id) + " not found!");
        return nullptr;
    }
    if (synchronise)
        var->Download();
    return var;
}

// The change is applied before the upload, so the link receives the new value. Unlike ForRead, an
// unknown ID is ignored without a warning.
template <class F>
void Write(int id, bool synchronise, F&& apply)
{
    if (GVar* var = Find(id)) {
        apply(*var);
        if (synchronise)
            var->Upload();
    }
}

} // namespace

std::vector<GVar>* GlobalVariables::GetAllVars()
{
    RuntimeVariables* runtime = VariableLinks::GetRuntimeVariables();
    return runtime ? &runtime->globalVars : nullptr;
}

GVar* GlobalVariables::GetVariable(int id) { return Find(id); }

GVar* GlobalVariables::GetVariableByLabel(const std::string& label)
{
    auto* all = GetAllVars();
    if (!all)
        return nullptr;
    for (GVar& g : *all)
        if (g.label == label)
            return &g;
    return nullptr;
}

int GlobalVariables::GetIntegerValue(int id, bool synchronise)
{
    GVar* v = ForRead(id, synchronise);
    return v ? v->val : 0;
}

bool GlobalVariables::GetBooleanValue(int id, bool synchronise)
{
    GVar* v = ForRead(id, synchronise);
    // Only exactly 1 counts as true, the same test as GVar::BooleanValue.
    return v ? v->val == 1 : false;
}

float GlobalVariables::GetFloatValue(int id, bool synchronise)
{
    GVar* v = ForRead(id, synchronise);
    return v ? v->floatVal : 0.0f;
}

Engine::Vec3 GlobalVariables::GetVector3Value(int id, bool synchronise)
{
    GVar* v = ForRead(id, synchronise);
    return v ? v->vector3Val : Engine::Vec3{0, 0, 0};
}

std::string GlobalVariables::GetStringValue(int id, bool synchronise, int languageNumber)
{
    GVar* v = ForRead(id, synchronise);
    return v ? v->GetValue(languageNumber) : std::string();
}

// Does the same as GetStringValue: the variable's own type decides how GetValue builds the text.
std::string GlobalVariables::GetPopupValue(int id, bool synchronise, int languageNumber)
{
    GVar* v = ForRead(id, synchronise);
    return v ? v->GetValue(languageNumber) : std::string();
}

void GlobalVariables::SetIntegerValue(int id, int value, bool synchronise)
{
    Write(id, synchronise, [&](GVar& v) { v.val = value; });
}

void GlobalVariables::SetBooleanValue(int id, bool value, bool synchronise)
{
    Write(id, synchronise, [&](GVar& v) { v.val = value ? 1 : 0; });
}

void GlobalVariables::SetStringValue(int id, const std::string& value, bool synchronise)
{
    Write(id, synchronise, [&](GVar& v) { v.textVal = value; });
}

void GlobalVariables::SetFloatValue(int id, float value, bool synchronise)
{
    Write(id, synchronise, [&](GVar& v) { v.floatVal = value; });
}

void GlobalVariables::SetVector3Value(int id, const Engine::Vec3& value, bool synchronise)
{
    Write(id, synchronise, [&](GVar& v) { v.vector3Val = value; });
}

// An index beyond the labels is stored as given. With 3 untranslated labels, 5 stays 5 until
// GetValue clamps it to 2 and returns the last label.
void GlobalVariables::SetPopupValue(int id, int value, bool synchronise)
{
    Write(id, synchronise, [&](GVar& v) { v.val = value; });
}

// BackupValue raises no event and leaves the list alone, so a plain range loop is enough here.
void GlobalVariables::BackupAll()
{
    if (auto* all = GetAllVars())
        for (GVar& g : *all)
            g.BackupValue();
}

// Each variable linked to OptionsData triggers its own save of the options.
void GlobalVariables::UploadAll()
{
    auto* all = GetAllVars();
    if (!all)
        return;
    // Uploading can save options, which re-reads the list; index so growth cannot invalidate the walk.
    for (size_t i = 0; i < all->size(); ++i)
        (*all)[i].Upload();
}

void GlobalVariables::DownloadAll()
{
    auto* all = GetAllVars();
    if (!all)
        return;
    // Walks by index as in UploadAll, since a download can run custom handlers.
    for (size_t i = 0; i < all->size(); ++i)
        (*all)[i].Download();
}

} // namespace Vask
