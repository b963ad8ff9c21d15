/*
 * Gives the save tests a fresh world for each test and a record of what the save system announces.
 * SetUp installs the in-memory services and the settings first, then creates the room and the
 * persistent engine, loads the options and finally subscribes to the save and load events.
 * Handlers append short strings to one list, so a test can compare which events came and in what
 * order. TearDown removes the handlers before it resets the process state.
 */
#pragma once
// A headless world with the persistent save components, in-memory files and store, and an active scene.
#include "engine/core/FileSystem.h"
#include "engine/core/Headless.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "framework/core/EventManager.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/core/Hooks.h"
#include "framework/core/References.h"
#include "framework/core/SettingsManager.h"
#include "framework/input/PlayerInput.h"
#include "framework/scenes/SceneSettings.h"
#include "framework/core/KickStarter.h"
#include "framework/save/LevelStorage.h"
#include "framework/save/Options.h"
#include "framework/save/RememberName.h"
#include "framework/save/SaveFileHandler.h"
#include "framework/save/SaveSystem.h"

#include <gtest/gtest.h>

namespace SaveTest {

class SaveFixture : public ::testing::Test {
protected:
    Engine::HeadlessRunner runner;
    // Must stay below runner: members are initialized in declaration order, and this reference is
    // taken from it.
    Engine::World& world = runner.GetWorld();
    // Held here as well as by the world, so tests can inspect files, set their times or make a
    // write fail.
    std::shared_ptr<Engine::MemoryFileSystem> files = std::make_shared<Engine::MemoryFileSystem>();
    std::shared_ptr<Engine::KeyValueStore> store = std::make_shared<Engine::KeyValueStore>();
    Engine::ScopedLogCapture log;
    // These four are plain pointers filled in by SetUp and never deleted by the fixture.
    Engine::Scene* room = nullptr;
    Engine::Object* persistent = nullptr;
    Vask::SaveSystem* saveSystem = nullptr;
    Vask::LevelStorage* levelStorage = nullptr;
    std::shared_ptr<Vask::References> references = std::make_shared<Vask::References>();
    std::shared_ptr<Vask::SettingsManager> settings = std::make_shared<Vask::SettingsManager>();

    // Events seen, in order: "save-before 3", "save-after 3", "save-fail 3", "load-before 3", "load-after",
    // "load-fail 3".
    std::vector<std::string> events;

    void SetUp() override
    {
        Vask::RegisterFrameworkTypes();
        // The framework keeps state for the whole process, so it is reset on entry as well as in
        // TearDown.
        Vask::ResetProcessState();
        world.MakeCurrent();
        world.SetFileSystem(files);
        world.SetKeyValueStore(store);
        world.SetBuildList({"Room", "Other"});
        // The settings asset is where the save settings live; the registry finds it through "References".
        references->settingsManager = settings;
        settings->movementMethod = Vask::MovementMethod::None;
        // File names are built from this: slot 1 becomes "mem/Test_1.save", and the key store uses
        // "Test_1".
        settings->saveFileName = "Test";
        settings->saveTimeDisplay = Vask::SaveTimeDisplaySetting::None;
        world.GetResources().AddAsset("References", references);
        room = world.CreateScene("Room");
        world.SetActiveScene(room);
        // The scene's game engine object carries the per-scene components a save reads.
        Engine::Object* gameEngine = world.CreateObject("GameEngine", room);
        gameEngine->AddComponent<Vask::SceneSettings>();
        gameEngine->AddComponent<Vask::PlayerInput>();
        // Comes after the settings and the active scene are in place. The two pointers below are
        // looked up on the object it returns.
        persistent = Vask::KickStarter::EnsurePersistentEngine();
        saveSystem = persistent->GetComponent<Vask::SaveSystem>();
        levelStorage = persistent->GetComponent<Vask::LevelStorage>();
        Vask::Options::Reset();
        Vask::Options::LoadPrefs();

        using Vask::EventManager;
        // Subscribing is the last step, so nothing raised during the setup ends up in the list a
        // test compares.
        Watch(EventManager::OnBeforeSaving, [this](int id) { events.push_back("save-before " + std::to_string(id)); });
        // A null file is logged as -9, which cannot be mistaken for a slot or for the -1 of a
        // failed continue.
        Watch(EventManager::OnFinishSaving, [this](Vask::SaveFile* f) { events.push_back("save-after " + std::to_string(f ? f->saveID : -9)); });
        Watch(EventManager::OnFailSaving, [this](int id) { events.push_back("save-fail " + std::to_string(id)); });
        Watch(EventManager::OnBeforeLoading, [this](Vask::SaveFile* f) { events.push_back("load-before " + std::to_string(f ? f->saveID : -9)); });
        Watch(EventManager::OnFinishLoading, [this]() { events.push_back("load-after"); });
        Watch(EventManager::OnFailLoading, [this](int id) { events.push_back("load-fail " + std::to_string(id)); });
    }

    void TearDown() override
    {
        // The handlers capture this fixture, while the events live on after it. One left behind
        // would write into a destroyed object during a later test.
        for (auto& [event, id] : unsubscribe)
            event(id);
        Vask::ResetProcessState();
    }

    // Adds the handler and notes how to remove it. The event is captured by reference and so has
    // to outlive the fixture. Wrapping the removal in a function that takes the ID lets events
    // with different signatures share one list.
    template <class E, class F>
    void Watch(E& event, F handler)
    {
        int id = event.Add(handler);
        unsubscribe.push_back({[&event](int i) { event.Remove(i); }, id});
    }

    /// An object in the room with a remembered name.
    Engine::Object* NamedObject(const std::string& name, int constantID)
    {
        Engine::Object* o = world.CreateObject(name, room);
        o->AddComponent<Vask::RememberName>()->constantID = constantID;
        return o;
    }

    // A missing file and an empty one both give an empty string. Check that the text is not empty
    // before using it as the "before" side of a comparison.
    std::string SaveText(int saveID)
    {
        auto text = files->ReadAll(Vask::SaveFileHandler_SystemFile::GetSaveFilename(saveID));
        return text ? *text : std::string();
    }

    std::vector<std::pair<std::function<void(int)>, int>> unsubscribe;
};

} // namespace SaveTest
