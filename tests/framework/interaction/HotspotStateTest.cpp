// Hotspot state outside the click flow: highlight timings, switching on and off by action, record switches, the
// remembered button states, and labels.
#include "tests/framework/interaction/InteractionFixture.h"

#include "engine/physics/PhysicsTypes2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/actions/library/HotspotActions.h"
#include "framework/interaction/Highlight.h"
#include "framework/save/RememberComponents.h"

using namespace Vask;
using InteractionTest::Room;
using InteractionTest::Strings;

namespace {

// Steps a lamp with a sprite and a Highlight through frames of 0.05 s and compares the brightness
// after each with hand-worked values. The fade and hold times are whole numbers of frames (0.3 s
// is 6, 0.2 s is 4), so the turning points fall on samples; another step length or fade time moves
// every index used in the tests.
class HighlightTest : public Room {
protected:
    // Both pointers are looked up after Load, which creates the lamp they point into; the fixture
    // does not own them.
    Highlight* light = nullptr;
    Engine::SpriteRenderer* sprite = nullptr;

    void SetUp() override
    {
        Room::SetUp();
        // The red of 0.4 is what the tests follow: at full highlight, 2, it doubles to 0.8, and at
        // rest, 1, it must read 0.4 again.
        Load(R"({"name": "Lamp", "components": [{"$type": "SpriteRenderer", "color": [0.4, 0.2, 0.1, 1]},
                 {"$type": "Highlight", "fadeTime": 0.3, "flashHoldTime": 0.2}]})");
        light = w.world->Find("Lamp")->GetComponent<Highlight>();
        sprite = w.world->Find("Lamp")->GetComponent<Engine::SpriteRenderer>();
    }
    /// Steps 0.05 s frames and records the highlight after each.
    std::vector<float> Samples(int frames)
    {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            // The highlight is read after the step, so out[i] is the state at the end of frame i,
            // not at its start.
            w.Step(0.05f);
            out.push_back(light->highlight);
        }
        return out;
    }
};

TEST_F(HighlightTest, AFlashRisesHoldsFallsAndEnds)
{
    // 0.6 is the rise and the fall, 0.3 s each; the 0.2 s hold is not part of it, so the flash
    // below takes 0.8 s in all.
    EXPECT_FLOAT_EQ(light->GetFlashTime(), 0.6f);
    // Engine time is read at the start of a frame: one frame of the sample length first, so sample i is taken
    // 0.05 x (i + 1) seconds after the flash starts.
    w.Step(0.05f);
    light->Flash();
    const std::vector<float> seen = Samples(20);
    // Rising over 0.3 s from 1 to 2.
    EXPECT_NEAR(seen[2], 1.5f, 1e-4f);
    // Sample 4 is at 0.25 s, about 1.83; sample 5 is at 0.30 s, the top.
    EXPECT_LT(seen[4], 2.0f);
    EXPECT_FLOAT_EQ(seen[5], 2.0f);
    // Held for 0.2 s (counted down from the frame that reached the top), then falling over 0.3 s.
    EXPECT_FLOAT_EQ(seen[9], 2.0f);
    // Sample 9, at 0.50 s, is the last one held. Sample 10 is one frame into the fall: 2 - 0.05 /
    // 0.3 is about 1.83.
    EXPECT_NEAR(seen[10], 2.0f - 0.05f / 0.3f, 1e-4f);
    EXPECT_GT(seen[14], 1.0f);
    // The fall began at 0.5 s and ends at 0.8 s, which is sample 15. The remaining four samples
    // let the state settle before it is checked.
    EXPECT_FLOAT_EQ(seen[15], 1.0f);
    EXPECT_EQ(light->highlightState, HighlightState::None);
    EXPECT_NEAR(sprite->color.r, 0.4f, 1e-5f) << "the colour is back to the one remembered";
}

