#pragma once
// The only two places where the framework reaches beyond itself: up into the game's own scripts, and out to
// platform services that the engine does not offer. Inside the framework, parts call each other directly
// through KickStarter. Each struct is filled once, in the product's start-up (game/GameLauncher.cpp); an
// empty hook does nothing, and the start-up names every empty one in a single warning.
#include <functional>
#include <string>
#include <vector>

namespace Vask {

class Char;
enum class LipSyncMode;

/// Framework → game.
struct GameHooks {
    /// A save has been written: the game's controller shows its save icon.
    std::function<void()> onSaved;
    /// Items were added to the inventory: the game's inventory screen shows its new-item badge and plays its sound.
    std::function<void()> onInventoryAdd;
    /// A saved game has been restored: the game's journal re-reads its progress.
    std::function<void()> afterLoad;
    /// Forgets the game's own process-wide state (its singletons), as a new world starts.
    std::function<void()> resetState;

    /// The hooks in use.
    static GameHooks& Current();
};

/// Framework → platform.
struct PlatformHooks {
    /// Hands a spoken line to an outside lip-sync system (the modes the framework does not animate itself).
    std::function<void(Char* speaker, LipSyncMode mode, int lineID, const std::string& text)> externalLipSync;

    /// The hooks in use.
    static PlatformHooks& Current();
};

/// The names of the hooks left empty that the game's settings call for, "GameHooks.onSaved" style, in
/// declaration order (the lip-sync hook only when the speech settings hand lines to an outside system).
std::vector<std::string> UnconnectedHooks();
/// Logs one warning naming every empty hook; nothing when all are connected.
void WarnUnconnectedHooks();

/// Returns every process-wide piece of state of the framework and the game to its start: registry caches,
/// event subscriptions, options, settings blocks, localisation sheets, handler overrides, both hook structs
/// and (through GameHooks::resetState, before the hooks are emptied) the game's singletons. Called when the
/// product starts a new world, and by every test fixture.
void ResetProcessState();

} // namespace Vask
