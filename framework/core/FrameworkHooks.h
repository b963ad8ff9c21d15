#pragma once

namespace Vask {

/// Connects the framework's parts through their hook tables (scene changes ask the camera to fade, saves
/// ask the scene changer for the player's scene fields). Called by RegisterFrameworkTypes.
void ConnectFrameworkHooks();

} // namespace Vask
