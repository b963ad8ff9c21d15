#pragma once

namespace Vask {

/// Registers the scene components and actions, and lets loaded save games change scene through the
/// scene changer (idempotent).
void RegisterSceneTypes();

} // namespace Vask
