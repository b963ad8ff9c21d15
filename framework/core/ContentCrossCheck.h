#pragma once
// The content checker's framework pass (storyloom check): references between files that the framework defines.
namespace Engine {
struct ContentCheckInput;
}

namespace Vask {

/// Logs each scene, item, variable, line, menu, cursor icon, player, method, animator or list-index reference
/// that names nothing, each missing translation and each voice file missing for one language, with file and field.
void CheckFrameworkContent(const Engine::ContentCheckInput& input);
/// Adds CheckFrameworkContent to the checker's passes.
void RegisterFrameworkContentChecks();

} // namespace Vask
