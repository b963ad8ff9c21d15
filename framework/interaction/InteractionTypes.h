#pragma once
// Enumerations of hotspots and the interaction flow. Values are stored in data and saves.

namespace Vask {

enum class InteractionType { Use = 0, Examine = 1, Inventory = 2 };
/// What the player does before an interaction runs.
enum class PlayerAction { DoNothing = 0, TurnToFace = 1, WalkTo = 2, WalkToMarker = 3 };
/// What a double click does on the hotspot the player is already walking to.
enum class DoubleClickingHotspot { MakesPlayerRun = 0, TriggersInteractionInstantly = 1, DoesNothing = 2 };
enum class HotspotsInVicinity { NearestOnly = 0, CycleMultiple = 1, ShowAll = 2 };
enum class HotspotIcon { Texture = 0, UseIcon = 1 };
enum class HighlightState { None = 0, Normal = 1, Flash = 2, Pulse = 3, On = 4 };
enum class HighlightType { Enable = 0, Disable = 1, PulseOnce = 2, PulseContinually = 3 };
enum class ChangeType { Enable = 0, Disable = 1 };

} // namespace Vask
