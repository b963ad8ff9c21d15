#pragma once
// Input settings that the settings asset does not carry yet: touch-cursor mode, drag thresholds, undefined-name
// handling and direct-movement limits. One block per run, set by the game at start (or by tests).
#include "engine/core/Serialize.h"

namespace Vask {

/// How an interaction is chosen when a hotspot offers several.
enum class SelectInteractions { ClickingMenu = 0, CyclingMenuAndClickingHotspot = 1, CyclingCursorAndClickingHotspot = 2 };
/// Directions direct movement may take.
enum class LimitDirectMovement { NoLimit = 0, FourDirections = 1, EightDirections = 2 };

struct InputSettings {
    /// Touch screens: the cursor is moved by the finger instead of jumping to it; short taps click.
    bool offsetTouchCursor = false;
    /// Touch screens: while paused, a touch clicks when it is released rather than when it begins.
    bool touchUpWhenPaused = false;
    /// Inventory items may be dragged onto hotspots.
    bool inventoryDragDrop = false;
    /// Pixels a selected item must be dragged before it counts as a drag-and-drop.
    float dragDropThreshold = 0.0f;
    /// Drag lengths (× 10 pixels) beyond which a dragging player walks or runs.
    float dragWalkThreshold = 5.0f;
    float dragRunThreshold = 20.0f;
    /// Every named input is taken to exist; queries go to the engine unchecked.
    bool assumeInputsDefined = false;
    /// The controller cursor's speed scales with the screen size.
    bool scaleCursorSpeedWithScreen = false;
    bool disableFreeAimWhenDragging = false;
    /// "DefaultInteraction" runs the selected item's default interaction.
    bool allowDefaultInventoryInteractions = false;
    SelectInteractions selectInteractions = SelectInteractions::ClickingMenu;
    LimitDirectMovement limitDirectMovement = LimitDirectMovement::NoLimit;

    void VisitFields(Engine::FieldVisitor& v);
    /// The block in use.
    static InputSettings& Current();
    /// Back to defaults (a new run or test).
    static void Reset();
};

} // namespace Vask
