// Taps on hotspots through the real frame loop: selection, the walk and turn, the list, cancelling, and the rules
// that decide which record (or fallback) runs.
#include "tests/framework/interaction/InteractionFixture.h"

#include "engine/physics/ShapeColliders2D.h"
#include "framework/core/StateHandler.h"

#include <cmath>

using namespace Vask;
using InteractionTest::Room;
using InteractionTest::Strings;

namespace {

// Leaves z out, since the room is flat and positions are compared on the floor plane only.
float Distance2D(const Engine::Vec3& a, float x, float y) { return std::hypot(a.x - x, a.y - y); }

// Follows one tap from start to end: the walk must begin first, the list may run only on arrival,
// and the selection must be gone by then.
TEST_F(Room, TapWalksToTheMarkerTurnsToTheHotspotThenRunsItsList)
{
    Load(Door());
    Tap(8, 8);
    // Stops on the first frame with a walk under way, so the checks below see the state between
    // the tap and the arrival.
    ASSERT_TRUE(RunUntil([&] { return Interaction().GetHotspotMovingTo() != nullptr; }, 10));
    EXPECT_NE(Hero().GetPath(), nullptr);
    EXPECT_EQ(Count("run DoorUse"), 0) << "the list waits for the walk";
    EXPECT_EQ(w.State().gameState(), GameState::Normal) << "a walk that is not blocking stays gameplay";

    ASSERT_TRUE(RunUntil([&] { return Count("run DoorUse") == 1; }));
    // The marker is 1.5 below the door, so arriving there and facing "U" are separate results: the
    // first proves the walk, the second the turn.
    EXPECT_LT(Distance2D(HeroAt(), 8, 6.5f), 0.2f) << HeroAt().x << "," << HeroAt().y;
    EXPECT_EQ(Hero().spriteDirection, "U") << "turned towards the door above the marker";
    EXPECT_EQ(Interaction().GetHotspotMovingTo(), nullptr);
    EXPECT_EQ(Interaction().GetActiveHotspot(), nullptr);
    // The whole order is fixed here: the hotspot is deselected before its list begins.
    EXPECT_EQ(trace, (Strings{"select Door", "interact Door", "deselect Door", "run DoorUse"}));
    // Another 0.6 s, in which a repeated run would show up.
    Run(30);
    EXPECT_EQ(Count("run DoorUse"), 1) << "one tap, one run";
}

TEST_F(Room, TapOnTheGroundDuringTheWalkCancelsIt)
{
    Load(Door());
    // The marker is 7.5 units from the hero's start (6 across and 4.5 up), so the second tap on
    // frame 15 comes while he is still walking.
    Taps({{1, 8, 8}, {15, 2, 8}});
    Run(20);
    // Both must be cleared: a hotspot left here would mean that the interaction is still pending.
    EXPECT_EQ(Interaction().GetHotspotMovingTo(), nullptr);
    EXPECT_EQ(Interaction().GetActiveHotspot(), nullptr);
    ASSERT_NE(Hero().GetPath(), nullptr) << "the second tap walks to the ground point instead";
    // The end node tells the two walks apart: (2, 8) is the ground point, (8, 6.5) would be the
    // door's marker.
    EXPECT_NEAR(Hero().GetPath()->nodes.back().x, 2, 0.05f);
    EXPECT_NEAR(Hero().GetPath()->nodes.back().y, 8, 0.05f);
    // Six more seconds, to show that the cancelled list does not start late.
    Run(300);
    EXPECT_EQ(Count("run DoorUse"), 0);
    EXPECT_EQ(w.State().gameState(), GameState::Normal);
}

TEST_F(Room, TapOnAHotspotThatNeedsNoWalkNeverMovesThePlayer)
{
    // The hotspot stands on the walkable floor, so a missed check would send the player there.
    Load(HotspotObject(30, "Lamp", 4, 4, R"("provideUseInteraction": true, "useButtons": [{"assetFile": "lists/DoorUse"}])"));
    Tap(4, 4);
    Run(3);
    EXPECT_EQ(Hero().GetPath(), nullptr);
    EXPECT_EQ(Count("run DoorUse"), 1);
    // An exact comparison on purpose: the hero must not have moved even a fraction of a step from
    // x = 2.
    EXPECT_EQ(HeroAt().x, 2.0f);
}

TEST_F(Room, ABlockingWalkIsACutsceneUntilTheListTakesOver)
{
    // Same place and marker as the door, but with isBlocking set, so the game state is the
    // difference under test.
    Load(HotspotObject(30, "Gate", 8, 8,
                       R"("provideUseInteraction": true, "useButtons": [{"assetFile": "lists/DoorUse", "playerAction": 3, "isBlocking": true}])"));
    Tap(8, 8);
    ASSERT_TRUE(RunUntil([&] { return Interaction().GetHotspotMovingTo() != nullptr; }, 10));
    // The state is looked at two frames after the walk is first seen, not on the very same frame.
    Run(2);
    EXPECT_EQ(w.State().gameState(), GameState::Cutscene);
    EXPECT_TRUE(Interaction().InPreInteractionCutscene());
    // The cutscene belongs to the walk and has to be over when the list begins; the game state is
    // checked only after ten more frames, once the list itself has ended.
    ASSERT_TRUE(RunUntil([&] { return Count("run DoorUse") == 1; }));
    EXPECT_FALSE(Interaction().InPreInteractionCutscene());
    Run(10);
    EXPECT_EQ(w.State().gameState(), GameState::Normal) << "the one-comment list ends and gameplay returns";
}

TEST_F(Room, ADoubleTapOnTheHotspotBeingWalkedToRunsOrSnaps)
{
    struct Case {
        int setting;
        bool runs;
        bool snaps;
    };
    // Setting 0 makes the second tap run, 1 snaps to the interaction, and 2 changes nothing, so
    // the hero goes on walking and the list still waits for his arrival.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        SCOPED_TRACE(c.setting);
        Load(Door(R"(, "doubleClickingHotspot": )" + std::to_string(c.setting)));
        // The second tap comes after the click pause (0.075 s) and within the double-click time (0.25 s).
        Taps({{1, 8, 8}, {8, 8, 8}});
        // Stops three frames after the second tap, early enough that an ordinary walk cannot have
        // arrived.
        Run(11);
        EXPECT_EQ(Hero().isRunning, c.runs);
        if (c.snaps) {
            EXPECT_EQ(Count("run DoorUse"), 1) << "the walk and the turn end at once";
            // Snapping ends the wait, not the distance: the list runs while the hero is still more
            // than 2 units from the marker.
            EXPECT_GT(Distance2D(HeroAt(), 8, 6.5f), 2.0f);
        } else {
            EXPECT_EQ(Count("run DoorUse"), 0);
            ASSERT_TRUE(RunUntil([&] { return Count("run DoorUse") == 1; }));
            EXPECT_LT(Distance2D(HeroAt(), 8, 6.5f), 0.2f);
        }
    }
}