TEST_F(HighlightTest, OnBrightensTheSpriteAndAPulseKeepsGoing)
{
    light->HighlightOn();
    // Ten frames are 0.5 s, longer than the 0.3 s fade, so the highlight is at its top, and the
    // state stays On after the fade has finished.
    Samples(10);
    EXPECT_EQ(light->highlightState, HighlightState::On);
    EXPECT_NEAR(sprite->color.r, 0.8f, 1e-5f);
    EXPECT_NEAR(sprite->color.a, 1.0f, 1e-5f) << "alpha is left alone";
    // The intensity is on another scale than the highlight: at a highlight of 2 it reads 0.5.
    EXPECT_FLOAT_EQ(light->GetHighlightIntensity(), 0.5f);

    // The pulse starts from the lit state left by HighlightOn and runs for 40 frames, 2 s.
    light->Pulse();
    const std::vector<float> seen = Samples(40);
    // The counts compare floats exactly, which works only because the highlight lands on 2 and 1
    // themselves at its turning points. Two of each are asked for, not an exact number, so the
    // test does not depend on where in its cycle the pulse starts.
    const int highs = static_cast<int>(std::count(seen.begin(), seen.end(), 2.0f));
    const int lows = static_cast<int>(std::count(seen.begin(), seen.end(), 1.0f));
    EXPECT_GE(highs, 2);
    EXPECT_GE(lows, 2);
    EXPECT_EQ(light->highlightState, HighlightState::Pulse);

    // No frame is stepped before the checks: the instant switch has to write the value and end the
    // pulse within the call.
    light->HighlightOffInstant();
    EXPECT_FLOAT_EQ(light->highlight, 1.0f);
    EXPECT_EQ(light->highlightState, HighlightState::None);
}

TEST_F(HighlightTest, AZeroFadeTimeJumpsToTheEnd)
{
    // Zero is the edge case for a fade measured as elapsed time over fade time. One frame must
    // reach the end in either direction, with a finite value.
    light->fadeTime = 0.0f;
    light->HighlightOn();
    w.Step(0.05f);
    EXPECT_FLOAT_EQ(light->highlight, 2.0f);
    light->HighlightOff();
    w.Step(0.05f);
    EXPECT_FLOAT_EQ(light->highlight, 1.0f);
}

// ---- Switching and records ----

const std::string kChest = R"("provideUseInteraction": true, "useButtons": [{"assetFile": "lists/DoorUse"}, {"assetFile": "lists/DoorKey", "iconID": 2}],
    "provideLookInteraction": true, "lookButton": {"assetFile": "lists/DoorLook"},
    "provideInvInteraction": true, "invButtons": [{"invID": 1, "assetFile": "lists/DoorKey"}])";

TEST_F(Room, EnableActionSwitchesTheHotspotAndItsChildrenAndTapsFollow)
{
    Load(HotspotObject(30, "Chest", 4, 4, kChest) + "," + HotspotObject(40, "Shelf", 6, 4, kChest));
    w.world->Find("Shelf")->SetParent(w.world->Find("Chest"), true);
    Strings turned;
    // The listener holds a reference to the local list, so it has to be removed before the test
    // returns. The checks in the body are EXPECTs, which carry on after a failure and so still
    // reach the Remove at the end.
    const int off = EventManager::OnHotspotTurnOff.Add([&](Hotspot* h) { turned.push_back("off " + h->GetName()); });

    ActionHotspotEnable action;
    action.target.constantID = 30;
    action.changeType = ChangeType::Disable;
    action.affectChildren = true;
    action.AssignValues(nullptr);
    action.Run();
    // One event is raised for each hotspot, the parent before its child.
    EXPECT_EQ(turned, (Strings{"off Chest", "off Shelf"}));
    EXPECT_FALSE(Spot("Chest").IsOn());
    // Switching off also moves the object to this layer, and the tap below then finds the floor
    // and starts a walk.
    EXPECT_EQ(w.world->Find("Chest")->layer, Engine::LayerMask::NameToLayer("Ignore Raycast"));

    Tap(4, 4);
    Run(5);
    EXPECT_EQ(Count("interact Chest"), 0);
    EXPECT_NE(Hero().GetPath(), nullptr) << "a switched-off hotspot is floor to the tap";

    // The same action runs again without another AssignValues, so its target stays resolved while
    // the changed type and child flag are read at Run. With children left out, the shelf stays off
    // under a chest that is on.
    action.changeType = ChangeType::Enable;
    action.affectChildren = false;
    action.Run();
    EXPECT_TRUE(Spot("Chest").IsOn());
    EXPECT_FALSE(Spot("Shelf").IsOn());
    EventManager::OnHotspotTurnOff.Remove(off);
}

