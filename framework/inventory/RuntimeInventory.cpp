/*
 * Keeps the current player's carried items and runs what the player does with them: adding,
 * removing, selecting, using, combining and highlighting. Slots in _localItems hold shared
 * pointers, a null one being a gap, and units kept in separate slots share a single object.
 * Additions and removals pass through AddToList and RemoveFromList, which also work on temporary
 * lists rebuilt from another player's saved text. Clicks lead to Use, SetNull or Combine, which
 * run action lists and raise events. Carried objects are recognised by address through Find, so a
 * copy with the same ID does not count as carried.
 */
#include "framework/inventory/RuntimeInventory.h"

#include "framework/actions/ActionListAsset.h"
#include "framework/actions/AdvGame.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/Hooks.h"
#include "framework/core/KickStarter.h"
#include "framework/input/CursorManager.h"
#include "framework/input/PlayerCursor.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/VaskDebug.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveSystem.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

namespace Vask {

namespace {

// The separate-slots flag has no effect on an item that cannot be carried in multiples.
bool SeparateSlots(const InvItem& item) { return item.canCarryMultiple && item.useSeparateSlots; }

/// Units one slot stands for: separate slots hold one unit each.
int UnitsInSlot(const InvItem& item) { return SeparateSlots(item) ? 1 : std::max(item.count, 0); }

void RaiseChange(InvItem* item, InventoryEventType type, int amount)
{
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnChangeInventory(item, type, amount);
}

void RaiseUse(InvItem* item, int iconID, InvItem* combineItem = nullptr)
{
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnUseInventory(item, iconID, combineItem);
}

Vask_InteractionMethod Method()
{
    SettingsManager* settings = KickStarter::settingsManager();
    return settings ? settings->interactionMethod : Vask_InteractionMethod::ContextSensitive;
}

/// (id, units) pairs of an "id:count|…" text; malformed entries are skipped with a warning.
std::vector<std::pair<int, int>> ParseItems(const std::string& text)
{
    // "3:2|7:1" gives (3, 2) and (7, 1). An ID that appears twice yields two pairs, and it is up
    // to the caller to merge or sum them.
    std::vector<std::pair<int, int>> out;
    std::stringstream in(text);
    std::string entry;
    while (std::getline(in, entry, '|')) {
        if (entry.empty())
            continue;
        size_t colon = entry.find(':');
        char* end = nullptr;
        long id = std::strtol(entry.c_str(), &end, 10);
        // The number must end exactly at the colon, so "3x:2" is refused.
        bool ok = colon != std::string::npos && end == entry.c_str() + colon;
        long count = 0;
        if (ok) {
            const char* countText = entry.c_str() + colon + 1;
            count = std::strtol(countText, &end, 10);
            // The count must be 1 to 999999 with nothing after it, so "3:0" and "3:2x" are both
            // skipped.
            ok = end != countText && *end == '\0' && count > 0 && count < 1000000;
        }
        if (!ok) {
            VaskDebug::LogWarning("Skipping unreadable inventory entry \"" + entry + "\".");
            continue;
        }
        out.emplace_back(static_cast<int>(id), static_cast<int>(count));
    }
    return out;
}

} // namespace

// ---- Helpers ----

const InventorySettings& RuntimeInventory::Settings()
{
    // The static defaults give the returned reference something lasting to point at when there is
    // no settings manager.
    static const InventorySettings defaults;
    SettingsManager* settings = KickStarter::settingsManager();
    return settings ? settings->inventorySettings : defaults;
}

void RuntimeInventory::RefreshMenus()
{
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->ResetInventoryBoxes();
}

int RuntimeInventory::CurrentPlayerID()
{
    if (Player* player = KickStarter::player())
        return player->ID;
    // Before the player is spawned, the default player is the one that will be current.
    SettingsManager* settings = KickStarter::settingsManager();
    // Without player switching, -1 stands for the single player.
    return settings && settings->playerSwitching == PlayerSwitching::Allow ? settings->GetDefaultPlayerID() : -1;
}

bool RuntimeInventory::IsOtherPlayer(int playerID)
{
    // A negative ID means the current player.
    if (playerID < 0 || playerID == CurrentPlayerID())
        return false;
    SettingsManager* settings = KickStarter::settingsManager();
    // With a shared inventory each player ID leads to the same local list, so nobody counts as
    // another player.
    return !(settings && settings->shareInventory);
}

std::shared_ptr<InvItem> RuntimeInventory::Find(const InvItem* item) const
{
    if (!item)
        return nullptr;
    // The comparison is by address. Callers use the result both as a test of being carried and as
    // a share of ownership that outlives the slot.
    for (const auto& slot : _localItems)
        if (slot.get() == item)
            return slot;
    return nullptr;
}

void RuntimeInventory::RunList(const std::shared_ptr<ActionListAsset>& asset) const
{
    if (asset)
        AdvGame::RunActionListAsset(asset);
}

void RuntimeInventory::ReorderItems(ItemList& list) const
{
    // Gaps carry meaning only where the player may arrange items; otherwise the list is kept
    // compact.
    if (!Settings().canReorderItems)
        RemoveEmptySlots(list);
}

void RuntimeInventory::RemoveEmptySlots(ItemList& list)
{
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

// ---- Lifecycle ----

void RuntimeInventory::OnStart()
{
    // Fields are reset directly instead of through SetNull, so starting raises no Deselect event.
    selectedItem.reset();
    highlightItem.reset();
    lastClickedItem.reset();
    hoverItem.reset();
    showHoverLabel = true;
    _localItems.clear();
    craftingItems.clear();

    InventoryManager* manager = KickStarter::inventoryManager();
    if (!manager)
        return; // the state handler reports the missing settings asset when the game starts
    SettingsManager* settings = KickStarter::settingsManager();
    // A shared bag has no per-player starting items.
    bool switching = settings && settings->playerSwitching == PlayerSwitching::Allow && !settings->shareInventory;
    int current = CurrentPlayerID();
    for (const InvItem& definition : manager->items) {
        if (!definition.carryOnStart)
            continue;
        // An item that starts with a different player goes to that player's stored record through
        // Add. The rest are placed straight into the local list below, without add events.
        if (switching && definition.carryOnStartNotDefault && definition.carryOnStartID != current) {
            Add(definition.id, definition.canCarryMultiple ? definition.count : 1, false, definition.carryOnStartID);
            continue;
        }
        auto copy = std::make_shared<InvItem>(definition);
        // -1 marks an item that is not in a crafting slot. Look, Use and Combine test for it.
        copy->recipeSlot = -1;
        if (!definition.canCarryMultiple) {
            copy->count = 1;
            _localItems.push_back(copy);
        } else if (definition.useSeparateSlots) {
            // Separate slots share one object whose count stays 1: a definition with count 3 fills
            // three slots with the same pointer. Code that counts or compares items relies on this
            // sharing.
            copy->count = 1;
            for (int i = 0; i < definition.count; ++i)
                _localItems.push_back(copy);
        } else if (definition.count > 0) {
            // A counted item defined with zero units takes no slot.
            _localItems.push_back(copy);
        }
    }
    // Combine falls back on this list when neither a defined combination nor the item's own
    // unhandled list applies.
    unhandledCombine = manager->unhandledCombine;
    unhandledHotspot = manager->unhandledHotspot;
    unhandledGive = manager->unhandledGive;
}

void RuntimeInventory::AfterLoad() { RefreshMenus(); }

// ---- Contents ----

void RuntimeInventory::Add(int id, int amount, bool selectAfter, int playerID, bool addToFront)
{
    if (amount < 1)
        return;
    // Other players' items exist only as text in their saved records, so they take a different
    // path.
    if (IsOtherPlayer(playerID)) {
        AddToOtherPlayer(id, amount, playerID);
        return;
    }
    // Slots and units are both measured first, so the change event below can be withheld when
    // AddToList altered nothing.
    size_t before = _localItems.size();
    int unitsBefore = GetCount(id);
    AddToList(_localItems, id, amount, selectAfter, addToFront);
    // An ID the Inventory Manager does not know leaves no item here, and then neither the event
    // nor the hook fires.
    InvItem* item = GetItem(id);
    if (!item)
        return;
    // An uncounted item that was already carried changes nothing, but the screen still greets it.
    if (GetCount(id) != unitsBefore || _localItems.size() != before)
        RaiseChange(item, InventoryEventType::Add, amount);
    if (GameHooks::Current().onInventoryAdd)
        GameHooks::Current().onInventoryAdd();
}

void RuntimeInventory::AddToList(ItemList& list, int id, int amount, bool selectAfter, bool addToFront)
{
    // Compaction comes before the search, so with reordering off the code below never meets gaps.
    ReorderItems(list);
    std::shared_ptr<InvItem> existing;
    for (const auto& slot : list)
        if (slot && slot->id == id) {
            existing = slot;
            break;
        }
    // A stack grows in place, 2 carried plus 3 added giving 5, while an uncounted item stays as it
    // is. Separate-slot items skip this branch because they need new slots.
    if (existing && !SeparateSlots(*existing)) {
        if (existing->canCarryMultiple)
            existing->count += amount;
        // Selection applies only to the real carried list; a temporary list for another player has
        // nothing to select.
        if (selectAfter && &list == &_localItems)
            SelectItem(existing.get());
        RefreshMenus();
        return;
    }

    // For separate slots the object already carried is reused, so old and new slots keep sharing
    // one pointer.
    std::shared_ptr<InvItem> copy = existing;
    if (!copy) {
        InventoryManager* manager = KickStarter::inventoryManager();
        const InvItem* definition = manager ? manager->GetItem(id) : nullptr;
        if (!definition) {
            VaskDebug::LogWarning("Cannot add inventory with ID=" + std::to_string(id) + ", because it cannot be found in the Inventory Manager.");
            RemoveEmptySlots(list);
            RefreshMenus();
            return;
        }
        // The manager's definition is copied, so changes to the carried count never reach it.
        copy = std::make_shared<InvItem>(*definition);
        copy->recipeSlot = -1;
        copy->count = copy->canCarryMultiple ? amount : 1;
    }
    int slots = 1;
    // Each unit gets its own slot: an amount of 3 makes three passes of the loop below, each
    // placing the same pointer.
    if (SeparateSlots(*copy)) {
        copy->count = 1;
        slots = amount;
    }
    bool reorder = Settings().canReorderItems;
    for (int i = 0; i < slots; ++i) {
        if (reorder) {
            // An occupied front pushes the list along: adding C to [A, gap, B] gives [C, A, gap,
            // B]. An empty front is left to the search below, which finds it first.
            if (addToFront && !list.empty() && list.front()) {
                list.insert(list.begin(), copy);
                continue;
            }
            // The first gap is filled before the list grows, so adding C to [A, gap, B] gives [A,
            // C, B].
            auto empty = std::find(list.begin(), list.end(), nullptr);
            if (empty != list.end())
                *empty = copy;
            else if (addToFront)
                list.insert(list.begin(), copy);
            else
                list.push_back(copy);
        } else if (addToFront) {
            list.insert(list.begin(), copy);
        } else {
            list.push_back(copy);
        }
    }
    if (selectAfter && &list == &_localItems)
        SelectItem(copy.get());
    RefreshMenus();
}

void RuntimeInventory::AddToOtherPlayer(int id, int amount, int playerID)
{
    SaveSystem* saves = KickStarter::saveSystem();
    PlayerData* record = nullptr;
    if (saves && saves->saveData)
        for (PlayerData& p : saves->saveData->playerData)
            if (p.playerID == playerID)
                record = &p;
    if (!record) {
        VaskDebug::LogWarning("Cannot add inventory to player ID=" + std::to_string(playerID) + ", because that player has no stored record.");
        return;
    }
    // The stored text is turned into items, changed by the same rules as the carried list, and
    // written back. Adding 3 units of a counted item 4 to "4:2" gives "4:5".
    ItemList list;
    for (const auto& [itemID, units] : ParseItems(record->inventoryData))
        AddToList(list, itemID, units, false, false);
    size_t before = list.size();
    std::string textBefore = ItemsToText(list);
    AddToList(list, id, amount, false, false);
    record->inventoryData = ItemsToText(list);
    // An uncounted item the player already had leaves the text unchanged, so the loop below also
    // looks for the ID before the hook is skipped.
    bool found = list.size() != before || record->inventoryData != textBefore;
    for (const auto& slot : list)
        found = found || (slot && slot->id == id);
    if (found && GameHooks::Current().onInventoryAdd)
        GameHooks::Current().onInventoryAdd();
}

void RuntimeInventory::Replace(int _addID, int _removeID, int addAmount)
{
    auto slot = std::find_if(_localItems.begin(), _localItems.end(), [&](const auto& s) { return s && s->id == _removeID; });
    if (slot == _localItems.end()) {
        Add(_addID, addAmount);
        return;
    }
    // The position must be read before Remove, which compacts the list and invalidates the
    // iterator.
    int index = static_cast<int>(slot - _localItems.begin());
    // A new item that was already carried keeps its own place; only a fresh arrival is moved into
    // the old item's position.
    bool wasCarried = IsCarryingItem(_addID);
    // The last argument asks for removal of all units, so the 1 does not limit a counted stack.
    Remove(_removeID, 1, true);
    Add(_addID, addAmount);
    std::shared_ptr<InvItem> added = Find(GetItem(_addID));
    if (!added || wasCarried)
        return;
    // Replacing A by D in [A, B, C] leaves [B, C], then [B, C, D] after Add. Taking D out and
    // inserting it at index 0 gives [D, B, C].
    auto at = std::find(_localItems.begin(), _localItems.end(), added);
    _localItems.erase(at);
    // The list may have become shorter than the old index, for example when the removed item
    // filled several slots, so the index is capped at the end.
    index = std::min(index, static_cast<int>(_localItems.size()));
    _localItems.insert(_localItems.begin() + index, added);
    RefreshMenus();
}

void RuntimeInventory::Remove(int id, int amount, bool setAmount, int playerID)
{
    if (amount < 1)
        return;
    if (IsOtherPlayer(playerID)) {
        SaveSystem* saves = KickStarter::saveSystem();
        if (saves && saves->saveData)
            for (PlayerData& p : saves->saveData->playerData)
                if (p.playerID == playerID) {
                    // The record is rebuilt as a temporary list, reduced and stored again as text.
                    // No Remove events are raised for another player.
                    ItemList list;
                    for (const auto& [itemID, units] : ParseItems(p.inventoryData))
                        AddToList(list, itemID, units, false, false);
                    RemoveFromList(list, id, amount, setAmount, false);
                    p.inventoryData = ItemsToText(list);
                }
        return;
    }
    RemoveFromList(_localItems, id, amount, setAmount, true);
}

void RuntimeInventory::Remove(InvItem* item, int amount)
{
    // The object is only checked for being carried. The removal goes by ID, so units come from the
    // first matching slots, not necessarily from this object's.
    if (item && IsItemCarried(item))
        Remove(item->id, amount);
}

void RuntimeInventory::RemoveFromList(ItemList& list, int id, int amount, bool setAmount, bool raiseEvents)
{
    // The matching slots are found before any is emptied, so compaction cannot make the walk skip one.
    std::vector<size_t> matches;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->id == id)
            matches.push_back(i);
    if (matches.empty())
        return;
    int remaining = amount;
    for (size_t index : matches) {
        if (remaining <= 0)
            break;
        // This share keeps the item alive for the event after its slot has been emptied.
        std::shared_ptr<InvItem> item = list[index];
        int lost = 0;
        if (!item->canCarryMultiple) {
            lost = 1;
            // Emptying a slot leaves a null in place, so the indices collected in matches stay
            // valid until the compaction after the loop.
            list[index].reset();
        } else if (item->useSeparateSlots) {
            lost = 1;
            list[index].reset();
            // With setAmount the remaining figure is left alone, so the loop goes on until each
            // separate slot of the item is empty.
            if (!setAmount)
                --remaining;
        } else if (setAmount) {
            lost = item->count;
            list[index].reset();
        } else {
            // Removing 3 from a stack of 2 loses 2, empties the slot and carries the last 1 over
            // to the next matching slot.
            lost = std::min(remaining, item->count);
            item->count -= lost;
            remaining -= lost;
            if (item->count <= 0)
                list[index].reset();
        }
        // One uncounted item satisfies any amount, so the walk stops after the first.
        if (!item->canCarryMultiple)
            remaining = 0;
        // One event is raised per slot touched, with the units that slot lost, while the list may
        // still contain gaps.
        if (raiseEvents)
            RaiseChange(item.get(), InventoryEventType::Remove, lost);
    }
    ReorderItems(list);
    // This runs whatever the reorder setting, so a removal also closes gaps left by
    // MoveItemToIndex.
    RemoveEmptySlots(list);
    // The selection must not outlive the item. As the item is no longer carried, SetNull clears it
    // without a Deselect event.
    if (&list == &_localItems && selectedItem && !Find(selectedItem.get()))
        SetNull();
    RefreshMenus();
}

void RuntimeInventory::RemoveAll()
{
    // Deselecting while the list is still full lets the Deselect event fire. The items themselves
    // go without Remove events.
    SetNull();
    _localItems.clear();
    RefreshMenus();
}

void RuntimeInventory::RemoveAllInCategory(int categoryID)
{
    // IDs are gathered first because Remove changes the list being walked. Each ID is kept once,
    // as one call removes all its units.
    std::vector<int> ids;
    for (const auto& slot : _localItems)
        if (slot && slot->binID == categoryID && std::find(ids.begin(), ids.end(), slot->id) == ids.end())
            ids.push_back(slot->id);
    for (int id : ids)
        Remove(id, 1, true);
}

void RuntimeInventory::MoveItemToIndex(InvItem* item, int index)
{
    std::shared_ptr<InvItem> moved = Find(item);
    if (!moved || index < 0 || !Settings().canReorderItems)
        return;
    auto from = static_cast<size_t>(std::find(_localItems.begin(), _localItems.end(), moved) - _localItems.begin());
    auto to = static_cast<size_t>(index);
    // Growing the list pads it with gaps: moving A to index 3 in [A, B] first gives [A, B, gap,
    // gap], then the swap gives [gap, B, gap, A].
    if (to >= _localItems.size())
        _localItems.resize(to + 1);
    // A swap means that an item already at the target takes over the moved item's old place.
    std::swap(_localItems[from], _localItems[to]);
    RefreshMenus();
}

void RuntimeInventory::AssignPlayerInventory(std::vector<std::shared_ptr<InvItem>> list)
{
    _localItems = std::move(list);
    // The selection survives only if the new list holds that very object; another object with the
    // same ID is not enough.
    if (selectedItem && !Find(selectedItem.get()))
        SetNull();
    RefreshMenus();
}

// ---- Queries ----

InvItem* RuntimeInventory::GetItem(int id) const
{
    // The first slot with the ID wins. For separate slots this makes no difference, since they
    // share one object.
    for (const auto& slot : _localItems)
        if (slot && slot->id == id)
            return slot.get();
    return nullptr;
}

int RuntimeInventory::GetCount(int id) const
{
    int units = 0;
    // Summing per slot suits both layouts: a stack gives its count, and each separate slot gives
    // 1.
    for (const auto& slot : _localItems)
        if (slot && slot->id == id)
            units += UnitsInSlot(*slot);
    return units;
}

int RuntimeInventory::GetCount(int id, int playerID) const
{
    if (!IsOtherPlayer(playerID))
        return GetCount(id);
    SaveSystem* saves = KickStarter::saveSystem();
    int units = 0;
    // Another player's units are summed straight from the saved text, without building any items.
    if (saves && saves->saveData)
        for (const PlayerData& p : saves->saveData->playerData)
            if (p.playerID == playerID)
                for (const auto& [itemID, n] : ParseItems(p.inventoryData))
                    if (itemID == id)
                        units += n;
    return units;
}

bool RuntimeInventory::IsItemCarried(const InvItem* item) const { return Find(item) != nullptr; }

int RuntimeInventory::GetNumberOfItemsCarried() const
{
    int units = 0;
    for (const auto& slot : _localItems)
        if (slot)
            units += UnitsInSlot(*slot);
    return units;
}

int RuntimeInventory::GetNumberOfItemsCarriedInCategory(int categoryID) const
{
    int units = 0;
    for (const auto& slot : _localItems)
        if (slot && slot->binID == categoryID)
            units += UnitsInSlot(*slot);
    return units;
}

std::vector<InvItem*> RuntimeInventory::GetItemsInCategory(int categoryID) const
{
    // Separate slots repeat one pointer, so the search through the result keeps the item from
    // being listed once per unit.
    std::vector<InvItem*> out;
    for (const auto& slot : _localItems)
        if (slot && slot->binID == categoryID && std::find(out.begin(), out.end(), slot.get()) == out.end())
            out.push_back(slot.get());
    return out;
}

int RuntimeInventory::GetTotalIntProperty(int propertyID) const
{
    // Each value is weighted by units: a property of 5 on a stack of 3 adds 15. Properties that do
    // not apply to the item's category are left out.
    int total = 0;
    for (const auto& slot : _localItems)
        if (slot)
            if (InvVar* var = slot->GetProperty(propertyID); var && var->AppliesTo(slot->binID))
                total += var->IntegerValue() * UnitsInSlot(*slot);
    return total;
}

float RuntimeInventory::GetTotalFloatProperty(int propertyID) const
{
    float total = 0.0f;
    for (const auto& slot : _localItems)
        if (slot)
            if (InvVar* var = slot->GetProperty(propertyID); var && var->AppliesTo(slot->binID))
                total += var->FloatValue() * static_cast<float>(UnitsInSlot(*slot));
    return total;
}

std::string RuntimeInventory::GetPropertyTotals(int propertyID) const
{
    InventoryManager* manager = KickStarter::inventoryManager();
    if (!manager)
        return {};
    for (const InvVar& var : manager->invVars) {
        if (var.id != propertyID)
            continue;
        // The type declared in the manager picks the total. Types other than Float go through the
        // integer sum, and an unknown property ID gives empty text.
        if (var.type == VariableType::Float) {
            std::ostringstream out;
            out << GetTotalFloatProperty(propertyID);
            return out.str();
        }
        return std::to_string(GetTotalIntProperty(propertyID));
    }
    return {};
}

// ---- Selection ----

void RuntimeInventory::SelectItem(InvItem* item, SelectItemMode mode)
{
    if (!item) {
        SetNull();
        return;
    }
    std::shared_ptr<InvItem> carried = Find(item);
    // Selecting the item that is already selected stops here, so its mode stays as it was and no
    // second Select event is raised.
    if (!carried || carried == selectedItem)
        return;
    selectItemMode = mode;
    selectedItem = carried;
    // SetNull leaves this field alone, which is what lets ReselectLastItem bring the item back
    // later.
    lastSelectedItem = carried;
    RaiseChange(carried.get(), InventoryEventType::Select, 1);
    RefreshMenus();
}

void RuntimeInventory::SelectItemByID(int id, SelectItemMode mode)
{
    if (InvItem* item = GetItem(id))
        SelectItem(item, mode);
    else
        SetNull();
}

void RuntimeInventory::ReselectLastItem()
{
    // The item may have been removed since, so it is reselected only if that same object is still
    // carried. The mode is the one last used.
    if (lastSelectedItem && Find(lastSelectedItem.get()))
        SelectItem(lastSelectedItem.get(), selectItemMode);
}

void RuntimeInventory::SetNull()
{
    // The event is raised before the pointer is reset and only for an item still carried, so
    // callers that want it must deselect before removing.
    if (selectedItem && Find(selectedItem.get()))
        RaiseChange(selectedItem.get(), InventoryEventType::Deselect, 1);
    selectedItem.reset();
    highlightItem.reset();
    lastClickedItem.reset();
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->RecalculateAll();
}

// ---- Interactions ----

void RuntimeInventory::Look(InvItem* item)
{
    // Items in crafting slots do not react. Without a look list nothing happens at all, not even
    // the use event.
    if (!item || item->recipeSlot > -1 || !item->lookActionList)
        return;
    RunList(item->lookActionList);
    const CursorManager* cursors = KickStarter::cursorManager();
    RaiseUse(item, cursors ? cursors->lookCursor_ID : 0);
}

void RuntimeInventory::Use(InvItem* item)
{
    if (!item || item->recipeSlot > -1)
        return;
    // An item with its own use list is never selected by this method. The selection is cleared
    // before the list runs, so the list can make a new one.
    if (item->useActionList) {
        SetNull();
        RunList(item->useActionList);
        RaiseUse(item, item->useIconID);
    } else if (Settings().CanSelectItems(true)) {
        SelectItem(item, SelectItemMode::Use);
    }
}

void RuntimeInventory::RunInteraction(InvItem* item, int iconID)
{
    if (!item)
        return;
    // The first interaction with the icon wins, and the unhandled settings below are consulted
    // only when there is none.
    for (const InvInteraction& interaction : item->interactions)
        if (interaction.icon == iconID) {
            RunList(interaction.actionList);
            RaiseUse(item, iconID);
            return;
        }
    const InventorySettings& s = Settings();
    // Selecting takes precedence over giving when both are set to the same icon, and the cursor's
    // unhandled list comes last.
    if (s.selectInvWithUnhandled && s.selectInvWithIconID == iconID)
        SelectItem(item, SelectItemMode::Use);
    else if (s.giveInvWithUnhandled && s.giveInvWithIconID == iconID)
        SelectItem(item, SelectItemMode::Give);
    else if (CursorManager* cursors = KickStarter::cursorManager())
        RunList(cursors->GetUnhandledInteraction(iconID));
}

void RuntimeInventory::Combine(InvItem* item1, InvItem* item2, bool allowSelfCombining)
{
    if (!item1 || !item2 || item2->recipeSlot > -1)
        return;
    const InventorySettings& s = Settings();
    if (item1->id != item2->id || allowSelfCombining) {
        // The selected (or dragged) item is combined onto the other one.
        InvItem* receiver = item1;
        InvItem* other = item2;
        // With a selected key as item1 and a box as item2, the box becomes the receiver, so its
        // combinations are searched for the key's ID.
        if (selectedItem && selectedItem.get() == item1) {
            receiver = item2;
            other = item1;
        }
        // The event goes out before any list runs, whether or not a combination is found.
        RaiseUse(receiver, 0, other);
        auto findCombination = [](const InvItem& on, int withID) -> std::shared_ptr<ActionListAsset> {
            // IDs and action lists are parallel arrays, so only the length they share is searched.
            size_t n = std::min(on.combineID.size(), on.combineActionList.size());
            for (size_t i = 0; i < n; ++i)
                if (on.combineID[i] == withID && on.combineActionList[i])
                    return on.combineActionList[i];
            return nullptr;
        };
        std::shared_ptr<ActionListAsset> match = findCombination(*receiver, other->id);
        // The reverse lookup lets a combination defined on just one of the two items work
        // whichever way round they are used.
        bool searchBoth = s.reverseInventoryCombinations ||
                          (Method() == Vask_InteractionMethod::ChooseHotspotThenInteraction && s.inventoryInteractions == InventoryInteractions::Multiple);
        if (!match && searchBoth)
            match = findCombination(*other, receiver->id);
        if (match) {
            // Deselection comes before RunList so that it cannot undo a selection made by the
            // list.
            if (s.inventoryDisableDefined)
                SetNull();
            RunList(match);
        } else {
            // The receiver's own fallback beats the general one. Both may be null, which RunList
            // ignores.
            std::shared_ptr<ActionListAsset> fallback = receiver->unhandledCombineActionList ? receiver->unhandledCombineActionList : unhandledCombine;
            if (s.inventoryDisableUnhandled)
                SetNull();
            RunList(fallback);
        }
    } else {
        // This branch handles an item used on its own kind: with drag and drop it can count as a
        // look, and the item is then deselected.
        if (s.InventoryDragDrop() && s.inventoryDropLook)
            Look(item1);
        SetNull();
        RaiseUse(item1, 0, item1);
    }
    if (PlayerCursor* cursor = KickStarter::playerCursor())
        cursor->ResetSelectedCursor();
}

void RuntimeInventory::ShowInteractions(InvItem* item)
{
    if (!item)
        return;
    // An item that is not carried clears the hover item, yet the interaction menu still opens for
    // it.
    hoverItem = Find(item);
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->SetInteractionMenus(true, nullptr, item);
}

void RuntimeInventory::ClickInvItemToInteract()
{
    InvItem* item = lastClickedItem.get();
    if (!item)
        return;
    // The stored index may not fit this item's interactions, and in that case the click falls back
    // to Look.
    int index = item->lastInteractionIndex;
    if (index >= 0 && index < static_cast<int>(item->interactions.size()))
        RunInteraction(item, item->interactions[static_cast<size_t>(index)].icon);
    else
        Look(item);
}

void RuntimeInventory::ProcessInventoryBoxClick(Menu*, MenuElement*, InvItem* slotItem, int)
{
    if (!slotItem)
        return;
    // Clicks on anything outside the carried list, such as an item in a crafting slot, are
    // ignored.
    std::shared_ptr<InvItem> clicked = Find(slotItem);
    if (!clicked)
        return;
    if (!selectedItem) {
        lastClickedItem = clicked;
        Use(clicked.get());
    } else if (clicked == selectedItem) {
        // Separate slots share one object, so clicking any slot of the selected item deselects it.
        SetNull();
    } else {
        lastClickedItem = clicked;
        // Passing the selected item first makes Combine treat the clicked one as the receiver.
        Combine(selectedItem.get(), clicked.get());
    }
}

// ---- Highlighting ----

void RuntimeInventory::HighlightItem(int id, ItemHighlightType type)
{
    highlightItem = Find(GetItem(id));
    if (!highlightItem) {
        highlightState = ItemHighlightState::None;
        return;
    }
    // Enable and Disable share a state and differ only in direction, leaving pulse at its current
    // value. Both pulsing kinds restart it from 0.
    switch (type) {
    case ItemHighlightType::Enable: highlightState = ItemHighlightState::Normal; pulseDirection = 1; break;
    case ItemHighlightType::Disable: highlightState = ItemHighlightState::Normal; pulseDirection = -1; break;
    case ItemHighlightType::PulseOnce: highlightState = ItemHighlightState::Flash; pulse = 0.0f; pulseDirection = 1; break;
    case ItemHighlightType::PulseContinually: highlightState = ItemHighlightState::Pulse; pulse = 0.0f; pulseDirection = 1; break;
    }
}

void RuntimeInventory::HighlightItemOnInstant(int id)
{
    // An ID that is not carried gives the same fields as HighlightItemOffInstant. Direction 0
    // marks a fixed level with no fade under way.
    highlightItem = Find(GetItem(id));
    highlightState = highlightItem ? ItemHighlightState::On : ItemHighlightState::None;
    pulse = highlightItem ? 1.0f : 0.0f;
    pulseDirection = 0;
}

void RuntimeInventory::HighlightItemOffInstant()
{
    highlightItem.reset();
    highlightState = ItemHighlightState::None;
    pulse = 0.0f;
    pulseDirection = 0;
}

// ---- Saving ----

std::string RuntimeInventory::ItemsToText(const std::vector<std::shared_ptr<InvItem>>& items)
{
    std::vector<std::pair<const InvItem*, int>> units;
    for (const auto& slot : items) {
        if (!slot)
            continue;
        // Grouping is by object, so three separate slots of item 5 become "5:3". Entries follow
        // first appearance, and gaps are not stored.
        auto same = std::find_if(units.begin(), units.end(), [&](const auto& u) { return u.first == slot.get(); });
        if (same != units.end())
            same->second += UnitsInSlot(*slot);
        else
            units.emplace_back(slot.get(), UnitsInSlot(*slot));
    }
    std::string text;
    for (const auto& [item, n] : units) {
        if (n < 1)
            continue;
        if (!text.empty())
            text += '|';
        text += std::to_string(item->id) + ':' + std::to_string(n);
    }
    return text;
}

void RuntimeInventory::SaveMainData(MainData& mainData) const
{
    // LoadItems reads -1 as no selection, so item IDs have to be 0 or higher for a selection to be
    // restored.
    mainData.selectedInventoryID = selectedItem ? selectedItem->id : -1;
    mainData.isGivingItem = IsGivingItem();
}

void RuntimeInventory::SavePlayerData(PlayerData& playerData) const { playerData.inventoryData = ItemsToText(_localItems); }

void RuntimeInventory::LoadItems(const std::string& itemsText, int selectedID, bool isGiving)
{
    selectedItem.reset();
    highlightItem.reset();
    lastClickedItem.reset();
    // Items are built afresh from the manager's definitions. Only IDs and units come from the
    // text, so other changes to a carried object are not restored.
    _localItems.clear();
    // Restoring is not acquiring: no add events and no new-item greeting.
    for (const auto& [id, units] : ParseItems(itemsText))
        AddToList(_localItems, id, units, false, false);
    // The selection has to wait until the items exist. An ID that was not restored leaves nothing
    // selected, while a successful one raises the usual Select event.
    if (selectedID >= 0)
        if (InvItem* item = GetItem(selectedID))
            SelectItem(item, isGiving ? SelectItemMode::Give : SelectItemMode::Use);
    AfterLoad();
}

} // namespace Vask
