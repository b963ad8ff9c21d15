#pragma once
// Navigation enumerations shared with the actions, and the registration of the navigation types.

namespace Vask {

/// What the navigation action changes.
enum class ChangeNavMeshMethod { ChangeNavMesh = 0, ChangeNumberOfHoles = 1 };

/// Registers the navigation components and engines with the type registry (idempotent).
void RegisterNavigationTypes();

} // namespace Vask
