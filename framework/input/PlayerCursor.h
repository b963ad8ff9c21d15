#pragma once
// Decides each frame whether a pointer is shown and which icon it shows, and draws it: as interface graphics
// (software) or as the system cursor (hardware).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include "framework/inventory/InventorySettings.h"

#include <memory>
#include <set>
#include <string>

namespace Engine {
class Texture;
}

namespace Vask {

class CursorIconBase;
class CursorIcon;
class InvItem;

class PlayerCursor : public Engine::Component {
    ENGINE_TYPE(PlayerCursor)
public:
    /// Warns when the main cursor should show but has no texture.
    void Start() override;
    /// Forgets the cut frames of every icon.
    void OnApplicationQuit() override;

    /// Per frame: decides showCursor, handles cycling, shows the system cursor when it is used.
    virtual void UpdateCursor();
    /// Chooses and draws the pointer (interface pass with software drawing; end of UpdateCursor with hardware).
    virtual void DrawCursor();

    /// −2 item cursor, −1 main cursor, ≥ 0 index in the cursor icons.
    int GetSelectedCursor() const { return selectedCursor; }
    /// The selected icon's id, or −1.
    int GetSelectedCursorID() const;
    /// Selects the icon with that id (−1 when there is none).
    void SetSelectedCursorID(int id);
    /// Selects the main cursor.
    void ResetSelectedCursor() { SetSelectedCursor(-1); }
    /// Stores the value and raises OnChangeCursorMode when it changes.
    void SetSelectedCursor(int value);
    /// The icon a game script chooses (custom-script interaction); −1 for the main cursor.
    void SetCursorFromID(int id) { manualCursorID = id; }
    void SetCursor(const CursorIcon& icon);
    bool ContextCycleExamine() const { return contextCycleExamine; }
    void ForceOffCursor(bool value) { forceOffCursor = value; }
    bool IsShowingCursor() const { return showCursor; }
    /// The texture drawn last (null when none).
    Engine::Texture* GetCurrentCursorTexture() const { return currentCursorTexture; }
    /// Steps to the next icon that may be cycled to; after the last one, back to the main cursor.
    void CycleCursors();
    /// Use and examine icons are drawn side by side.
    bool CanDisplayIconsSideBySide() const;
    /// A right click toggles between the use and examine icons.
    bool CanCycleContextSensitiveMode() const;
    /// The icons drawn last for use and examine (null when none).
    const CursorIconBase* GetActiveIcon() const { return activeIcon; }
    const CursorIconBase* GetActiveLookIcon() const { return activeLookIcon; }

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void DrawMainCursor();
    /// The icons of the hotspot under the pointer; false when there is none to show.
    bool DrawHotspotCursor();
    /// The selected item drawn as the cursor; false when it has no picture (the main cursor shows instead).
    bool DrawItemCursor();
    void DrawInventoryCursor(const InvItem& item);
    void DrawActiveInventoryCursor(const InvItem& item, InventoryActiveEffect effect);
    void AdvancePulse();
    /// The count of a stacked item, over the pointer.
    void DrawStackCount(const InvItem& item);
    void DrawIcon(Engine::Vec2 offset, CursorIconBase& icon, bool isLook, bool canAnimate);
    void SetHardwareCursor(std::shared_ptr<Engine::Texture> texture, Engine::Vec2 clickOffset);
    Engine::Vec2 Pointer() const;

    int selectedCursor = -1;
    bool showCursor = false;
    bool canShowHardwareCursor = false;
    float pulse = 0.0f;
    int pulseDirection = 0;
    const CursorIconBase* activeIcon = nullptr;
    const CursorIconBase* activeLookIcon = nullptr;
    std::string lastCursorName;
    Engine::Texture* currentCursorTexture = nullptr;
    bool contextCycleExamine = false;
    int manualCursorID = -1;
    bool isDrawingHiddenCursor = false;
    bool forceOffCursor = false;
    /// Items already warned about for having no cursor picture.
    std::set<int> warnedItemsWithoutGraphic;
};

} // namespace Vask
