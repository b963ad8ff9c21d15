#pragma once
// A 2D scene with a walkable square (world 2..8 on both axes, layer "NavMesh"), an orthographic main camera that
// shows world (5, 5) at the screen centre at 72 pixels per unit, and a player with its own path at (3, 3).
#include "tests/framework/core/SpineTestWorld.h"

#include "engine/core/Transform.h"
#include "framework/characters/Char.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "framework/characters/Paths.h"
#include "framework/input/ClickMarker.h"
#include "framework/core/SettingsManager.h"
#include "framework/input/PlayerCursor.h"
#include "framework/input/PlayerInput.h"
#include "framework/input/PlayerMovement.h"

#include <gtest/gtest.h>

#include <string>

namespace MoveTest {

class MoveWorld : public ::testing::Test {
protected:
    SpineTest::World w;

    void SetUp() override
    {
        Engine::RegisterRenderTypes();
        Engine::Screen::SetSize(1280, 720);
        w.world->project.layers = {"Default", "Ignore Raycast", "NavMesh"};
        w.AddTemplate("Marker", R"({"name": "Marker", "components": [{"$type": "ClickMarker", "lifeTime": 0.5}]})");
        std::string engine = SpineTest::GameEngineObject();
        const std::string plain = R"({"$type": "SceneSettings"})";
        engine.replace(engine.find(plain), plain.size(), R"({"$type": "SceneSettings", "navMesh": 50})");
        const std::string camera = R"({"name": "MainCamera", "tag": "MainCamera", "position": [5, 5, -10], "components": [
            {"$type": "Camera", "orthographic": true, "orthographicSize": 5}, {"$type": "MainCamera"}]})";
        const std::string mesh = R"({"id": 50, "name": "Floor", "layer": 2, "components": [
            {"$type": "PolygonCollider2D", "isTrigger": true, "paths": [{"points": [[2,2],[8,2],[8,8],[2,8]]}]},
            {"$type": "NavigationMesh", "characterEvasion": 0}]})";
        const std::string hero = R"({"name": "Hero", "tag": "Player", "position": [3, 3, 0], "components": [
            {"$type": "Player", "runDistanceThreshold": 3}, {"$type": "Paths"}]})";
        w.LoadScene(engine + "," + camera + "," + mesh + "," + hero);
    }

    static Engine::Vec2 ScreenOf(float wx, float wy) { return {640.0f + (wx - 5.0f) * 72.0f, 360.0f + (wy - 5.0f) * 72.0f}; }
    Vask::PlayerMovement& Movement() { return *Vask::KickStarter::playerMovement(); }
    Vask::PlayerInput& Input() { return *Vask::KickStarter::playerInput(); }
    Vask::Player& Hero() { return *Vask::KickStarter::player(); }

    /// One click at a world point, handled by point-and-click movement.
    void Click(float wx, float wy, Vask::MouseState state = Vask::MouseState::SingleClick)
    {
        Input().mouseState = state;
        Input().mousePosition = ScreenOf(wx, wy);
        Movement().PointControlPlayer();
    }
    /// The last node of the player's path (its destination); fails the test without a path.
    Engine::Vec3 Destination()
    {
        Vask::Paths* path = Hero().GetPath();
        EXPECT_NE(path, nullptr);
        return path && !path->nodes.empty() ? path->nodes.back() : Engine::Vec3{-99, -99, -99};
    }
    int Markers() const { return static_cast<int>(w.world->FindObjectsOfType<Vask::ClickMarker>().size()); }
};

} // namespace MoveTest
