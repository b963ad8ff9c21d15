// The inventory actions run through the real runner in the demo's Ranch, with the demo's items
// (0 Key, 1 Photo, 2 Frame, 3 FramedPhoto, 4 Apple, which stacks).
#include "tests/game/actions/RanchWorld.h"

#include "framework/actions/library/ActionVarSet.h"
#include "framework/actions/library/InventoryActions.h"
#include "framework/core/SettingsManager.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/RuntimeInventory.h"

#include <vector>

using namespace Vask;
using ActionsTest::RanchWorld;

namespace {

// The key's id is 0, a real item, so the tables below use -1 for nothing selected.
constexpr int kKey = 0, kPhoto = 1, kFrame = 2, kFramedPhoto = 3, kApple = 4;

// A free function, so the tables can build actions without the fixture. For Replace, id is the
// item gained and replace the item given up. With setAmount off the amount is ignored and one unit
// is meant.
std::shared_ptr<ActionInventorySet> Set(InvAction what, int id, int amount = 1, bool setAmount = true, int replace = 0)
{
    auto a = std::make_shared<ActionInventorySet>();
    a->invAction = what;
    a->invID = id;
    a->amount = amount;
    a->setAmount = setAmount;
    a->invIDReplace = replace;
    return a;
}


// The value and condition count only when doCount is true; otherwise the check asks just whether
// the item is carried.
std::shared_ptr<ActionInventoryCheck> Carrying(int id, bool doCount = false, int value = 1, IntCondition c = IntCondition::EqualTo)
{
    auto a = std::make_shared<ActionInventoryCheck>();
    a->invID = id;
    a->doCount = doCount;
    a->intValue = value;
    a->intCondition = c;
    return a;
}

// Counts over all items instead of one, so the id of 0 passed to Carrying plays no part. Units are
// added up, not kinds: five apples and a key make 6.
std::shared_ptr<ActionInventoryCheck> Number(int value, IntCondition c)
{
    auto a = Carrying(0, true, value, c);
    a->invCheckType = ActionInventoryCheck::InvCheckType::NumberOfItemsCarrying;
    return a;
}

// The id matters for SpecificItem alone; for NoneSelected it can stay at its default.
std::shared_ptr<ActionInventoryCheckSelected> Selected(ActionInventoryCheckSelected::SelectedCheckMethod m, int id = 0, bool includeLast = false)
{
    auto a = std::make_shared<ActionInventoryCheckSelected>();
    a->selectedCheckMethod = m;
    a->invID = id;
    a->includeLast = includeLast;
    return a;
}

// Leaves the select type at its default, which selects the item. The deselecting test changes it
// on the returned action.
std::shared_ptr<ActionInventorySelect> Select(int id, bool give = false)
{
    auto a = std::make_shared<ActionInventorySelect>();
    a->invID = id;
    a->giveToPlayer = give;
    return a;
}

// Runs inventory actions from tables: each row sets up what is carried and selected, runs a list,
// and compares counts and selection. Checks are read through the probe, an action placed behind
// the check that is reached only when the outcome is true. Inventory and probe variable are shared
// by the rows, so each loop resets them first. The last two tests go step by step, because there
// the earlier state matters.
class InventoryActions : public RanchWorld {
protected:
    RuntimeInventory& Inv() { return *KickStarter::runtimeInventory(); }
    int Probed() { return Var(kProbe)->val; }
};

// The actions of a row run one after another in a single list, so a row can add five apples and
// then remove two. The selection is compared after the list has ended.
struct SetCase {
    const char* name;
    std::vector<int> carried; ///< item ids added before the list, one unit each
    int selected;             ///< selected before the list, -1 for none
    std::vector<std::shared_ptr<Action>> actions;
    std::vector<std::pair<int, int>> counts; ///< (item, expected count) afterwards
    int selectedAfter;                       ///< -1 for none
};

} // namespace

