/*
 * Turns variable lists into one line of text and back. Writing filters the list and picks the
 * stored field by type; reading splits on the same separators, finds each variable by ID and goes
 * through its setters. The type is not part of the text, so the receiving variable's current type
 * decides how a value is read. Globals and locals share ApplyEntries, but only the global path
 * clears the speech log and uploads afterwards.
 */
#include "framework/variables/VariablesData.h"

#include "framework/core/VaskDebug.h"
#include "engine/core/Text.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/VarMath.h"
#include "framework/variables/VariableLinks.h"

#include <unordered_map>

namespace Vask {

namespace {

// A String variable with ID 4, text "a:b|c" and line ID 12 becomes "4:a*COLON*b*PIPE*c:12", so the
// remaining separators are structural.
void AppendEntry(std::string& out, const GVar& var)
{
    out += std::to_string(var.id);
    out += ':';
    switch (var.type) {
    case VariableType::String:
        out += VariablesData::PrepareStringForSaving(var.textVal);
        out += ':';
        out += std::to_string(var.textValLineID);
        break;
    case VariableType::Float:
        out += VarMath::FormatGeneral(var.floatVal);
        break;
    case VariableType::Vector3:
        // The comma can separate the components because FormatGeneral writes a point as the
        // decimal mark in every locale.
        out += VariablesData::PrepareStringForSaving(VarMath::FormatGeneral(var.vector3Val.x) + "," +
                                                     VarMath::FormatGeneral(var.vector3Val.y) + "," +
                                                     VarMath::FormatGeneral(var.vector3Val.z));
        break;
    // Boolean, Integer and PopUp all keep their value in val.
    default:
        out += std::to_string(var.val);
        break;
    }
}

// First variable per ID; long lists get a hash index so reading stays linear.
class IdLookup {
public:
    // The index holds pointers into the vector, so variables must not be added or removed while a
    // lookup is alive. emplace keeps the first entry for a repeated ID, which matches the linear
    // search used for short lists.
    explicit IdLookup(std::vector<GVar>& vars) : vars(vars)
    {
        if (vars.size() > 32) {
            index.reserve(vars.size());
            for (GVar& v : vars)
                index.emplace(v.id, &v);
        }
    }
    GVar* Find(int id) const
    {
        // An empty index means the list has at most 32 variables, since a longer one always fills
        // it.
        if (!index.empty()) {
            auto it = index.find(id);
            return it == index.end() ? nullptr : it->second;
        }
        for (GVar& v : vars)
            if (v.id == id)
                return &v;
        return nullptr;
    }

private:
    std::vector<GVar>& vars;
    std::unordered_map<int, GVar*> index;
};

void SkipWarning(std::string_view entry)
{
    VaskDebug::LogWarning("Skipped malformed variable data entry '" + std::string(entry) + "'.");
}

} // namespace

std::string VariablesData::PrepareStringForSaving(std::string_view text)
{
    // Neither replacement contains the character the other call searches for, so the second pass
    // cannot damage the first.
    return Engine::Text::ReplaceAll(Engine::Text::ReplaceAll(text, "|", "*PIPE*"), ":", "*COLON*");
}

std::string VariablesData::PrepareStringForLoading(std::string_view text)
{
    return Engine::Text::ReplaceAll(Engine::Text::ReplaceAll(text, "*PIPE*", "|"), "*COLON*", ":");
}

std::string VariablesData::CreateVariablesData(const std::vector<GVar>& vars, bool isOptionsData, VariableLocation location)
{
    std::string out;
    bool first = true;
    for (const GVar& var : vars) {
        // Locals are not filtered. A global goes either into the options text or into the save
        // text, never both.
        if (location == VariableLocation::Global && (var.link == VarLink::OptionsData) != isOptionsData)
            continue;
        // The separator depends on entries written rather than on list position, so skipped
        // variables leave no stray "|".
        if (!first)
            out += '|';
        first = false;
        AppendEntry(out, var);
    }
    return out;
}

void VariablesData::ApplyEntries(std::string_view data, std::vector<GVar>& vars, bool fromOptions, bool isLocal)
{
    if (data.empty())
        return;
    const IdLookup lookup(vars);
    for (const std::string& entry : Engine::Text::Split(data, '|')) {
        const std::vector<std::string> fields = Engine::Text::Split(entry, ':');
        if (fields.size() < 2) {
            SkipWarning(entry);
            continue;
        }
        int id = 0;
        if (!Engine::Text::ParseInt(fields[0], id)) {
            SkipWarning(entry);
            continue;
        }
        // Content may have dropped a variable since the save was written: the rest of the save still applies.
        GVar* var = lookup.Find(id);
        if (!var) {
            VaskDebug::LogWarning("Skipped the saved value of variable ID " + std::to_string(id) + ": no " +
                                  (isLocal ? "local variable of this scene" : "global variable") + " has that ID.");
            continue;
        }
        // The test uses the variable's present link, so a global no longer linked to options
        // ignores its old entry, without a warning.
        if (fromOptions && var->link != VarLink::OptionsData)
            continue;

        switch (var->type) {
        case VariableType::String: {
            // -1 is passed when the entry has no third field or the field does not parse, and for
            // locals.
            int lineID = -1;
            // Locals keep the line ID that the freshly opened scene gives them.
            if (!isLocal && fields.size() > 2 && !Engine::Text::ParseInt(fields[2], lineID))
                lineID = -1;
            // Unescaping has to wait until the entry is split; done earlier, a restored ":" or "|"
            // would cut the text apart.
            var->SetStringValue(PrepareStringForLoading(fields[1]), lineID);
            break;
        }
        case VariableType::Vector3: {
            const auto parts = Engine::Text::Split(PrepareStringForLoading(fields[1]), ',');
            Engine::Vec3 v{0, 0, 0};
            // Anything other than three parts gives the zero vector, and a single unparsable
            // component becomes 0.
            if (parts.size() == 3)
                v = Engine::Vec3{VarMath::ParseFloatOrZero(parts[0]), VarMath::ParseFloatOrZero(parts[1]),
                                 VarMath::ParseFloatOrZero(parts[2])};
            var->SetVector3Value(v);
            break;
        }
        case VariableType::Float:
            // Stored numbers are absolute, so they replace the current value instead of adding to
            // it.
            var->SetFloatValue(VarMath::ParseFloatOrZero(fields[1]), SetVarMethod::SetValue);
            break;
        default:
            var->SetValue(VarMath::ParseIntOrZero(fields[1]), SetVarMethod::SetValue);
            break;
        }
    }
}

void VariablesData::AssignVariables(std::optional<std::string_view> data, bool fromOptions)
{
    if (!data)
        return;
    RuntimeVariables* runtime = VariableLinks::GetRuntimeVariables();
    if (!runtime)
        return;
    runtime->ClearSpeechLog();
    ApplyEntries(*data, runtime->globalVars, fromOptions, false);
    // Uploading comes after all entries are applied, so linked targets receive the loaded values
    // and not the earlier ones.
    GlobalVariables::UploadAll();
}

void VariablesData::UnloadVariablesData(std::optional<std::string_view> data, LocalVariables* localVariables)
{
    // Unlike the global path, empty data stops here, though ApplyEntries would also do nothing
    // with it.
    if (!data || data->empty() || !localVariables)
        return;
    ApplyEntries(*data, localVariables->localVars, false, true);
}

} // namespace Vask
