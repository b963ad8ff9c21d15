/*
 * Drives characters along paths in small test scenes and checks where they stop, how they brake
 * and turn, and when their routes are planned again. The tests build a scene from JSON text, give
 * a character a path, a point or a state, and then step the world by whole frames, since movement,
 * pauses and countdowns advance only there. Results are read from the character itself: its path,
 * target node, state and speed. The distance left when a path ends is caught through an event,
 * because by the time a wait returns the character may already have braked further.
 */
#include "tests/framework/characters/CharFixture.h"

#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListManager.h"
#include "framework/core/EventManager.h"

#include <cmath>

namespace {

using CharState = Vask::CharState;
using Engine::Vec3;

class CharMotion : public CharTest::CharWorld {
protected:
    /// Distance from the walker to the given point when its path ended.
    float endDistance = -1;
    // Path ends seen since the last WatchEnd. The handler does not look at which character ended,
    // so only one watched walk should finish at a time.
    int endCount = 0;
    // Read by the handler when the event fires, not when it is added, so a later WatchEnd
    // redirects the handler that is already in place.
    Vec3 endTarget;
    void WatchEnd(const Vec3& target)
    {
        endTarget = target;
        endCount = 0;
        // One handler serves the whole test. A second one would count each end twice, and the
        // runner's check for exactly one end would see two.
        if (watching)
            return;
        watching = true;
        Vask::EventManager::OnCharacterEndPath.Add([this](Vask::Char* c, Vask::Paths*) {
            endDistance = Engine::Distance(c->GetTransform().GetPosition(), endTarget);
            ++endCount;
        });
    }
    bool watching = false;
};

// The walker finishes before the runner is sent off, so the two ends cannot be mixed up in the
// shared handler.
TEST_F(CharMotion, WalkingAndRunningArriveWithinTheirRadius)
{
    Load(CharTest::Character("Walker", "NPC", "[0, 0, 0]") + "," + CharTest::Character("Runner", "NPC", "[0, 5, 0]"));
    Vask::NPC* walker = Get<Vask::NPC>("Walker");
    Vask::NPC* runner = Get<Vask::NPC>("Runner");
    // The two flags are running, then pathfinding. With the second one false the character goes
    // straight to the point, yet it still counts as pathfinding.
    walker->MoveToPoint({10, 0, 0}, false, false);
    EXPECT_TRUE(walker->IsPathfinding());
    EXPECT_FLOAT_EQ(walker->pathfindUpdateTime, -1); // a straight move is never re-planned
    WatchEnd({10, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return !walker->GetPath(); }));
    EXPECT_LT(endDistance, 1.1f);
    EXPECT_GT(endDistance, 1.0f); // stops at the radius, not on the node
    // Ending the path only starts the braking. The character keeps some speed for a few more
    // frames, so Idle has to be waited for separately.
    EXPECT_EQ(walker->charState, CharState::Decelerate);
    ASSERT_TRUE(StepUntil([&] { return walker->charState == CharState::Idle; }, 20));
    EXPECT_FLOAT_EQ(walker->moveSpeed, 0);
    // The own path is emptied and not remembered.
    EXPECT_TRUE(walker->GetOwnPath()->nodes.empty());
    EXPECT_EQ(walker->GetLastPath(), nullptr);

    // Running: 1.1 × (defaults 2.4) = 2.64, with the walk kept beyond the run threshold.
    WatchEnd({0, 15, 0});
    runner->MoveToPoint({0, 15, 0}, true, false);
    ASSERT_TRUE(StepUntil([&] { return !runner->GetPath(); }));
    // The end is noticed on the first frame inside the radius, so the distance lies a little below
    // 2.64. The lower bound leaves room for what a running character covers in a frame.
    EXPECT_LT(endDistance, 2.64f);
    EXPECT_GT(endDistance, 2.2f);
    EXPECT_EQ(endCount, 1);
}

