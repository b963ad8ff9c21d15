/*
 * Finds variables and presets by scanning for the first match, and checks variable definitions for
 * duplicates when they are read. The returned pointers refer to elements of the manager's own
 * vectors, so they last only until those vectors are resized.
 */
#include "framework/variables/VariablesManager.h"

#include "framework/core/VaskDebug.h"

#include <unordered_set>

namespace Vask {

GVar* VariablesManager::GetVariable(int id)
{
    for (GVar& v : vars)
        if (v.id == id)
            return &v;
    return nullptr;
}

VarPreset* VariablesManager::GetPreset(int presetID)
{
    for (VarPreset& p : varPresets)
        if (p.ID == presetID)
            return &p;
    return nullptr;
}

void VariablesManager::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("vars", vars);
    v.Field("varPresets", varPresets);
    v.Field("updateRuntime", updateRuntime);
    // Runs after the fields above are visited, when vars holds the data just read; writing skips
    // it.
    if (v.IsReading())
        WarnAboutDuplicates(vars, name.empty() ? std::string("the variables manager") : name);
}

void WarnAboutDuplicates(const std::vector<GVar>& vars, const std::string& where)
{
    std::unordered_set<int> ids;
    std::unordered_set<std::string> labels;
    for (const GVar& g : vars) {
        // insert reports false for an ID already seen, so an ID used three times warns twice. The
        // list itself is left unchanged.
        if (!ids.insert(g.id).second)
            VaskDebug::LogWarning("Variable ID " + std::to_string(g.id) + " is used more than once in " + where + ".");
        if (!labels.insert(g.label).second)
            VaskDebug::LogWarning("Variable label '" + g.label + "' is used more than once in " + where + ".");
    }
}

} // namespace Vask
