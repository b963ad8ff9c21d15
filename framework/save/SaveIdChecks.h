#pragma once
// The content checker's pass for the ids saves are written under (storyloom check).
namespace Engine {
struct ContentCheckInput;
}

namespace Vask {

/// Logs, with file and field, two items of the inventory manager with one ID and two objects of one scene or
/// template with one constant ID: a save finds items and objects again by ID, so they would share saved state.
void CheckSaveIds(const Engine::ContentCheckInput& input);
/// Adds CheckSaveIds to the checker's passes.
void RegisterSaveIdChecks();

} // namespace Vask
