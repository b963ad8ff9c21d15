#pragma once
// A demo world started directly in one minigame scene, the way the player starts one (`--scene`, `--overlay`),
// stepped at a fixed 60 frames a second with taps fed through the real input system.
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "game/GameLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace MinigameTest {

inline const std::string kDemo = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo";
constexpr float kFrame = 1.0f / 60.0f;

/// An overlay written for one test (cases the shipped overlays do not cover); returns its path.
inline std::string WriteTempOverlay(const std::string& name, const std::string& json)
{
    // One folder per test process, so runs in parallel (or side by side from two checkouts) never share a file.
    std::string dir = testing::TempDir() + "storyloom-overlays-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir);
    std::string path = dir + name;
    std::ofstream(path) << json;
    return path;
}

struct Session {
    Engine::World world;
    std::shared_ptr<Engine::MemoryFileSystem> fs = std::make_shared<Engine::MemoryFileSystem>();
    Engine::ScopedLogCapture log;
    Engine::InputSystem* input = nullptr;
    Engine::InputRecorder recorder;
    int frame = 0;

    /// `replay`: input to play from the first frame instead of live taps. `before`: runs after the world is
    /// prepared and before the first frame (extra in-memory content). `device`: a device profile to play on.
    explicit Session(const std::string& scene, std::vector<std::string> overlays = {}, std::shared_ptr<const Engine::InputScript> replay = {},
                     const std::function<void(Engine::World&)>& before = {}, const std::string& language = "EN",
                     const std::string& device = "")
    {
        GameLaunchOptions o{.content = kDemo, .fileSystem = fs, .language = language, .startScene = scene, .overlays = std::move(overlays),
                            .device = device};
        EXPECT_TRUE(PrepareGameWorld(world, o));
        if (before)
            before(world);
        input = &Engine::InputSystem::Install(world);
        if (replay)
            input->PlayScript(replay);
        else
            recorder.Start(*input);
        if (Engine::Renderer* r = world.GetSystem<Engine::Renderer>())
            r->rasterize = false;
        EXPECT_TRUE(StartGame(world, o, kFrame));
        frame = 1;
    }
    ~Session() { recorder.Stop(); }

    std::string Scene() const { return world.GetActiveScene() ? world.GetActiveScene()->name : ""; }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i, ++frame)
            world.Step(kFrame);
    }
    /// Steps until the predicate holds (checked before each frame, so the frame it describes is the next one).
    bool RunUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& eachFrame = {})
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            if (eachFrame)
                eachFrame();
            Step();
        }
        return done();
    }
    /// A finger down now and up on the next frame, at screen pixels (origin bottom-left).
    void Tap(float x, float y)
    {
        Engine::InputEvent down{.kind = Engine::InputEventKind::TouchBegin, .position = {x, y}};
        input->Push(down);
        Step();
        Engine::InputEvent up{.kind = Engine::InputEventKind::TouchEnd, .position = {x, y}};
        input->Push(up);
    }
    /// The recorded live input as a script that replays this session.
    std::shared_ptr<Engine::InputScript> Recording() const
    {
        auto script = std::make_shared<Engine::InputScript>();
        std::string error;
        EXPECT_TRUE(script->Parse(recorder.Text(), "recording", &error)) << error;
        return script;
    }
    /// FNV-1a of the pixels of the next frame, drawn in full.
    uint64_t FrameHash()
    {
        Engine::Renderer* r = world.GetSystem<Engine::Renderer>();
        r->rasterize = true;
        Step();
        r->rasterize = false;
        const Engine::Bitmap& image = r->FrameImage();
        uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                Engine::Rgba8 p = image.At(x, y);
                for (uint8_t c : {p.r, p.g, p.b, p.a})
                    h = (h ^ c) * 1099511628211ull;
            }
        return h;
    }
};

} // namespace MinigameTest
