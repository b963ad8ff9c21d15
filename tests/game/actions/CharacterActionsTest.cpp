// The character commands through the real runner in the demo's Ranch, on an NPC made in the scene.
#include "tests/game/actions/RanchWorld.h"

#include "framework/actions/library/CharacterActions.h"
#include "framework/actions/library/ObjectActions.h"
#include "framework/characters/NPC.h"
#include "framework/characters/Paths.h"

#include <vector>

using namespace Vask;
using ActionsTest::RanchWorld;

namespace {

class CharacterActions : public RanchWorld {
protected:
    void SetUp() override
    {
        // The base must go first, because it provides the world in which the objects below are
        // created.
        RanchWorld::SetUp();
        // On the Ranch's walkable ground, clear of the well.
        npc = MakeNPC("Walker", {0, -3, 0});
        marker = world.CreateObject("Marker");
        // Two units to the right of the walker at the same height, so a walk there should raise x
        // from 0 towards 2, and facing the marker means facing along positive x.
        marker->transform.SetPosition({2, -3, 0});
        Frames(1);
    }
    NPC* MakeNPC(const char* name, Engine::Vec3 at)
    {
        Engine::Object* o = world.CreateObject(name);
        o->transform.SetPosition(at);
        o->AddComponent<Paths>();
        return o->AddComponent<NPC>();
    }
    // Needs at least one node, as the path object is placed at the first. That node is read before
    // the list is moved into the component.
    Paths* MakePath(Vask_PathType type, std::vector<Engine::Vec3> nodes)
    {
        Engine::Object* o = world.CreateObject("Path");
        o->transform.SetPosition(nodes.front());
        auto* p = o->AddComponent<Paths>();
        p->nodes = std::move(nodes);
        p->pathType = type;
        return p;
    }
    // Reads the position afresh on each call, so it can be compared before and after frames have
    // run.
    Engine::Vec3 At() const { return npc->GetObject().transform.GetPosition(); }
    NPC* npc = nullptr;
    Engine::Object* marker = nullptr;
};

} // namespace

TEST_F(CharacterActions, MoveToPointWaitsForArrivalOrEndsWhenAlreadyThere)
{
    auto move = Make<ActionCharPathFind>();
    move->charToMove = npc;
    move->marker = marker;
    move->willWait = true;
    ActionList* list = NewList({move});
    list->Interact();
    Frames(10);
    EXPECT_TRUE(Running(list)) << "the walk takes longer than ten frames";
    // The limit of 600 frames, about ten seconds, turns a walk that never arrives into a failure
    // instead of a hang.
    ASSERT_TRUE(RunUntil([&] { return !Running(list); }, 600));
    // Walkers stop once within 1.1 - destinationAccuracy of their goal.
    EXPECT_LT(Engine::Distance(At(), marker->transform.GetPosition()), 1.1f);
    // From x = 0 towards 2, stopping up to 1.1 short means passing about 0.9; the bound of 0.85
    // leaves a little slack for drift off the straight line.
    EXPECT_GT(At().x, 0.85f);

    // Within 1.1 - destinationAccuracy of the marker: nothing to do.
    EXPECT_LE(FramesToEnd(NewList({move})), 1);
}

TEST_F(CharacterActions, MoveToPointWithATimeLimitTeleportsOrStops)
{
    // Thirty units away is much too far to walk in half a second, so the time limit decides how
    // both cases end.
    marker->transform.SetPosition({30, 0, 0});
    struct Case {
        ActionCharPathFind::OnReachTimeLimit onLimit;
        bool arrives;
    };
    for (Case c : {Case{ActionCharPathFind::OnReachTimeLimit::TeleportToDestination, true}, Case{ActionCharPathFind::OnReachTimeLimit::StopMoving, false}}) {
        SCOPED_TRACE(c.arrives ? "teleport" : "stop");
        // The first case leaves the character at the marker, so each one starts again from the
        // origin.
        npc->Teleport({0, 0, 0});
        auto move = Make<ActionCharPathFind>();
        move->charToMove = npc;
        move->marker = marker;
        move->willWait = true;
        move->doTimeLimit = true;
        move->maxTime = 0.5f;
        move->onReachTimeLimit = c.onLimit;
        int frames = FramesToEnd(NewList({move}));
        // The wait lasts as long as the limit, about 30 frames for 0.5 seconds, whichever way it
        // ends.
        EXPECT_GE(frames, 29);
        EXPECT_LE(frames, 32);
        // Compares two truths: the character must be on the marker after a teleport and must not
        // be there after a stop.
        EXPECT_EQ(Engine::Distance(At(), {30, 0, 0}) < 0.01f, c.arrives);
        // In both cases the character is left without a path, so it does not walk on once the list
        // has ended.
        EXPECT_EQ(npc->GetPath(), nullptr);
    }
}

