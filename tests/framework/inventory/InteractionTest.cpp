/*
 * Drives the calls a player's clicks lead to: selecting, using, looking at, combining and giving
 * items. Tests define items and their action lists, then Carry() loads the scene and adds items 1
 * and 2, so A and B point to carried items and not to the templates. Action lists leave their tag
 * in the probe trace, and the tests step the world before asking Ran(). The trace keeps earlier
 * tags until it is cleared, so a check that a list did not run depends on what ran before it.
 */
#include "tests/framework/inventory/InventoryFixture.h"

#include "framework/input/CursorManager.h"
#include "framework/input/PlayerCursor.h"

using namespace Vask;
using Strings = std::vector<std::string>;

namespace {
struct Interaction : InventoryTest::Fixture {
    // Null until Carry() fills them; tests may change fields such as recipeSlot through them to
    // put a carried item in a crafting slot.
    InvItem* A = nullptr;
    InvItem* B = nullptr;
    /// Items 1 (A) and 2 (B) carried, events cleared.
    void Carry()
    {
        Start();
        Inv().Add(1);
        Inv().Add(2);
        A = Inv().GetItem(1);
        B = Inv().GetItem(2);
        events.clear();
    }
};
} // namespace

TEST_F(Interaction, SelectingIsIdempotentAndSetNullDeselects)
{
    Define(1);
    Define(2);
    Carry();
    Inv().SelectItem(A);
    // The second call on the selected item raises no event, and moving straight to B raises no
    // deselect for A.
    Inv().SelectItem(A);
    EXPECT_EQ(Inv().SelectedItem(), A);
    Inv().SelectItem(B, SelectItemMode::Give);
    EXPECT_TRUE(Inv().IsGivingItem());
    Inv().SelectItem(nullptr);
    EXPECT_EQ(Inv().SelectedItem(), nullptr);
    EXPECT_EQ(Inv().LastSelectedItem(), B);
    EXPECT_EQ(events, (Strings{"select 1", "select 2", "deselect 2"}));
    Inv().ReselectLastItem();
    EXPECT_EQ(Inv().SelectedItem(), B);
}

TEST_F(Interaction, UseAndLookRunTheItemsListsOrSelect)
{
    InvItem& a = Define(1);
    a.useActionList = List("use A");
    a.useIconID = 3;
    Define(2).lookActionList = List("look B");
    w.references->cursorManager->lookCursor_ID = 4;
    Carry();
    Inv().SelectItem(B);
    Inv().Use(A);
    EXPECT_EQ(Inv().SelectedItem(), nullptr);
    Inv().Look(B);
    Inv().Look(A); // no look list: nothing
    w.Step();
    EXPECT_TRUE(Ran("use A"));
    EXPECT_TRUE(Ran("look B"));
    EXPECT_EQ(events, (Strings{"select 2", "deselect 2", "interact 1 3", "interact 2 4"}));

    Inv().Use(B); // no use list: selected for use
    EXPECT_EQ(Inv().SelectedItem(), B);
    // 0 is already a crafting slot; an item outside one has -1.
    B->recipeSlot = 0;
    Inv().SetNull();
    Inv().Use(B); // in a crafting slot: nothing
    EXPECT_EQ(Inv().SelectedItem(), nullptr);
}

TEST_F(Interaction, InteractionsByIconFallBackToSelectGiveOrUnhandled)
{
    InvItem& a = Define(1);
    a.interactions.push_back({List("wave"), 5});
    Define(2);
    Settings().selectInvWithUnhandled = true;
    Settings().selectInvWithIconID = 6;
    Settings().giveInvWithUnhandled = true;
    Settings().giveInvWithIconID = 7;
    CursorIcon icon8;
    icon8.id = 8;
    w.references->cursorManager->cursorIcons.push_back(icon8);
    // A fallback for icon 8, an icon that item A has no interaction for.
    w.references->cursorManager->unhandledCursorInteractions.push_back(List("unhandled 8"));
    Carry();
    Inv().RunInteraction(A, 5);
    w.Step();
    EXPECT_TRUE(Ran("wave"));
    // B has no interactions, so icon 7 matches the give setting; icon 6 on A then selects it for
    // use and ends give mode.
    Inv().RunInteraction(B, 7);
    EXPECT_TRUE(Inv().IsGivingItem());
    Inv().RunInteraction(A, 6);
    EXPECT_EQ(Inv().SelectedItem(), A);
    EXPECT_FALSE(Inv().IsGivingItem());
    Inv().RunInteraction(A, 8);
    w.Step();
    EXPECT_TRUE(Ran("unhandled 8")) << "the cursor settings' unhandled list for the icon";
}

