// Non-player characters' records: what RememberNPC writes and what it restores, in the demo's Ranch.
#include "tests/game/actions/RanchWorld.h"

#include "framework/characters/NPC.h"
#include "framework/characters/Paths.h"
#include "framework/characters/Player.h"
#include "framework/save/ConstantID.h"
#include "framework/interaction/Hotspot.h"
#include "framework/save/RememberData.h"
#include "framework/save/RememberNPC.h"
#include "framework/save/RememberTransform.h"
#include "framework/save/Serializer.h"

using namespace Vask;
using ActionsTest::RanchWorld;

namespace {

// Builds characters from bare components in the loaded Ranch, saves them, disturbs the saved
// values and loads the record again, so that whatever comes back must have come from the record.
// Links between objects pass through constant IDs: a leader, a route and a holding character are
// each stored as a number and looked up again on load. Records written by hand cover what a save
// here would not produce, such as a path ID that no object has.
class CharacterRecords : public RanchWorld {
protected:
    // Paths, Hotspot and RememberNPC are in place before NPC is added. The id goes on the
    // RememberNPC, and it is the number by which other records refer to this character.
    NPC* MakeNPC(const char* name, int id, Engine::Vec3 at)
    {
        Engine::Object* o = world.CreateObject(name);
        o->transform.SetPosition(at);
        o->AddComponent<Paths>();
        o->AddComponent<Hotspot>();
        auto* remember = o->AddComponent<RememberNPC>();
        remember->constantID = id;
        return o->AddComponent<NPC>();
    }
    static RememberNPC* Remember(NPC* npc) { return npc->GetObject().GetComponent<RememberNPC>(); }
};

} // namespace

// Runs three rounds on one character: following a leader, walking a node path, and being handed a
// record of the wrong kind. Each round starts from the state the last one left.
TEST_F(CharacterRecords, AnNPCComesBackAsItWasSaved)
{
    NPC* mom = MakeNPC("Walker", 9001, {1, 2, 0});
    NPC* leader = MakeNPC("Leader", 9002, {-4, 0, 0});
    Engine::Object* pathObject = world.CreateObject("Route");
    pathObject->AddComponent<ConstantID>()->constantID = 9003;
    auto* route = pathObject->AddComponent<Paths>();
    // Three nodes make index 2, used as the target below, the last one of the route.
    route->nodes = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
    Frames(1);

    // Each value set here differs from the one set before the load, for example 42 against -1 and
    // 3.5 against 1, so a field the load skipped would show.
    mom->SetName("Auntie", 42);
    mom->walkSpeedScale = 3.5f;
    mom->idleAnimSprite = "rest";
    mom->GetObject().GetComponent<Hotspot>()->isOn = false;
    mom->FollowAssign(leader, false, 2, 1, 15, true, false);
    const std::string text = Remember(mom)->SaveData();
    std::optional<NPCData> record = Serializer::LoadScriptData<NPCData>(text);
    // The optional is dereferenced from here on, so the test has to stop if the text did not
    // parse.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->objectID, 9001);
    EXPECT_FALSE(record->isOn);
    EXPECT_EQ(record->speechLabel, "Auntie");
    EXPECT_EQ(record->followTargetID, 9002);
    EXPECT_FLOAT_EQ(record->LocY, 2);

    // Everything changes; then the record is applied again.
    mom->SetName("Someone", -1);
    mom->walkSpeedScale = 1;
    mom->idleAnimSprite = "idle";
    // Following must end here, or the leader found after the load could simply be the one assigned
    // earlier.
    mom->StopFollowing();
    mom->GetObject().GetComponent<Hotspot>()->isOn = true;
    // About 10.6 units from the saved place, far beyond the tolerance of the distance check below.
    mom->Teleport({9, 9, 0});
    Remember(mom)->LoadData(text);
    EXPECT_EQ(mom->GetName(0), "Auntie");
    EXPECT_EQ(mom->lineID, 42);
    EXPECT_FLOAT_EQ(mom->walkSpeedScale, 3.5f);
    EXPECT_EQ(mom->idleAnimSprite, "rest");
    EXPECT_EQ(mom->followTarget.Get(), leader);
    EXPECT_TRUE(mom->followFaceWhenIdle);
    EXPECT_FALSE(mom->GetObject().GetComponent<Hotspot>()->isOn);
    EXPECT_LT(Engine::Distance(mom->GetObject().transform.GetPosition(), {1, 2, 0}), 1e-4f);

    // A node path is found again by its constant ID, with its nodes.
    mom->StopFollowing();
    // The two numbers differ, so the later check for node 2 cannot be met by the other argument.
    mom->SetPath(route, 2, 1);
    const std::string walking = Remember(mom)->SaveData();
    // Drops the walk, so the path and node read after the load come from the record.
    mom->Halt();
    Remember(mom)->LoadData(walking);
    EXPECT_EQ(mom->GetPath(), route);
    EXPECT_EQ(mom->GetTargetNode(), 2);

    // A record of another kind is not this component's.
    Remember(mom)->LoadData(Serializer::SaveScriptData(HotspotData{}));
    // The route from the load before is still set, so the text of a HotspotData did not replace
    // it.
    EXPECT_EQ(mom->GetPath(), route);
}

