/*
 * Connects the inventory to player input and the save hooks with lambdas that look up the runtime
 * inventory when they run, and skip their inventory work if there is none. Each save hook is
 * wrapped, so the handler already installed runs before the inventory's own part.
 */
#include "framework/inventory/InventoryTypes.h"

#include "framework/core/KickStarter.h"
#include "framework/input/InputLinks.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveFile.h"
#include "framework/save/SaveSystem.h"

namespace Vask {

void RegisterInventoryTypes()
{
    InputLinks& links = InputLinks::Current();
    if (!links.isItemSelected)
        links.isItemSelected = [] {
            RuntimeInventory* inventory = KickStarter::runtimeInventory();
            return inventory && inventory->SelectedItem();
        };

    static bool saveHooksConnected = false;
    // A second wrapping would capture the hooks set below as the previous handlers and run the
    // inventory's part twice. The input link stays outside this guard so that it can be set again
    // after being cleared.
    if (saveHooksConnected)
        return;
    saveHooksConnected = true;
    SaveGameHooks& save = SaveSystem::hooks;
    auto previousPlayer = save.savePlayerData;
    save.savePlayerData = [previousPlayer](PlayerData& record) {
        if (previousPlayer)
            previousPlayer(record);
        if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
            inventory->SavePlayerData(record);
    };
    auto previousMain = save.saveMainData;
    save.saveMainData = [previousMain](MainData& main) {
        if (previousMain)
            previousMain(main);
        if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
            inventory->SaveMainData(main);
    };
    auto previousLoad = save.loadMainData;
    save.loadMainData = [previousLoad](const MainData& main, const PlayerData* record, const SelectiveLoad& selective) {
        if (previousLoad)
            previousLoad(main, record, selective);
        // The previous handler has already run, so this skips only the inventory's share of the
        // load.
        if (!selective.loadInventory)
            return;
        RuntimeInventory* inventory = KickStarter::runtimeInventory();
        if (!inventory)
            return;
        // A player record brings its items together with the selection. Without one no items are
        // loaded, and the selection is restored only if the saved id is found in the inventory.
        if (record)
            inventory->LoadItems(record->inventoryData, main.selectedInventoryID, main.isGivingItem);
        else if (InvItem* selected = inventory->GetItem(main.selectedInventoryID))
            inventory->SelectItem(selected, main.isGivingItem ? SelectItemMode::Give : SelectItemMode::Use);
    };
    auto previousInventory = save.applyInventory;
    save.applyInventory = [previousInventory](const PlayerData& record) {
        if (previousInventory)
            previousInventory(record);
        if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
            inventory->LoadItems(record.inventoryData);
    };
}

} // namespace Vask