// Besides the counts, each row checks the selection, which has to be dropped when the selected
// item leaves the inventory and kept when another one does.
TEST_F(InventoryActions, AddRemoveAndReplaceChangeWhatIsCarried)
{
    // In the replace row the frame is both carried and selected. It goes to zero, the framed photo
    // arrives once, and the selection ends at none instead of moving to the new item.
    const std::vector<SetCase> cases = {
        {"add one key", {}, -1, {Set(InvAction::Add, kKey)}, {{kKey, 1}}, -1},
        {"apples stack: three then two", {}, -1, {Set(InvAction::Add, kApple, 3), Set(InvAction::Add, kApple, 2)}, {{kApple, 5}}, -1},
        {"without setAmount one unit", {}, -1, {Set(InvAction::Add, kApple, 5, false)}, {{kApple, 1}}, -1},
        {"remove two of five apples", {}, -1, {Set(InvAction::Add, kApple, 5), Set(InvAction::Remove, kApple, 2)}, {{kApple, 3}}, -1},
        {"removing the selected item deselects it", {kKey, kPhoto}, kKey, {Set(InvAction::Remove, kKey)}, {{kKey, 0}, {kPhoto, 1}}, -1},
        {"removing another item keeps the selection", {kKey, kPhoto}, kPhoto, {Set(InvAction::Remove, kKey)}, {{kPhoto, 1}}, kPhoto},
        {"replace the selected frame by the framed photo", {kFrame}, kFrame, {Set(InvAction::Replace, kFramedPhoto, 1, true, kFrame)},
         {{kFrame, 0}, {kFramedPhoto, 1}}, -1},
        {"removing an item not carried changes nothing", {kKey}, -1, {Set(InvAction::Remove, kPhoto)}, {{kKey, 1}, {kPhoto, 0}}, -1},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Inv().RemoveAll();
        // Clears the selection as well, since a row may end with one; the row that keeps the photo
        // selected does.
        Inv().SetNull();
        for (int id : c.carried)
            Inv().Add(id);
        // Done after the items are added, so that the item to select is already carried.
        if (c.selected >= 0)
            Inv().SelectItemByID(c.selected);
        ActionList* list = NewList({});
        // The row holds a vector, so the actions are assigned to an empty list instead of being
        // passed to NewList.
        list->actions = c.actions;
        ASSERT_TRUE(RunToEnd(list));
        for (auto [id, count] : c.counts)
            EXPECT_EQ(Inv().GetCount(id), count) << "item " << id;
        InvItem* sel = Inv().SelectedItem();
        // A null selection is turned into -1, so both cases compare as plain ids.
        EXPECT_EQ(sel ? sel->id : -1, c.selectedAfter);
    }
}

// Puts every check in front of the same probe and reads the outcome from whether the list went on.
TEST_F(InventoryActions, ChecksFollowTheirOutcome)
{
    using M = ActionInventoryCheckSelected::SelectedCheckMethod;
    // Unlike SetCase, this takes units with each item, because several rows compare a count such
    // as five apples.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> carried; ///< (item, units)
        int selected;
        std::shared_ptr<ActionCheck> check;
        bool expected;
    };
    // The rows at the boundary matter most: five is equal to five but not less than five, and six
    // units carried are more than four yet fail not equal to six.
    const std::vector<Case> cases = {
        {"carrying the key", {{kKey, 1}}, -1, Carrying(kKey), true},
        {"not carrying the photo", {{kKey, 1}}, -1, Carrying(kPhoto), false},
        // Without doCount the entered number and condition play no part.
        {"specific item ignores the number without doCount", {{kApple, 5}}, -1, Carrying(kApple, false, 2, IntCondition::LessThan), true},
        {"five apples counted equal to five", {{kApple, 5}}, -1, Carrying(kApple, true, 5, IntCondition::EqualTo), true},
        {"five apples are not less than five", {{kApple, 5}}, -1, Carrying(kApple, true, 5, IntCondition::LessThan), false},
        {"items carried more than four", {{kApple, 5}, {kKey, 1}}, -1, Number(4, IntCondition::MoreThan), true},
        {"items carried not equal to six", {{kApple, 5}, {kKey, 1}}, -1, Number(6, IntCondition::NotEqualTo), false},
        {"nothing selected", {{kKey, 1}}, -1, Selected(M::NoneSelected), true},
        {"something selected is not none", {{kKey, 1}}, kKey, Selected(M::NoneSelected), false},
        {"the selected key", {{kKey, 1}, {kPhoto, 1}}, kKey, Selected(M::SpecificItem, kKey), true},
        {"the selected key is not the photo", {{kKey, 1}, {kPhoto, 1}}, kKey, Selected(M::SpecificItem, kPhoto), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inv().RemoveAll();
        Inv().SetNull();
        for (auto [id, units] : c.carried)
            Inv().Add(id, units);
        if (c.selected >= 0)
            Inv().SelectItemByID(c.selected);
        // The probe leaves 1 behind after a true row, which would make a following false row fail.
        Var(kProbe)->val = 0;
        // A true outcome goes on to the probe and sets it to 1. A false one ends the list before
        // it, leaving 0.
        ActionList* list = NewList({c.check, Probe()});
        ASSERT_TRUE(RunToEnd(list));
        EXPECT_EQ(Probed(), c.expected ? 1 : 0);
    }
}

