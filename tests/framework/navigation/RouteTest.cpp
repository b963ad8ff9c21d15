#include "tests/framework/navigation/NavFixture.h"

#include "engine/physics/Physics2D.h"

namespace {

using Engine::Vec2;
using Engine::Vec3;
using NavTest::ExpectRoute;

const std::string kBlockObject = R"({"id": 60, "name": "Block", "components": [)" + NavTest::Polygon(NavTest::kBlock, false) + "]}";
const std::string kWithBlock = R"("characterEvasion": 0, "polygonColliderHoles": [60])";

class Routes : public NavTest::NavWorld {};

TEST_F(Routes, PlainSightIsTheTargetAloneHoweverFar)
{
    Load(NavTest::Polygon(NavTest::kSquare), kWithBlock, kBlockObject);
    ExpectRoute(Route({1, 1, 3}, {9, 1, 3}), {{9, 1}}, 3);
    ExpectRoute(Route({1, 9, 0}, {9, 9.5f, 0}), {{9, 9.5f}});
    EXPECT_EQ(Engine().lastStatus, Vask::NavRouteStatus::Direct);
}

TEST_F(Routes, HoleIsMergedAndRoutesGoRoundItsCorners)
{
    Load(NavTest::Polygon(NavTest::kSquare), kWithBlock, kBlockObject);
    auto* block = Find("Block")->GetComponent<Engine::PolygonCollider2D>();
    EXPECT_TRUE(block->isTrigger);
    EXPECT_EQ(Find("Block")->layer, NavTest::kIgnoreLayer);
    ASSERT_EQ(Mesh().PolygonColliders()[0]->GetPathCount(), 2);

    // The top corners are nearer; the route keeps the origin's depth.
    ExpectRoute(Route({2, 6, 5}, {8, 6, 1}), {{4, 8}, {6, 8}, {8, 6}}, 5);
    EXPECT_EQ(Engine().lastStatus, Vask::NavRouteStatus::Found);
    ExpectRoute(Route({2, 4, 0}, {8, 4, 0}), {{4, 2}, {6, 2}, {8, 4}});
}

TEST_F(Routes, EqualDetoursGoToTheLowerNodeIndex)
{
    // From (2, 5) to (8, 5) the ways over and under the block are exactly as long: Dijkstra settles the
    // lower-indexed of two equal nodes first, so the side whose corners the hole lists first wins, with the
    // cache and with evasion (no characters stand anywhere) alike.
    struct Case {
        const char* block;
        std::vector<Vec2> route;
    };
    for (const Case& c : {Case{"[4,2],[6,2],[6,8],[4,8]", {{4, 2}, {6, 2}, {8, 5}}},
                          Case{"[4,8],[6,8],[6,2],[4,2]", {{4, 8}, {6, 8}, {8, 5}}},
                          Case{"[6,8],[4,8],[4,2],[6,2]", {{4, 8}, {6, 8}, {8, 5}}}}) {
        SCOPED_TRACE(c.block);
        for (const char* evasion : {"0", "2"}) {
            Load(NavTest::Polygon(NavTest::kSquare), std::string(R"("characterEvasion": )") + evasion + R"(, "polygonColliderHoles": [60])",
                 R"({"id": 60, "name": "Block", "components": [)" + NavTest::Polygon(c.block, false) + "]}");
            ExpectRoute(Route({2, 5, 0}, {8, 5, 0}), c.route);
        }
    }
}

TEST_F(Routes, TargetOffTheAreaEndsAtTheNearestEdgeSample)
{
    Load(NavTest::Polygon(NavTest::kSquare), kWithBlock, kBlockObject);
    // Inside the hole: both side edges are 1 away; the first edge found wins.
    ExpectRoute(Route({2, 6, 0}, {5, 5, 0}), {{4, 8}, {6, 8}, {6, 5}});
    // Outside the outline: the sample on the right edge, a tenth of an edge from the true nearest point at most.
    std::vector<Vec3> out = Route({2, 6, 0}, {12, 6.3f, 0});
    ASSERT_FALSE(out.empty());
    EXPECT_FLOAT_EQ(out.back().x, 10);
    EXPECT_NEAR(out.back().y, 6.0f, 1e-4f);
}

TEST_F(Routes, StartOutsideTheAreaDropsTheSnappedStart)
{
    Load(NavTest::Polygon(NavTest::kSquare), kWithBlock, kBlockObject);
    ExpectRoute(Route({-2, 6, 0}, {8, 6, 0}), {{4, 8}, {6, 8}, {8, 6}});
}

TEST_F(Routes, TwoPolygonsNeverMixAndTheNearestToTheStartIsUsed)
{
    Load(NavTest::Polygon(NavTest::kSquare) + "," + NavTest::Polygon("[20,0],[30,0],[30,10],[20,10]"));
    ExpectRoute(Route({22, 5, 0}, {5, 5, 0}), {{20, 5}});
    ExpectRoute(Route({8, 5, 0}, {25, 5, 0}), {{10, 5}});
    // A start between them snaps to the nearer one.
    ExpectRoute(Route({17, 5, 0}, {5, 5, 0}), {{20, 5}});
}

TEST_F(Routes, SeparatedAreaWarnsAndGoesStraightToTheTarget)
{
    // A hole with a smaller one inside leaves an island that no line reaches.
    const std::string ring = R"({"id": 60, "name": "Ring", "components": [)" + NavTest::Polygon("[2,2],[8,2],[8,8],[2,8]") + "]}," +
                             R"({"id": 61, "name": "Island", "components": [)" + NavTest::Polygon("[4,4],[6,4],[6,6],[4,6]") + "]}";
    Load(NavTest::Polygon(NavTest::kSquare), R"("characterEvasion": 0, "polygonColliderHoles": [60, 61])", ring);
    ExpectRoute(Route({1, 1, 0}, {5, 5, 0}), {{5, 5}});
    EXPECT_EQ(Engine().lastStatus, Vask::NavRouteStatus::Unreachable);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Pathfinding error - cannot build spanning tree from (1, 1) to (5, 5)"), 1u);
    // The island itself is walkable.
    ExpectRoute(Route({4.5f, 4.5f, 0}, {5.5f, 5.5f, 0}), {{5.5f, 5.5f}});
}

TEST_F(Routes, NoAccuracyLetsARouteThroughAThinWallOrRoundACornerUncut)
{
    // Walls thinner than a sampling step (and a hairline) still block at either accuracy: the route goes round
    // the wall's top end, the nearer one.
    struct Case {
        float accuracy;
        float width;
    };
    for (Case c : {Case{0, 0.3f}, Case{1, 0.3f}, Case{0, 0.04f}, Case{1, 0.04f}, Case{0, 0.001f}, Case{1, 0.001f}}) {
        SCOPED_TRACE("accuracy " + std::to_string(c.accuracy) + ", wall " + std::to_string(c.width));
        const std::string x0 = std::to_string(4.3f), x1 = std::to_string(4.3f + c.width);
        const std::string thin = R"({"id": 60, "name": "Thin", "components": [)" +
                                 NavTest::Polygon("[" + x0 + ",2],[" + x1 + ",2],[" + x1 + ",8],[" + x0 + ",8]") + "]}";
        Load(NavTest::Polygon(NavTest::kSquare), kWithBlock + R"(, "accuracy": )" + std::to_string(c.accuracy), thin);
        EXPECT_NEAR(Engine().searchRadius, 0.1f - 0.08f * c.accuracy, 1e-6f);
        ExpectRoute(Route({2, 5.5f, 0}, {8, 5.5f, 0}), {{4.3f, 8}, {4.3f + c.width, 8}, {8, 5.5f}});
    }
    // An L-shaped room: a line that clips the inner corner by 0.03 is blocked, so the route turns at the corner.
    for (float accuracy : {0.0f, 1.0f}) {
        SCOPED_TRACE(accuracy);
        Load(NavTest::Polygon("[0,0],[10,0],[10,4],[4,4],[4,10],[0,10]"), R"("characterEvasion": 0, "accuracy": )" + std::to_string(accuracy));
        ExpectRoute(Route({3.97f, 9.9f, 0}, {4.07f, 0.1f, 0}), {{4, 4}, {4.07f, 0.1f}});
        // Running along an edge and touching a corner are allowed.
        EXPECT_TRUE(Engine().IsLineClear({0, 10}, {4, 10}));
        EXPECT_TRUE(Engine().IsLineClear({1, 9}, {4, 4}));
        EXPECT_TRUE(Engine().IsLineClear({4, 9}, {4, 1}));
        EXPECT_FALSE(Engine().IsLineClear({4.1f, 9}, {4.1f, 1}));
    }
}

TEST_F(Routes, AHoleSealedToTheOutlineLeavesNoWayAlongTheSeam)
{
    // The hole's bottom edge lies on the outline's: along it neither side is walkable, so routes go over it.
    Load(NavTest::Polygon(NavTest::kSquare), kWithBlock, R"({"id": 60, "name": "Block", "components": [)" +
                                                             NavTest::Polygon("[3,0],[5,0],[5,3],[3,3]", false) + "]}");
    ExpectRoute(Route({1, 1, 0}, {7, 1, 0}), {{3, 3}, {5, 3}, {7, 1}});
    EXPECT_FALSE(Engine().IsLineClear({1, 0}, {7, 0}));
    // Along the outline elsewhere, and along the hole's own sides, the way stays open.
    EXPECT_TRUE(Engine().IsLineClear({5, 0}, {9, 0}));
    EXPECT_TRUE(Engine().IsLineClear({5, 0.5f}, {5, 2.5f}));
}

TEST_F(Routes, NoMeshGivesTheTargetAlone)
{
    Load(NavTest::Polygon(NavTest::kSquare));
    Vask::KickStarter::sceneSettings()->navMesh = nullptr;
    ExpectRoute(Route({-5, -5, 0}, {50, 50, 0}), {{50, 50}});
    EXPECT_EQ(Engine().lastStatus, Vask::NavRouteStatus::NoMesh);
}

TEST_F(Routes, CachedRouteFromAVertexIsConnectedAndCacheOfWrongSizeIsReplaced)
{
    Load(NavTest::Polygon(NavTest::kSquare), kWithBlock, kBlockObject);
    auto& engine = Engine();
    ASSERT_EQ(engine.allCachedGraphs.size(), 1u);
    EXPECT_EQ(engine.allCachedGraphs[0].n, 2 + 8);

    // The origin is exactly a hole corner, which stays in the node list so indices match the cache.
    std::vector<Vec3> route = Route({4, 2, 0}, {6, 8, 0});
    ASSERT_EQ(route.size(), 2u);
    EXPECT_FLOAT_EQ(route.back().x, 6);
    EXPECT_FLOAT_EQ(route.back().y, 8);
    Vec2 from(4, 2);
    for (const Vec3& p : route) {
        EXPECT_TRUE(engine.IsLineClear(from, {p.x, p.y}));
        from = {p.x, p.y};
    }

    engine.allCachedGraphs[0] = {3, std::vector<float>(9, -1.0f)};
    ExpectRoute(Route({2, 6, 0}, {8, 6, 0}), {{4, 8}, {6, 8}, {8, 6}});
    EXPECT_EQ(engine.allCachedGraphs[0].n, 10);
}

TEST(ShortestPath, DijkstraTiesFailureAndReadBack)
{
    using E = Vask::NavigationEngine_PolygonCollider;
    const float X = -1;
    // 0 → 2 → 1 costs 2, 0 → 3 → 1 costs 2 too: the lower index wins; 4 is isolated.
    std::vector<float> w = {X, 5, 1, 1, X, //
                            5, X, 1, 1, X, //
                            1, 1, X, X, X, //
                            1, 1, X, X, X, //
                            X, X, X, X, X};
    std::vector<int> precede = E::buildSpanningTree(0, 1, w);
    ASSERT_EQ(precede.size(), 5u);
    EXPECT_EQ(E::getShortestPath(0, 1, precede), (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(E::buildSpanningTree(0, 4, w).empty());
    EXPECT_TRUE(E::buildSpanningTree(0, 7, w).empty());
    // A predecessor loop never reads back forever.
    EXPECT_TRUE(E::getShortestPath(0, 1, {100000, 2, 1}).empty());
}

TEST(EndsList, DuplicatesOfTheEndsAreLeftOutOnlyWhenAsked)
{
    using E = Vask::NavigationEngine_PolygonCollider;
    std::vector<Vec2> verts{{1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(E::AddEndsToList(verts, {1, 1}, {3, 3}, true).size(), 3u);
    EXPECT_EQ(E::AddEndsToList(verts, {1, 1}, {3, 3}, false).size(), 5u);
}

} // namespace
