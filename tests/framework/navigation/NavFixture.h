#pragma once
// A headless scene whose settings name a 2D walkable area on the "NavMesh" layer.
#include "tests/framework/core/SpineTestWorld.h"

#include "engine/physics/ShapeColliders2D.h"
#include "framework/navigation/NavigationEngine_PolygonCollider.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/navigation/NavigationMesh.h"
#include "framework/scenes/SceneSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NavTest {

constexpr int kIgnoreLayer = 1;
constexpr int kNavLayer = 2;

/// Polygon collider JSON with one path.
inline std::string Polygon(const std::string& points, bool trigger = true)
{
    return std::string(R"({"$type": "PolygonCollider2D", "isTrigger": )") + (trigger ? "true" : "false") +
           R"(, "paths": [{"points": [)" + points + "]}]}";
}

/// The 10 × 10 square at the origin.
inline const std::string kSquare = "[0,0],[10,0],[10,10],[0,10]";
/// A 2 × 6 block standing in the middle of the square.
inline const std::string kBlock = "[4,2],[6,2],[6,8],[4,8]";

class NavWorld : public ::testing::Test {
protected:
    SpineTest::World w;
    /// More fields of the scene settings, e.g. a custom navigation engine.
    std::string settingsFields;

    /// Loads a scene: mesh object id 50 with the given colliders and mesh fields, plus more objects.
    void Load(const std::string& colliders, const std::string& meshFields = R"("characterEvasion": 0)",
              const std::string& moreObjects = "", const std::string& meshObjectFields = "")
    {
        w.world->project.layers = {"Default", "Ignore Raycast", "NavMesh"};
        std::string engine = SpineTest::GameEngineObject();
        const std::string plain = R"({"$type": "SceneSettings"})";
        engine.replace(engine.find(plain), plain.size(), R"({"$type": "SceneSettings", "navMesh": 50)" + settingsFields + "}");
        std::string mesh = R"({"id": 50, "name": "Floor", "layer": 2, )" + meshObjectFields + R"("components": [)" + colliders +
                           R"(, {"$type": "NavigationMesh", )" + meshFields + "}]}";
        std::string objects = engine + "," + SpineTest::MainCameraObject() + "," + mesh;
        if (!moreObjects.empty())
            objects += "," + moreObjects;
        w.LoadScene(objects);
    }

    Vask::NavigationManager& Manager() { return *Vask::KickStarter::navigationManager(); }
    Vask::NavigationEngine_PolygonCollider& Engine()
    {
        auto* e = dynamic_cast<Vask::NavigationEngine_PolygonCollider*>(Manager().navigationEngine.get());
        EXPECT_NE(e, nullptr);
        return *e;
    }
    Vask::NavigationMesh& Mesh() { return *dynamic_cast<Vask::NavigationMesh*>(Vask::KickStarter::sceneSettings()->navMesh.Get()); }
    Engine::Object* Find(const std::string& name) { return w.world->Find(name); }
    std::vector<Engine::Vec3> Route(Engine::Vec3 from, Engine::Vec3 to, Vask::Char* mover = nullptr)
    {
        return Engine().GetPointsArray(from, to, mover);
    }
};

/// Points compared within a small tolerance.
inline void ExpectRoute(const std::vector<Engine::Vec3>& route, const std::vector<Engine::Vec2>& expected, float z = 0)
{
    ASSERT_EQ(route.size(), expected.size());
    for (size_t i = 0; i < route.size(); ++i) {
        EXPECT_NEAR(route[i].x, expected[i].x, 1e-4f) << "point " << i;
        EXPECT_NEAR(route[i].y, expected[i].y, 1e-4f) << "point " << i;
        EXPECT_FLOAT_EQ(route[i].z, z) << "point " << i;
    }
}

} // namespace NavTest