TEST_F(CharMotion, VerticalWalkingIsSlowerAndRetroMovesAtConstantSpeed)
{
    Load(CharTest::Character("A", "NPC", "[0, 0, 0]") + "," + CharTest::Character("B", "NPC", "[0, 10, 0]") + "," +
         CharTest::Character("Retro", "NPC", "[20, 0, 0]", R"("retroPathfinding": true)"));
    // Both targets are 100 units from their start, far enough that neither walker arrives or
    // brakes in the measured second, and the two distances differ only by direction.
    Get("A")->MoveToPoint({100, 0, 0});
    Get("B")->MoveToPoint({0, 110, 0});
    Get("Retro")->MoveToPoint({30, 0, 0});
    // 50 frames of 0.02 s make one second, so the distance covered is also the average speed in
    // units per second.
    w.Step(0.02f, 50);
    const float horizontal = Position("A").x;
    const float vertical = Position("B").y - 10;
    EXPECT_GT(horizontal, 1.0f);
    EXPECT_NEAR(vertical / horizontal, 0.7f, 0.02f); // the scene's vertical reduction factor
    EXPECT_FLOAT_EQ(Position("A").z, 0);
    // Constant walking speed from the first frame: 2 units per second, no easing.
    const float retro = Position("Retro").x - 20;
    EXPECT_NEAR(retro, 2.0f, 0.05f);
    // The ordinary walker spent part of the second speeding up, so it must trail the one that had
    // full speed from its first frame.
    EXPECT_GT(retro, horizontal);
    ASSERT_TRUE(StepUntil([&] { return !Get("Retro")->GetPath(); }));
    // Retro movement ends on the point itself, where the ordinary walk stops about one unit short
    // at its radius.
    EXPECT_LT(std::fabs(Position("Retro").x - 30), 0.01f);
    EXPECT_EQ(Get("Retro")->charState, CharState::Idle); // halts rather than braking
}

TEST_F(CharMotion, SpriteCharactersBrakeThreeTimesFasterWithAccelerationAsDefault)
{
    Load(CharTest::Character("A", "NPC", "[0, 0, 0]") + "," + CharTest::Character("B", "NPC", "[0, 5, 0]", R"("deceleration": 2)"));
    for (const char* name : {"A", "B"}) {
        Vask::Char* c = Get(name);
        // Speed and state are set by hand, so braking starts from a known value without any path.
        c->moveSpeed = 1;
        c->charState = CharState::Decelerate;
    }
    // A brakes at 3 × acceleration 6 (2/18 s), B at 3 × 2 (1/3 s).
    w.Step(0.02f, 7);
    // 7 frames are 0.14 s, past A's 0.11 s but short of B's 0.33 s. The 12 frames below bring the
    // total to 0.38 s, which is past B's time as well.
    EXPECT_EQ(Get("A")->charState, CharState::Idle);
    EXPECT_FLOAT_EQ(Get("A")->moveSpeed, 0);
    EXPECT_EQ(Get("B")->charState, CharState::Decelerate);
    EXPECT_GT(Get("B")->moveSpeed, 0);
    w.Step(0.02f, 12);
    EXPECT_EQ(Get("B")->charState, CharState::Idle);
    // Custom is never left by braking.
    Get("A")->charState = CharState::Custom;
    Get("A")->moveSpeed = 1;
    // 0.2 s is longer than A needs to brake, so the speed reaches zero while the state stays as it
    // was set.
    w.Step(0.02f, 10);
    EXPECT_EQ(Get("A")->charState, CharState::Custom);
    EXPECT_FLOAT_EQ(Get("A")->moveSpeed, 0);
}

TEST_F(CharMotion, SetPathEdgeCasesAndEvents)
{
    // Node 0 is the path object's own position. "Here" therefore has one node, right under the
    // character, and "Line" has nodes at 0, 4 and 8.
    Load(CharTest::Character("C", "NPC", "[0, 0, 0]") + "," + CharTest::PathObject("Here", "[0, 0, 0]", "") + "," +
         CharTest::PathObject("Line", "[0, 0, 0]", "[4, 0, 0], [8, 0, 0]", R"("pathType": 2)"));
    Vask::Char* c = Get("C");
    int setCount = 0;
    Vask::EventManager::OnCharacterSetPath.Add([&](Vask::Char*, Vask::Paths*) { ++setCount; });
    // A path whose only node is where the character stands does not start.
    c->SetPath(PathOf("Here"), Vask::PathSpeed::Walk);
    EXPECT_EQ(c->GetPath(), nullptr);
    EXPECT_EQ(setCount, 0);
    // An empty route leaves the character where it is.
    c->MoveAlongPoints({}, false);
    EXPECT_EQ(c->GetPath(), nullptr);

    c->SetPath(PathOf("Line"), Vask::PathSpeed::Run);
    // The event fires only for a path that really starts, so the refused path above left the count
    // at zero.
    EXPECT_EQ(setCount, 1);
    // The walk begins at node 0 even though the character already stands there; the target moves
    // on once frames are stepped.
    EXPECT_EQ(c->GetTargetNode(), 0);
    EXPECT_TRUE(c->isRunning);
    w.Step(0.02f, 30);
    // Halting remembers a scene path for resuming.
    const int target = c->GetTargetNode();
    EXPECT_GE(target, 1);
    c->Halt();
    EXPECT_EQ(c->charState, CharState::Idle);
    EXPECT_FLOAT_EQ(c->moveSpeed, 0);
    // A scene path is kept together with its target node, unlike the character's own path, which
    // is emptied when a move to a point ends.
    EXPECT_EQ(c->GetLastPath(), PathOf("Line"));
    EXPECT_EQ(c->GetLastTargetNode(), target);
    c->ResumeLastPath();
    EXPECT_EQ(c->GetPath(), PathOf("Line"));
    EXPECT_EQ(c->GetTargetNode(), target);
    // A target node beyond the path ends it with a warning.
    c->SetPath(PathOf("Line"), Vask::PathSpeed::Walk, 7, 6);
    w.Step();
    EXPECT_EQ(c->GetPath(), nullptr);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "cannot reach node 7"), 1u);
    // Ending only a named path.
    c->SetPath(PathOf("Line"));
    // Naming a path the character is not on must leave the current walk alone.
    c->EndPath(PathOf("Here"));
    EXPECT_EQ(c->GetPath(), PathOf("Line"));
}

