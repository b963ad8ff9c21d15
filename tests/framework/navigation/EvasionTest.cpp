/*
 * Checks the holes that a route request cuts into the navigation mesh around characters, and the
 * routes that result. Path 0 of the mesh's first polygon collider is the floor outline and the
 * evasion shapes follow it, so with no other holes the first character is path 1. The shapes stay
 * on the collider after the request, which lets the tests read their corners; a later request or a
 * hole reset replaces or removes them. Each test must load a scene before it touches the mesh.
 */
#include "tests/framework/navigation/NavFixture.h"

#include "framework/characters/Char.h"

namespace {

using Engine::Vec2;
using Engine::Vec3;
using NavTest::ExpectRoute;

/// A character with a 0.5 circle at the given position.
std::string Guard(const std::string& position)
{
    // The position goes into the JSON as written, so it must be an array such as [5, 5, 0]. The ID
    // is fixed, so a scene can take one such guard.
    return R"({"id": 70, "name": "Guard", "position": )" + position +
           R"(, "components": [{"$type": "CircleCollider2D", "radius": 0.5}, {"$type": "Char"}]})";
}

class Evasion : public NavTest::NavWorld {
protected:
    Vask::Char* GuardChar() { return Find("Guard")->GetComponent<Vask::Char>(); }
    // Valid only after a request that cut a hole; read it anew after each request, as the shapes
    // are cut again.
    const std::vector<Vec2>& EvasionPath() { return Mesh().PolygonColliders()[0]->GetPath(1); }
};

TEST_F(Evasion, StandingCharacterIsWalkedAroundUnlessExcludedOrMoving)
{
    Load(NavTest::Polygon(NavTest::kSquare), R"("characterEvasion": 1)", Guard("[5, 5, 0]"));
    // The straight line runs through the guard's centre, so the route bends over the north corner
    // at 5 + 0.5. Routes leave out the start, so an unhindered one has a single point.
    ExpectRoute(Route({2, 5, 0}, {8, 5, 0}), {{5, 5.5f}, {8, 5}});
    EXPECT_TRUE(Find("Guard")->GetComponent<Engine::CircleCollider2D>()->isTrigger);
    // The outline plus one hole; path 1 must exist before its corners are read.
    ASSERT_EQ(Mesh().PolygonColliders()[0]->GetPathCount(), 2);
    EXPECT_EQ(EvasionPath().size(), 4u);

    // The walker itself is never cut out; a moving character only with AllCharacters.
    ExpectRoute(Route({2, 5, 0}, {8, 5, 0}, GuardChar()), {{8, 5}});
    GuardChar()->isMoving = true;
    ExpectRoute(Route({2, 5, 0}, {8, 5, 0}), {{8, 5}});
    Mesh().characterEvasion = Vask::CharacterEvasion::AllCharacters;
    EXPECT_EQ(Route({2, 5, 0}, {8, 5, 0}).size(), 2u);
    // The holes of one request are gone at the next reset.
    Mesh().characterEvasion = Vask::CharacterEvasion::None;
    // Evasion is already off here, so the request after the reset cannot cut the guard out again.
    Mesh().ResetHoles();
    EXPECT_EQ(Mesh().PolygonColliders()[0]->GetPathCount(), 1);
    ExpectRoute(Route({2, 5, 0}, {8, 5, 0}), {{8, 5}});
}

TEST_F(Evasion, CornerCountsAndVerticalSquash)
{
    Load(NavTest::Polygon(NavTest::kSquare), R"("characterEvasion": 1, "characterEvasionYScale": 0.5)", Guard("[5, 5, 0]"));
    struct Case {
        Vask::CharacterEvasionPoints points;
        size_t corners;
    };
    for (Case c : {Case{Vask::CharacterEvasionPoints::Four, 4}, Case{Vask::CharacterEvasionPoints::Eight, 8},
                   Case{Vask::CharacterEvasionPoints::Sixteen, 16}}) {
        // The setting changes between requests without a reset; the next request replaces the old
        // shape, which is why the new corner count is found at path 1 again.
        Mesh().characterEvasionPoints = c.points;
        Route({2, 5, 0}, {8, 5, 0});
        ASSERT_EQ(EvasionPath().size(), c.corners);
        // Clockwise from north, squashed vertically.
        EXPECT_NEAR(EvasionPath()[0].x, 5, 1e-5f);
        // Radius 0.5 × scale 0.5 = 0.25 above the centre, while the width keeps the full 0.5.
        EXPECT_NEAR(EvasionPath()[0].y, 5.25f, 1e-5f);
        // A quarter of the way round is east: index 1, 2 or 4 for 4, 8 or 16 corners.
        EXPECT_NEAR(EvasionPath()[c.corners / 4].x, 5.5f, 1e-5f);
    }
}

TEST_F(Evasion, CornerOffTheAreaMovesToTheBoundary)
{
    Load(NavTest::Polygon(NavTest::kSquare), R"("characterEvasion": 1)", Guard("[5, 9.8, 0]"));
    // The straight line at y = 9 passes below the shape, whose lowest corner is at 9.3, yet the
    // hole is cut all the same.
    Route({2, 9, 0}, {8, 9, 0});
    ASSERT_EQ(EvasionPath().size(), 4u);
    // Unmoved, the north corner would be at 9.8 + 0.5 = 10.3; the south corner keeps its place at
    // 9.8 - 0.5.
    EXPECT_NEAR(EvasionPath()[0].y, 9.98f, 1e-3f);
    EXPECT_NEAR(EvasionPath()[2].y, 9.3f, 1e-5f);
}

TEST_F(Evasion, ALaterCharactersCornerInsideAnEarlierShapeMovesToItsBoundary)
{
    // A's diamond reaches east to (5, 5); B's west corner (4.53, 5) falls inside it, so B's shape takes the
    // boundary point found from there towards B's centre instead.
    auto guard = [](int id, const char* name, const char* position) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "position": )" + position +
               R"(, "components": [{"$type": "CircleCollider2D", "radius": 1}, {"$type": "Char"}]})";
    };
    // The order matters: A is cut first and becomes path 1, and B, as path 2, is the one that has
    // to adapt.
    Load(NavTest::Polygon(NavTest::kSquare), R"("characterEvasion": 1)", guard(70, "A", "[4, 5, 0]") + "," + guard(71, "B", "[5.53, 5, 0]"));
    Route({1, 1, 0}, {9, 9, 0});
    const Engine::PolygonCollider2D& floor = *Mesh().PolygonColliders()[0];
    ASSERT_EQ(floor.GetPathCount(), 3);
    const std::vector<Vec2>& a = floor.GetPath(1);
    const std::vector<Vec2>& b = floor.GetPath(2);
    ASSERT_EQ(a.size(), 4u);
    // The moved corner takes the place of the old one, so the count stays at four.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_NEAR(a[1].x, 5, 1e-5f); // A's east corner as drawn
    EXPECT_NEAR(b[0].x, 5.53f, 1e-5f);
    EXPECT_NEAR(b[1].x, 6.53f, 1e-5f);
    // West: the second boundary-search sample (every 0.04) whose circle touches the area, just past A's corner.
    EXPECT_NEAR(b[3].y, 5, 1e-5f);
    // The corner as drawn, at 4.53, would fail this bound.
    EXPECT_GT(b[3].x, 4.97f);
    EXPECT_LT(b[3].x, 5.1f);
}

