// The content checker on a copy of the demo with one planted mistake at a time: each is caught with its
// file and field.
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/World.h"
#include "game/GameLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Engine;

namespace {

namespace fs = std::filesystem;

const std::string kDemo = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo";

class PlantedMistakes : public ::testing::Test {
protected:
    // One copy per process (parallel runs of the suite do not share it); each case edits and restores it.
    static fs::path Copy()
    {
        static fs::path copy = [] {
            fs::path p = fs::path(::testing::TempDir()) / ("storyloom-planted-" + std::to_string(::getpid()));
            fs::remove_all(p);
            fs::create_directories(p);
            fs::copy(kDemo, p, fs::copy_options::recursive);
            return p;
        }();
        return copy;
    }
    static void TearDownTestSuite() { fs::remove_all(Copy()); }

    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

    /// Runs the checker on the copy as `storyloom check` does; returns the number of problems.
    static int Check()
    {
        World world;
        if (!PrepareGameWorld(world, {.content = Copy().string(), .fileSystem = std::make_shared<MemoryFileSystem>()}))
            return -1;
        return CheckContent(world);
    }
};

TEST_F(PlantedMistakes, EachIsCaughtWithItsFileAndField)
{
    struct Case {
        const char* file;     ///< below the content folder
        const char* from;     ///< text replaced (its first occurrence)
        const char* to;
        const char* expected; ///< part of an error or warning
    };
    const Case cases[] = {
        {"resources/managers/Settings.asset.json", "\"saveFileName\": \"Storyloom\"", "\"saveFileName\": \"../../outside\"",
         "managers/Settings.asset.json: saveFileName: not a plain file name"},
        {"resources/managers/Settings.asset.json", "\"saveFileName\": \"Storyloom\"", "\"saveFileName\": \"saves/Storyloom\"",
         "managers/Settings.asset.json: saveFileName: not a plain file name"},
        {"project.json", "\"designWidth\": 1280", "\"designWidth\": 1e20",
         "project.json: designWidth: number out of range -2147483648..2147483647"},
        {"scenes/Ranch.scene.json", "{\n \"objects\": [", "{\n \"objects\": [,",
         "scenes/Ranch.scene.json: not a valid scene file: parse error at line 2, column 14"},
        {"resources/FloatingText.template.json", "\"name\": \"FloatingText\",", "\"name\": \"FloatingText\"",
         "FloatingText.template.json: not a valid template: parse error at line 3, column"},
        {"resources/managers/Settings.asset.json", "\"saveTimeDisplay\": \"TimeAndDate\"", "\"saveTimeDisplay\": \"TimeAndDat\"",
         "managers/Settings.asset.json: saveTimeDisplay: \"TimeAndDat\" is not a member of SaveTimeDisplaySetting (DateOnly, TimeAndDate, None, CustomFormat)"},
        {"resources/managers/Settings.asset.json", "\"saveTimeDisplay\": \"TimeAndDate\"", "\"saveTimeDisplay\": 7",
         "managers/Settings.asset.json: saveTimeDisplay: 7 is not a value of SaveTimeDisplaySetting (DateOnly, TimeAndDate, None, CustomFormat)"},
    };
    {
        ScopedLogCapture log;
        ASSERT_EQ(Check(), 0) << (log->entries.empty() ? "" : log->entries.front().text);
    }
    for (const Case& c : cases) {
        fs::path file = Copy() / c.file;
        std::string original = Read(file);
        std::string planted = original;
        size_t at = planted.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.file << ": " << c.from;
        planted.replace(at, std::string(c.from).size(), c.to);
        Write(file, planted);
        ScopedLogCapture log;
        EXPECT_GE(Check(), 1) << c.to;
        EXPECT_TRUE(log->Contains(c.expected)) << c.to << "\n" << (log->entries.empty() ? "" : log->entries.front().text);
        Write(file, original);
    }
}

} // namespace
