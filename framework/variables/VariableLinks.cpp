/*
 * Connects variables to events, options, languages and the registry by looking up the target at
 * each call, so nothing found earlier is held on to. When a target is missing, calls fall back to
 * a static event, a default value, null or no action. The one piece of state kept here is the
 * nesting count of change events.
 */
#include "framework/variables/VariableLinks.h"

#include "engine/platform/Application.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/Options.h"
#include "framework/variables/GVar.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/VariablesManager.h"

namespace Vask::VariableLinks {

namespace {
// Counts nested change events across all variables together, so two variables whose handlers set
// each other share the same limit.
int raiseDepth = 0;
constexpr int MaxRaiseDepth = 32;

// Ties the count to a scope so that it also drops when a handler throws. A count left too high
// would bring later changes closer to being dropped.
struct DepthScope {
    DepthScope() { ++raiseDepth; }
    ~DepthScope() { --raiseDepth; }
};
} // namespace

void RaiseVariableChange(GVar& variable)
{
    // A handler that sets its own variable re-enters here; bound the recursion instead of overflowing the stack.
    if (raiseDepth >= MaxRaiseDepth) {
        VaskDebug::LogWarning("Variable '" + variable.label + "' was changed by " + std::to_string(MaxRaiseDepth) +
                              " nested change handlers; its change event was not raised again.");
        return;
    }
    // Created after the check, so a dropped raise leaves the count alone. Raises entering at depth
    // 0 to 31 go through; one entering at 32 is dropped.
    DepthScope scope;
    // Without an event manager the static event is raised directly, so its subscribers still hear
    // of the change.
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnVariableChange(&variable);
    else
        EventManager::OnVariableChange.Raise(&variable);
}

void RaiseDownloadVariable(GVar& variable)
{
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnDownloadVariable(&variable);
    else
        EventManager::OnDownloadVariable.Raise(&variable);
}

void RaiseUploadVariable(GVar& variable)
{
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnUploadVariable(&variable);
    else
        EventManager::OnUploadVariable.Raise(&variable);
}

void SaveOptionsWithVariables()
{
    // Saving re-reads every global and stores the options-linked ones.
    if (Options::optionsData)
        Options::SavePrefs(true);
}

std::vector<std::string> GetTranslations(int lineID)
{
    // A negative ID skips the lookup altogether. On success the caller receives its own vector.
    if (lineID >= 0)
        if (RuntimeLanguages* languages = KickStarter::runtimeLanguages())
            if (auto translations = languages->GetTranslations(lineID))
                return *translations;
    return {};
}

int CurrentLanguage() { return Options::optionsData ? Options::GetLanguage() : 0; }

bool CurrentLanguageIsRightToLeft()
{
    RuntimeLanguages* languages = KickStarter::runtimeLanguages();
    return languages && languages->LanguageReadsRightToLeft(CurrentLanguage());
}

RuntimeVariables* GetRuntimeVariables() { return KickStarter::runtimeVariables(); }

VariablesManager* GetVariablesManager() { return KickStarter::variablesManager(); }

std::optional<std::string> GetOptionsLinkedVariables()
{
    // Absent and empty text differ for VariablesData::AssignVariables: absent data returns at
    // once, while empty text still clears the speech log and uploads the globals.
    if (!Options::optionsData)
        return std::nullopt;
    return Options::optionsData->linkedVariables;
}

LocalVariables* GetSceneLocalVariables() { return KickStarter::localVariables(); }

bool IsPlaying() { return Engine::Application::IsPlaying(); }

} // namespace Vask::VariableLinks
