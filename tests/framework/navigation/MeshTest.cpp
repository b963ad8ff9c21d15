/*
 * Tests of how the walkable mesh and the navigation engine follow changes made to a running scene.
 * Each test loads a scene through the fixture, then changes scene settings, holes, layers or the
 * active mesh, and checks the result through routes, merged vertices, object layers or log counts.
 * The scene settings and the manager's current engine are the shared state: a new method written
 * to the settings shows in the engine after ResetEngine. Route and Engine cast that engine to the
 * polygon collider type, so they can be used only while an engine of that family is active.
 */
#include "tests/framework/navigation/NavFixture.h"

#include "engine/core/FieldOverrides.h"
#include "engine/physics/Physics2D.h"
#include "framework/core/SettingsManager.h"

namespace {

using Engine::Vec2;
using Engine::Vec3;
using NavTest::ExpectRoute;

class Meshes : public NavTest::NavWorld {};

TEST_F(Meshes, EngineFollowsTheNavigationMethod)
{
    Load(NavTest::Polygon(NavTest::kSquare));
    Vask::SceneSettings& settings = *Vask::KickStarter::sceneSettings();
    EXPECT_TRUE(Manager().Is2D());
    EXPECT_EQ(Manager().navigationEngine->TypeName(), "NavigationEngine_PolygonCollider");
    // The address identifies the instance: a reset with an unchanged method must keep the existing
    // engine, not build another.
    Vask::NavigationEngine* before = Manager().navigationEngine.get();
    Manager().ResetEngine();
    EXPECT_EQ(Manager().navigationEngine.get(), before);

    struct Case {
        Vask::Vask_NavigationMethod method;
        std::string custom;
        std::string type; // "" = no engine
    };
    // The order matters, as each case starts from the engine the previous one left. An engine is
    // replaced, then cleared by an empty custom name, built again from nothing, and cleared once
    // more by an unknown name.
    for (const Case& c : {Case{Vask::Vask_NavigationMethod::meshCollider, "", "NavigationEngine_meshCollider"},
                          Case{Vask::Vask_NavigationMethod::Custom, "", ""},
                          Case{Vask::Vask_NavigationMethod::Custom, "NavigationEngine_PolygonCollider", "NavigationEngine_PolygonCollider"},
                          Case{Vask::Vask_NavigationMethod::Custom, "NoSuchEngine", ""}}) {
        SCOPED_TRACE(c.type + "/" + c.custom);
        settings.navigationMethod = c.method;
        settings.customNavigationClass = c.custom;
        Manager().ResetEngine();
        if (c.type.empty()) {
            EXPECT_EQ(Manager().navigationEngine, nullptr);
            EXPECT_FALSE(Manager().Is2D());
        } else {
            ASSERT_NE(Manager().navigationEngine, nullptr);
            EXPECT_EQ(Manager().navigationEngine->TypeName(), c.type);
        }
    }
    // The count spans the whole loop, so just one of the two cases that end without an engine may
    // log this text.
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Could not initialise navigation - a custom script must be assigned if the "
                                                    "Pathfinding method is set to Custom."),
              1u);
    // The base engine's answers.
    settings.navigationMethod = Vask::Vask_NavigationMethod::EngineNavigation;
    Manager().ResetEngine();
    ExpectRoute(Manager().navigationEngine->GetPointsArray({0, 0, 0}, {3, 4, 0}), {{3, 4}});
    EXPECT_FALSE(Manager().Is2D());
}

TEST_F(Meshes, AMethodChangedAfterTheSceneWokeIsTheEngineOfTheFirstRoute)
{
    // An overlay replaces the scene settings' fields once the scene's objects are awake, after the manager made
    // its engine; the walkable area's start brings the engine in line, with its holes in place.
    auto overlay = std::make_shared<Engine::FieldOverrides>();
    ASSERT_TRUE(overlay->Parse(R"({"overrides": {"Room/GameEngine.SceneSettings.navigationMethod": "Custom",
        "Room/GameEngine.SceneSettings.customNavigationClass": "NavigationEngine_TriangleMesh"}})",
                               "triangles.json"));
    // The overlay has to be installed before Load, because it is applied while the scene comes up.
    Engine::FieldOverrides::Install(*w.world, overlay);
    Load(NavTest::Polygon(NavTest::kSquare), R"("characterEvasion": 0, "polygonColliderHoles": [60])",
         R"({"id": 60, "name": "Block", "components": [)" + NavTest::Polygon(NavTest::kBlock, false) + "]}");
    ASSERT_NE(Manager().navigationEngine, nullptr);
    EXPECT_EQ(Manager().navigationEngine->TypeName(), "NavigationEngine_TriangleMesh");
    // The straight line at y = 6 crosses the block, whose top is 2 above and bottom 4 below. Over
    // the top costs about 2.83 + 2 + 2.83 = 7.66, underneath about 10.94. Route also needs the
    // triangle engine to pass the fixture's cast to the polygon engine.
    ExpectRoute(Route({2, 6, 0}, {8, 6, 0}), {{4, 8}, {6, 8}, {8, 6}});
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Could not initialise navigation"), 0u);
}

