// A player's first runs of the demo through the player's start-up: a language named on the command line is
// for that run unless it is to be stored, and every game keeps its saves and options in a folder of its own.
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "framework/save/Options.h"
#include "framework/save/SaveSystem.h"
#include "game/GameLauncher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine;

namespace {

namespace fs = std::filesystem;

const std::string kDemo = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo";
constexpr float kFrame = 1.0f / 60.0f;

/// Starts the demo as the player does and runs a few frames; returns the language the run plays in.
int PlayARun(GameLaunchOptions o, int frames = 30)
{
    World world;
    o.content = kDemo;
    EXPECT_TRUE(PrepareGameWorld(world, o));
    if (Renderer* r = world.GetSystem<Renderer>())
        r->rasterize = false;
    EXPECT_TRUE(StartGame(world, o, kFrame));
    for (int i = 0; i < frames; ++i)
        world.Step(kFrame);
    return Vask::Options::GetLanguage();
}

} // namespace

TEST(FirstRun, ALanguageOnTheCommandLineIsForThatRunUnlessItIsToBeStored)
{
    auto files = std::make_shared<MemoryFileSystem>();
    ScopedLogCapture log;
    EXPECT_EQ(PlayARun({.fileSystem = files}), 0) << "the demo starts in English";
    EXPECT_EQ(PlayARun({.fileSystem = files, .language = "KO"}), 1);
    EXPECT_EQ(PlayARun({.fileSystem = files}), 0) << "--lang KO alone changed the stored choice";
    EXPECT_EQ(PlayARun({.fileSystem = files, .language = "KO", .saveLanguage = true}), 1);
    EXPECT_EQ(PlayARun({.fileSystem = files}), 1) << "--lang KO --save-lang did not store it";
    EXPECT_EQ(PlayARun({.fileSystem = files, .language = "EN"}), 0);
    EXPECT_EQ(PlayARun({.fileSystem = files}), 1);
}

TEST(FirstRun, SavesAndOptionsLiveInAFolderOfTheGameAndOldOnesAreKept)
{
    // The user's data folder of this test: every game's folder goes below storyloom/ in it.
    const fs::path data = fs::path(::testing::TempDir()) / ("storyloom-home-" + std::to_string(::getpid()));
    fs::remove_all(data);
    const fs::path shared = data / "storyloom";
    fs::create_directories(shared);
    // What an older player left in the one folder every game shared: the demo's autosave and options,
    // and a save of another game.
    std::ofstream(shared / "options.json") << R"({"Vask_ActiveProfile": "0"})";
    std::ofstream(shared / "Storyloom_0.savj") << "old autosave";
    std::ofstream(shared / "Other_1.savj") << "another game";
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string kept = before ? before : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);

    ScopedLogCapture log;
    World world;
    GameLaunchOptions o{.content = kDemo};
    ASSERT_TRUE(PrepareGameWorld(world, o));
    const fs::path own = shared / "Storyloom";
    EXPECT_EQ(world.GetFileSystem().PersistentDataPath(), own.string());
    EXPECT_TRUE(fs::exists(own / "options.json"));
    EXPECT_TRUE(fs::exists(own / "Storyloom_0.savj"));
    EXPECT_FALSE(fs::exists(own / "Other_1.savj")) << "another game's save was taken";
    EXPECT_TRUE(fs::exists(shared / "Storyloom_0.savj")) << "the old files stay where they were";
    std::ifstream in(own / "Storyloom_0.savj");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old autosave");

    // Copied once: a later run with the folder in place leaves the game's own files alone.
    std::ofstream(own / "Storyloom_0.savj") << "newer autosave";
    {
        World again;
        ASSERT_TRUE(PrepareGameWorld(again, o));
    }
    std::ifstream newer(own / "Storyloom_0.savj");
    std::string now((std::istreambuf_iterator<char>(newer)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, "newer autosave");

    if (before)
        ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(data);
}