TEST_F(CharMotion, NodePauseWaitsAndPingPongNeverEnds)
{
    Load(CharTest::Character("C", "NPC", "[0, 0, 0]") + "," +
         CharTest::PathObject("Line", "[0, 0, 0]", "[3, 0, 0]", R"("pathType": 1, "nodePause": 1)"));
    Vask::Char* c = Get("C");
    c->SetPath(PathOf("Line"));
    // Waiting for target 1 first keeps a halt at the starting node from being taken for the pause
    // at the far end.
    ASSERT_TRUE(StepUntil([&] { return c->GetTargetNode() == 1; }));
    ASSERT_TRUE(StepUntil([&] { return c->IsMovingAlongPath() == false; }));
    EXPECT_EQ(c->charState, CharState::Decelerate);
    // Still paused half a second later; moving again after the second.
    w.Step(0.02f, 25);
    EXPECT_FALSE(c->IsMovingAlongPath());
    // Half of the one-second pause is already spent, so 60 frames are ample. The target is then 0,
    // because the walk has turned round.
    ASSERT_TRUE(StepUntil([&] { return c->IsMovingAlongPath(); }, 60));
    EXPECT_EQ(c->GetTargetNode(), 0);
    // Bounces back and forth for ever.
    ASSERT_TRUE(StepUntil([&] { return c->GetTargetNode() == 1 && c->IsMovingAlongPath(); }));
    EXPECT_EQ(c->GetPath(), PathOf("Line"));
}

TEST_F(CharMotion, PlayerInGameplayWalksAnyPathForwardToItsEnd)
{
    w.settings->movementMethod = Vask::MovementMethod::PointAndClick;
    Load(CharTest::Character("Hero", "Player", "[0, 0, 0]", "", "Player") + "," +
         CharTest::PathObject("Loop", "[0, 0, 0]", "[3, 0, 0], [3, 3, 0]", R"("pathType": 0)"));
    Vask::Player* p = Get<Vask::Player>("Hero");
    // The forward-only rule applies to a player during gameplay, so the test would prove nothing
    // in another state.
    ASSERT_TRUE(w.State().IsInGameplay());
    p->SetPath(PathOf("Loop"));
    ASSERT_TRUE(StepUntil([&] { return !p->GetPath(); }));
    EXPECT_LT(Engine::Distance(Position("Hero"), {3, 3, 0}), 1.1f);
    // The looping path would send an NPC from node 2 back to node 0. The player ends there
    // instead, and 2 is remembered as the last target.
    EXPECT_EQ(p->GetLastTargetNode(), 2);
}

