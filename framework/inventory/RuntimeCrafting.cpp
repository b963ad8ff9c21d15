// Crafting: carried items placed in the crafting slots, the recipe they make, and making it.
#include "framework/inventory/RuntimeInventory.h"

#include "framework/actions/ActionListAsset.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/inventory/InvItem.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/Recipe.h"

#include <algorithm>

namespace Vask {

namespace {

// An item that cannot be carried in multiples is worth one unit, whatever its count field holds.
int Units(const InvItem& item) { return item.canCarryMultiple ? item.count : 1; }

/// The placed item an ingredient takes (null when none fits); taken marks those already matched.
int FindIngredient(const Recipe& recipe, const Ingredient& ingredient, const std::vector<std::shared_ptr<InvItem>>& placed,
                   const std::vector<bool>& taken)
{
    // The first fit in placement order wins, and units are never pooled across entries: two stacks
    // of 2 do not satisfy an ingredient needing 3.
    for (size_t i = 0; i < placed.size(); ++i) {
        const InvItem* p = placed[i].get();
        if (!p || taken[i] || p->id != ingredient.itemID || Units(*p) < ingredient.amount)
            continue;
        if (recipe.useSpecificSlots && p->recipeSlot != ingredient.slotNumber)
            continue;
        return static_cast<int>(i);
    }
    return -1;
}

/// Every ingredient lies in the slots, and nothing else does.
bool Matches(const Recipe& recipe, const std::vector<std::shared_ptr<InvItem>>& placed)
{
    // Without this test a recipe with no ingredients would match empty slots, since both loops
    // below would pass with nothing to check.
    if (recipe.ingredients.empty())
        return false;
    // Marking matches means two ingredients naming the same item need two separate placed entries.
    std::vector<bool> taken(placed.size(), false);
    for (const Ingredient& ingredient : recipe.ingredients) {
        const int i = FindIngredient(recipe, ingredient, placed, taken);
        if (i < 0)
            return false;
        taken[static_cast<size_t>(i)] = true;
    }
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i] && !taken[i])
            return false;
    return true;
}

} // namespace

void Recipe::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("id", id);
    v.Field("label", label);
    v.Field("ingredients", ingredients);
    v.Field("resultID", resultID);
    v.Field("useSpecificSlots", useSpecificSlots);
    v.Field("autoCreate", autoCreate);
    v.Field("onCreateRecipe", onCreateRecipe);
    v.Field("actionListOnCreate", actionListOnCreate);
}

InvItem* RuntimeInventory::GetCraftingItem(int slot) const
{
    // The slot number is stored on the item. Its position in craftingItems says nothing about the
    // slot.
    for (const auto& item : craftingItems)
        if (item && item->recipeSlot == slot)
            return item.get();
    return nullptr;
}

void RuntimeInventory::TransferLocalToCrafting(InvItem* item, int slot)
{
    // Find accepts only an object that is in the carried list, and the shared pointer keeps it
    // alive once its slot is emptied below.
    std::shared_ptr<InvItem> carried = item ? Find(item) : nullptr;
    if (!carried || slot < 0)
        return;
    // Whatever occupies the slot returns first. If it is the same counted item it merges into the
    // carried stack, so 2 placed and 3 carried become 5, and all 5 then move.
    TransferCraftingToLocal(slot);
    // Deselecting comes before the removal because SetNull raises the Deselect event only while
    // the item is still carried.
    if (selectedItem == carried)
        SetNull();
    // The whole stack moves, since a recipe may need several units; what it does not use comes back.
    auto placed = std::make_shared<InvItem>(*carried);
    placed->recipeSlot = slot;
    // The copy had to be taken first, as this call lowers a counted stack's own count to zero. No
    // Remove event is raised, since the player still has the item.
    RemoveFromList(_localItems, carried->id, Units(*carried), false, false);
    craftingItems.push_back(placed);
    RefreshMenus();
}

void RuntimeInventory::TransferCraftingToLocal(int slot)
{
    auto it = std::find_if(craftingItems.begin(), craftingItems.end(), [slot](const auto& i) { return i && i->recipeSlot == slot; });
    if (it == craftingItems.end())
        return;
    // Holding the pointer keeps the item alive after erase drops the list's share of it.
    std::shared_ptr<InvItem> item = *it;
    craftingItems.erase(it);
    // Only the ID and units go back. AddToList merges them into a carried stack or makes a new
    // object whose recipeSlot is -1.
    AddToList(_localItems, item->id, Units(*item), false, false);
    RefreshMenus();
}

Recipe* RuntimeInventory::CalculateRecipe() const
{
    InventoryManager* manager = KickStarter::inventoryManager();
    if (!manager)
        return nullptr;
    // When several recipes match, the first in the manager's order wins. The result points into
    // that list, so it is valid only while the list is not resized.
    for (Recipe& recipe : manager->recipes)
        if (Matches(recipe, craftingItems))
            return &recipe;
    return nullptr;
}

void RuntimeInventory::PerformCrafting(Recipe& recipe)
{
    // A match here guarantees that the same walk below finds an index for each ingredient, so the
    // index needs no check for -1.
    if (!Matches(recipe, craftingItems))
        return;
    std::vector<bool> taken(craftingItems.size(), false);
    for (const Ingredient& ingredient : recipe.ingredients) {
        const int i = FindIngredient(recipe, ingredient, craftingItems, taken);
        taken[static_cast<size_t>(i)] = true;
        InvItem& used = *craftingItems[static_cast<size_t>(i)];
        // A counted stack of 5 with 3 needed keeps 2. An uncounted item drops to 0, which marks it
        // as used up.
        used.count = used.canCarryMultiple ? used.count - ingredient.amount : 0;
    }
    // Used-up entries must go before RemoveRecipes, which would hand a consumed uncounted item
    // back as one unit.
    craftingItems.erase(std::remove_if(craftingItems.begin(), craftingItems.end(), [](const auto& i) { return !i || i->count <= 0; }),
                        craftingItems.end());
    // Units the recipe did not use go back to the carried items.
    RemoveRecipes();
    // The result is added once the slots are empty, so it is already carried when the success
    // event and the recipe's action list run.
    Add(recipe.resultID, 1, recipe.onCreateRecipe == OnCreateRecipe::SelectItem);
    EventManager::OnCraftingSucceed.Raise(&recipe);
    if (recipe.onCreateRecipe == OnCreateRecipe::RunActionList && recipe.actionListOnCreate)
        RunList(recipe.actionListOnCreate);
}

void RuntimeInventory::RemoveRecipes()
{
    // Items in the crafting slots go back to the carried items rather than being lost.
    std::vector<std::shared_ptr<InvItem>> placed;
    // Swapping empties the slots before anything is added back, so the menu refreshes triggered by
    // AddToList already see them clear.
    placed.swap(craftingItems);
    for (const auto& item : placed)
        if (item)
            AddToList(_localItems, item->id, Units(*item), false, false);
    if (!placed.empty())
        RefreshMenus();
}

} // namespace Vask