TEST_F(CharacterActions, MoveAlongPathWaitsSkipsAndRefusesEndlessWaits)
{
    Paths* line = MakePath(Vask_PathType::ForwardOnly, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    auto walk = Make<ActionCharMove>();
    walk->charToMove = npc;
    walk->movePath = line;
    walk->willWait = true;
    ActionList* list = NewList({walk});
    list->Interact();
    Frames(5);
    EXPECT_TRUE(Running(list));
    // While the list waits, the character follows the very path it was given and not a copy.
    EXPECT_EQ(npc->GetPath(), line);
    ASSERT_TRUE(RunUntil([&] { return !Running(list); }, 600));
    EXPECT_LT(Engine::Distance(At(), {1, 1, 0}), 1.1f);

    // Skipping a forward path puts the character on its last node at once.
    npc->Teleport({0, 0, 0});
    ActionList* skipped = NewList({walk});
    skipped->Skip();
    // The tolerance is far tighter than after a walk, because skipping places the character on the
    // node instead of letting it stop short.
    EXPECT_LT(Engine::Distance(At(), {1, 1, 0}), 1e-4f);
    EXPECT_EQ(npc->GetPath(), nullptr);

    // Waiting on a path that never ends would hold the list for ever.
    Paths* loop = MakePath(Vask_PathType::Loop, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    auto circle = Make<ActionCharMove>();
    circle->charToMove = npc;
    circle->movePath = loop;
    circle->willWait = true;
    // The action gives up the wait but not the movement: the list ends within a frame, the warning
    // is logged, and the character still has the loop as its path.
    EXPECT_LE(FramesToEnd(NewList({circle})), 1);
    EXPECT_TRUE(log->Contains("Cannot pause while character moves along a linear path, as this will create an indefinite cutscene."));
    EXPECT_EQ(npc->GetPath(), loop);

    // Clears the loop from the character, so that the null path checked at the end shows that the
    // refused path was never taken up.
    auto stop = Make<ActionCharMove>();
    stop->charToMove = npc;
    stop->movePathMethod = ActionCharMove::MovePathMethod::StopMoving;
    stop->stopInstantly = true;
    ASSERT_TRUE(RunToEnd(NewList({stop})));
    EXPECT_EQ(npc->GetPath(), nullptr);

    // A path carried by a character is refused.
    auto other = Make<ActionCharMove>();
    other->charToMove = npc;
    // MakeNPC puts a Paths component on each character, so the carrier supplies a path that sits
    // on a character's own object.
    other->movePath = MakeNPC("Carrier", {5, 0, 0})->GetObject().GetComponent<Paths>();
    ASSERT_TRUE(RunToEnd(NewList({other})));
    EXPECT_TRUE(log->Contains("Can't follow a Path attached to a Character!"));
    EXPECT_EQ(npc->GetPath(), nullptr);
}

TEST_F(CharacterActions, FaceObjectAndDirection)
{
    auto face = Make<ActionCharFace>();
    face->charToMove = npc;
    face->faceObject = marker;
    face->isInstant = true;
    ASSERT_TRUE(RunToEnd(NewList({face})));
    // Above 0.99 the heading is within about eight degrees of straight right.
    EXPECT_GT(npc->GetForward().x, 0.99f) << "the marker lies to the right";

    auto left = Make<ActionCharFaceDirection>();
    left->charToMove = npc;
    left->direction = CharDirection::Left;
    // The list should run until the turn is complete, which is why the character must no longer be
    // turning once it has ended.
    left->willWait = true;
    ActionList* list = NewList({left});
    list->Interact();
    ASSERT_TRUE(RunUntil([&] { return !Running(list); }, 300));
    EXPECT_FALSE(npc->IsTurning());
    EXPECT_LT(npc->GetForward().x, -0.99f);
}

TEST_F(CharacterActions, FollowTeleportAndRename)
{
    NPC* leader = MakeNPC("Leader", {-3, 0, 0});
    auto follow = Make<ActionCharFollow>();
    follow->npcToMove = npc;
    follow->charToFollow = leader;
    ASSERT_TRUE(RunToEnd(NewList({follow})));
    EXPECT_EQ(npc->followTarget.Get(), leader);
    // The test sets no distance, so 15 comes from the action's own default and shows that it is
    // passed on to the character.
    EXPECT_EQ(npc->followDistanceMax, 15);

    auto self = Make<ActionCharFollow>();
    self->npcToMove = leader;
    self->charToFollow = leader;
    ASSERT_TRUE(RunToEnd(NewList({self})));
    // The leader had no target before, so null means that the request was ignored.
    EXPECT_EQ(leader->followTarget.Get(), nullptr) << "an NPC never follows itself";

    auto stop = Make<ActionCharFollow>();
    stop->npcToMove = npc;
    stop->followType = ActionCharFollow::FollowType::StopFollowing;
    ASSERT_TRUE(RunToEnd(NewList({stop})));
    EXPECT_EQ(npc->followTarget.Get(), nullptr);

    auto teleport = Make<ActionTeleport>();
    // This action moves any object, so it is given the character's object and not the NPC
    // component.
    teleport->obToMove = &npc->GetObject();
    teleport->teleporter = marker;
    ASSERT_TRUE(RunToEnd(NewList({teleport})));
    EXPECT_LT(Engine::Distance(At(), marker->transform.GetPosition()), 1e-4f);

    auto rename = Make<ActionCharRename>();
    rename->_char = npc;
    rename->newName = "Stranger";
    ASSERT_TRUE(RunToEnd(NewList({rename})));
    EXPECT_EQ(npc->GetName(0), "Stranger");
    // The same action runs again with its name cleared, and the earlier name has to survive.
    rename->newName = "";
    ASSERT_TRUE(RunToEnd(NewList({rename})));
    EXPECT_EQ(npc->GetName(0), "Stranger") << "an empty name changes nothing";
}
