// The phone's life cycle, driven by the platform's own events through the player's event handling: going
// to the background writes the autosave and holds the sound; coming back carries on where the game was.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/Renderer.h"
#include "framework/save/SaveFileHandler.h"
#include "game/GameLauncher.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

const std::string kDemo = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo";
constexpr float kFrame = 1.0f / 60.0f;

bool Send(World& world, uint32_t type, bool* quit = nullptr)
{
    SDL_Event e{};
    e.type = type;
    return SdlApp::HandleLifecycleEvent(world, e, quit);
}

} // namespace

TEST(PhoneLifecycle, BackgroundAutosavesAndHoldsSoundForegroundCarriesOn)
{
    World world;
    auto files = std::make_shared<MemoryFileSystem>();
    ScopedLogCapture log;
    GameLaunchOptions o{.content = kDemo, .fileSystem = files, .language = "EN"};
    ASSERT_TRUE(PrepareGameWorld(world, o));
    std::string error;
    ASSERT_TRUE(InputSystem::Install(world).PlayScriptFile(kDemo + "/autoplay.input", &error)) << error;
    if (Renderer* r = world.GetSystem<Renderer>())
        r->rasterize = false;
    ASSERT_TRUE(StartGame(world, o, kFrame));
    const std::string autosave = Vask::SaveFileHandler_SystemFile::GetSaveFilename(0);
    auto scene = [&] { return world.GetActiveScene() ? world.GetActiveScene()->name : std::string(); };
    for (int i = 0; i < 2400 && !(scene() == "Ranch" && files->Exists(autosave)); ++i)
        world.Step(kFrame);
    ASSERT_EQ(scene(), "Ranch");
    for (int i = 0; i < 60; ++i)
        world.Step(kFrame);
    Object* musicObject = world.Find("RanchMusic");
    ASSERT_NE(musicObject, nullptr);
    AudioSource* music = musicObject->GetComponent<AudioSource>();
    ASSERT_TRUE(music->IsPlaying());
    AudioSystem* audio = world.GetSystem<AudioSystem>();
    ASSERT_NE(audio, nullptr);

    // 1. Background: a fresh autosave, and the sound holds its place while frames still run
    files->Delete(autosave);
    EXPECT_TRUE(Send(world, SDL_APP_WILLENTERBACKGROUND));
    EXPECT_TRUE(world.IsApplicationPaused());
    EXPECT_TRUE(files->Exists(autosave)) << "going to the background writes the autosave";
    EXPECT_TRUE(audio->IsPaused());
    float heldAt = music->GetTime();
    for (int i = 0; i < 30; ++i)
        world.Step(kFrame);
    EXPECT_FLOAT_EQ(music->GetTime(), heldAt);

    // 2. Foreground: the same room, the sound going on from where it held
    EXPECT_TRUE(Send(world, SDL_APP_DIDENTERFOREGROUND));
    EXPECT_FALSE(world.IsApplicationPaused());
    EXPECT_FALSE(audio->IsPaused());
    for (int i = 0; i < 30; ++i)
        world.Step(kFrame);
    EXPECT_EQ(scene(), "Ranch");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_GT(music->GetTime(), heldAt);

    // 3. Termination: the autosave once more, and the player is asked to quit
    files->Delete(autosave);
    bool quit = false;
    EXPECT_TRUE(Send(world, SDL_APP_TERMINATING, &quit));
    EXPECT_TRUE(quit);
    EXPECT_TRUE(files->Exists(autosave));
    EXPECT_FALSE(Send(world, SDL_MOUSEMOTION)) << "other events are not life-cycle events";
}
