#pragma once
// The shipped demo started straight in the Ranch, as the player does when a scene is started directly,
// with lists of actions built in code and run through the real runner and frame loop.
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionCheck.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/library/ActionVarSet.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/save/SaveSystem.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "game/GameLauncher.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace ActionsTest {

inline const std::string kDemo = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo";
constexpr float kFrame = 1.0f / 60.0f;

/// One run of the game; a second session on the same files is the game started again on the same device.
class RanchSession {
public:
    explicit RanchSession(std::shared_ptr<Engine::MemoryFileSystem> files = std::make_shared<Engine::MemoryFileSystem>())
        : fs(std::move(files))
    {
    }
    Engine::World world;
    std::shared_ptr<Engine::MemoryFileSystem> fs;
    Engine::ScopedLogCapture log;

    /// The product's start-up with `scene` as the first scene, run until its start-up list has ended.
    void StartIn(const std::string& scene)
    {
        GameLaunchOptions o{.content = kDemo, .fileSystem = fs, .language = "EN"};
        ASSERT_TRUE(PrepareGameWorld(world, o));
        if (Engine::Renderer* r = world.GetSystem<Engine::Renderer>())
            r->rasterize = false;
        ASSERT_TRUE(world.LoadScene(scene));
        world.Step(kFrame);
        ASSERT_TRUE(RunUntil([] { return Idle(); }, 1200)) << "the scene's start-up list never ended";
    }

    static bool Idle()
    {
        Vask::StateHandler* state = Vask::KickStarter::stateHandler();
        return state && state->gameState() == Vask::GameState::Normal;
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            world.Step(kFrame);
        }
        return done();
    }

    /// A scene list on its own object in the current scene.
    Vask::ActionList* NewList(std::initializer_list<std::shared_ptr<Vask::Action>> actions,
                              Vask::ActionListType type = Vask::ActionListType::PauseGameplay)
    {
        Engine::Object* o = world.CreateObject("TestList");
        auto* list = o->AddComponent<Vask::Cutscene>();
        list->actions.assign(actions.begin(), actions.end());
        list->actionListType = type;
        return list;
    }
    bool Running(Vask::ActionList* list) const
    {
        Vask::ActionListManager* m = Vask::KickStarter::actionListManager();
        return m && m->IsListRunning(list);
    }
    /// Starts the list and steps until it ends; false when it is still running after maxFrames.
    bool RunToEnd(Vask::ActionList* list, int maxFrames = 600)
    {
        list->Interact();
        return RunUntil([&] { return !Running(list); }, maxFrames);
    }
    /// Frames the list takes from its start to its end (-1 when it does not end in maxFrames).
    int FramesToEnd(Vask::ActionList* list, int maxFrames = 600)
    {
        list->Interact();
        for (int i = 0; i <= maxFrames; ++i) {
            if (!Running(list))
                return i;
            world.Step(kFrame);
        }
        return -1;
    }

    /// Saves into the slot and steps until the file is written.
    void SaveTo(int slot)
    {
        Vask::KickStarter::saveSystem()->SaveGame(slot);
        ASSERT_TRUE(RunUntil([&] { return Vask::KickStarter::saveSystem()->DoesSaveExist(slot); }, 120)) << "slot " << slot;
        Frames(5);
    }
    /// Loads the slot and steps until the load has handed the game back.
    void LoadFrom(int slot)
    {
        Vask::SaveSystem* saves = Vask::KickStarter::saveSystem();
        saves->LoadGame(slot);
        ASSERT_TRUE(RunUntil([&] { return saves->loadingGame != Vask::LoadingGame::No; }, 60)) << "slot " << slot;
        ASSERT_TRUE(RunUntil([&] { return saves->loadingGame == Vask::LoadingGame::No; }, 1200)) << "slot " << slot;
        Frames(2);
    }

    template <class T>
    static std::shared_ptr<T> Make()
    {
        return std::make_shared<T>();
    }
    /// An integer global the checks write their outcome into.
    static constexpr int kProbe = 18;
    /// Sets the probe to 1 when reached.
    static std::shared_ptr<Vask::ActionVarSet> Probe()
    {
        auto a = std::make_shared<Vask::ActionVarSet>();
        a->variableID = kProbe;
        a->intValue = 1;
        return a;
    }
    /// Runs the check with the probe on its true branch; the outcome.
    bool Outcome(std::shared_ptr<Vask::ActionCheck> check)
    {
        Var(kProbe)->val = 0;
        EXPECT_TRUE(RunToEnd(NewList({std::move(check), Probe()})));
        return Var(kProbe)->val == 1;
    }
    static Vask::GVar* Var(int id) { return Vask::GlobalVariables::GetVariable(id); }
    Engine::Object* Find(const char* name) const { return world.Find(name); }
};

class RanchWorld : public ::testing::Test, protected RanchSession {
protected:
    void SetUp() override { StartIn("Ranch"); }
};

} // namespace ActionsTest
