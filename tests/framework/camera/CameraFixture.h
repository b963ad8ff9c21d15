/*
 * Builds a scene as JSON text, loads it into the test world and finds things in it again by object
 * name. Load has to come first, because the accessors dereference their lookups directly and need
 * the named object or component to exist. CamA sits at x = 0 and CamB at x = 10, so the main
 * camera's x tells which of them it shows.
 */
#pragma once
// A headless scene with a rendering main camera, two game cameras and a target to follow.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "framework/camera/GameCamera2D.h"
#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "tests/framework/core/SpineTestWorld.h"

#include <gtest/gtest.h>

#include <string>

class CameraFixture : public ::testing::Test {
protected:
    SpineTest::World w;

    /// A GameCamera2D at x with an orthographic render camera; fields are extra JSON for the component.
    static std::string Camera2D(const std::string& name, int id, float x, const std::string& fields = "")
    {
        // The extra fields are pasted straight after a finished JSON member, so non-empty fields
        // must begin with a comma.
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, -10], "components": [
            {"$type": "Camera", "orthographicSize": 5}, {"$type": "ConstantID", "constantID": )" + std::to_string(id) + R"(},
            {"$type": "GameCamera2D", "targetIsPlayer": false)" + fields + "}]}";
    }

    void Load(const std::string& more = "")
    {
        Engine::RegisterRenderTypes();
        std::string objects = SpineTest::GameEngineObject() +
                              R"(, {"name": "MainCamera", "tag": "MainCamera", "position": [0, 0, -10],
                                   "components": [{"$type": "Camera"}, {"$type": "MainCamera"}]},
                                 {"name": "Target", "position": [0, 0, 0]},)" +
                              Camera2D("CamA", 11, 0) + "," + Camera2D("CamB", 12, 10);
        // The comma is added here, so callers pass one or more objects without a leading one.
        if (!more.empty())
            objects += "," + more;
        w.LoadScene(objects);
    }

    Vask::MainCamera& Main() { return *Vask::KickStarter::mainCamera(); }
    Engine::Object& Obj(const std::string& name) { return *w.world->Find(name); }
    template <class T>
    T& Comp(const std::string& name)
    {
        return *Obj(name).GetComponent<T>();
    }
    float MainX() { return Main().GetTransform().GetPosition().x; }
};
