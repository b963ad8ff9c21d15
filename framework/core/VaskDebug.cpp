/*
 * Passes framework messages to the engine log with hr appended, but first asks CanDisplay, which
 * reads showDebugLogs from the settings asset on each call, so a changed setting applies from the
 * next message on.
 */
#include "framework/core/VaskDebug.h"

#include "engine/core/Log.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"

namespace Vask {

const std::string VaskDebug::hr = "\n\n -> Vask debug logger";

bool VaskDebug::CanDisplay(bool isInfo)
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (!settings)
        return true;
    switch (settings->showDebugLogs) {
    case ShowDebugLogs::Always:
        return true;
    case ShowDebugLogs::OnlyWarningsOrErrors:
        return !isInfo;
    case ShowDebugLogs::Never:
        return false;
    }
    return true;
}

void VaskDebug::Log(std::string_view message, const Engine::Object* context)
{
    if (CanDisplay(true))
        Engine::Log::Info(std::string(message) + hr, context);
}

void VaskDebug::LogWarning(std::string_view message, const Engine::Object* context)
{
    // Warnings and errors share the flag false, so OnlyWarningsOrErrors lets both through and
    // drops Log alone.
    if (CanDisplay(false))
        Engine::Log::Warning(std::string(message) + hr, context);
}

void VaskDebug::LogError(std::string_view message, const Engine::Object* context)
{
    if (CanDisplay(false))
        Engine::Log::Error(std::string(message) + hr, context);
}

} // namespace Vask