TEST_F(Room, NearThePlayerATapUsesTheNearestHotspotItsDetectorHolds)
{
    w.settings->hotspotDetection = HotspotDetection::PlayerVicinity;
    // Lamp is 1 unit from the hero at (2, 2), inside the detector's radius of 2; Far is about 9.9
    // units away and must stay out of it.
    Load(HotspotObject(30, "Lamp", 3, 2, R"("provideUseInteraction": true, "useButtons": [{"assetFile": "lists/DoorUse"}])") + "," +
         HotspotObject(40, "Far", 9, 9, R"("provideUseInteraction": true, "useButtons": [{"assetFile": "lists/DoorKey"}])"));
    Engine::Object* detector = w.world->CreateObject("Detector");
    // As a child of the hero the detector is centred on him, which the distances above depend on.
    detector->SetParent(&Hero().GetObject(), false);
    detector->AddComponent<Engine::CircleCollider2D>()->radius = 2.0f;
    detector->GetComponent<Engine::CircleCollider2D>()->isTrigger = true;
    detector->AddComponent<DetectHotspots>();
    // Gives the detector frames to pick up the lamp, and the player frames to find the detector,
    // which the test never assigns to him.
    Run(3);
    ASSERT_EQ(Hero().hotspotDetector.Get(), detector->GetComponent<DetectHotspots>());
    ASSERT_EQ(Hero().hotspotDetector.Get()->GetSelected(), &Spot("Lamp"));
    // (7, 7) is bare floor, which in the other tests would start a walk; the null path below shows
    // that it does not here.
    Tap(7, 7); // anywhere: the tap is the lamp's
    Run(3);
    EXPECT_EQ(Count("run DoorUse"), 1);
    EXPECT_EQ(Count("run DoorKey"), 0);
    EXPECT_EQ(Hero().GetPath(), nullptr);
}

