/*
 * Builds the state that fuzz runs share, once per process. Demo calls Quiet first, so the types
 * are registered and the log is muted before the demo world is prepared and started.
 */
#include "fuzz/FuzzWorld.h"

#include "engine/core/Log.h"
#include "engine/platform/EngineSetup.h"
#include "framework/core/FrameworkTypes.h"
#include "game/GameLauncher.h"
#include "game/GameTypes.h"

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

void Quiet()
{
    static bool done = [] {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
        Engine::RegisterEngineTypes();
        Vask::RegisterFrameworkTypes();
        RegisterGameTypes();
        return true;
    }();
    (void)done;
}

DemoWorld& Demo()
{
    // Allocated with new and never deleted, so what one input changes in the world is still there
    // for the next.
    static DemoWorld* demo = [] {
        Quiet();
        auto* d = new DemoWorld();
        GameLaunchOptions o{.content = STORYLOOM_SOURCE_DIR "/content/demo", .fileSystem = d->files};
        if (!PrepareGameWorld(d->world, o) || !StartGame(d->world, o)) {
            std::fprintf(stderr, "fuzz: the demo content could not be started\n");
            std::abort();
        }
        return d;
    }();
    return *demo;
}

} // namespace Fuzz