TEST_F(CharacterRecords, FollowingThePlayerAndMissingObjects)
{
    // Beside the Ranch's player, within the follow distance, so following asks for no walk.
    NPC* npc = MakeNPC("Walker", 9001, {0, -2.4f, 0});
    Frames(1);
    // Filled in by hand instead of by SaveData, so that it can name a path that does not exist.
    NPCData followsPlayer;
    followsPlayer.objectID = 9001;
    followsPlayer.isOn = true;
    followsPlayer.followTargetIsPlayer = true;
    // With followTargetIsPlayer set the target comes from the running game's player, so no ID is
    // needed.
    followsPlayer.followTargetID = 0;
    followsPlayer.followFrequency = 2;
    followsPlayer.followDistance = 1;
    followsPlayer.followDistanceMax = 10;
    followsPlayer.LocY = -2.4f;
    // No object made here has this ID, so the lookup fails, warns and leaves the character without
    // a path.
    followsPlayer.pathID = 123456;
    followsPlayer.walkSpeed = 2;
    followsPlayer.ScaleX = followsPlayer.ScaleY = followsPlayer.ScaleZ = 1;
    Remember(npc)->LoadData(Serializer::SaveScriptData(followsPlayer));
    EXPECT_TRUE(log->Contains("Trying to assign a path for NPC Walker, but the path was not found - was it deleted?", Engine::LogLevel::Warning));
    EXPECT_EQ(npc->GetPath(), nullptr) << "stays halted";
    // Both outcomes are accepted, depending on whether the scene has a player. Either way the
    // missing path does not keep the follow part of the record from being handled.
    if (Player* player = KickStarter::player()) {
        EXPECT_EQ(npc->followTarget.Get(), player);
        EXPECT_TRUE(npc->followTargetIsPlayer);
    } else {
        EXPECT_EQ(npc->followTarget.Get(), nullptr) << "no player to follow: following stops";
        EXPECT_FALSE(npc->followTargetIsPlayer);
    }

    // A record with savePrevented restores nothing but keeps the flag for the next save.
    NPCData prevented = followsPlayer;
    prevented.savePrevented = true;
    // Only this record carries the name, so its absence after the load shows that the record was
    // not applied.
    prevented.speechLabel = "Nobody";
    Remember(npc)->LoadData(Serializer::SaveScriptData(prevented));
    EXPECT_NE(npc->GetName(0), "Nobody");
    EXPECT_TRUE(Remember(npc)->savePrevented);
    // Saves once more and parses the result, since the flag has to reach the next record and not
    // just the component.
    std::optional<NPCData> again = Serializer::LoadScriptData<NPCData>(Remember(npc)->SaveData());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->savePrevented);
}

// A held object is stored by the character's ID and the hand, not by the bone it hangs from; the
// bone has no constant ID here.
TEST_F(CharacterRecords, AnObjectHeldInAHandIsHeldThereAgain)
{
    NPC* holder = MakeNPC("Holder", 9010, {2, 0, 0});
    Engine::Object* hand = world.CreateObject("RightHand");
    hand->SetParent(&holder->GetObject());
    holder->rightHandBone = hand;
    Engine::Object* cup = world.CreateObject("Cup");
    auto* remember = cup->AddComponent<RememberTransform>();
    remember->constantID = 9011;
    remember->saveParent = true;
    ASSERT_TRUE(holder->HoldObject(cup, Hand::Right));

    TransformData data = remember->SaveTransformData();
    EXPECT_EQ(data.parentID, 9010);
    EXPECT_TRUE(data.parentIsNPC);
    EXPECT_FALSE(data.parentIsPlayer);
    EXPECT_EQ(data.heldHand, Hand::Right);

    // Both links are cut, the cup's parent and the holder's own reference, because the load has to
    // restore both.
    cup->SetParent(nullptr);
    holder->rightHandHeldObject.Reset();
    remember->LoadTransformData(data);
    EXPECT_EQ(cup->Parent(), hand);
    EXPECT_EQ(holder->rightHandHeldObject.Get(), cup);
}
