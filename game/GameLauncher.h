#pragma once
// Setting up a world to play a content folder: shared by the storyloom player and the playthrough tests.
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class World;
class FileSystem;
} // namespace Engine

struct GameLaunchOptions {
    /// Content folder (project.json, scenes/, resources/).
    std::string content;
    /// Folder for saves and options; "" uses the user's data folder.
    std::string dataDir;
    /// Injected file system (tests); when set, dataDir is ignored.
    std::shared_ptr<Engine::FileSystem> fileSystem;
    /// "EN" or "KO" for this run; "" keeps the stored choice.
    std::string language;
    /// The language above also becomes the stored choice.
    bool saveLanguage = false;
    /// Scene to start in; "" starts at the first scene of the build list. Every playable scene can start directly.
    std::string startScene;
    /// Overlay files (field overrides by object path, see engine/core/FieldOverrides.h), applied as scenes load.
    /// A bare name means content/overlays/<name>.json.
    std::vector<std::string> overlays;
    /// "json", "binary" or "xml": saves are written in this form instead of the one the settings choose; ""
    /// follows the settings. Lets every save form be played and checked with the shipped content.
    std::string saveForm;
    /// Device profile to simulate ("phone-landscape", "phone-portrait", "tablet"); "" plays at the design size.
    std::string device;
};

/// Registers every type, mounts the content, opens storage and installs the engine's systems. False (with a
/// logged error) when the content folder cannot be mounted or an overlay cannot be read.
bool PrepareGameWorld(Engine::World& world, const GameLaunchOptions& options);

/// Loads the start scene (the first of the build list unless one is named) and runs its first frame, then
/// applies the language choice. False when the project lists no scenes or the named scene is unknown.
bool StartGame(Engine::World& world, const GameLaunchOptions& options, float frameSeconds = 1.0f / 60.0f);
