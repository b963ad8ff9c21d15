/*
 * Provides the fixture that the tests run in: a world without display whose scenes come from JSON
 * text and whose log can be searched. A test builds a World, adjusts its settings or adds
 * templates, loads a scene, steps time and then reads states or log entries. The framework keeps
 * process-wide state, so the constructor and destructor both reset it, and KickStarter's accessors
 * answer for the world made last.
 */
#pragma once
// A headless world with the framework's types registered, a captured log and scenes built from JSON text.
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/actions/ActionsManager.h"
#include "framework/core/EventManager.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/core/Hooks.h"
#include "framework/core/KickStarter.h"
#include "framework/core/References.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/input/CursorManager.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/menus/MenuManager.h"
#include "framework/scenes/SceneManager.h"
#include "framework/variables/VariablesManager.h"

#include <memory>
#include <string>

namespace SpineTest {

/// Components of a scene's game engine object, as JSON.
inline std::string GameEngineObject(const std::string& extraComponents = "")
{
    // The components array is closed only after extraComponents, so text passed in has to start
    // with a comma, as in , {"$type": "Player"}.
    return R"({"name": "GameEngine", "components": [
        {"$type": "MenuSystem"}, {"$type": "Dialog"}, {"$type": "PlayerInput"}, {"$type": "PlayerInteraction"},
        {"$type": "PlayerMovement"}, {"$type": "PlayerCursor"}, {"$type": "PlayerQTE"}, {"$type": "SceneSettings"},
        {"$type": "NavigationManager"}, {"$type": "ActionListManager"}, {"$type": "LocalVariables"}, {"$type": "MenuPreview"},
        {"$type": "EventManager"}, {"$type": "KickStarter"}, {"$type": "MultiSceneChecker"})" +
           extraComponents + "]}";
}

inline std::string MainCameraObject()
{
    return R"({"name": "MainCamera", "tag": "MainCamera", "components": [{"$type": "MainCamera"}]})";
}

class World {
public:
    std::unique_ptr<Engine::World> world;
    Engine::ScopedLogCapture log;
    std::shared_ptr<Vask::References> references;
    std::shared_ptr<Vask::SettingsManager> settings;

    // The log member is built before this body runs, so messages from the set-up are captured as
    // well. Types have to be registered before a scene's JSON can name them. Without managers,
    // references and settings stay null and must not be used.
    explicit World(bool withManagers = true)
    {
        Vask::RegisterFrameworkTypes();
        Vask::ResetProcessState();
        world = std::make_unique<Engine::World>();
        world->MakeCurrent();
        if (withManagers)
            AddManagers();
    }
    ~World()
    {
        // The world goes first, while the log still captures and the process state is still there
        // for components being destroyed.
        world.reset();
        Vask::ResetProcessState();
    }

    /// A "References" asset naming all eight managers (settings: movement None unless changed).
    void AddManagers()
    {
        references = std::make_shared<Vask::References>();
        // The same object is shared with the asset, so a test that changes w.settings changes what
        // the framework reads, even after a scene has loaded.
        settings = std::make_shared<Vask::SettingsManager>();
        settings->movementMethod = Vask::MovementMethod::None;
        references->settingsManager = settings;
        references->sceneManager = std::make_shared<Vask::SceneManager>();
        references->actionsManager = std::make_shared<Vask::ActionsManager>();
        references->inventoryManager = std::make_shared<Vask::InventoryManager>();
        references->variablesManager = std::make_shared<Vask::VariablesManager>();
        references->speechManager = std::make_shared<Vask::SpeechManager>();
        references->cursorManager = std::make_shared<Vask::CursorManager>();
        references->menuManager = std::make_shared<Vask::MenuManager>();
        world->GetResources().AddAsset("References", references);
    }

    /// An object template resource from JSON.
    void AddTemplate(const std::string& name, const std::string& json)
    {
        // The name serves both as the resource name and as the label passed to Parse.
        auto t = std::make_shared<Engine::ObjectTemplate>();
        t->Parse(json, name);
        world->GetResources().AddAsset(name, t);
    }

    /// Loads a scene from its objects (JSON array items) as the active scene with a build index.
    Engine::Scene* LoadScene(const std::string& objects, int buildIndex = 0, const std::string& name = "Room")
    {
        // The items are joined as they are, so they need commas between them but none at either
        // end.
        std::string text = R"({"objects": [)" + objects + "]}";
        // The build index is known before objects wake, as it is for scenes loaded from the build list.
        std::vector<std::string> build(static_cast<size_t>(buildIndex + 1), std::string());
        // Fills the places before the scene with other names: index 2 and name "Room" give
        // "Room_0", "Room_1", "Room". Only the last of these gets scene text.
        for (size_t i = 0; i < build.size(); ++i)
            build[i] = i == static_cast<size_t>(buildIndex) ? name : name + "_" + std::to_string(i);
        world->SetBuildList(build);
        world->GetResources().AddScene(name, text);
        world->LoadScene(name);
        // One frame runs before returning, so a test sees the scene after its first pass and needs
        // no step of its own for that.
        Step();
        return world->GetActiveScene();
    }

    /// The standard scene: game engine object, main camera and the given objects.
    Engine::Scene* LoadStandardScene(const std::string& moreObjects = "", int buildIndex = 0)
    {
        std::string objects = GameEngineObject() + "," + MainCameraObject();
        // The comma is added only when something follows, since JSON allows none after the last
        // item.
        if (!moreObjects.empty())
            objects += "," + moreObjects;
        return LoadScene(objects, buildIndex);
    }

    // Advances by dt for each frame, so the total time is dt times frames.
    void Step(float dt = 0.02f, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            world->Step(dt);
    }

    // Dereferences without a check, so the state handler must exist: load a scene with a
    // KickStarter or call EnsurePersistentEngine first.
    Vask::StateHandler& State() { return *Vask::KickStarter::stateHandler(); }

    // Counts entries, not occurrences, and matches a part of the text, so callers can leave out
    // the banner and any variable parts.
    size_t CountLog(Engine::LogLevel level, const std::string& text) const
    {
        size_t n = 0;
        for (auto& e : const_cast<Engine::ScopedLogCapture&>(log)->entries)
            if (e.level == level && e.text.find(text) != std::string::npos)
                ++n;
        return n;
    }
};

} // namespace SpineTest
