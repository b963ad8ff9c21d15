#pragma once

namespace Vask {

/// Registers every framework component, asset and action kind with the engine's type registry, and links the
/// runner's records into level storage (idempotent).
void RegisterFrameworkTypes();

} // namespace Vask
