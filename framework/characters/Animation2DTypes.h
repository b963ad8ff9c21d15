#pragma once
// Registration of the sprite-tinting components with the type registry.

namespace Vask {

/// Registers the tint map components (idempotent).
void RegisterCharactersTypes();

} // namespace Vask
