#pragma once
// The pointer's settings asset: how and when it is drawn, the main icons and the list of interaction icons.
#include "engine/core/Asset.h"
#include "framework/input/CursorIcon.h"
#include "framework/inventory/InvItem.h"
#include "framework/inventory/InventorySettings.h"

#include <memory>
#include <string>
#include <vector>

namespace Vask {

class ActionListAsset;

enum class CursorRendering { Software = 0, Hardware = 1 };
enum class CursorDisplay { Always = 0, OnlyWhenPaused = 1, Never = 2 };
/// How a hotspot with both a use and an examine interaction shows them.
enum class LookUseCursorAction { DisplayBothSideBySide = 0, DisplayUseIcon = 1, RightClickCyclesModes = 2 };

class CursorManager : public Engine::Asset {
    ENGINE_TYPE(CursorManager)
public:
    CursorRendering cursorRendering = CursorRendering::Software;
    CursorDisplay cursorDisplay = CursorDisplay::Always;
    bool allowMainCursor = false;
    bool lockSystemCursor = true;
    bool keepCursorWithinScreen = true;
    bool allowWalkCursor = false;
    bool addWalkPrefix = false;
    HotspotPrefix walkPrefix;
    bool addHotspotPrefix = false;
    bool allowInteractionCursor = false;
    bool allowInteractionCursorForInventory = false;
    bool cycleCursors = false;
    bool onlyAnimateOverHotspots = false;
    bool leftClickExamine = false;
    bool onlyWalkWhenOverNavMesh = false;
    bool onlyShowInventoryLabelOverHotspots = false;
    /// Fraction of the screen width.
    float inventoryCursorSize = 0.06f;
    bool allowIconInput = true;
    CursorIconBase waitIcon;
    CursorIconBase pointerIcon;
    CursorIconBase walkIcon;
    CursorIconBase mouseOverIcon;
    InventoryHandling inventoryHandling = InventoryHandling::ChangeCursor;
    HotspotPrefix hotspotPrefix1;
    HotspotPrefix hotspotPrefix2;
    HotspotPrefix hotspotPrefix3;
    HotspotPrefix hotspotPrefix4;
    /// The interaction icons, in cycling order.
    std::vector<CursorIcon> cursorIcons;
    /// Per-icon fallback interactions (same order as cursorIcons).
    std::vector<std::shared_ptr<ActionListAsset>> unhandledCursorInteractions;
    bool passUnhandledHotspotAsParameter = false;
    LookUseCursorAction lookUseCursorAction = LookUseCursorAction::DisplayBothSideBySide;
    int lookCursor_ID = 0;

    /// The icon with that id, or null.
    CursorIcon* GetCursorIconFromID(int id);
    /// Index of the icon with that id in cursorIcons, or −1.
    int GetIntFromID(int id) const;
    /// The icon's label in a language (0 = original); "" when there is no such icon.
    std::string GetLabelFromID(int id, int language) const;
    /// Every icon's label, optionally after "(None)".
    std::vector<std::string> GetLabelsArray(bool includeNone) const;
    std::vector<int> GetIDArray() const;
    /// The fallback interaction of an icon, or null.
    std::shared_ptr<ActionListAsset> GetUnhandledInteraction(int id) const;
    /// Whether fallback interactions by icon apply to the interaction style in use.
    bool AllowUnhandledIcons() const;
    /// Forgets the cut frames of the main icons and of every cursor icon (on quitting).
    void ClearAllCaches();

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
