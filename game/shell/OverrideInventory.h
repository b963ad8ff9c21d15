#pragma once
#include "engine/core/Component.h"

namespace Vask {
class Menu;
class MenuElement;
} // namespace Vask

/// Makes a tap on an item in the "Inventory" menu's "InventoryBox" a single click of the context-sensitive
/// interaction, whatever the framework's interaction settings say.
class OverrideInventory : public Engine::Component {
    ENGINE_TYPE(OverrideInventory)
public:
    /// The last clicked slot.
    int slot = 0;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("slot", slot); }
    void ElementClick(Vask::Menu* menu, Vask::MenuElement* element, int slot, int buttonPressed);

private:
    int listener = 0;
    bool handling = false;
};
