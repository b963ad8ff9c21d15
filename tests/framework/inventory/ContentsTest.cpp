/*
 * Checks how the player's carried items change as they are started with, added, moved, removed,
 * replaced, saved and loaded. The tests define item templates first, call Start() to load the
 * scene, which hands out the starting items, and then act on Inv(). Results are read back as item
 * ids per slot, as unit counts, or from the recorded events and the captured log. The last tests
 * cover items that belong to a player other than the current one, which are kept as text in that
 * player's saved record.
 */
#include "tests/framework/inventory/InventoryFixture.h"

#include "engine/core/FileSystem.h"
#include "engine/core/KeyValueStore.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveSystem.h"

using namespace Vask;
using Ids = std::vector<int>;

namespace {
struct Contents : InventoryTest::Fixture {};
} // namespace

TEST_F(Contents, NewGameCarriesStartingItemsAndFallbacks)
{
    Define(1).carryOnStart = true;
    InvItem& coins = Define(2, true, true);
    coins.carryOnStart = true;
    coins.count = 3;
    InvItem& rope = Define(3, true);
    rope.carryOnStart = true;
    rope.count = 2;
    rope.recipeSlot = 4;
    Define(4);
    Manager().unhandledCombine = List("nope");
    Start();

    // Coins use separate slots, so a count of 3 fills three slots, while the rope's 2 units share
    // one; item 4 is not carried on start.
    EXPECT_EQ(Slots(), (Ids{1, 2, 2, 2, 3}));
    // Separate slots share one copy, as after a load, and copies never sit in a recipe.
    EXPECT_EQ(Inv()._localItems[1], Inv()._localItems[3]);
    EXPECT_EQ(Inv().GetItem(3)->recipeSlot, -1);
    EXPECT_EQ(Inv().GetCount(2), 3);
    EXPECT_EQ(Inv().GetCount(3), 2);
    // Units are counted, not slots: 1 + 3 + 2 = 6 over five slots.
    EXPECT_EQ(Inv().GetNumberOfItemsCarried(), 6);
    EXPECT_EQ(Inv().unhandledCombine, Manager().unhandledCombine);
    EXPECT_TRUE(events.empty());
}

