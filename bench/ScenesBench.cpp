// The cost of changing scene through the scene changer (leaving, storing the room, the plain loading route,
// placing the player at one of 20 starts) against loading the same room directly with the engine.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/core/EventManager.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/core/Hooks.h"
#include "framework/core/KickStarter.h"
#include "framework/core/References.h"
#include "framework/core/SettingsManager.h"
#include "framework/scenes/SceneChanger.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// Times room changes made through the scene changer and compares them with direct engine loads of
// the same two rooms. Room generates the scene text, BenchWorld registers both rooms in a fresh
// world and loads Hall, and ChangeSeconds moves back and forth between them, stepping a few frames
// after each change. The benchmark loop times the changer alone, while the ratio comes from two
// further worlds, one for each route. Setting up a BenchWorld resets process-wide state and makes
// its world current, so only the newest one is stepped.
std::string Room(const std::string& from)
{
    std::string objects = R"({"id": 1, "name": "GameEngine", "components": [
        {"$type": "MenuSystem"}, {"$type": "Dialog"}, {"$type": "PlayerInput"}, {"$type": "PlayerInteraction"},
        {"$type": "PlayerMovement"}, {"$type": "PlayerCursor"}, {"$type": "PlayerQTE"},
        {"$type": "SceneSettings", "defaultPlayerStart": 100},
        {"$type": "NavigationManager"}, {"$type": "ActionListManager"},
        {"$type": "LocalVariables", "localVars": [{"id": 0, "label": "Visits", "type": 1}]}, {"$type": "MenuPreview"},
        {"$type": "EventManager"}, {"$type": "KickStarter"}, {"$type": "MultiSceneChecker"}]},
        {"name": "MainCamera", "tag": "MainCamera", "components": [{"$type": "MainCamera"}]},
        {"name": "Hero", "tag": "Player", "components": [{"$type": "Player"}]},
        {"id": 100, "name": "Default", "components": [{"$type": "PlayerStart"}]})";
    // Only Start19 names the room the player comes from; the other nineteen name Nowhere. In the
    // Hall, built with from set to Attic, the matching start is the one at x = 19.
    for (int i = 0; i < 20; ++i)
        objects += R"(, {"name": "Start)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
                   R"(, 0, 0], "components": [{"$type": "PlayerStart", "chooseSceneBy": 1, "previousSceneName": ")" +
                   (i == 19 ? from : std::string("Nowhere")) + R"("}]})";
    // Props carry no components and only add to the object count: 4 fixed objects, 20 starts and
    // 60 props make 84.
    for (int i = 0; i < 60; ++i)
        objects += R"(, {"name": "Prop)" + std::to_string(i) + R"("})";
    return R"({"objects": [)" + objects + "]}";
}

struct BenchWorld {
    // Declared before world, so capture begins ahead of the setup and ends after the world is
    // gone.
    Engine::ScopedLogCapture log;
    std::unique_ptr<Engine::World> world;
    BenchWorld()
    {
        Vask::RegisterFrameworkTypes();
        // Clears what an earlier benchmark left behind before the new world is created.
        Vask::ResetProcessState();
        world = std::make_unique<Engine::World>();
        world->MakeCurrent();
        auto refs = std::make_shared<Vask::References>();
        refs->settingsManager = std::make_shared<Vask::SettingsManager>();
        refs->settingsManager->movementMethod = Vask::MovementMethod::None;
        // The settings are complete and registered before LoadScene brings in the components.
        world->GetResources().AddAsset("References", refs);
        world->SetBuildList({"Hall", "Attic"});
        // Each room is given the other's name, because the two are only ever entered from one
        // another.
        world->GetResources().AddScene("Hall", Room("Attic"));
        world->GetResources().AddScene("Attic", Room("Hall"));
        world->LoadScene("Hall");
        // Three frames let the first room settle outside the timed part.
        for (int i = 0; i < 3; ++i)
            world->Step(0.02f);
    }
    ~BenchWorld()
    {
        // The world goes first, so its objects are destroyed before the process state is reset.
        world.reset();
        Vask::ResetProcessState();
    }
};

// These frames lie inside the timed span on both routes, so a measured change is the load plus
// four steps.
constexpr int kFramesPerChange = 4;

/// Seconds per change, alternating between the two rooms.
double ChangeSeconds(BenchWorld& w, int changes, bool throughChanger)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < changes; ++i) {
        // Starts with Attic because the constructor leaves the world in Hall; the other order
        // would begin by reloading the current room.
        const char* next = i % 2 == 0 ? "Attic" : "Hall";
        if (throughChanger)
            Vask::KickStarter::sceneChanger()->ChangeScene(Vask::SceneInfo(next), true);
        else
            w.world->LoadScene(next);
        for (int f = 0; f < kFramesPerChange; ++f)
            w.world->Step(0.02f);
    }
    // Divides by changes, which must not be zero.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / changes;
}

void BM_SceneChangeThroughChanger(benchmark::State& state)
{
    BenchWorld w;
    int i = 0;
    for (auto _ : state) {
        Vask::KickStarter::sceneChanger()->ChangeScene(Vask::SceneInfo(i++ % 2 == 0 ? "Attic" : "Hall"), true);
        for (int f = 0; f < kFramesPerChange; ++f)
            w.world->Step(0.02f);
    }
    // w is not stepped after this point, since the new world takes over as the current one; the
    // same holds for a once b exists.
    BenchWorld a;
    const double ours = ChangeSeconds(a, 40, true);
    BenchWorld b;
    const double base = ChangeSeconds(b, 40, false);
    state.counters["change_us"] = ours * 1e6;
    state.counters["engine_load_us"] = base * 1e6;
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    state.SetLabel("ratio to a plain engine load of the same room: " + std::to_string(base > 0 ? ours / base : 0));
}
BENCHMARK(BM_SceneChangeThroughChanger)->Unit(benchmark::kMicrosecond);

} // namespace