TEST_F(CharMotion, TurningIsGradualAndInstantTurnsSnap)
{
    Load(CharTest::Character("C", "NPC", "[0, 0, 0]") + "," + CharTest::Character("Flat", "NPC", "[5, 0, 0]", R"("turn2DCharactersIn3DSpace": false)"));
    Vask::Char* c = Get("C");
    // Forward starts up the screen (0, 0, 1); look right.
    c->SetLookDirection({1, 0, 0}, false);
    w.Step();
    // One frame must not complete the turn; finishing here would mean it had snapped.
    EXPECT_TRUE(c->IsTurning());
    ASSERT_TRUE(StepUntil([&] { return !c->IsTurning(); }, 50));
    EXPECT_NEAR(c->GetForward().x, 1, 0.01f);
    EXPECT_NEAR(Engine::Quat::Angle(c->GetTransform().GetRotation(), c->GetRotation()), 0, 0.1f);
    // Left in one step when instant.
    c->SetLookDirection({-1, 0, 0}, true);
    // No frame is stepped first: an instant turn takes effect inside the call and leaves no turn
    // pending.
    EXPECT_NEAR(c->GetForward().x, -1, 1e-4f);
    EXPECT_FALSE(c->IsTurning());
    // A flat sprite keeps its object unrotated but still tracks its facing.
    Vask::Char* flat = Get("Flat");
    EXPECT_FALSE(flat->CanPhysicallyRotate());
    // 90 degrees takes forward from (0, 0, 1) to (1, 0, 0). Only the tracked facing changes, while
    // the object's own rotation stays at identity.
    flat->SetRotation(90.0f);
    EXPECT_NEAR(flat->GetForward().x, 1, 1e-4f);
    EXPECT_NEAR(Engine::Quat::Angle(flat->GetTransform().GetRotation(), Engine::Quat::Identity()), 0, 0.01f);
}

TEST_F(CharMotion, ZeroAccelerationIsRaisedAtLoadAndHoldingNeedsABone)
{
    Load(CharTest::Character("C", "NPC", "[0, 0, 0]", R"("acceleration": 0)") + R"(, {"name": "Cup"}, {"name": "Hand"})");
    Vask::Char* c = Get("C");
    EXPECT_GT(c->acceleration, 0);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "would never move"), 1u);
    c->MoveToPoint({3, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return Position("C").x > 0.01f; }, 200));

    Engine::Object* cup = w.world->Find("Cup");
    EXPECT_FALSE(c->HoldObject(nullptr, Vask::Hand::Left));
    // Without a bone the call returns false but still records the cup as held, so a false result
    // does not mean that the hand is empty.
    EXPECT_FALSE(c->HoldObject(cup, Vask::Hand::Right));
    EXPECT_EQ(c->rightHandHeldObject.Get(), cup);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Info, "Cannot parent object - no hand bone found."), 1u);
    c->leftHandBone = w.world->Find("Hand");
    EXPECT_TRUE(c->HoldObject(cup, Vask::Hand::Left));
    // With a bone assigned the same call succeeds, and the cup becomes a child of that bone.
    EXPECT_EQ(cup->Parent(), w.world->Find("Hand"));
}

} // namespace

namespace {

class CharRoutes : public CharTest::CharWorld {};

TEST_F(CharRoutes, LoopTeleportsToItsStartAndRoutesReplanOnTheirCountdown)
{
    Load(CharTest::Character("C", "NPC", "[0, 0, 0]") + "," + CharTest::Character("D", "NPC", "[0, 5, 0]") + "," +
         CharTest::PathObject("Loop", "[0, 0, 0]", "[2, 0, 0]", R"("pathType": 0, "teleportToStart": true)"));
    Vask::Char* c = Get("C");
    bool wentOut = false;
    c->SetPath(PathOf("Loop"));
    // Node 0 is reached at once, then node 1; then back to the start by teleport, still on the path.
    ASSERT_TRUE(StepUntil([&] {
        // The character starts at x = 0, where the second condition already holds. Remembering
        // that it went out makes the wait end on the return rather than on the first frame.
        wentOut = wentOut || Position("C").x > 0.5f;
        return wentOut && Position("C").x < 0.1f; // moved on from the start in the same frame
    }, 400));
    EXPECT_EQ(c->GetPath(), PathOf("Loop"));
    EXPECT_EQ(c->GetTargetNode(), 1);
    EXPECT_NEAR(c->GetForward().x, 1, 1e-3f); // faces node 1 at once

    // A re-plan every half second; the countdown restarts each time.
    w.settings->pathfindUpdateFrequency = 0.5f;
    Vask::Char* d = Get("D");
    d->MoveToPoint({20, 5, 0}, false, true);
    EXPECT_FLOAT_EQ(d->pathfindUpdateTime, 0.5f);
    // 0.4 s of the 0.5 s pass, leaving about 0.1. The next 0.2 s cross zero and restart the
    // countdown, leaving about 0.4, hence the bounds 0.2 and 0.3.
    w.Step(0.02f, 20);
    EXPECT_LT(d->pathfindUpdateTime, 0.2f);
    w.Step(0.02f, 10);
    EXPECT_GT(d->pathfindUpdateTime, 0.3f);
    EXPECT_TRUE(d->IsPathfinding());
    // Straight moves and cancelled re-plans stay disabled.
    d->MoveToPoint({20, 5, 0}, false, false);
    // Asking for a new plan must not switch the countdown on for a straight move; it stays at -1.
    d->RecalculateActivePathfind();
    EXPECT_FLOAT_EQ(d->pathfindUpdateTime, -1);
}

TEST_F(CharRoutes, KinematicBodyMovesInThePhysicsStep)
{
    Load(R"({"name": "C", "position": [0, 0, 0], "components": [{"$type": "Rigidbody2D", "bodyType": 1}, {"$type": "NPC",
         "useRigidbody2DForMovement": true}, {"$type": "Paths"}]})");
    Vask::Char* c = Get("C");
    c->MoveToPoint({10, 0, 0});
    w.Step(0.02f, 30);
    // In 0.6 s a walk at 2 units per second covers at most 1.2. The upper bound would catch
    // movement applied twice, the lower one a body that is not driven at all.
    EXPECT_GT(Position("C").x, 0.3f);
    EXPECT_LT(Position("C").x, 1.3f);
}

} // namespace

