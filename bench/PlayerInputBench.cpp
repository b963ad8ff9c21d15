// Per-frame cost of the player input on a touch game: a held drag of the player with twenty active inputs,
// against the whole frame of the same scene.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "framework/core/EventManager.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/core/Hooks.h"
#include "framework/core/KickStarter.h"
#include "framework/core/References.h"
#include "framework/core/SettingsManager.h"
#include "framework/input/PlayerInput.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// The $type names can be resolved only once the framework types are registered, so InputWorld
// registers them before it loads this scene.
const char* kScene = R"({"objects": [
    {"name": "GameEngine", "components": [
        {"$type": "MenuSystem"}, {"$type": "Dialog"}, {"$type": "PlayerInput"}, {"$type": "PlayerInteraction"},
        {"$type": "PlayerMovement"}, {"$type": "PlayerCursor"}, {"$type": "PlayerQTE"}, {"$type": "SceneSettings"},
        {"$type": "NavigationManager"}, {"$type": "ActionListManager"}, {"$type": "LocalVariables"}, {"$type": "MenuPreview"},
        {"$type": "EventManager"}, {"$type": "KickStarter"}, {"$type": "MultiSceneChecker"}]},
    {"name": "MainCamera", "tag": "MainCamera", "components": [{"$type": "MainCamera"}]}]})";

// Builds a world with one loaded scene and leaves a touch in mid-drag, ready for repeated input
// updates. The world is owned here; system and input are borrowed pointers that must not be used
// after it is destroyed.
struct InputWorld {
    Engine::ScopedLogCapture log;
    std::unique_ptr<Engine::World> world;
    Engine::InputSystem* system = nullptr;
    Vask::PlayerInput* input = nullptr;

    InputWorld()
    {
        Vask::RegisterFrameworkTypes();
        // Framework state outlives a single world, so it is reset before building this one and
        // again in the destructor.
        Vask::ResetProcessState();
        world = std::make_unique<Engine::World>();
        world->MakeCurrent();
        system = &Engine::InputSystem::Install(*world);
        system->SetInputMap(Engine::InputMap::CreateDefault());
        auto refs = std::make_shared<Vask::References>();
        refs->settingsManager = std::make_shared<Vask::SettingsManager>();
        refs->settingsManager->movementMethod = Vask::MovementMethod::Drag;
        refs->settingsManager->inputMethod = Vask::InputMethod::TouchScreen;
        for (int i = 0; i < 20; ++i) {
            Vask::ActiveInput a;
            a.ID = i;
            // Odd IDs become Jump buttons and even ones Horizontal axes, ten of each.
            a.inputName = i % 2 ? "Jump" : "Horizontal";
            a.inputType = i % 2 ? Vask::SimulateInputType::Button : Vask::SimulateInputType::Axis;
            refs->settingsManager->activeInputs.push_back(a);
        }
        // The settings must be registered before LoadScene, so that the scene's components start
        // with drag movement, touch input and the twenty active inputs.
        world->GetResources().AddAsset("References", refs);
        world->SetBuildList({"Room"});
        world->GetResources().AddScene("Room", kScene);
        world->LoadScene("Room");
        world->Step(0.02f);
        // Fetched only after the scene has loaded and run one step, because the component comes
        // from that scene.
        input = Vask::KickStarter::playerInput();
        // A finger held down and dragging.
        Engine::InputEvent e;
        // Begin and move are pushed on separate steps, so the touch exists for a frame before it
        // travels (80, 60), a distance of 100. No end event follows, which leaves the finger down
        // for the measurements.
        e.kind = Engine::InputEventKind::TouchBegin;
        e.position = {100, 100};
        system->Push(e);
        world->Step(0.02f);
        e.kind = Engine::InputEventKind::TouchMove;
        e.position = {180, 160};
        system->Push(e);
        world->Step(0.02f);
    }
    ~InputWorld()
    {
        // The world goes first, while the framework state its components may use still exists; the
        // reset then clears that state.
        world.reset();
        Vask::ResetProcessState();
    }
};

// Mean seconds per call of f over n calls; n must be above zero.
template <class F>
double SecondsPer(F&& f, int n)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
}

void BM_PlayerInputHeldDrag(benchmark::State& state)
{
    InputWorld w;
    auto update = [&] {
        w.input->UpdateInput();
        w.input->UpdateDirectInput();
    };
    for (auto _ : state) {
        update();
        benchmark::DoNotOptimize(w.input->dragVector);
    }
    // The benchmark loop supplies the reported time, but the ratio needs input and frame measured
    // alike, so both are timed again here: 2,000 input updates, and 200 of the costlier whole
    // frames.
    const double ours = SecondsPer(update, 2000);
    const double frame = SecondsPer([&] { w.world->Step(0.02f); }, 200);
    state.counters["input_us"] = ours * 1e6;
    state.counters["frame_us"] = frame * 1e6;
    // A fraction, not a percentage: 5 µs of input in a 100 µs frame gives 0.05.
    state.counters["ratio"] = frame > 0 ? ours / frame : 0;
    state.SetLabel("input's share of a whole frame: " + std::to_string(frame > 0 ? ours / frame : 0));
}
BENCHMARK(BM_PlayerInputHeldDrag)->Unit(benchmark::kMicrosecond);

} // namespace