TEST_F(Contents, AddingStacksSlotsAndUncountedItems)
{
    Define(1, true);
    Define(2, true, true);
    Define(3);
    Start();

    Inv().Add(1, 3);
    Inv().Add(1, 2);
    EXPECT_EQ(Slots(), (Ids{1}));
    EXPECT_EQ(Inv().GetItem(1)->count, 5);

    Inv().Add(2, 3);
    Inv().Add(2, 2);
    EXPECT_EQ(Slots(), (Ids{1, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Inv().GetCount(2), 5);

    Inv().Add(3);
    events.clear();
    Inv().Add(3);
    EXPECT_EQ(Inv().GetCount(3), 1);
    EXPECT_TRUE(events.empty()); // nothing changed
}

TEST_F(Contents, AddingUnknownOrNothingChangesNothing)
{
    Define(1);
    Start();
    Inv().Add(1);
    events.clear();
    Inv().Add(99);
    Inv().Add(1, 0);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Cannot add inventory with ID=99, because it cannot be found in the Inventory Manager."), 1u);
    EXPECT_EQ(Slots(), (Ids{1}));
    EXPECT_TRUE(events.empty());
}

TEST_F(Contents, ReorderableInventoriesFillGapsAndAddToFront)
{
    Define(1);
    Define(2);
    Define(3);
    Define(4);
    Settings().canReorderItems = true;
    Start();
    Inv().Add(1);
    Inv().Add(2);
    // Index 3 lies past the two filled slots, so the list grows to four and slots 0 and 2 are left
    // empty.
    Inv().MoveItemToIndex(Inv().GetItem(1), 3);
    EXPECT_EQ(Slots(), (Ids{0, 2, 0, 1}));
    Inv().Add(3);
    EXPECT_EQ(Slots(), (Ids{3, 2, 0, 1}));
    // The last argument puts the item in front and shifts the rest along, keeping the gap, where a
    // plain add would have filled it.
    Inv().Add(4, 1, false, -1, true);
    EXPECT_EQ(Slots(), (Ids{4, 3, 2, 0, 1}));
}

TEST_F(Contents, RemovingTakesExactlyTheUnitsAskedFor)
{
    Define(1, true);
    Define(2, true, true);
    Define(3);
    Start();
    Inv().Add(3);
    Inv().Add(1, 2);
    Inv().Add(2, 4);
    events.clear();

    Inv().Remove(1, 2);
    EXPECT_EQ(Slots(), (Ids{3, 2, 2, 2, 2}));
    Inv().Remove(2, 3);
    EXPECT_EQ(Slots(), (Ids{3, 2}));
    // A stack goes in one event with its amount, whereas separate slots raise one event per unit.
    EXPECT_EQ(events, (std::vector<std::string>{"remove 1 2", "remove 2 1", "remove 2 1", "remove 2 1"}));

    Inv().Add(1, 5);
    Inv().Remove(1, 9, true); // setAmount: the whole stack
    Inv().Remove(1, 1);       // no longer carried
    Inv().Remove(3, 0);       // non-positive
    EXPECT_EQ(Slots(), (Ids{3, 2}));
    EXPECT_FALSE(Inv().IsCarryingItem(1));
}

TEST_F(Contents, RemovingTheSelectedItemDeselectsIt)
{
    Define(1);
    Start();
    Inv().Add(1, 1, true);
    // Without this guard the final check would also pass if the item had not been selected in the
    // first place.
    ASSERT_NE(Inv().SelectedItem(), nullptr);
    Inv().Remove(1);
    EXPECT_EQ(Inv().SelectedItem(), nullptr);
}

TEST_F(Contents, ReplaceTakesTheRemovedSlotAndCategoriesAreCounted)
{
    // id % 2 puts items 1 and 3 in category 1 and items 2 and 4 in category 0; item 2 alone can
    // stack.
    for (int id : {1, 2, 3, 4})
        Define(id, id == 2).binID = id % 2;
    Start();
    Inv().Add(1);
    Inv().Add(2, 3);
    Inv().Add(3);
    Inv().Replace(4, 2);
    EXPECT_EQ(Slots(), (Ids{1, 4, 3}));
    Inv().Add(2, 3);
    EXPECT_EQ(Inv().GetNumberOfItemsCarriedInCategory(1), 2);
    // One unit of item 4 plus three of item 2 make 4 units, held by two items.
    EXPECT_EQ(Inv().GetNumberOfItemsCarriedInCategory(0), 4);
    EXPECT_EQ(Inv().GetItemsInCategory(0).size(), 2u);
    Inv().RemoveAllInCategory(0);
    EXPECT_EQ(Slots(), (Ids{1, 3}));
}

TEST_F(Contents, PropertyTotalsCountUnitsOfItemsThatHaveTheProperty)
{
    InvVar weight;
    weight.id = 7;
    weight.type = VariableType::Integer;
    weight.IntegerValue(2);
    // push_back stores a copy, so item 1 keeps the value 2 with no category limit while the
    // variable is changed for item 2.
    Define(1, true).vars.push_back(weight);
    weight.IntegerValue(5);
    weight.limitToCategories = true;
    weight.categoryIDs = {3};
    Define(2).vars.push_back(weight); // category -1: the property does not apply
    Manager().invVars.push_back(weight);
    Start();
    Inv().Add(1, 3);
    Inv().Add(2);
    // Three units at 2 each make 6; item 2's value of 5 is left out.
    EXPECT_EQ(Inv().GetTotalIntProperty(7), 6);
    EXPECT_EQ(Inv().GetPropertyTotals(7), "6");
}

TEST_F(Contents, SavedItemsAndSelectionComeBackWithoutAddEvents)
{
    Define(1, true);
    Define(2, true, true);
    Define(3);
    Start();
    Inv().Add(1, 4);
    Inv().Add(2, 2);
    Inv().Add(3);
    Inv().SelectItemByID(3, SelectItemMode::Give);
    MainData main;
    PlayerData record;
    Inv().SaveMainData(main);
    Inv().SavePlayerData(record);
    // The two separate slots of item 2 are written as one entry, 2:2, and split into slots again
    // on loading.
    EXPECT_EQ(record.inventoryData, "1:4|2:2|3:1");
    EXPECT_EQ(main.selectedInventoryID, 3);
    EXPECT_TRUE(main.isGivingItem);

    Inv().RemoveAll();
    events.clear();
    // Of the three extra entries, 99:1 is well formed but names an undefined item; none of them
    // gains a slot.
    Inv().LoadItems(record.inventoryData + "|junk|5:x|99:1", main.selectedInventoryID, main.isGivingItem);
    EXPECT_EQ(Slots(), (Ids{1, 2, 2, 3}));
    EXPECT_EQ(Inv().GetCount(1), 4);
    EXPECT_TRUE(Inv().IsGivingItem());
    EXPECT_EQ(events, (std::vector<std::string>{"select 3"}));
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Skipping unreadable inventory entry"), 2u);
}

TEST_F(Contents, ASavedGameRestoresItemsAndSelection)
{
    Define(1, true);
    Define(2);
    w.world->SetFileSystem(std::make_shared<Engine::MemoryFileSystem>());
    w.world->SetKeyValueStore(std::make_shared<Engine::KeyValueStore>());
    Start();
    Inv().Add(1, 3);
    Inv().Add(2, 1, true);
    SaveSystem* saves = KickStarter::saveSystem();
    ASSERT_NE(saves, nullptr);
    saves->SaveGame(1, true, "");
    w.Step(0.02f, 3);

    // The live contents are made to differ from the save, with item 1 gone and item 2 unselected,
    // so the checks can pass only through the load.
    Inv().RemoveAll();
    Inv().Add(2);
    saves->LoadGame(1);
    w.Step(0.02f, 10);
    EXPECT_EQ(Slots(), (Ids{1, 2}));
    EXPECT_EQ(Inv().GetCount(1), 3);
    ASSERT_NE(Inv().SelectedItem(), nullptr);
    EXPECT_EQ(Inv().SelectedItem()->id, 2);
}

TEST_F(Contents, OtherPlayersItemsLiveInTheirStoredRecords)
{
    Define(1, true);
    Start();
    SaveSystem* saves = KickStarter::saveSystem();
    saves->saveData = SaveData{};
    PlayerData other;
    other.playerID = 5;
    saves->saveData->playerData.push_back(other);

    // Player 5 is not the current player, so the changes rewrite the stored text: 2 + 1 - 1 leaves
    // 1:2, and the live inventory is untouched.
    Inv().Add(1, 2, false, 5);
    Inv().Add(1, 1, false, 5);
    Inv().Remove(1, 1, false, 5);
    EXPECT_EQ(saves->saveData->playerData[0].inventoryData, "1:2");
    EXPECT_EQ(Inv().GetCount(1, 5), 2);
    EXPECT_EQ(Inv().GetCount(1), 0);
    EXPECT_TRUE(events.empty());

    Inv().Add(1, 1, false, 6);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "player ID=6"), 1u);

    w.settings->shareInventory = true; // one bag for everyone
    Inv().Add(1, 1, false, 5);
    // Sharing makes the player ID irrelevant: this reads the live inventory, which holds the 1
    // just added, not the 2 in the record.
    EXPECT_EQ(Inv().GetCount(1, 5), 1);
    EXPECT_EQ(saves->saveData->playerData[0].inventoryData, "1:2");
}

TEST_F(Contents, StartingItemsOfAnotherPlayerGoToItsRecord)
{
    w.settings->playerSwitching = PlayerSwitching::Allow;
    w.settings->players = {PlayerTemplate{.playerOb = "Hana", .ID = 0, .isDefault = true}, PlayerTemplate{.playerOb = "Herman", .ID = 1}};
    InvItem& hers = Define(1);
    hers.carryOnStart = hers.carryOnStartNotDefault = true;
    hers.carryOnStartID = 0; // the default player, current at start
    InvItem& his = Define(2);
    his.carryOnStart = his.carryOnStartNotDefault = true;
    his.carryOnStartID = 1;
    Start();
    EXPECT_EQ(Slots(), (Ids{1}));
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Cannot add inventory to player ID=1"), 1u); // no record yet
}
