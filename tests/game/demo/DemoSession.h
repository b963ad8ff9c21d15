/*
 * Runs the demo content in a World without a window, at a fixed 1/60 s a step, so tests can wait
 * for things by counting frames. Building a Session prepares the world, installs the scripted
 * input if wanted and then starts the game; after that RunUntil moves it forward and gathers popup
 * texts on the way. The file system comes from the caller, so giving the same one to a second
 * Session acts as a restart with the saves still there.
 */
#pragma once
// A headless session of the shipped demo, started the way the storyloom player starts it.
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "game/GameLauncher.h"
#include "game/shell/CustomText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DemoTest {

using namespace Engine;

inline const std::string kDemo = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo";
inline constexpr float kFrame = 1.0f / 60.0f;

struct Session {
    World world;
    std::shared_ptr<MemoryFileSystem> fs;
    // Constructed before the constructor's body runs, so the start-up messages are captured too.
    ScopedLogCapture log;
    std::vector<std::string> popups;

    explicit Session(std::shared_ptr<MemoryFileSystem> files, const std::string& language, bool autoplay = true)
        : fs(std::move(files))
    {
        GameLaunchOptions o{.content = kDemo, .fileSystem = fs, .language = language};
        // EXPECT, since ASSERT returns from the function and cannot be used in a constructor.
        EXPECT_TRUE(PrepareGameWorld(world, o));
        if (autoplay) {
            std::string error;
            EXPECT_TRUE(InputSystem::Install(world).PlayScriptFile(kDemo + "/autoplay.input", &error)) << error;
        }
        // Pixels are only drawn where a test looks at them.
        if (Renderer* r = world.GetSystem<Renderer>())
            r->rasterize = false;
        EXPECT_TRUE(StartGame(world, o, kFrame));
    }
    std::string Scene() const { return world.GetActiveScene() ? world.GetActiveScene()->name : ""; }
    /// Steps until the predicate holds, collecting the floating texts shown on the way.
    bool RunUntil(const std::function<bool()>& done, int maxFrames)
    {
        // The predicate is tested after each step, so at least one frame passes even if it already
        // holds.
        for (int i = 0; i < maxFrames; ++i) {
            world.Step(kFrame);
            for (CustomText* t : world.FindObjectsOfType<CustomText>())
                if (!t->textString.empty() && (popups.empty() || popups.back() != t->textString))
                    popups.push_back(t->textString);
            if (done())
                return true;
        }
        return false;
    }
    bool HasSave(int slot) const { return fs->Exists(FileSystem::Join(fs->PersistentDataPath(), "Storyloom_" + std::to_string(slot) + ".savj")); }
};

inline bool BoolVariable(int id)
{
    // An id with no variable reads as false.
    Vask::GVar* v = Vask::GlobalVariables::GetVariable(id);
    return v && v->BooleanValue();
}

inline constexpr int kRanchIntroSeen = 11;


} // namespace DemoTest
