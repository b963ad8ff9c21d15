#pragma once
// A loaded 2D scene with characters built from JSON, stepped in fixed frames.
#include "tests/framework/core/SpineTestWorld.h"

#include "engine/core/Transform.h"
#include "framework/characters/Char.h"
#include "framework/characters/NPC.h"
#include "framework/characters/Paths.h"
#include "framework/characters/Player.h"

#include <gtest/gtest.h>

#include <string>

namespace CharTest {

/// An object with a character component of the given type and its own Paths.
inline std::string Character(const std::string& name, const std::string& type, const std::string& position,
                             const std::string& fields = "", const std::string& tag = "Untagged")
{
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + position + R"(, "components": [{"$type": ")" +
           type + "\"" + (fields.empty() ? "" : ", " + fields) + R"(}, {"$type": "Paths"}]})";
}

/// A path object at position with the given nodes after node 0.
inline std::string PathObject(const std::string& name, const std::string& position, const std::string& nodes,
                              const std::string& fields = "")
{
    return R"({"name": ")" + name + R"(", "position": )" + position + R"(, "components": [{"$type": "Paths", "nodes": [)" +
           position + (nodes.empty() ? "" : "," + nodes) + "]" + (fields.empty() ? "" : ", " + fields) + "}]}";
}

class CharWorld : public ::testing::Test {
protected:
    SpineTest::World w;

    void SetUp() override
    {
        w.settings->showDebugLogs = Vask::ShowDebugLogs::Always;
    }

    void Load(const std::string& objects) { w.LoadStandardScene(objects); }
    template <class T = Vask::Char>
    T* Get(const std::string& name)
    {
        Engine::Object* o = w.world->Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    Vask::Paths* PathOf(const std::string& name) { return Get<Vask::Paths>(name); }
    Engine::Vec3 Position(const std::string& name) { return w.world->Find(name)->transform.GetPosition(); }
    /// Steps until done() or the frame budget runs out; returns whether done() held.
    template <class F>
    bool StepUntil(F done, int maxFrames = 2000, float dt = 0.02f)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            w.Step(dt);
        }
        return done();
    }
};

} // namespace CharTest
