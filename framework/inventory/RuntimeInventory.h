#pragma once
// What the player carries, and what is done with it: adding, removing, selecting, examining, using and
// combining items. Carried items are copies of their definitions; every unit of a separate-slot item shares
// one copy, so empty slots are null entries and a pointer to a carried item stays valid while any slot
// holds it.
#include "engine/core/Component.h"
#include "framework/inventory/InvItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vask {

class Recipe;

class ActionListAsset;
class InventorySettings;
class Menu;
class MenuElement;
struct MainData;
struct PlayerData;

enum class SelectItemMode { Use = 0, Give = 1 };
enum class ItemHighlightType { Enable = 0, Disable = 1, PulseOnce = 2, PulseContinually = 3 };
enum class ItemHighlightState { None = 0, Normal = 1, Flash = 2, Pulse = 3, On = 4 };


/// The player's carried items (persistent engine).
class RuntimeInventory : public Engine::Component {
    ENGINE_TYPE(RuntimeInventory)
public:
    std::vector<std::shared_ptr<InvItem>> _localItems;
    std::vector<std::shared_ptr<InvItem>> craftingItems;
    std::shared_ptr<ActionListAsset> unhandledCombine;
    std::shared_ptr<ActionListAsset> unhandledHotspot;
    std::shared_ptr<ActionListAsset> unhandledGive;
    std::shared_ptr<InvItem> hoverItem;
    std::shared_ptr<InvItem> highlightItem;
    bool showHoverLabel = true;
    std::shared_ptr<InvItem> lastClickedItem;
    SelectItemMode selectItemMode = SelectItemMode::Use;
    ItemHighlightState highlightState = ItemHighlightState::None;
    float pulse = 0.0f;
    int pulseDirection = 0;
    std::string prefix1;
    std::string prefix2;

    // ---- Lifecycle ----
    /// New game: clears everything and carries the starting items.
    virtual void OnStart();
    /// After a load: refreshes the menus.
    void AfterLoad();

    // ---- Contents ----
    /// Adds `amount` units of item `id` (to player `playerID`'s stored items when that is another player).
    void Add(int id, int amount = 1, bool selectAfter = false, int playerID = -1, bool addToFront = false);
    /// Adds `addAmount` of `_addID` in the slot of `_removeID`, which is removed.
    void Replace(int _addID, int _removeID, int addAmount = 1);
    /// Removes `amount` units of item `id` (every unit with setAmount) from the current player.
    void Remove(int id, int amount = 1, bool setAmount = false, int playerID = -1);
    /// Removes `amount` units of a carried item.
    void Remove(InvItem* item, int amount = 1);
    /// Drops every carried item.
    virtual void RemoveAll();
    void RemoveAllInCategory(int categoryID);
    /// Moves a carried item to slot `index` (only when items can be reordered).
    void MoveItemToIndex(InvItem* item, int index);
    /// Makes `list` the current player's items.
    void AssignPlayerInventory(std::vector<std::shared_ptr<InvItem>> list);
    /// Returns every item in the crafting slots to the carried items.
    virtual void RemoveRecipes();
    /// Moves a carried item (its whole stack) into crafting slot `slot`; an item already there goes back first.
    void TransferLocalToCrafting(InvItem* item, int slot);
    /// Moves the item in a crafting slot back to the carried items.
    void TransferCraftingToLocal(int slot);
    /// The item in a crafting slot (null when empty).
    InvItem* GetCraftingItem(int slot) const;
    /// The recipe the crafting slots make now: all its ingredients and nothing else (null when none).
    Recipe* CalculateRecipe() const;
    /// Uses up the ingredients, returns what is left, gives the result, then selects it or runs the recipe's list.
    void PerformCrafting(Recipe& recipe);

