#pragma once
// A headless framework world whose build list holds small rooms, each with its game engine object, main
// camera and the objects a test adds; scenes are changed through the real scene changer.
#include "tests/framework/core/SpineTestWorld.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListManager.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/scenes/PlayerStart.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ScenesTest {

/// The game engine object (id 1) with the SceneSettings and LocalVariables fields given as JSON members.
inline std::string GameEngine(const std::string& settingsFields = "", const std::string& localsFields = "")
{
    return R"({"id": 1, "name": "GameEngine", "components": [
        {"$type": "MenuSystem"}, {"$type": "Dialog"}, {"$type": "PlayerInput"}, {"$type": "PlayerInteraction"},
        {"$type": "PlayerMovement"}, {"$type": "PlayerCursor"}, {"$type": "PlayerQTE"},
        {"$type": "SceneSettings")" +
           (settingsFields.empty() ? std::string() : ", " + settingsFields) + R"(},
        {"$type": "NavigationManager"}, {"$type": "ActionListManager"}, {"$type": "LocalVariables")" +
           (localsFields.empty() ? std::string() : ", " + localsFields) + R"(}, {"$type": "MenuPreview"},
        {"$type": "EventManager"}, {"$type": "KickStarter"}, {"$type": "MultiSceneChecker"}]})";
}

/// A cutscene object that keeps running (a long pause), so a test can see that it started.
inline std::string LongCutscene(int id, const std::string& name)
{
    return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name +
           R"(", "components": [{"$type": "Cutscene", "actions": [{"$type": "ActionPause", "timeToPause": 100}]}]})";
}

inline std::string PlayerObject(float x, float y)
{
    return R"({"name": "Hero", "tag": "Player", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "components": [{"$type": "Player"}]})";
}

class ScenesWorld : public ::testing::Test {
protected:
    SpineTest::World w;

    /// A room in the resources: game engine object, main camera and more objects.
    void AddRoom(const std::string& name, const std::string& settingsFields = "", const std::string& objects = "",
                 const std::string& localsFields = "")
    {
        std::string all = GameEngine(settingsFields, localsFields) + "," + SpineTest::MainCameraObject();
        if (!objects.empty())
            all += "," + objects;
        w.world->GetResources().AddScene(name, R"({"objects": [)" + all + "]}");
    }
    /// Plain rooms for each name, in build order.
    void Build(const std::vector<std::string>& names, bool addRooms = true)
    {
        w.world->SetBuildList(names);
        if (addRooms)
            for (const std::string& n : names)
                AddRoom(n);
    }
    /// Opens the first scene of the game and lets it start.
    void Open(const std::string& name)
    {
        w.world->LoadScene(name);
        w.Step(0.02f, 3);
    }
    void Frames(int n) { w.Step(0.02f, n); }
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 200)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            w.Step();
        }
        return done();
    }
    /// Runs until the changer has no change in flight (and one more frame for the new scene to start).
    bool SettleChange(int maxFrames = 200)
    {
        bool ok = FramesUntil([&] { return !Changer().IsChangeInFlight() && !Changer().IsLoading(); }, maxFrames);
        Frames(2);
        return ok;
    }
    Vask::SceneChanger& Changer() { return *Vask::KickStarter::sceneChanger(); }
    std::string Active() const
    {
        Engine::Scene* s = w.world->GetActiveScene();
        return s ? s->name : std::string();
    }
    Engine::Object* Find(const std::string& name) const { return w.world->Find(name); }
    bool IsRunning(const std::string& listObject) const
    {
        Engine::Object* o = w.world->Find(listObject);
        Vask::ActionListManager* lists = Vask::KickStarter::actionListManager();
        return o && lists && lists->IsListRunning(o->GetComponent<Vask::ActionList>());
    }
    size_t Warnings(const std::string& text) const { return w.CountLog(Engine::LogLevel::Warning, text); }
};

} // namespace ScenesTest
