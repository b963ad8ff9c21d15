#pragma once
// What player input, movement and the cursor ask of the other subsystems, asked directly through the
// registry and null-safe: a subsystem that is not there answers "no".
#include "engine/math/Vector.h"

namespace Vask {

namespace InputQueries {
/// An inventory item is selected.
bool IsItemSelected();
/// The cursor is over a menu that takes clicks.
bool IsMouseOverMenu();
/// An interaction menu (appear type OnInteraction) is on.
bool IsInteractionMenuOn();
/// The active game camera pans by dragging.
bool IsCameraDragControlled();
/// Keeps a screen point inside the camera's aspect-ratio area (the point itself without a camera).
Engine::Vec2 LimitToAspect(Engine::Vec2 point);
/// The player walks to a hotspot before interacting.
bool IsPlayerMovingToHotspot();
} // namespace InputQueries

} // namespace Vask
