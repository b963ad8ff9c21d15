// Saves written by earlier builds of the demo keep loading. tests/data/saves/ holds saves in each form from
// points of the demo's path, each with the state it was written in (<point>.expect). A change that can no
// longer read one fails here. When the save format grows, add fixtures of the new build beside the old ones
// under a tag of their own (tests/data/saves/README.md):
//   STORYLOOM_WRITE_SAVE_FIXTURES=v2 build/tests/game_demo_tests --gtest_filter='OldSaves.*'
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "framework/core/KickStarter.h"
#include "framework/save/FileFormatHandler.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveFileHandler.h"
#include "framework/save/SaveSystem.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/VariablesData.h"
#include "game/GameLauncher.h"
#include "tests/game/demo/DemoSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Engine;

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(STORYLOOM_SOURCE_DIR) / "tests" / "data" / "saves";

/// The shipped demo started the way the player starts it, on an in-memory data folder.
struct Game : DemoTest::Session {
    explicit Game(bool autoplay) : Session(std::make_shared<MemoryFileSystem>(), "EN", autoplay) {}
};

std::string GlobalsText()
{
    std::vector<Vask::GVar>* vars = Vask::GlobalVariables::GetAllVars();
    return vars ? Vask::VariablesData::CreateVariablesData(*vars, false, Vask::VariableLocation::Global) : "";
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Form {
    const char* extension;
    std::shared_ptr<Vask::iFileFormatHandler> (*make)();
};
const Form kForms[] = {
    {".savj", [] { return std::shared_ptr<Vask::iFileFormatHandler>(std::make_shared<Vask::FileFormatHandler_Json>()); }},
    {".save", [] { return std::shared_ptr<Vask::iFileFormatHandler>(std::make_shared<Vask::FileFormatHandler_Binary>()); }},
    {".savx", [] { return std::shared_ptr<Vask::iFileFormatHandler>(std::make_shared<Vask::FileFormatHandler_Xml>()); }},
};

/// Plays the demo's path and writes a save in each form at each point, with the state it holds.
void WriteFixtures(const std::string& tag)
{
    // Fixtures of earlier builds are never written over: a new build's go beside them as TAG-POINT.*.
    auto fixture = [&](const std::string& point, const char* extension) { return kFixtures / (tag + "-" + point + extension); };
    for (const char* point : {"intro", "ranch"})
        for (const char* extension : {".savj", ".save", ".savx", ".expect"})
            ASSERT_FALSE(fs::exists(fixture(point, extension))) << fixture(point, extension) << " exists: choose a new tag";
    fs::create_directories(kFixtures);
    Game g(true);
    struct Point {
        const char* name;
        std::function<bool()> reached;
    };
    const Point points[] = {
        {"intro", [&] { return g.Scene() == "Intro"; }},
        {"ranch", [&] { return g.Scene() == "Ranch" && g.fs->Exists(Vask::SaveFileHandler_SystemFile::GetSaveFilename(0)); }},
    };
    for (const Point& p : points) {
        ASSERT_TRUE(g.RunUntil(p.reached, 2400)) << p.name;
        g.RunUntil([] { return false; }, 30);
        for (const Form& form : kForms) {
            Vask::SaveSystem::fileFormatHandlerOverride = form.make();
            Vask::SaveSystem* saves = Vask::KickStarter::saveSystem();
            ASSERT_NE(saves, nullptr);
            saves->SaveGame(5, true, "fixture");
            auto text = g.fs->ReadAll(Vask::SaveFileHandler_SystemFile::GetSaveFilename(5));
            Vask::SaveSystem::fileFormatHandlerOverride.reset();
            ASSERT_TRUE(text) << p.name << form.extension;
            std::ofstream(fixture(p.name, form.extension), std::ios::binary) << *text;
        }
        std::ofstream(fixture(p.name, ".expect"), std::ios::binary) << g.Scene() << "\n" << GlobalsText() << "\n";
    }
}

} // namespace

TEST(OldSaves, EveryFixtureLoadsIntoItsSceneWithItsVariables)
{
    if (const char* tag = std::getenv("STORYLOOM_WRITE_SAVE_FIXTURES"))
        WriteFixtures(tag);
    std::vector<fs::path> saves;
    for (const auto& entry : fs::directory_iterator(kFixtures))
        for (const Form& form : kForms)
            if (entry.path().extension() == form.extension)
                saves.push_back(entry.path());
    std::sort(saves.begin(), saves.end());
    ASSERT_GE(saves.size(), 6u) << "fixtures in " << kFixtures;
    for (const fs::path& save : saves) {
        SCOPED_TRACE(save.filename().string());
        std::istringstream expect(ReadFile(fs::path(save).replace_extension(".expect")));
        std::string scene, variables;
        std::getline(expect, scene);
        std::getline(expect, variables);
        ASSERT_FALSE(scene.empty());

        // A fresh game on its title path, set to the save's form as a game configured for it would be, then the
        // old file in slot 1, loaded as a player would.
        Game g(false);
        for (const Form& form : kForms)
            if (save.extension() == form.extension)
                Vask::SaveSystem::fileFormatHandlerOverride = form.make();
        g.RunUntil([] { return false; }, 5);
        Vask::SaveSystem* saveSystem = Vask::KickStarter::saveSystem();
        ASSERT_NE(saveSystem, nullptr);
        g.fs->files[Vask::SaveFileHandler_SystemFile::GetSaveFilename(1)] = ReadFile(save);
        saveSystem->GatherSaveFiles();
        saveSystem->LoadGame(1);
        ASSERT_TRUE(g.RunUntil([&] { return g.Scene() == scene && saveSystem->loadingGame == Vask::LoadingGame::No; }, 600))
            << "scene: " << g.Scene() << "\n" << [&] {
                   std::string all;
                   for (const LogEntry& e : g.log->entries)
                       if (e.level != LogLevel::Info)
                           all += e.text.substr(0, 200) + "\n";
                   return all;
               }();
        EXPECT_EQ(GlobalsText(), variables);
        EXPECT_FALSE(g.log->Contains("Could not load save")) << "the file was refused";
        Vask::SaveSystem::fileFormatHandlerOverride.reset();
    }
}
