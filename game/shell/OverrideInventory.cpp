/*
 * While enabled, listens to clicks on menu elements and passes those on the inventory box to the
 * runtime inventory as single clicks, ignoring which button was pressed. Clicks raised during that
 * call are not passed on again.
 */
#include "game/shell/OverrideInventory.h"

#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuOtherKinds.h"

void OverrideInventory::OnEnable()
{
    listener = Vask::EventManager::OnMenuElementClick.Add(
        [this](Vask::Menu* menu, Vask::MenuElement* element, int clicked, int button) { ElementClick(menu, element, clicked, button); }, this);
}

void OverrideInventory::OnDisable() { Vask::EventManager::OnMenuElementClick.Remove(listener); }

void OverrideInventory::ElementClick(Vask::Menu* menu, Vask::MenuElement* element, int clicked, int)
{
    // Recorded before the filter below, so clicks in other menus change it too.
    slot = clicked;
    // Using an item can raise further clicks; the box is handled once per tap.
    if (handling || !menu || !element || menu->title != "Inventory" || element->title != "InventoryBox")
        return;
    auto* box = dynamic_cast<Vask::MenuInventoryBox*>(element);
    Vask::RuntimeInventory* inventory = Vask::KickStarter::runtimeInventory();
    if (!box || !inventory)
        return;
    handling = true;
    box->RecalculateSize();
    // A slot outside the list, such as 5 in a box of five items, becomes a null item, and the
    // click is still passed on.
    Vask::InvItem* item = clicked >= 0 && clicked < static_cast<int>(box->items.size()) ? box->items[static_cast<size_t>(clicked)] : nullptr;
    inventory->ProcessInventoryBoxClick(menu, box, item, static_cast<int>(Vask::MouseState::SingleClick));
    handling = false;
}
