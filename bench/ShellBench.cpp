// The game shell's cost per frame: the Ranch with the HUD, the journal book open and the drawer open, beside
// the bare room (HUD hidden, the game's menus off) in the same world, measured in alternation so both see the
// same machine load. The ratio is what the shell adds to a frame of the room.
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/KickStarter.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"
#include "game/GameLauncher.h"
#include "game/shell/InventoryUI.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void ShowShell(Engine::World& world, bool on)
{
    if (Engine::Object* hud = world.Find("GameShell/HUD"))
        hud->SetActive(on);
    Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus();
    for (const char* title : {"Inventory", "JournalUI"})
        if (Vask::Menu* menu = menus ? menus->GetMenuWithName(title) : nullptr) {
            if (on)
                menu->TurnOn(false);
            else
                menu->ForceOff(true);
        }
    if (on && InventoryUI::instance)
        InventoryUI::instance->OpenInventory();
}

double TimeFrames(Engine::World& world, int frames)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        world.Step(kFrame);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

static void BM_RanchFrameWithShell(benchmark::State& state)
{
    Engine::ScopedLogCapture quiet;
    Engine::World world;
    GameLaunchOptions o{.content = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo",
                        .fileSystem = std::make_shared<Engine::MemoryFileSystem>(), .language = "EN", .startScene = "Ranch"};
    if (!PrepareGameWorld(world, o) || !StartGame(world, o, kFrame)) {
        state.SkipWithError("the demo did not start");
        return;
    }
    // Past the room's opening cutscene.
    TimeFrames(world, 600);
    constexpr int kFramesPerSide = 10;
    double shell = 0, bare = 0;
    for (auto _ : state) {
        ShowShell(world, true);
        TimeFrames(world, 2);
        shell += TimeFrames(world, kFramesPerSide);
        ShowShell(world, false);
        TimeFrames(world, 2);
        bare += TimeFrames(world, kFramesPerSide);
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerSide;
    state.counters["shell_us_per_frame"] = shell / frames;
    state.counters["bare_us_per_frame"] = bare / frames;
    state.counters["ratio"] = bare > 0 ? shell / bare : 0;
    state.SetLabel("ratio of a frame with HUD, journal and drawer to the bare room: " + std::to_string(bare > 0 ? shell / bare : 0));
}
BENCHMARK(BM_RanchFrameWithShell)->Unit(benchmark::kMillisecond);
