#pragma once
// A scene named by build number, by name, or both. Empty name = not given; number -1 = not given.
#include <memory>
#include <string>

namespace Engine {
class AsyncOperation;
class Scene;
} // namespace Engine

namespace Vask {

enum class ChooseSceneBy;

class SceneInfo {
public:
    std::string name;
    int number = -1;

    /// The active scene's name and number (none when no scene is active).
    SceneInfo();
    SceneInfo(std::string name, int number);
    /// By name only (number -1).
    explicit SceneInfo(std::string name);
    /// By number only (no name).
    explicit SceneInfo(int number);
    /// By Number (or when the name is empty): the number only; else the name only.
    SceneInfo(ChooseSceneBy chooseSceneBy, const std::string& name, int number);
    /// No name and number -1.
    static SceneInfo None();
    /// The name and build number of a loaded scene.
    static SceneInfo Of(const Engine::Scene* scene);

    /// A name is given or the number is 0 or more.
    bool IsValid() const;
    /// No name and number -1.
    bool IsNull() const;
    /// Same build number (names agreeing where both are given), or the same name where a number is missing.
    bool Matches(const SceneInfo& other) const;
    /// False for null.
    bool Matches(const SceneInfo* other) const { return other && Matches(*other); }
    /// The name, else the number as decimal text.
    std::string GetLabel() const;
    /// The scene exists in the build list (by name when one is given, else by number).
    bool IsInBuild() const;
    /// The scene is in the build and its file reads as a scene; otherwise `why` names the file and the fault.
    bool CanLoad(std::string* why = nullptr) const;
    /// The loaded scene this names (by name when given, else by number); null when it is not open.
    Engine::Scene* FindLoadedScene() const;

    /// Replaces all open scenes with this one (skipped when it is already active, unless forced).
    void LoadLevel(bool forceReload = false) const;
    /// Opens this scene beside the open ones (never a second copy of the active scene by name).
    void AddLevel() const;
    /// Starts closing this scene unless it is the active one; true when closing started.
    bool CloseLevel() const;
    /// Starts an asynchronous single-mode load; null when the scene is unknown.
    std::shared_ptr<Engine::AsyncOperation> LoadLevelASync() const;
};

} // namespace Vask
