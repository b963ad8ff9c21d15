// Per-frame menu work: one update pass over many fading menus, against a plain loop that only advances each
// menu's progress (the least a transition can cost), so the ratio shows what the pass adds per menu.
#include "engine/core/FileSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "framework/core/KickStarter.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuButton.h"
#include "framework/menus/PlayerMenus.h"
#include "game/GameLauncher.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds two benchmarks. The first drives PlayerMenus directly in a bare world with 64 menus kept
// in mid-fade. The second starts the demo, lets scripted input take it to the Ranch, registers six
// menus and times frames with them open and closed. Both alternate their two sides within each
// iteration, so that both meet the same machine conditions, and sum the times by hand.
constexpr int kMenus = 64;

void BM_UpdateAllMenus(benchmark::State& state)
{
    Engine::World world;
    world.MakeCurrent();
    auto* menus = world.CreateObject("Menus")->AddComponent<Vask::PlayerMenus>();
    for (int i = 0; i < kMenus; ++i) {
        auto m = std::make_shared<Vask::Menu>();
        m->id = i;
        m->fadeSpeed = 1000.0f; // stays fading for the whole run
        m->TurnOn(true);
        menus->menus.push_back(m);
    }
    using Clock = std::chrono::steady_clock;
    double pass = 0, plain = 0;
    long rounds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        menus->UpdateAllMenus();
        const auto t1 = Clock::now();
        // One subtraction, one division and one store per menu, with 0.5 as a fixed clock time. A
        // fade started at 0 gets 0.5 / 1000 = 0.0005.
        for (auto& m : menus->menus)
            m->transitionProgress = static_cast<float>((0.5 - m->fadeStartTime) / m->fadeSpeed);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(menus->menus.front()->transitionProgress);
        pass += std::chrono::duration<double, std::nano>(t1 - t0).count();
        plain += std::chrono::duration<double, std::nano>(t2 - t1).count();
        ++rounds;
    }
    // Divides by rounds and menus: 640,000 ns over 100 rounds of 64 menus is 100 ns per menu.
    state.counters["pass_ns_per_menu"] = pass / (static_cast<double>(rounds) * kMenus);
    state.counters["plain_ns_per_menu"] = plain / (static_cast<double>(rounds) * kMenus);
    state.counters["ratio"] = plain > 0 ? pass / plain : 0;
}
BENCHMARK(BM_UpdateAllMenus);

// A frame of the demo's ranch with six open own menus of 20 elements each under a moving touch, against the
// same frame with the menus closed, so the ratio shows what layout, hover tests, drawing and clicks add.
void BM_FrameWithSixOpenMenus(benchmark::State& state)
{
    Engine::World world;
    auto fs = std::make_shared<Engine::MemoryFileSystem>();
    const std::string demo = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo";
    GameLaunchOptions o{.content = demo, .fileSystem = fs};
    if (!PrepareGameWorld(world, o)) {
        state.SkipWithError("the demo did not start");
        return;
    }
    Engine::InputSystem& input = Engine::InputSystem::Install(world);
    std::string error;
    input.PlayScriptFile(demo + "/autoplay.input", &error);
    StartGame(world, o, 1.0f / 60.0f);
    // Runs until the Ranch is active, for at most 2,400 frames (40 s of game time). The scene
    // pointer is tested before its name is read, as there may be no active scene.
    for (int i = 0; i < 2400 && !(world.GetActiveScene() && world.GetActiveScene()->name == "Ranch"); ++i)
        world.Step(1.0f / 60.0f);
    // Ten more seconds of game time let the scene settle before the menus are added.
    for (int i = 0; i < 600; ++i)
        world.Step(1.0f / 60.0f);
    Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus();
    std::vector<std::shared_ptr<Vask::Menu>> open;
    for (int m = 0; m < 6; ++m) {
        auto menu = std::make_shared<Vask::Menu>();
        menu->id = 100 + m;
        menu->title = "Bench" + std::to_string(m);
        // Three menus of each orientation, so both layouts are part of the measured frame.
        menu->orientation = m % 2 ? Vask::MenuOrientation::Horizontal : Vask::MenuOrientation::Vertical;
        menu->positionType = Vask::Vask_PositionType::Manual;
        // The x positions run from 15 to 85 in steps of 14, which spreads the six menus out.
        menu->manualPosition = {15.0f + 14.0f * m, 50.0f};
        for (int e = 0; e < 20; ++e) {
            auto button = std::make_shared<Vask::MenuButton>();
            button->ID = e;
            button->title = "B" + std::to_string(e);
            button->label = "Button " + std::to_string(e);
            button->slotSize = {4, 3};
            menu->elements.push_back(button);
        }
        menus->RegisterCustomMenu(menu);
        // This separate list lets setOpen switch just these six and leave the game's own menus
        // alone.
        open.push_back(menu);
    }
    auto setOpen = [&](bool on) {
        // Both arms of a conditional must agree in type. ForceOff yields nothing, so TurnOn's
        // result is cast to void.
        for (auto& m : open)
            on ? (void)m->TurnOn(false) : m->ForceOff(true);
    };
    Engine::Renderer* renderer = world.GetSystem<Engine::Renderer>();
    if (renderer)
        renderer->rasterize = false; // the menus' own work, not the rasteriser's
    // The touch begins once and no end is pushed, so every later TouchMove continues it. The step
    // after it consumes the begin before timing starts.
    input.Push({.kind = Engine::InputEventKind::TouchBegin, .position = {100, 100}});
    world.Step(1.0f / 60.0f);
    using Clock = std::chrono::steady_clock;
    double withMenus = 0, empty = 0;
    long rounds = 0;
    int frame = 0;
    auto step = [&] {
        // One counter serves both sides: open frames get the odd numbers and closed frames the
        // even ones, so the two touches of a pair are normally one pixel apart.
        ++frame;
        // x wraps after 1,000 frames and y after 300, so frame 1,250 is at (350, 250).
        input.Push({.kind = Engine::InputEventKind::TouchMove, .position = {static_cast<float>(100 + frame % 1000), static_cast<float>(200 + frame % 300)}});
        world.Step(1.0f / 60.0f);
    };
    for (auto _ : state) {
        // Opening and closing happen outside the timed spans, so only the frame itself is
        // compared.
        setOpen(true);
        const auto t0 = Clock::now();
        step();
        const auto t1 = Clock::now();
        setOpen(false);
        const auto t2 = Clock::now();
        step();
        const auto t3 = Clock::now();
        withMenus += std::chrono::duration<double, std::micro>(t1 - t0).count();
        empty += std::chrono::duration<double, std::micro>(t3 - t2).count();
        ++rounds;
    }
    state.counters["menus_frame_us"] = withMenus / static_cast<double>(rounds);
    state.counters["empty_frame_us"] = empty / static_cast<double>(rounds);
    state.counters["ratio"] = empty > 0 ? withMenus / empty : 0;
    state.SetLabel("ratio = frame with six open 20-element menus / the same frame with them closed");
}
BENCHMARK(BM_FrameWithSixOpenMenus)->Unit(benchmark::kMicrosecond);

} // namespace
