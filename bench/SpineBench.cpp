// The framework's per-frame cost: 1,000 running action lists with waits, and one frame of a busy scene
// (200 hotspots, 30 characters), each against the same scene's frame without that content.
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/library/ActionPause.h"
#include "framework/characters/NPC.h"
#include "framework/core/EventManager.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/core/Hooks.h"
#include "framework/core/KickStarter.h"
#include "framework/core/References.h"
#include "framework/core/SettingsManager.h"
#include "framework/interaction/Hotspot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

// Measures what a frame costs with many action lists or a crowded scene, as a ratio to the frame
// of a world holding only this scene. BenchWorld loads the scene and can add either kind of load,
// SecondsPerFrame times a run of fixed steps, and Report turns the two results into counters. Each
// benchmark finishes measuring its loaded world before it creates the empty one, because that
// constructor resets process-wide state and makes the new world current.
const char* kScene = R"({"objects": [
    {"name": "GameEngine", "components": [
        {"$type": "MenuSystem"}, {"$type": "Dialog"}, {"$type": "PlayerInput"}, {"$type": "PlayerInteraction"},
        {"$type": "PlayerMovement"}, {"$type": "PlayerCursor"}, {"$type": "PlayerQTE"}, {"$type": "SceneSettings"},
        {"$type": "NavigationManager"}, {"$type": "ActionListManager"}, {"$type": "LocalVariables"}, {"$type": "MenuPreview"},
        {"$type": "EventManager"}, {"$type": "KickStarter"}, {"$type": "MultiSceneChecker"}]},
    {"name": "MainCamera", "tag": "MainCamera", "components": [{"$type": "MainCamera"}]}]})";

/// A headless world with the standard scene loaded and the log muted.
struct BenchWorld {
    // Comes before world so that it outlives it and also captures messages from loading and
    // teardown.
    Engine::ScopedLogCapture log;
    std::unique_ptr<Engine::World> world;
    BenchWorld()
    {
        Vask::RegisterFrameworkTypes();
        // Runs before the world exists, so nothing is carried over from an earlier benchmark.
        Vask::ResetProcessState();
        world = std::make_unique<Engine::World>();
        world->MakeCurrent();
        auto refs = std::make_shared<Vask::References>();
        refs->settingsManager = std::make_shared<Vask::SettingsManager>();
        refs->settingsManager->movementMethod = Vask::MovementMethod::None;
        world->GetResources().AddAsset("References", refs);
        world->SetBuildList({"Room"});
        world->GetResources().AddScene("Room", kScene);
        world->LoadScene("Room");
        // Two frames pass here so that start-up work is not timed.
        world->Step(0.02f);
        world->Step(0.02f);
    }
    ~BenchWorld()
    {
        // Objects are destroyed before the state they may use is reset.
        world.reset();
        Vask::ResetProcessState();
    }
    /// Background lists that wait `seconds` and loop, so they run for ever.
    void AddWaitingLists(int count, float seconds)
    {
        for (int i = 0; i < count; ++i) {
            Engine::Object* o = world->CreateObject("List " + std::to_string(i));
            auto* list = o->AddComponent<Vask::Cutscene>();
            list->actionListType = Vask::ActionListType::RunInBackground;
            auto wait = std::make_shared<Vask::ActionPause>();
            // Waits are spread over one to five times the given length, so the lists do not all
            // wake on the same frame. With 0.05, list 7 waits 0.05 * 3 = 0.15 seconds.
            wait->timeToPause = seconds * static_cast<float>(1 + i % 5);
            auto loop = std::make_shared<Vask::Action>();
            // When this action ends, the list jumps to the action at index 0, which is the wait.
            loop->endAction = Vask::ResultAction::Skip;
            loop->skipAction = 0;
            // The order matters: skipAction points at index 0, so with the two swapped the second
            // action would jump to itself and never wait.
            list->actions = {wait, loop};
            // Started last, once the type and the actions are set.
            list->Interact();
        }
    }
    void AddBusyScene(int hotspots, int characters)
    {
        for (int i = 0; i < hotspots; ++i)
            world->CreateObject("Hotspot " + std::to_string(i))->AddComponent<Vask::Hotspot>();
        for (int i = 0; i < characters; ++i)
            world->CreateObject("NPC " + std::to_string(i))->AddComponent<Vask::NPC>();
        // The new objects get their first frame here, so their start-up is left out of the timing.
        world->Step(0.02f);
    }
};

// Mean time per step, in seconds; frames must not be zero.
double SecondsPerFrame(BenchWorld& w, int frames)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        w.world->Step(0.02f);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void Report(benchmark::State& state, double ours, double base)
{
    state.counters["frame_us"] = ours * 1e6;
    state.counters["baseline_us"] = base * 1e6;
    // A zero baseline reports 0 instead of dividing by it.
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    state.SetLabel("ratio to the empty scene's frame: " + std::to_string(base > 0 ? ours / base : 0));
}

void BM_ThousandListsWithWaits(benchmark::State& state)
{
    BenchWorld w;
    w.AddWaitingLists(1000, 0.05f);
    for (auto _ : state)
        w.world->Step(0.02f);
    // 50 steps of 0.02 make one second of game time, so even the longest wait of 0.25 seconds
    // comes round several times.
    const double ours = SecondsPerFrame(w, 50);
    BenchWorld empty;
    Report(state, ours, SecondsPerFrame(empty, 50));
}
BENCHMARK(BM_ThousandListsWithWaits)->Unit(benchmark::kMicrosecond);

void BM_FramePassBusyScene(benchmark::State& state)
{
    BenchWorld w;
    w.AddBusyScene(200, 30);
    for (auto _ : state)
        w.world->Step(0.02f);
    // Both sides use 100 frames here, and this one is taken before empty replaces w as the current
    // world.
    const double ours = SecondsPerFrame(w, 100);
    BenchWorld empty;
    Report(state, ours, SecondsPerFrame(empty, 100));
}
BENCHMARK(BM_FramePassBusyScene)->Unit(benchmark::kMicrosecond);

} // namespace