TEST_F(Room, ChangeInteractionAndItsCheckAddressRecordsByTypeAndNumber)
{
    Load(HotspotObject(30, "Chest", 4, 4, kChest));
    struct Case {
        InteractionType type;
        int number;
        // Points at the record inside the hotspot itself, so the use and inventory lists must not
        // be resized while the cases are in use.
        Button* record;
    };
    Hotspot& chest = Spot("Chest");
    // The number is a position in the list of that type, not an icon or item ID: Use 1 is the
    // second use record, whose icon ID is 2.
    const Case cases[] = {
        {InteractionType::Use, 1, &chest.useButtons[1]},
        {InteractionType::Examine, 0, &chest.lookButton},
        {InteractionType::Inventory, 0, &chest.invButtons[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ActionInteraction change;
        change.target.constantID = 30;
        change.interactionType = c.type;
        change.number = c.number;
        change.changeType = ChangeType::Disable;
        change.AssignValues(nullptr);
        // The check is assigned once, before the change, and asked again after it, so it must read
        // the record's state at the time of asking.
        ActionInteractionCheck check;
        check.target.constantID = 30;
        check.interactionType = c.type;
        check.number = c.number;
        check.AssignValues(nullptr);
        EXPECT_TRUE(check.CheckCondition());
        change.Run();
        EXPECT_TRUE(c.record->isDisabled);
        EXPECT_FALSE(check.CheckCondition());
        change.changeType = ChangeType::Enable;
        change.Run();
        EXPECT_FALSE(c.record->isDisabled);
    }
    ActionInteractionCheck missing;
    missing.target.constantID = 30;
    // A number past the end of the records answers false, as does a check that has no target at
    // all.
    missing.number = 5;
    missing.AssignValues(nullptr);
    EXPECT_FALSE(missing.CheckCondition());
    ActionInteractionCheck nobody;
    nobody.AssignValues(nullptr);
    EXPECT_FALSE(nobody.CheckCondition());
}

TEST_F(Room, ADisabledFirstUseRecordHandsTheTapToTheNextOne)
{
    Load(HotspotObject(30, "Chest", 4, 4, kChest));
    Spot("Chest").useButtons[0].isDisabled = true;
    Tap(4, 4);
    Run(5);
    // The chest's inventory record runs the same list, but no item is selected here, so this run
    // comes from the second use record.
    EXPECT_EQ(Count("run DoorKey"), 1);
    EXPECT_EQ(Count("run DoorUse"), 0);
}

TEST_F(Room, RememberedButtonStatesAndOnOffSurviveARecord)
{
    Load(HotspotObject(30, "Chest", 4, 4, kChest) + "," + HotspotObject(40, "Copy", 6, 4, kChest));
    Hotspot& chest = Spot("Chest");
    chest.lookButton.isDisabled = true;
    chest.useButtons[1].isDisabled = true;
    chest.SetName("Old chest", 77);
    chest.TurnOff();
    auto* remember = w.world->Find("Chest")->GetComponent<RememberHotspot>();
    // The groups are look, use and inventory, split by bars, with commas between records; 1 is
    // enabled and 0 disabled. Here look is off (0), the use records are on and off (1,0) and the
    // inventory record is on (1).
    EXPECT_EQ(RememberHotspot::SaveButtonStates(chest), "0|1,0|1");
    const std::string record = remember->SaveData();

    // The record is loaded into a second hotspot with the same set of records, still on and
    // unchanged, so whatever differs afterwards came from the text.
    w.world->Find("Copy")->GetComponent<RememberHotspot>()->LoadData(record);
    Hotspot& copy = Spot("Copy");
    EXPECT_FALSE(copy.IsOn());
    EXPECT_EQ(w.world->Find("Copy")->layer, Engine::LayerMask::NameToLayer("Ignore Raycast"));
    EXPECT_TRUE(copy.lookButton.isDisabled);
    EXPECT_FALSE(copy.useButtons[0].isDisabled);
    EXPECT_TRUE(copy.useButtons[1].isDisabled);
    EXPECT_FALSE(copy.invButtons[0].isDisabled);
    EXPECT_EQ(copy.GetName(), "Old chest");
    EXPECT_EQ(copy.displayLineID, 77);
}

TEST_F(Room, ButtonStateTextsWithMissingOrBadEntriesLeaveRecordsAlone)
{
    Load(HotspotObject(30, "Chest", 4, 4, kChest));
    Hotspot& chest = Spot("Chest");
    struct Case {
        const char* text;
        bool look, use0, use1, inv0;
    };
    // Entries are matched by position. In "1|0" the second use record has no entry and stays
    // enabled. In "x|1,x,0|0,1" the x entries are skipped, the third use entry and second
    // inventory entry have no record to go to, and only the inventory 0 disables something.
    const Case cases[] = {
        {"||", false, false, false, false},
        {"0", true, false, false, false},
        {"1|0", false, true, false, false},
        {"x|1,x,0|0,1", false, false, false, true},
        {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Skipped entries keep the old state, so without this reset the look record disabled by
        // the case "0" would still be off in the next ones.
        for (Button* b : {&chest.lookButton, &chest.useButtons[0], &chest.useButtons[1], &chest.invButtons[0]})
            b->isDisabled = false;
        RememberHotspot::LoadButtonStates(chest, c.text);
        EXPECT_EQ(chest.lookButton.isDisabled, c.look);
        EXPECT_EQ(chest.useButtons[0].isDisabled, c.use0);
        EXPECT_EQ(chest.useButtons[1].isDisabled, c.use1);
        EXPECT_EQ(chest.invButtons[0].isDisabled, c.inv0);
    }
}

TEST_F(Room, LegacyUseButtonBecomesTheFirstUseRecord)
{
    Load(HotspotObject(30, "Old", 4, 4, R"("provideUseInteraction": true, "useButton": {"assetFile": "lists/DoorUse"})"));
    // The room data gives a single useButton and no list; the record must already be in the list
    // once the room is loaded, as the tap runs it from there.
    ASSERT_EQ(Spot("Old").useButtons.size(), 1u);
    Tap(4, 4);
    Run(5);
    EXPECT_EQ(Count("run DoorUse"), 1);
}

TEST_F(Room, RecordQueriesFollowTheirKeys)
{
    Load(HotspotObject(30, "Chest", 4, 4, kChest));
    Hotspot& chest = Spot("Chest");
    // The first use record names no icon, which reads as -1, since 0 is a valid icon ID.
    EXPECT_EQ(chest.GetFirstUseIcon(), -1);
    // The key is the icon ID, 2, not the position, 1; the inventory lookup below likewise goes by
    // item ID.
    EXPECT_EQ(chest.GetUseButton(2), &chest.useButtons[1]);
    EXPECT_EQ(chest.GetInvButton(1), &chest.invButtons[0]);
    EXPECT_TRUE(chest.IsInventoryButton(&chest.invButtons[0]));
    EXPECT_FALSE(chest.IsInventoryButton(&chest.useButtons[0]));
    EXPECT_TRUE(chest.HasContextUse());
    EXPECT_TRUE(chest.HasContextLook());
    // The queries from here on need the first record disabled: the first enabled one is then at
    // position 1, and stepping on from 1 passes the end, skips 0 and comes back to 1.
    chest.useButtons[0].isDisabled = true;
    EXPECT_EQ(chest.GetFirstUseButton(), &chest.useButtons[1]);
    EXPECT_EQ(chest.FindFirstEnabledInteraction(), 1);
    EXPECT_EQ(chest.GetNextInteraction(1, 0), 1) << "wraps to the first enabled record";
    EXPECT_EQ(chest.GetNumInteractions(2), 3);
    Button fresh;
    EXPECT_FALSE(fresh.IsButtonModified());
    fresh.proximity = 1.5f;
    EXPECT_TRUE(fresh.IsButtonModified());
    Button copy;
    // CopyButton takes over the item ID but leaves the destination's select mode, so Give, set
    // beforehand, is still there afterwards.
    copy.selectItemMode = SelectItemMode::Give;
    copy.CopyButton(chest.invButtons[0]);
    EXPECT_EQ(copy.invID, 1);
    EXPECT_EQ(copy.selectItemMode, SelectItemMode::Give);
}

} // namespace