TEST_F(Evasion, ScaledMeshWarnsEachRequestAndCutsNothing)
{
    // A 5-unit square scaled by 2 covers 10 units, so the route still runs through the guard and
    // would bend if a hole were cut.
    Load(NavTest::Polygon("[0,0],[5,0],[5,5],[0,5]"), R"("characterEvasion": 1)", Guard("[5, 5, 0]"), R"("scale": [2, 2, 1], )");
    const std::string warning = "Cannot create evasion Polygons inside NavMesh 'Floor' because it has a non-unit scale.";
    ExpectRoute(Route({2, 5, 0}, {8, 5, 0}), {{8, 5}});
    ExpectRoute(Route({2, 5, 0}, {8, 5, 0}), {{8, 5}});
    // One warning for each of the two requests: it is not limited to the first.
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, warning), 2u);
    EXPECT_EQ(Mesh().PolygonColliders()[0]->GetPathCount(), 1);
}

TEST_F(Evasion, MeshWarningsAtReset)
{
    // Loading alone has to raise the warnings, as no route is requested; the first polygon is made
    // with the flag false and a second one is added to provoke them.
    Load(NavTest::Polygon(NavTest::kSquare, false) + "," + NavTest::Polygon("[20,0],[30,0],[30,10],[20,10]"), R"("characterEvasion": 1)");
    // At least one, so the check does not depend on how often the holes are reset while loading.
    EXPECT_GE(w.CountLog(Engine::LogLevel::Warning, "'Character evasion' setting should be set to 'None'"), 1u);
    EXPECT_GE(w.CountLog(Engine::LogLevel::Warning, "only its first Polygon Collider will be affected"), 1u);
    EXPECT_GE(w.CountLog(Engine::LogLevel::Warning, "is not a Trigger"), 1u);
}

} // namespace