TEST_F(Meshes, HolesAddAndRemoveWithWarningWhenNotRemembered)
{
    Load(NavTest::Polygon(NavTest::kSquare), R"("characterEvasion": 0)",
         R"({"id": 60, "name": "Block", "components": [)" + NavTest::Polygon(NavTest::kBlock, false) + "]}");
    // The block is in the scene but in no hole list, so the first route runs straight through it.
    auto* block = Find("Block")->GetComponent<Engine::PolygonCollider2D>();
    ExpectRoute(Route({2, 6, 0}, {8, 6, 0}), {{8, 6}});

    Mesh().AddHole(block);
    // Adding the same collider twice must leave one entry and one warning; the counts below cover
    // both calls.
    Mesh().AddHole(block);
    EXPECT_EQ(Mesh().polygonColliderHoles.size(), 1u);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Changes to Floor's holes will not be saved because it has no RememberNavMesh2D script"), 1u);
    ExpectRoute(Route({2, 6, 0}, {8, 6, 0}), {{4, 8}, {6, 8}, {8, 6}});

    Mesh().RemoveHole(block);
    EXPECT_TRUE(Mesh().polygonColliderHoles.empty());
    // An empty list is not enough: the straight route shows that the hole has also left the merged
    // area.
    ExpectRoute(Route({2, 6, 0}, {8, 6, 0}), {{8, 6}});
}

TEST_F(Meshes, TurnOnAndOffMoveTheMeshBetweenLayers)
{
    Load(NavTest::Polygon(NavTest::kSquare));
    Mesh().TurnOff();
    EXPECT_EQ(Mesh().GetObject().layer, NavTest::kIgnoreLayer);
    Mesh().TurnOn();
    EXPECT_EQ(Mesh().GetObject().layer, NavTest::kNavLayer);

    // Load defines no layer of this name, so TurnOn has nowhere to move the mesh: it stays on the
    // ignore layer and one error is logged.
    w.settings->navMeshLayer = "Walkable";
    Mesh().TurnOff();
    Mesh().TurnOn();
    EXPECT_EQ(Mesh().GetObject().layer, NavTest::kIgnoreLayer);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Error, "Walkable"), 1u);

    Engine::Object* bare = w.world->CreateObject("Bare");
    auto* bareMesh = bare->AddComponent<Vask::NavigationMesh>();
    Engine().TurnOn(bareMesh);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning,
                         "A 2D Collider component must be attached to Bare for pathfinding to work - please attach one."),
              1u);
}

TEST_F(Meshes, HolesFollowARotatedMesh)
{
    // The quaternion is a quarter turn about z, which maps this centred square onto itself, so
    // only the hole can reveal a rotation mistake. Copied without undoing the turn, corner (1, -3)
    // would land at (3, 1).
    Load(NavTest::Polygon("[-5,-5],[5,-5],[5,5],[-5,5]"), R"("characterEvasion": 0)",
         R"({"id": 60, "name": "Block", "components": [)" + NavTest::Polygon("[1,-3],[2,-3],[2,3],[1,3]") + "]}",
         R"("rotation": [0, 0, 0.7071068, 0.7071068], )");
    Mesh().AddHole(Find("Block")->GetComponent<Engine::PolygonCollider2D>());
    // The hole stays where it is in the world, whatever the mesh's rotation.
    const std::vector<Vec2>& verts = Engine().allVertexData[0];
    // The four outline vertices come first and the hole's four follow, hence the offset of 4
    // below.
    ASSERT_EQ(verts.size(), 8u);
    const Vec2 expected[] = {{1, -3}, {2, -3}, {2, 3}, {1, 3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(verts[4 + i].x, expected[i].x, 1e-4f);
        EXPECT_NEAR(verts[4 + i].y, expected[i].y, 1e-4f);
    }
    // The ways over and under the block are equally long, so only the number of points is checked:
    // two corners and the target.
    EXPECT_EQ(Route({0, 0, 0}, {3, 0, 0}).size(), 3u);
}

TEST_F(Meshes, PointNearIsWithinReachAndOnTheArea)
{
    Load(NavTest::Polygon(NavTest::kSquare));
    const int mask = 1 << NavTest::kNavLayer;
    // The points are drawn at random, so the bounds are checked over many draws.
    for (int i = 0; i < 60; ++i) {
        Vec3 open = Engine().GetPointNear({5, 5, 2}, 1, 2);
        float d = Distance(Vec2(open.x, open.y), Vec2(5, 5));
        // A point inside the unit circle scaled by a draw in [min, max]: never beyond max.
        EXPECT_LE(d, 2 + 1e-4f);
        EXPECT_FLOAT_EQ(open.z, 2);

        // The right edge is only 0.5 away while the draw reaches 3 to 4, so many candidates fall
        // outside the area.
        Vec3 edge = Engine().GetPointNear({9.5f, 5, 0}, 3, 4);
        EXPECT_LE(Distance(Vec2(edge.x, edge.y), Vec2(9.5f, 5)), 4 + 1e-4f);
        // A blocked candidate comes back to the boundary, within the sampling circle of at most 4 × 0.02 × 2.
        EXPECT_NE(Engine::Physics2D::OverlapCircle({edge.x, edge.y}, 0.16f, mask), nullptr) << edge.x << "," << edge.y;
    }
}

} // namespace

