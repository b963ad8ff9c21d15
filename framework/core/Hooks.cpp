#include "framework/core/Hooks.h"

#include "engine/platform/Application.h"
#include "framework/accessibility/SelfVoicing.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SaveLink.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/languages/LocalisationTables.h"
#include "framework/save/Options.h"
#include "framework/save/SaveFileHandler.h"
#include "framework/save/SaveSystem.h"

namespace Vask {

GameHooks& GameHooks::Current()
{
    static GameHooks hooks;
    return hooks;
}

PlatformHooks& PlatformHooks::Current()
{
    static PlatformHooks hooks;
    return hooks;
}

std::vector<std::string> UnconnectedHooks()
{
    std::vector<std::string> empty;
    auto check = [&](bool connected, const char* name) {
        if (!connected)
            empty.emplace_back(name);
    };
    const GameHooks& game = GameHooks::Current();
    check(static_cast<bool>(game.onSaved), "GameHooks.onSaved");
    check(static_cast<bool>(game.onInventoryAdd), "GameHooks.onInventoryAdd");
    check(static_cast<bool>(game.afterLoad), "GameHooks.afterLoad");
    check(static_cast<bool>(game.resetState), "GameHooks.resetState");
    const PlatformHooks& platform = PlatformHooks::Current();
    // Only a game whose speech settings hand lines to an outside lip-sync system needs that hook.
    const SpeechManager* speech = KickStarter::speechManager();
    if (speech && speech->UsesExternalLipSync())
        check(static_cast<bool>(platform.externalLipSync), "PlatformHooks.externalLipSync");
    return empty;
}

void WarnUnconnectedHooks()
{
    std::vector<std::string> empty = UnconnectedHooks();
    if (empty.empty())
        return;
    std::string names;
    for (const std::string& name : empty)
        names += (names.empty() ? "" : ", ") + name;
    VaskDebug::LogWarning("Hooks left unconnected at start-up (they will do nothing): " + names);
}

void ResetProcessState()
{
    // The game forgets its singletons first, while its hook is still there to call.
    if (GameHooks::Current().resetState)
        GameHooks::Current().resetState();
    GameHooks::Current() = GameHooks{};
    PlatformHooks::Current() = PlatformHooks{};
    // A world simulating a phone must not leave the next one believing it runs on one.
    Engine::Application::Reset();

    EventManager::ClearAll();
    Options::Reset();
    Options::optionsFileHandlerOverride.reset();
    SaveSystem::saveFileHandlerOverride.reset();
    SaveSystem::fileFormatHandlerOverride.reset();
    SaveNaming::Reset();
    SaveLink::Reset();
    LocalisationTables::Reset();
    SelfVoicing::Reset();
    // Last: resetting the blocks above may look the managers up, which must not leave a stale cache behind.
    KickStarter::ResetAll();
}

} // namespace Vask
