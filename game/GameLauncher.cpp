#include "game/GameLauncher.h"

#include "engine/core/FieldOverrides.h"
#include "engine/core/FileSystem.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/EngineSetup.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/core/Hooks.h"
#include "framework/languages/LocalisationTables.h"
#include "framework/save/FileFormatHandler.h"
#include "framework/save/Options.h"
#include "framework/save/SaveSystem.h"
#include "game/GameTypes.h"
#include "game/journal/JournalController.h"
#include "game/shell/CustomGameController.h"
#include "game/shell/InventoryUI.h"
#include "game/shell/ShellState.h"

#include <filesystem>

namespace {

/// Where the framework calls up into the game: every hook is filled here and nowhere else.
void ConnectGameHooks()
{
    Vask::GameHooks& game = Vask::GameHooks::Current();
    game.onSaved = [] {
        if (CustomGameController::instance)
            CustomGameController::instance->Save();
    };
    game.onInventoryAdd = [] {
        if (InventoryUI::instance)
            InventoryUI::instance->PlayItemAquireAnim();
    };
    game.afterLoad = [] {
        if (JournalController::instance)
            JournalController::instance->UpdateJournalData();
    };
    game.resetState = ResetShellState;
}

/// Saves and options from before every game had its own folder lived in one folder for all: the first run of
/// a game's own folder copies its files from there (the options file and saves named after the game), so a
/// player loses nothing.
void AdoptSharedData(const std::string& shared, const std::string& own, const std::string& game)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(own, ec) || !fs::is_directory(shared, ec))
        return;
    fs::create_directories(own, ec);
    int copied = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(shared, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && (name == "options.json" || name.rfind(game + "_", 0) == 0)) {
            fs::copy_file(e.path(), fs::path(own) / name, fs::copy_options::skip_existing, ec);
            copied += ec ? 0 : 1;
        }
    }
    if (copied > 0)
        Engine::Log::Info("Saves and options of " + game + " now live in " + own + " (" + std::to_string(copied) + " files copied from " +
                          shared + ")");
}

} // namespace

bool PrepareGameWorld(Engine::World& world, const GameLaunchOptions& o)
{
    Engine::RegisterEngineTypes();
    Vask::RegisterFrameworkTypes();
    RegisterGameTypes();
    world.MakeCurrent();
    // A new world starts from no framework or game state (several worlds can run in one process, as in tests).
    Vask::ResetProcessState();
    ConnectGameHooks();
    // Every run starts from the same random sequence, so the same input replays the same game.
    Engine::Random::InitState(0x2545F491u);
    if (!world.MountContent(o.content))
        return false;
    if (!o.saveForm.empty()) {
        if (o.saveForm == "json")
            Vask::SaveSystem::fileFormatHandlerOverride = std::make_shared<Vask::FileFormatHandler_Json>();
        else if (o.saveForm == "binary")
            Vask::SaveSystem::fileFormatHandlerOverride = std::make_shared<Vask::FileFormatHandler_Binary>();
        else if (o.saveForm == "xml")
            Vask::SaveSystem::fileFormatHandlerOverride = std::make_shared<Vask::FileFormatHandler_Xml>();
        else {
            Engine::Log::Error("Unknown save form \"" + o.saveForm + "\": use json, binary or xml");
            return false;
        }
    }
    for (const std::string& overlay : o.overlays) {
        std::string path = overlay;
        if (!std::filesystem::exists(path))
            path = o.content + "/overlays/" + overlay + ".json";
        auto overrides = std::make_shared<Engine::FieldOverrides>();
        std::string error;
        if (!overrides->LoadFile(path, &error)) {
            Engine::Log::Error("Overlay " + overlay + ": " + error);
            return false;
        }
        Engine::FieldOverrides::Install(world, overrides);
    }
    std::shared_ptr<Engine::FileSystem> fs = o.fileSystem;
    if (!fs) {
        std::string dataDir = o.dataDir;
        if (dataDir.empty()) {
            dataDir = Engine::DiskFileSystem::DefaultDataPath(world.project.name);
            AdoptSharedData(Engine::DiskFileSystem::DefaultDataPath(), dataDir, world.project.name);
        }
        auto disk = std::make_shared<Engine::DiskFileSystem>(dataDir);
        if (!disk->CreateDirectories(dataDir).ok)
            Engine::Log::Warning("Cannot create the data folder " + dataDir + "; saves and options will fail");
        fs = disk;
    }
    world.SetFileSystem(fs);
    world.SetKeyValueStore(std::make_shared<Engine::KeyValueStore>(fs, Engine::FileSystem::Join(fs->PersistentDataPath(), "options.json")));
    Engine::InstallEngineSystems(world);
    if (!o.device.empty()) {
        const Engine::DeviceProfile* device = Engine::FindDeviceProfile(o.device);
        if (!device) {
            Engine::Log::Error("Unknown device " + o.device);
            return false;
        }
        Engine::ApplyDeviceProfile(world, *device);
    }
    return true;
}

bool StartGame(Engine::World& world, const GameLaunchOptions& o, float frameSeconds)
{
    if (world.BuildList().empty()) {
        Engine::Log::Error(o.content + "/project.json lists no scenes");
        return false;
    }
    Vask::Options::Reset();
    if (o.startScene.empty())
        world.LoadScene(0);
    else if (!world.LoadScene(o.startScene))
        return false;
    // The first frame creates the persistent engine and reads the options; the language choice applies after it.
    world.Step(frameSeconds);
    // Which hooks a game needs depends on its settings, which the first frame has loaded.
    Vask::WarnUnconnectedHooks();
    if (!o.language.empty()) {
        if (o.saveLanguage)
            Vask::Options::SetLanguage(o.language == "KO" ? 1 : 0);
        else
            Vask::Options::SetLanguageForThisRun(o.language == "KO" ? 1 : 0);
    }
    // The game's localisation sheets follow the framework's language choice.
    Vask::LocalisationTables::SetLanguageFromIndex(Vask::Options::GetLanguage());
    return true;
}
