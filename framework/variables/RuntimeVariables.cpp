/*
 * Owns the working copies of the global variables, the custom text tokens and the speech log while
 * the game runs. OnStart fills the variables in layers: authored definitions first, then values
 * stored with the options, then linked values. SaveMainData turns variables and tokens into
 * strings, and AssignCustomTokensFromString reads the token string back.
 */
#include "framework/variables/RuntimeVariables.h"

#include "framework/core/VaskDebug.h"
#include "engine/core/Text.h"
#include "framework/save/SaveData.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/VariableLinks.h"
#include "framework/variables/VariablesData.h"
#include "framework/variables/VariablesManager.h"

namespace Vask {

// The order matters: the copy replaces the whole list, so options values applied earlier would be
// lost, and links uploaded before the options were applied would send outdated values.
void RuntimeVariables::OnStart()
{
    TransferFromManager();
    AssignOptionsLinkedVariabes();
    LinkAllValues();
}

void RuntimeVariables::TransferFromManager()
{
    VariablesManager* manager = VariableLinks::GetVariablesManager();
    if (!manager)
        return;
    globalVars.clear();
    globalVars.reserve(manager->vars.size());
    // Copies are used so that play never alters the manager's definitions. Copying a GVar drops
    // its translations, hence the second loop.
    for (const GVar& definition : manager->vars)
        globalVars.push_back(definition);
    for (GVar& g : globalVars)
        g.CreateRuntimeTranslations();
}

void RuntimeVariables::AssignOptionsLinkedVariabes()
{
    if (!VariableLinks::GetVariablesManager())
        return;
    const std::optional<std::string> linked = VariableLinks::GetOptionsLinkedVariables();
    // Missing and empty options data both leave the authored values in place.
    if (linked && !linked->empty())
        VariablesData::AssignVariables(*linked, true);
}

void RuntimeVariables::LinkAllValues()
{
    for (size_t i = 0; i < globalVars.size(); ++i) {
        GVar& g = globalVars[i];
        // Variables linked to OptionsData are left out: they were handled in the step before, and
        // uploading them would save the options again.
        if (g.link != VarLink::PlaymakerGlobalVariable && g.link != VarLink::CustomScript)
            continue;
        // The flag picks the direction: set, the variable takes the linked value; clear, it pushes
        // its own value out.
        if (g.updateLinkOnStart)
            g.Download();
        else
            g.Upload();
    }
}

void RuntimeVariables::SaveMainData(std::string& runtimeVariablesData, std::string& customTokenData)
{
    // Downloads first, so that the saved text holds the current values of script-linked variables.
    GlobalVariables::DownloadAll();
    runtimeVariablesData = VariablesData::CreateVariablesData(globalVars, false, VariableLocation::Global);
    customTokenData = GetCustomTokensAsString();
}

void RuntimeVariables::SaveMainData(MainData& mainData)
{
    SaveMainData(mainData.runtimeVariablesData, mainData.customTokenData);
}

void RuntimeVariables::AssignFromPreset(const VarPreset& preset, bool ignoreOptionLinked)
{
    for (size_t i = 0; i < globalVars.size(); ++i) {
        GVar& var = globalVars[i];
        for (const PresetValue& pv : preset.presetValues) {
            if (pv.id != var.id)
                continue;
            // With the flag set, a preset cannot overwrite values that belong to the player's
            // options.
            if (ignoreOptionLinked && var.link == VarLink::OptionsData)
                continue;
            var.val = pv.val;
            var.floatVal = pv.floatVal;
            var.textVal = pv.textVal;
            var.vector3Val = pv.vector3Val;
            // These values bypass the setters, so the link has to be told here. OptionsData
            // variables are changed without saving the options.
            if (var.link == VarLink::PlaymakerGlobalVariable || var.link == VarLink::CustomScript)
                var.Upload();
        }
    }
}

void RuntimeVariables::AssignFromPreset(int presetID, bool ignoreOptionLinked)
{
    if (VarPreset* p = GetPreset(presetID))
        AssignFromPreset(*p, ignoreOptionLinked);
}

VarPreset* RuntimeVariables::GetPreset(int presetID)
{
    VariablesManager* manager = VariableLinks::GetVariablesManager();
    return manager ? manager->GetPreset(presetID) : nullptr;
}

// Keeps at most one entry per ID. A replaced token moves to the end of the list, which affects the
// order of replacement in ConvertCustomTokens.
void RuntimeVariables::SetCustomToken(int ID, const std::string& text)
{
    for (auto it = customTokens.begin(); it != customTokens.end(); ++it) {
        if (it->ID == ID) {
            customTokens.erase(it);
            break;
        }
    }
    customTokens.push_back(CustomToken{ID, text});
}

void RuntimeVariables::ClearCustomTokens() { customTokens.clear(); }

std::string RuntimeVariables::ConvertCustomTokens(const std::string& text) const
{
    if (text.find("[token:") == std::string::npos)
        return text;
    std::string out = text;
    // Tokens are applied in list order, each to the result of the one before. If token 1 stands
    // for "[token:2]" and token 2, later in the list, for "key", then "[token:1]" ends up as
    // "key".
    for (const CustomToken& t : customTokens)
        out = Engine::Text::ReplaceAll(out, "[token:" + std::to_string(t.ID) + "]", t.replacementText);
    return out;
}

// Builds "ID:text" entries joined by "|", for example "1:key|2:door". Since the reader splits on
// both characters, the text goes through PrepareStringForSaving first.
std::string RuntimeVariables::GetCustomTokensAsString() const
{
    std::string out;
    for (size_t i = 0; i < customTokens.size(); ++i) {
        if (i > 0)
            out += '|';
        out += std::to_string(customTokens[i].ID);
        out += ':';
        out += VariablesData::PrepareStringForSaving(customTokens[i].replacementText);
    }
    return out;
}

// Empty data leaves the present tokens alone; other data replaces them all.
void RuntimeVariables::AssignCustomTokensFromString(std::string_view data)
{
    if (data.empty())
        return;
    customTokens.clear();
    for (const std::string& entry : Engine::Text::Split(data, '|')) {
        const auto fields = Engine::Text::Split(entry, ':');
        // An entry without a colon, such as "5", has only one field and is skipped, while the
        // remaining entries are still read.
        if (fields.size() < 2) {
            VaskDebug::LogWarning("Skipped malformed custom token entry '" + entry + "'.");
            continue;
        }
        int id = 0;
        // An unreadable ID becomes 0 and the entry is kept.
        if (!Engine::Text::ParseInt(fields[0], id))
            id = 0;
        customTokens.push_back(CustomToken{id, VariablesData::PrepareStringForLoading(fields[1])});
    }
}

// A line with an ID of 0 or more appears once, at the position where it was last added. Records
// with a negative ID cannot be told apart and are all kept.
void RuntimeVariables::AddToSpeechLog(const SpeechLog& record)
{
    if (record.lineID >= 0) {
        for (auto it = speechLines.begin(); it != speechLines.end(); ++it) {
            if (it->lineID == record.lineID) {
                speechLines.erase(it);
                break;
            }
        }
    }
    speechLines.push_back(record);
}

// The speech log is not among the visited fields.
void RuntimeVariables::VisitFields(Engine::FieldVisitor& v)
{
    Component::VisitFields(v);
    v.Field("globalVars", globalVars);
    v.Field("customTokens", customTokens);
}

} // namespace Vask
