#pragma once

namespace Vask {

/// Registers the persistence components (save system, level storage, options, constant IDs and remember
/// components) with the engine's type registry, so scene data can create them by name.
void RegisterSaveTypes();

} // namespace Vask
