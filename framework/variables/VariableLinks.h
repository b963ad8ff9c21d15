#pragma once
// The one place where variables reach the rest of the framework: change events, custom-code links,
// the options store, translations and the registry. Every call is safe when the far side is absent.
#include <optional>
#include <string>
#include <vector>

namespace Vask {

class GVar;
class RuntimeVariables;
class LocalVariables;
class VariablesManager;

namespace VariableLinks {

/// Raises OnVariableChange. Nested raises deeper than 32 (a handler that keeps setting its variable) are dropped with a warning.
void RaiseVariableChange(GVar& variable);
/// Raises OnDownloadVariable.
void RaiseDownloadVariable(GVar& variable);
/// Raises OnUploadVariable.
void RaiseUploadVariable(GVar& variable);
/// Asks the options store to save the active profile with its linked variables.
void SaveOptionsWithVariables();
/// Translations of a line, one per language after the first; empty when the line has none or lineID < 0.
std::vector<std::string> GetTranslations(int lineID);
/// Index of the current language from the options (0 without options).
int CurrentLanguage();
/// True when the current language reads right to left.
bool CurrentLanguageIsRightToLeft();
/// The persistent engine's RuntimeVariables, or null.
RuntimeVariables* GetRuntimeVariables();
/// The variables manager from the registry, or null.
VariablesManager* GetVariablesManager();
/// The loaded options record's linked-variables text; none when there is no options record.
std::optional<std::string> GetOptionsLinkedVariables();
/// The current scene's LocalVariables, or null.
LocalVariables* GetSceneLocalVariables();
/// True while the game is playing (tokens are expanded only then).
bool IsPlaying();

} // namespace VariableLinks
} // namespace Vask