    // ---- Queries ----
    /// The carried item with that id, or null.
    InvItem* GetItem(int id) const;
    /// Units carried (slots for separate-slot items); 0 when not carried.
    int GetCount(int id) const;
    /// Units carried by player `playerID` (its stored items when not the current player).
    int GetCount(int id, int playerID) const;
    bool IsCarryingItem(int id) const { return GetItem(id) != nullptr; }
    bool IsItemCarried(const InvItem* item) const;
    /// Units of every carried item.
    int GetNumberOfItemsCarried() const;
    int GetNumberOfItemsCarriedInCategory(int categoryID) const;
    /// One entry per distinct carried item of that category.
    std::vector<InvItem*> GetItemsInCategory(int categoryID) const;
    /// Sum of property `propertyID` over carried units (integer and popup properties).
    int GetTotalIntProperty(int propertyID) const;
    float GetTotalFloatProperty(int propertyID) const;
    /// "label: total" lines of a property per category-free sum; empty when no such property.
    std::string GetPropertyTotals(int propertyID) const;
    InvItem* SelectedItem() const { return selectedItem.get(); }
    InvItem* LastSelectedItem() const { return lastSelectedItem.get(); }
    bool IsGivingItem() const { return selectedItem && selectItemMode == SelectItemMode::Give; }

    // ---- Selection ----
    /// Selects a carried item (null clears the selection).
    void SelectItem(InvItem* item, SelectItemMode mode = SelectItemMode::Use);
    void SelectItemByID(int id, SelectItemMode mode = SelectItemMode::Use);
    void SetSelectItemMode(SelectItemMode mode) { selectItemMode = mode; }
    void ReselectLastItem();
    /// Clears the selected item.
    virtual void SetNull();

    // ---- Interactions ----
    void Use(InvItem* item);
    void Look(InvItem* item);
    void RunInteraction(InvItem* item, int iconID);
    void Combine(InvItem* item1, InvItem* item2, bool allowSelfCombining = false);
    void ShowInteractions(InvItem* item);
    /// Runs the last clicked item's interaction at its `lastInteractionIndex` (examines it when it has none).
    void ClickInvItemToInteract();
    /// A tap on inventory slot `slot` (the item in it, or null): selects, combines or deselects.
    void ProcessInventoryBoxClick(Menu* menu, MenuElement* box, InvItem* slotItem, int mouseState = 0);

    // ---- Highlighting ----
    void HighlightItem(int id, ItemHighlightType type);
    void HighlightItemOnInstant(int id);
    void HighlightItemOffInstant();

    // ---- Saving ----
    /// Writes the selection into the main record.
    void SaveMainData(MainData& mainData) const;
    /// Writes the carried items into the current player's record.
    void SavePlayerData(PlayerData& playerData) const;
    /// Restores the carried items from "id:count|…" text, then the selection (selectedID -1: none).
    void LoadItems(const std::string& itemsText, int selectedID = -1, bool isGiving = false);
    /// "id:count|…" text of a list of slots.
    static std::string ItemsToText(const std::vector<std::shared_ptr<InvItem>>& items);

    /// The inventory manager's item-handling settings, or the defaults without one.
    static const InventorySettings& Settings();

private:
    using ItemList = std::vector<std::shared_ptr<InvItem>>;
    void AddToList(ItemList& list, int id, int amount, bool selectAfter, bool addToFront);
    void RemoveFromList(ItemList& list, int id, int amount, bool setAmount, bool raiseEvents);
    void AddToOtherPlayer(int id, int amount, int playerID);
    void ReorderItems(ItemList& list) const;
    static void RemoveEmptySlots(ItemList& list);
    std::shared_ptr<InvItem> Find(const InvItem* item) const;
    void RunList(const std::shared_ptr<ActionListAsset>& asset) const;
    static void RefreshMenus();
    static int CurrentPlayerID();
    /// Player `playerID` is not the current one and keeps its own items.
    static bool IsOtherPlayer(int playerID);

    std::shared_ptr<InvItem> selectedItem;
    std::shared_ptr<InvItem> lastSelectedItem;
};

} // namespace Vask