// An inventory asset written before item handling moved to the settings asset still plays as authored.
TEST_F(Interaction, AnOlderInventoryAssetsSettingsAreTakenOverWithOneWarning)
{
    InvItem& a = Define(1);
    a.combineID = {2};
    a.combineActionList = {List("A with B")};
    Define(2);
    Manager().settings.reverseInventoryCombinations = true;
    Carry();
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "\"settings\" is read from the settings asset now"), 1u);
    EXPECT_TRUE(Settings().reverseInventoryCombinations);
    EXPECT_TRUE(Manager().settings == InventorySettings{}) << "cleared, so a later scene does not warn again";
    // With A selected, B is the receiver and lists nothing, so the match depends on the setting
    // carried over from the inventory asset.
    Inv().SelectItem(A);
    Inv().Combine(A, B);
    w.Step();
    EXPECT_TRUE(Ran("A with B")) << "B onto A found only through the reversed search";
}

TEST_F(Interaction, CombiningSearchesTheReceiverThenOptionallyTheOther)
{
    InvItem& a = Define(1);
    a.combineID = {2};
    a.combineActionList = {List("A with B")};
    Define(2).unhandledCombineActionList = List("B unhandled");
    Manager().unhandledCombine = List("global unhandled");
    Define(3);
    Carry();
    Inv().Add(3);

    // A is selected and combined onto B; only A lists B.
    Inv().SelectItem(A);
    Inv().Combine(A, B);
    w.Step();
    EXPECT_TRUE(Ran("B unhandled"));
    EXPECT_FALSE(Ran("A with B"));
    EXPECT_EQ(Inv().SelectedItem(), nullptr); // inventoryDisableUnhandled

    Settings().reverseInventoryCombinations = true;
    // The unhandled combine dropped the selection. Without this call A would receive B directly,
    // and the list would be found without the reversed search.
    Inv().SelectItem(A);
    Inv().Combine(A, B);
    w.Step();
    EXPECT_TRUE(Ran("A with B"));

    // With nothing selected the first item receives: A lists B directly.
    SpineTest::Trace().clear();
    Settings().reverseInventoryCombinations = false;
    // B receives and does not list A, so its own fallback runs.
    Inv().Combine(B, A);
    w.Step();
    EXPECT_TRUE(Ran("B unhandled"));
    EXPECT_FALSE(Ran("A with B"));
    Inv().Combine(A, B);
    w.Step();
    EXPECT_TRUE(Ran("A with B"));
    Inv().Combine(A, Inv().GetItem(3)); // neither lists the other, A has no own fallback
    w.Step();
    EXPECT_TRUE(Ran("global unhandled"));
}

TEST_F(Interaction, CombiningWithItselfDeselectsAndEdgeItemsDoNothing)
{
    Define(1);
    Define(2);
    Carry();
    PlayerCursor* cursor = KickStarter::playerCursor();
    // A value other than -1 is set so that a reset can be seen.
    cursor->SetSelectedCursor(0);
    Inv().SelectItem(A);
    events.clear();
    Inv().Combine(A, A);
    EXPECT_EQ(cursor->GetSelectedCursor(), -1) << "a combine resets the player cursor's selected icon";
    cursor->SetSelectedCursor(0);
    EXPECT_EQ(Inv().SelectedItem(), nullptr);
    EXPECT_EQ(events, (Strings{"deselect 1", "combine 1 1"}));
    B->recipeSlot = 1;
    Inv().Combine(A, B);
    Inv().Combine(nullptr, A);
    EXPECT_EQ(cursor->GetSelectedCursor(), 0) << "edge items do nothing, the cursor included";
}

TEST_F(Interaction, InventoryBoxTapsSelectCombineAndDeselect)
{
    Define(1);
    InvItem& b = Define(2);
    b.combineID = {1};
    b.combineActionList = {List("B takes A")};
    Carry();
    // The first two arguments may be null for these taps: the first tap selects A, and a second on
    // the same item deselects it.
    Inv().ProcessInventoryBoxClick(nullptr, nullptr, A);
    EXPECT_EQ(Inv().SelectedItem(), A);
    Inv().ProcessInventoryBoxClick(nullptr, nullptr, A);
    EXPECT_EQ(Inv().SelectedItem(), nullptr);
    Inv().ProcessInventoryBoxClick(nullptr, nullptr, A);
    // With A selected, a tap on B combines them, and B as receiver finds A in its combineID list.
    Inv().ProcessInventoryBoxClick(nullptr, nullptr, B);
    w.Step();
    EXPECT_TRUE(Ran("B takes A"));
    EXPECT_EQ(Inv().SelectedItem(), nullptr);
}
