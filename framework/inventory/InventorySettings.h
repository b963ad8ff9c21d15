#pragma once
// How items are handled by the game's interface. Authored on the settings asset.
#include "engine/core/Serialize.h"

namespace Vask {

enum class InventoryInteractions { Multiple = 0, Single = 1 };
enum class InventoryActiveEffect { None = 0, Simple = 1, Pulse = 2 };
enum class SelectInventoryDisplay { NoChange = 0, ShowSelectedGraphic = 1, ShowHoverGraphic = 2, HideFromMenu = 3 };
enum class InventoryHandling { ChangeCursor = 0, ChangeHotspotLabel = 1, ChangeCursorAndHotspotLabel = 2, DoNothing = 3 };

/// Item-handling settings.
class InventorySettings {
public:
    bool canReorderItems = false;
    bool inventoryDisableLeft = true;
    bool inventoryDisableDefined = true;
    bool inventoryDisableUnhandled = true;
    bool reverseInventoryCombinations = false;
    bool inventoryDropLook = false;
    /// Items are dragged onto hotspots and items rather than clicked.
    bool inventoryDragDrop = false;
    InventoryInteractions inventoryInteractions = InventoryInteractions::Single;
    bool selectInvWithUnhandled = false;
    int selectInvWithIconID = 0;
    bool giveInvWithUnhandled = false;
    int giveInvWithIconID = 0;
    InventoryActiveEffect inventoryActiveEffect = InventoryActiveEffect::Simple;
    /// Pulses per second of the highlight.
    float inventoryPulseSpeed = 1.0f;
    SelectInventoryDisplay selectInventoryDisplay = SelectInventoryDisplay::NoChange;

    /// Items can be drag-dropped (drag-and-drop setting and not choose-hotspot-then-interaction).
    bool InventoryDragDrop() const;
    /// Items can be selected to use them on hotspots or other items.
    bool CanSelectItems(bool showError) const;
    /// Items can be given to characters (selected in Give mode).
    bool CanGiveItems() const;
    void VisitFields(Engine::FieldVisitor& v);
    bool operator==(const InventorySettings&) const = default;
};

} // namespace Vask
