#pragma once
// Authored definitions of the global variables and their presets; read-only while playing.
#include "engine/core/Asset.h"
#include "framework/variables/GVar.h"
#include "framework/variables/VarPreset.h"

#include <vector>

namespace Vask {

class VariablesManager : public Engine::Asset {
    ENGINE_TYPE(VariablesManager)
public:
    std::vector<GVar> vars;
    std::vector<VarPreset> varPresets;
    bool updateRuntime = true;

    /// The definition with that ID, or null.
    GVar* GetVariable(int id);
    /// The first preset with that ID, or null.
    VarPreset* GetPreset(int presetID);

    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Warns about IDs and labels used twice in a list (lookups would never reach the second one).
void WarnAboutDuplicates(const std::vector<GVar>& vars, const std::string& where);

} // namespace Vask