TEST_F(Room, WithDoubleTapHotspotsTheFirstTapOnlySelects)
{
    w.settings->doubleTapHotspots = true;
    Load(HotspotObject(30, "Lamp", 4, 4, R"("provideUseInteraction": true, "useButtons": [{"assetFile": "lists/DoorUse"}])"));
    Tap(4, 4);
    Run(5);
    EXPECT_EQ(&Spot("Lamp"), Interaction().GetActiveHotspot());
    EXPECT_EQ(Count("run DoorUse"), 0);
    EXPECT_EQ(Hero().GetPath(), nullptr) << "a tap on a hotspot never walks";
    // Falls on the sixth frame, 0.1 s after the first tap, so the two count as a double tap.
    Tap(4, 4);
    Run(5);
    EXPECT_EQ(Count("run DoorUse"), 1);
    EXPECT_EQ(trace.front(), "select Lamp");
}

TEST_F(Room, WalkToSkipsTheWalkWithinTwoUnitsWithoutProximity)
{
    struct Case {
        float heroX;
        const char* fields;
        bool walks;
    };
    // The hotspot has no marker field here, so distances are to the hotspot at (6, 2).
    const Case cases[] = {
        {4.1f, R"("playerAction": 2)", false},
        {3.9f, R"("playerAction": 2)", true},
        {5.1f, R"("playerAction": 2, "setProximity": true, "proximity": 1.0)", false},
        {4.9f, R"("playerAction": 2, "setProximity": true, "proximity": 1.0)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heroX) + " " + c.fields);
        Load(R"({"id": 30, "name": "Post", "layer": 3, "position": [6, 2, 0], "components": [
            {"$type": "BoxCollider2D", "isTrigger": true, "size": [0.5, 0.5]},
            {"$type": "Hotspot", "interactionSource": 1, "provideUseInteraction": true,
             "useButtons": [{"assetFile": "lists/DoorUse", )" + std::string(c.fields) + "}]}]}");
        // Load puts the hero at (2, 2) each time, so he is moved afterwards; y stays 2, level with
        // the post, which makes the distance the plain difference in x.
        Hero().Teleport({c.heroX, 2, 0});
        Tap(6, 2);
        Run(2);
        EXPECT_EQ(Hero().GetPath() != nullptr, c.walks);
        // The list runs in every case; the limit only decides whether a walk comes before it.
        ASSERT_TRUE(RunUntil([&] { return Count("run DoorUse") == 1; }));
    }
}