TEST_F(InventoryActions, LastSelectedItemAndTheOlderNothingFlag)
{
    using M = ActionInventoryCheckSelected::SelectedCheckMethod;
    Inv().Add(kKey);
    Inv().SelectItemByID(kKey);
    // Ends the selection, but the key is still known as the last selected item, which is what
    // includeLast takes into account.
    Inv().SetNull();
    ActionList* last = NewList({Selected(M::SpecificItem, kKey, true), Probe()});
    ASSERT_TRUE(RunToEnd(last));
    EXPECT_EQ(Probed(), 1) << "the last selected item counts with includeLast";

    Var(kProbe)->val = 0;
    // The photo is not carried, so as a SpecificItem check this would be false. Only reading it as
    // NoneSelected lets the list reach the probe.
    auto old = Selected(M::SpecificItem, kPhoto);
    old->checkNothing = true;
    ASSERT_TRUE(RunToEnd(NewList({old, Probe()})));
    EXPECT_EQ(Probed(), 1) << "checkNothing reads as NoneSelected";
    // Running the check rewrites the action itself: the method is changed and the old flag
    // cleared, so later runs see only the new form.
    EXPECT_EQ(old->selectedCheckMethod, M::NoneSelected);
    EXPECT_FALSE(old->checkNothing);
}

// Goes from giving and selecting, through deselecting, to settings under which neither may happen.
TEST_F(InventoryActions, SelectGivesAndSelectsOnlyWhenSelectingIsAllowed)
{
    // The photo is not carried at the start, so it has to be given before it can be selected.
    ASSERT_TRUE(RunToEnd(NewList({Select(kPhoto, true)})));
    ASSERT_NE(Inv().SelectedItem(), nullptr);
    EXPECT_EQ(Inv().SelectedItem()->id, kPhoto);
    EXPECT_EQ(Inv().GetCount(kPhoto), 1);

    auto deselect = Select(kPhoto);
    // Acts on whatever is selected; the photo's id passed to Select is not needed for it.
    deselect->selectType = ActionInventorySelect::SelectType::DeselectActive;
    ASSERT_TRUE(RunToEnd(NewList({deselect})));
    EXPECT_EQ(Inv().SelectedItem(), nullptr);

    // Items chosen through an interaction menu only cannot be selected by a list either, nor given.
    SettingsManager* settings = KickStarter::settingsManager();
    // These two settings together leave selecting to the menu. They are changed last, as the steps
    // above rely on selecting being allowed.
    settings->interactionMethod = Vask_InteractionMethod::ChooseHotspotThenInteraction;
    settings->inventorySettings.inventoryInteractions = InventoryInteractions::Multiple;
    ASSERT_TRUE(RunToEnd(NewList({Select(kKey, true)})));
    EXPECT_EQ(Inv().SelectedItem(), nullptr);
    // The key was to be given as well. A count of 0 shows that the refusal comes before the giving
    // and not only before the selecting.
    EXPECT_EQ(Inv().GetCount(kKey), 0);
}
