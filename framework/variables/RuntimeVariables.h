#pragma once
// The working copies of the global variables, custom tokens and the speech log (on the persistent engine).
#include "engine/core/Component.h"
#include "framework/variables/GVar.h"
#include "framework/variables/VarPreset.h"

#include <string>
#include <vector>

namespace Vask {

struct MainData;

/// A replacement text for "[token:ID]".
struct CustomToken {
    int ID = 0;
    std::string replacementText;
    void VisitFields(Engine::FieldVisitor& v)
    {
        v.Field("ID", ID);
        v.Field("replacementText", replacementText);
    }
};

/// One spoken line, for the speech log.
struct SpeechLog {
    std::string fullText;
    std::string speakerName;
    int lineID = -1;
    void VisitFields(Engine::FieldVisitor& v)
    {
        v.Field("fullText", fullText);
        v.Field("speakerName", speakerName);
        v.Field("lineID", lineID);
    }
};

class RuntimeVariables : public Engine::Component {
    ENGINE_TYPE(RuntimeVariables)
public:
    std::vector<GVar> globalVars;
    std::vector<CustomToken> customTokens;
    std::vector<SpeechLog> speechLines;

    /// Start-up: copies the definitions, applies options-linked values, then syncs custom links.
    void OnStart();
    /// Replaces the working copies with copies of the manager's definitions (nothing without a manager).
    void TransferFromManager();
    /// Applies the loaded options record's linked-variables text, when there is one.
    void AssignOptionsLinkedVariabes();
    /// Downloads or uploads every global linked to custom code, by updateLinkOnStart.
    void LinkAllValues();
    /// Writes a save game's variables text (after DownloadAll) and custom-token text.
    void SaveMainData(std::string& runtimeVariablesData, std::string& customTokenData);
    /// Fills MainData.runtimeVariablesData and MainData.customTokenData.
    void SaveMainData(MainData& mainData);

    /// Writes the preset's values directly (no clamping, no event); custom-linked globals are then uploaded.
    void AssignFromPreset(const VarPreset& preset, bool ignoreOptionLinked);
    /// The first manager preset with that ID; nothing when none.
    void AssignFromPreset(int presetID, bool ignoreOptionLinked);
    /// A preset of the variables manager, or null.
    VarPreset* GetPreset(int presetID);

    /// Removes the first token with that ID and appends the new one.
    void SetCustomToken(int ID, const std::string& text);
    void ClearCustomTokens();
    /// Replaces every "[token:ID]" by its text (only when the text holds "[token:").
    std::string ConvertCustomTokens(const std::string& text) const;
    /// ID ":" escaped text, joined by "|".
    std::string GetCustomTokensAsString() const;
    /// Replaces the tokens from their text form; empty data does nothing.
    void AssignCustomTokensFromString(std::string_view data);

    /// A copy of the log.
    std::vector<SpeechLog> GetSpeechLog() const { return speechLines; }
    void ClearSpeechLog() { speechLines.clear(); }
    /// Appends; a numbered line spoken before is moved to the end.
    void AddToSpeechLog(const SpeechLog& record);

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
