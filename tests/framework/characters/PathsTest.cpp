/*
 * Checks the timed value change used for easing and the rules by which a path picks its next node.
 * The lerp is tested by itself with explicit time steps, while the paths come from loaded scenes
 * and are asked directly for nodes, with no character walking them.
 */
#include "tests/framework/characters/CharFixture.h"

#include "framework/characters/LerpUtils.h"

namespace {

using Vask::Vask_PathType;

TEST(FloatLerp, EasedChangeTakesTwoOverSpeedAndRestartsOnNewTarget)
{
    Vask::LerpUtils::FloatLerp lerp;
    // Speed 6: one change in 1/3 s; eased, so more than half way at half time.
    float v = 0;
    v = lerp.Update(v, 1, 6, 1.0f / 6);
    EXPECT_NEAR(v, 0.75f, 1e-5f); // p = 0.5 -> 1 - 0.25
    v = lerp.Update(v, 1, 6, 1.0f / 6);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_FALSE(lerp.isRunning);

    Vask::LerpUtils::FloatLerp linear(true);
    // A change takes 2 / speed seconds, here 1 s, so half a second of the linear form covers half
    // of 10.
    v = linear.Update(0, 10, 2, 0.5f);
    EXPECT_NEAR(v, 5, 1e-5f);
    // A new target restarts from the current value.
    v = linear.Update(v, 0, 2, 0.5f);
    EXPECT_NEAR(v, 2.5f, 1e-5f);
    // Arriving while running stops the lerp on its stored target; a lerp at rest leaves the value alone.
    EXPECT_FLOAT_EQ(linear.Update(0, 0, 2, 0.1f), 0);
    EXPECT_FALSE(linear.isRunning);
    EXPECT_FLOAT_EQ(linear.Update(3, 3, 2, 0.5f), 3);
}

class PathNodes : public CharTest::CharWorld {};

TEST_F(PathNodes, NextNodeByTypeAndForPlayer)
{
    Load(CharTest::PathObject("P", "[0, 0, 0]", "[1, 0, 0], [2, 0, 0], [3, 0, 0]") + "," + CharTest::PathObject("One", "[5, 5, 0]", ""));
    Vask::Paths* p = PathOf("P");
    ASSERT_EQ(p->nodes.size(), 4u);
    struct Case {
        Vask_PathType type;
        // An expected value of -1 means that there is no next node and the path ends.
        int current, previous, expected;
    };
    // Ping-pong finds its direction from the previous node: at 2 coming from 3 it goes on to 1,
    // and at 1 coming from 0 it goes on to 2.
    for (Case c : {Case{Vask_PathType::ForwardOnly, 2, 1, 3}, Case{Vask_PathType::ForwardOnly, 3, 2, -1},
                   Case{Vask_PathType::Loop, 3, 2, 0}, Case{Vask_PathType::ReverseOnly, 2, 3, 1},
                   Case{Vask_PathType::ReverseOnly, 0, 1, -1}, Case{Vask_PathType::PingPong, 3, 2, 2},
                   Case{Vask_PathType::PingPong, 2, 3, 1}, Case{Vask_PathType::PingPong, 0, 1, 1},
                   Case{Vask_PathType::PingPong, 1, 0, 2}}) {
        p->pathType = c.type;
        EXPECT_EQ(p->GetNextNode(c.current, c.previous, false), c.expected) << static_cast<int>(c.type) << " at " << c.current;
    }
    // The player in gameplay always walks forwards and stops at the end.
    p->pathType = Vask_PathType::ReverseOnly;
    EXPECT_EQ(p->GetNextNode(0, 0, true), 1);
    EXPECT_EQ(p->GetNextNode(2, 1, true), 3);
    EXPECT_EQ(p->GetNextNode(3, 2, true), -1);
    p->pathType = Vask_PathType::IsRandom;
    // A random pick cannot be predicted, so many draws are checked for staying in range and never
    // repeating the current node.
    for (int i = 0; i < 50; ++i) {
        int n = p->GetNextNode(2, 1, false);
        EXPECT_TRUE(n >= 0 && n <= 3 && n != 2) << n;
    }
    EXPECT_EQ(PathOf("One")->GetNextNode(0, 0, false), -1);
    EXPECT_EQ(PathOf("One")->GetNextNode(0, 0, true), -1);
}

TEST_F(PathNodes, NodeZeroFollowsTheObjectAndNavPathDropsAPointAtTheStart)
{
    Load(R"({"name": "P", "position": [4, 4, 0], "components": [{"$type": "Paths", "nodes": [[9, 9, 0], [5, 4, 0]], "nodePause": -2,
         "pathType": 0, "affectY": true}]})");
    Vask::Paths* p = PathOf("P");
    // The object's position replaces the stored first node (9, 9), and the negative pause is
    // raised to zero.
    EXPECT_FLOAT_EQ(p->nodes[0].x, 4);
    EXPECT_FLOAT_EQ(p->nodePause, 0);
    // The first point is dropped as equal to the start although its z is 7, so depth plays no part
    // in that comparison. The rebuilt path also loses its loop type and vertical movement.
    p->BuildNavPath({{4.0005f, 4, 7}, {6, 4, 0}});
    ASSERT_EQ(p->nodes.size(), 2u);
    EXPECT_FLOAT_EQ(p->nodes[1].x, 6);
    EXPECT_EQ(p->pathType, Vask_PathType::ForwardOnly);
    EXPECT_FALSE(p->affectY);
    p->BuildNavPath({{5, 4, 0}});
    // A second build replaces the earlier route instead of adding to it, so the count stays at
    // two.
    EXPECT_EQ(p->nodes.size(), 2u);
}

} // namespace