namespace {

class NodeCommands : public CharTest::CharWorld {};

TEST_F(NodeCommands, PauseWithARunningListNeverResumesOnTheClock)
{
    // Builds a scene object whose cutscene is a single pause, so the given time is how long the
    // list keeps running.
    auto cutscene = [](int id, const std::string& name, float time) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name +
               R"(", "components": [{"$type": "Cutscene", "actions": [{"$type": "ActionPause", "timeToPause": )" + std::to_string(time) +
               "}]}]}";
    };
    // The node commands line up with the nodes by index. Only node 1, the middle one, starts a
    // cutscene, found by its object ID.
    Load(CharTest::Character("C", "NPC", "[0, 0, 0]") + "," + cutscene(80, "Long", 100) + "," + cutscene(81, "Short", 0.5f) + "," +
         CharTest::PathObject("Line", "[0, 0, 0]", "[2, 0, 0], [4, 0, 0]",
                              R"("nodeCommands": [{}, {"cutscene": 80}, {}])") + "," +
         CharTest::PathObject("Other", "[0, 0, 0]", "[2, 0, 0], [4, 0, 0]", R"("nodeCommands": [{}, {"cutscene": 81}, {}])"));
    Vask::Char* c = Get("C");
    c->SetPath(PathOf("Line"));
    ASSERT_TRUE(StepUntil([&] { return !c->IsMovingAlongPath(); }, 200));
    Vask::ActionList* longList = w.world->Find("Long")->GetComponent<Vask::ActionList>();
    EXPECT_TRUE(Vask::KickStarter::actionListManager()->IsListRunning(longList));
    // Three seconds pass while the list still has most of its 100 seconds to run. A resume driven
    // by the pause timer would show up here.
    w.Step(0.02f, 150); // well past the node pause of 0
    EXPECT_FALSE(c->IsMovingAlongPath());
    EXPECT_EQ(c->GetTargetNode(), 1);

    // A list that finishes lets the walk go on.
    c->SetPath(PathOf("Other"));
    ASSERT_TRUE(StepUntil([&] { return c->GetTargetNode() == 1 && !c->IsMovingAlongPath(); }, 300));
    ASSERT_TRUE(StepUntil([&] { return c->IsMovingAlongPath(); }, 100));
    // The target moves on to node 2 only once the half-second list has finished.
    EXPECT_EQ(c->GetTargetNode(), 2);
}

} // namespace

namespace {

class CharSpeech : public CharTest::CharWorld {};

TEST_F(CharSpeech, AnchorAndName)
{
    Load(CharTest::Character("C", "NPC", "[1, 2, 0]") + R"(, {"id": 90, "name": "Above", "position": [1, 4, 0]})");
    Vask::Char* c = Get("C");
    EXPECT_EQ(c->GetName(), "C");
    c->SetName("Clara", 12);
    EXPECT_EQ(c->GetName(), "Clara");
    EXPECT_EQ(c->lineID, 12);
    // Without a sprite or placement: the character's position.
    EXPECT_FLOAT_EQ(c->GetSpeechWorldPosition().y, 2);
    // The placement is looked up at each request, so the speech height changes from 2 to 4 at
    // once, without stepping a frame.
    c->speechMenuPlacement = w.world->Find("Above");
    EXPECT_FLOAT_EQ(c->GetSpeechWorldPosition().y, 4);
}

} // namespace