namespace {

TEST_F(Meshes, SwitchedMeshIsPreparedBeforeItsFirstRoute)
{
    Load(NavTest::Polygon(NavTest::kSquare), R"("characterEvasion": 0, "polygonColliderHoles": [60])",
         R"({"id": 60, "name": "Block", "components": [)" + NavTest::Polygon(NavTest::kBlock) + "]}," +
             R"({"id": 51, "name": "Annex", "components": [)" + NavTest::Polygon("[0,0],[10,0],[10,4],[4,4],[4,10],[0,10]") +
             R"(, {"$type": "NavigationMesh", "characterEvasion": 0}]})");
    auto* annex = Find("Annex")->GetComponent<Vask::NavigationMesh>();
    Mesh().TurnOff();
    // The active mesh is swapped by plain assignment with no reset call, so the next route request
    // itself must notice that the prepared data belongs to the other mesh.
    Vask::KickStarter::sceneSettings()->navMesh = annex;
    annex->TurnOn();
    // The direct line passes through (5, 5), in the notch of the L, so the route turns at the
    // inner corner (4, 4).
    ExpectRoute(Route({8, 2, 0}, {2, 8, 0}), {{4, 4}, {2, 8}});
    // Six vertices are the L alone; the old floor with its block would give eight. This is read
    // after the route, which brings the data up to date.
    EXPECT_EQ(Engine().allVertexData[0].size(), 6u);
}

} // namespace

namespace {

TEST_F(Meshes, AHoleThatMovesOrChangesIsTakenAgainAtTheNextReset)
{
    // Between resets the merged hole is kept; moving its object, or giving it new points, must show at the
    // next reset, with evasion on (which resets the holes on every request) and off.
    struct Case {
        const char* change;
        std::vector<Vec2> route; // from (2, 5) to (9, 5) after the change
    };
    for (const char* evasion : {"0", "1"})
        for (const Case& c : {Case{"move", {{6, 7}, {8, 7}, {9, 5}}}, Case{"reshape", {{4, 4}, {6, 4}, {9, 5}}}}) {
            SCOPED_TRACE(std::string(c.change) + " evasion " + evasion);
            // A block from (4, 2) to (6, 8) that the direct line crosses.
            Load(NavTest::Polygon(NavTest::kSquare), std::string(R"("characterEvasion": )") + evasion + R"(, "polygonColliderHoles": [60])",
                 R"({"id": 60, "name": "Block", "components": [)" + NavTest::Polygon(NavTest::kBlock, false) + "]}");
            ExpectRoute(Route({2, 5, 0}, {9, 5, 0}), {{4, 2}, {6, 2}, {9, 5}}); // a tie, to the first corners listed
            auto* block = Find("Block")->GetComponent<Engine::PolygonCollider2D>();
            // Both changes break the tie, so a stale hole cannot pass. Moved, the block spans y =
            // 1 to 7 and the top is nearer to y = 5; reshaped, it spans 4 to 9 and the bottom is
            // nearer.
            if (std::string(c.change) == "move")
                Find("Block")->transform.SetPosition({2, -1, 0}); // now (6, 1) to (8, 7)
            else
                block->SetPath(0, {{4, 4}, {6, 4}, {6, 9}, {4, 9}});
            Mesh().ResetHoles();
            ExpectRoute(Route({2, 5, 0}, {9, 5, 0}), c.route);
        }
}

} // namespace