TEST_F(Room, AMissingMarkerWarnsAndRunsTheListWhereThePlayerStands)
{
    // The second walkToMarker, 0, follows the one that HotspotObject writes and replaces it, so
    // the marker child exists but is not referenced.
    Load(HotspotObject(30, "Sign", 8, 8, R"("walkToMarker": 0, "provideUseInteraction": true,
        "useButtons": [{"assetFile": "lists/DoorUse", "playerAction": 3}])"));
    Tap(8, 8);
    Run(5);
    EXPECT_EQ(Count("run DoorUse"), 1);
    EXPECT_EQ(HeroAt().x, 2.0f);
    // Exactly one warning: the marker is reported once for the tap, not on every frame.
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Hotspot 'Sign' walks to its marker, but its walkToMarker is not set"), 1u);
    EXPECT_EQ(w.State().gameState(), GameState::Normal);
}

TEST_F(Room, DisabledAndMissingRecordsRunNothingAndLeaveGameplay)
{
    struct Case {
        const char* name;
        const char* fields;
    };
    // Neither record can run, for different reasons: the first has a list but is switched off, the
    // second asks for the walk to the marker but names no list.
    const Case cases[] = {
        {"disabled use", R"("provideUseInteraction": true, "useButtons": [{"assetFile": "lists/DoorUse", "isDisabled": true}])"},
        {"asset missing", R"("provideUseInteraction": true, "useButtons": [{"playerAction": 3}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(HotspotObject(30, "Box", 8, 8, c.fields));
        Tap(8, 8);
        // Four seconds, so that a walk started by mistake would have time to end and leave its
        // traces.
        Run(200);
        EXPECT_EQ(Count("run DoorUse"), 0);
        EXPECT_EQ(w.State().gameState(), GameState::Normal);
        EXPECT_EQ(Interaction().GetHotspotMovingTo(), nullptr);
    }
    // Checked after the loop: the disabled record has an assetFile, so the single warning is the
    // second case's.
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Hotspot 'Box' has an interaction without an assetFile"), 1u);
}

TEST_F(Room, ClickingWithoutAHotspotWarns)
{
    Load("");
    // Called directly, since no tap can bring about an interaction with a null hotspot in an empty
    // room.
    Interaction().ClickButton(InteractionType::Use, -1, -1, nullptr);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Cannot process Hotspot interaction, because no Hotspot was set!"), 1u);
}

// ---- Items on hotspots ----

TEST_F(Room, AnItemRunsItsRecordOrFallsThroughTheUnhandledListsInOrder)
{
    struct Case {
        const char* name;
        const char* hotspotFields;
        int item;
        SelectItemMode mode;
        bool itemHasOwnList;
        const char* expected;
    };
    // The key (1) has a working record and the bag (2) a disabled one, so choosing the item
    // decides whether the search for a fallback begins at all.
    const std::string inv = R"("provideInvInteraction": true, "invButtons": [{"invID": 1, "assetFile": "lists/DoorKey"},
                                   {"invID": 2, "assetFile": "lists/DoorKey", "isDisabled": true}])";
    const std::string unhandled = R"(, "provideUnhandledInvInteraction": true, "unhandledInvButton": {"assetFile": "lists/DoorOther"})";
    // From the second row on, each row leaves out the fallback that won before, so the next in
    // line must answer. The last two differ only in the mode, which picks between the inventory's
    // two lists.
    const Case cases[] = {
        {"own record", "", 1, SelectItemMode::Use, false, "run DoorKey"},
        {"disabled record falls to the hotspot's catch-all", "unhandled", 2, SelectItemMode::Use, false, "run DoorOther"},
        {"then the item's own unhandled list", "", 2, SelectItemMode::Use, true, "run KeyUnhandled"},
        {"then the inventory's list for use", "", 2, SelectItemMode::Use, false, "run BagUnhandled"},
        {"or for give", "", 2, SelectItemMode::Give, false, "run BagGive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "unhandled" is a mark in the table, not JSON; it is exchanged here for the catch-all
        // fields.
        Load(HotspotObject(30, "Chest", 4, 4, inv + (std::string(c.hotspotFields) == "unhandled" ? unhandled : "")));
        CarryItems();
        auto& defs = w.references->inventoryManager->items;
        if (c.itemHasOwnList)
            defs[1].unhandledActionList = List("KeyUnhandled");
        RuntimeInventory* inventory = KickStarter::runtimeInventory();
        // Both are set in every row, so the earlier rows also prove that a nearer list wins over
        // them.
        inventory->unhandledHotspot = List("BagUnhandled");
        inventory->unhandledGive = List("BagGive");
        Select(c.item, c.mode);
        trace.clear();
        Tap(4, 4);
        Run(5);
        // The pointer still rests on the chest, so it is selected again afterwards.
        EXPECT_EQ(trace, (Strings{"select Chest", "interact Chest", "deselect Chest", c.expected, "select Chest"}));
        defs[1].unhandledActionList.reset();
    }
}

TEST_F(Room, TheItemsOwnUnhandledListReceivesTheHotspotWhenAsked)
{
    // Without any fields the chest has no record and no catch-all, so the key's own list is the
    // first that can answer.
    Load(HotspotObject(30, "Chest", 4, 4, ""));
    CarryItems();
    auto list = List("KeyUnhandled");
    ActionParameter target(0);
    target.parameterType = ParameterType::SceneObject;
    // The list is given one scene object parameter with id 0 as the place to receive the hotspot.
    // The test keeps this pointer and reads the result from the same asset at the end.
    list->parameters = {target};
    w.references->inventoryManager->items[0].unhandledActionList = list;
    w.references->inventoryManager->passUnhandledHotspotAsParameter = true;
    Select(1);
    Tap(4, 4);
    Run(5);
    EXPECT_EQ(Count("run KeyUnhandled"), 1);
    EXPECT_EQ(list->parameters[0].sceneObject.Get(), w.world->Find("Chest"));
}

TEST_F(Room, AnItemThePlayerDoesNotCarryDoesNothing)
{
    Load(HotspotObject(30, "Chest", 4, 4, R"("provideInvInteraction": true, "invButtons": [{"invID": 1, "assetFile": "lists/DoorKey"}])"));
    CarryItems();
    // Item 7 is neither defined nor carried, so the call is made directly: it could not be
    // selected and tapped like the others.
    Interaction().UseInventoryOnHotspot(&Spot("Chest"), 7, true);
    Run(3);
    EXPECT_EQ(Count("interact Chest"), 0);
}

} // namespace
