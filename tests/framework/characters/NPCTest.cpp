#include "tests/framework/characters/CharFixture.h"
#include "tests/framework/navigation/NavFixture.h"

namespace {

using Engine::Vec3;

class NPCs : public CharTest::CharWorld {};

TEST_F(NPCs, FollowRefusesMissingTargetAndNonPositiveValues)
{
    Load(CharTest::Character("Dog", "NPC", "[0, 0, 0]") + "," + CharTest::Character("Cat", "NPC", "[5, 0, 0]"));
    Vask::NPC* dog = Get<Vask::NPC>("Dog");
    Vask::Char* cat = Get("Cat");
    struct Case {
        Vask::Char* target;
        float frequency, distance, max;
        const char* cause;
    };
    for (Case c : {Case{nullptr, 2, 1, 15, "no target was set."}, Case{cat, 0, 1, 15, "frequency was zero."},
                   Case{cat, 2, -1, 15, "distance was zero."}, Case{cat, 2, 1, 0, "max distance was zero."}}) {
        dog->FollowAssign(cat, false, 2, 1, 15); // a valid follow first, to see it stop
        ASSERT_EQ(dog->followTarget.Get(), cat);
        dog->FollowAssign(c.target, false, c.frequency, c.distance, c.max);
        EXPECT_EQ(dog->followTarget.Get(), nullptr) << c.cause;
        EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, std::string("NPC Dog cannot follow because ") + c.cause), 1u) << c.cause;
    }
}

TEST_F(NPCs, FollowerCatchesUpStopsInsideDistanceAndRunsWhenFar)
{
    Load(CharTest::Character("Dog", "NPC", "[0, 0, 0]") + "," + CharTest::Character("Cat", "NPC", "[6, 0, 0]"));
    Vask::NPC* dog = Get<Vask::NPC>("Dog");
    dog->FollowAssign(Get("Cat"), false, 0.5f, 1.5f, 4);
    EXPECT_TRUE(dog->isRunning); // farther than the maximum
    ASSERT_TRUE(StepUntil([&] { return !dog->GetPath(); }, 500));
    EXPECT_LT(Engine::Distance(Position("Dog"), Position("Cat")), 1.6f);
    // The target moves away: the next re-plan sets off walking.
    Get("Cat")->GetTransform().SetPosition({8, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return dog->GetPath() != nullptr; }, 40));
    EXPECT_FALSE(dog->isRunning);
    dog->StopFollowing();
    EXPECT_EQ(dog->GetPath(), nullptr);
    const Vec3 stopped = Position("Dog");
    w.Step(0.02f, 60);
    EXPECT_LT(Engine::Distance(Position("Dog"), stopped), 0.5f); // braking only, no further re-plans
}

class NPCNav : public NavTest::NavWorld {
protected:
    Vask::NPC* Npc() { return Find("Npc")->GetComponent<Vask::NPC>(); }
};

TEST_F(NPCNav, PathfindingWalksAroundABlock)
{
    Load(NavTest::Polygon(NavTest::kSquare), R"("characterEvasion": 0, "polygonColliderHoles": [60])",
         R"({"id": 60, "name": "Block", "components": [)" + NavTest::Polygon(NavTest::kBlock, false) + "]}," +
             CharTest::Character("Npc", "NPC", "[2, 5, 0]"));
    Npc()->MoveToPoint({8, 5, 0}, false, true);
    ASSERT_TRUE(Npc()->IsPathfinding());
    const auto& nodes = Npc()->GetOwnPath()->nodes;
    ASSERT_GE(nodes.size(), 3u); // origin, a corner of the block, the target
    EXPECT_FLOAT_EQ(Npc()->pathfindUpdateTime, 0); // frequency 0: never re-planned
    // Corners are passed within the arrival radius, so the walk swings out past the block's end.
    float furthest = 0;
    for (int i = 0; i < 1500 && Npc()->GetPath(); ++i) {
        w.Step();
        furthest = std::max(furthest, std::fabs(Find("Npc")->transform.GetPosition().y - 5));
    }
    EXPECT_EQ(Npc()->GetPath(), nullptr);
    EXPECT_GT(furthest, 2.0f);
    EXPECT_LT(Engine::Distance(Find("Npc")->transform.GetPosition(), {8, 5, 0}), 1.1f);
}

TEST_F(NPCNav, EvasionStepsAsideInThePlaneWhenAwayIsBlocked)
{
    // The NPC stands against the right edge; the player comes from the left.
    Load(NavTest::Polygon(NavTest::kSquare), R"("characterEvasion": 0)",
         CharTest::Character("Npc", "NPC", "[9.8, 5, 0]", R"("moveOutOfPlayersWay": true, "minPlayerDistance": 2)") + "," +
             CharTest::Character("Hero", "Player", "[9, 5, 0]", "", "Player"));
    w.Step();
    ASSERT_NE(Npc()->GetPath(), nullptr);
    const Vec3 goal = Npc()->GetTargetPosition(true);
    EXPECT_FLOAT_EQ(goal.z, 0);
    EXPECT_GT(std::fabs(goal.y - 5), 2.0f); // up or down the screen, not into depth
    EXPECT_FLOAT_EQ(Npc()->pathfindUpdateTime, -1); // walked straight
}

TEST_F(NPCNav, EvasionGivesUpSilentlyWhenEveryDirectionFails)
{
    // A walkable strip too small to step 0.6 × 2 away in any direction.
    Load(NavTest::Polygon("[0,0],[1,0],[1,1],[0,1]"), R"("characterEvasion": 0)",
         CharTest::Character("Npc", "NPC", "[0.5, 0.5, 0]", R"("moveOutOfPlayersWay": true, "minPlayerDistance": 2)") + "," +
             CharTest::Character("Hero", "Player", "[0.3, 0.5, 0]", "", "Player"));
    const size_t warnings = w.log->entries.size();
    w.Step(0.02f, 5);
    EXPECT_EQ(Npc()->GetPath(), nullptr);
    EXPECT_EQ(w.log->entries.size(), warnings);
}

} // namespace
