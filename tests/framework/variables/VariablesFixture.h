/*
 * Gives each variable test a newly built engine world and clears the process-wide state before and
 * after it, so that tests do not influence one another. SetUp creates one object for the global
 * variables and one for the local ones, and tests fill them through AddGlobal and AddLocal. An
 * EventLog declared in a test gathers the IDs of variables that pass through the static events of
 * EventManager until it goes out of scope.
 */
#pragma once
// A headless world with a persistent engine (RuntimeVariables) and a scene game engine (LocalVariables,
// EventManager), reached through the registry as the game reaches them.
#include "engine/core/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/core/Hooks.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/save/Options.h"
#include "framework/variables/GVar.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/VariablesRegistration.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VarsTest {

/// Records every variable-change, download and upload event while alive.
class EventLog {
public:
    // The handlers hold this, so the log must stay at the address where it was built until the
    // destructor removes them.
    EventLog()
    {
        // A null variable is recorded as -999, so such a call still leaves an entry to check.
        changeId = Vask::EventManager::OnVariableChange.Add([this](Vask::GVar* v) { changes.push_back(v ? v->id : -999); });
        downloadId = Vask::EventManager::OnDownloadVariable.Add([this](Vask::GVar* v) { downloads.push_back(v ? v->id : -999); });
        uploadId = Vask::EventManager::OnUploadVariable.Add([this](Vask::GVar* v) { uploads.push_back(v ? v->id : -999); });
    }
    ~EventLog()
    {
        Vask::EventManager::OnVariableChange.Remove(changeId);
        Vask::EventManager::OnDownloadVariable.Remove(downloadId);
        Vask::EventManager::OnUploadVariable.Remove(uploadId);
    }
    void Clear()
    {
        changes.clear();
        downloads.clear();
        uploads.clear();
    }
    std::vector<int> changes, downloads, uploads;

private:
    // Handles returned by Add, needed to remove exactly these handlers again.
    int changeId = 0, downloadId = 0, uploadId = 0;
};

inline Vask::GVar MakeVar(int id, Vask::VariableType type, int val = 0)
{
    Vask::GVar v(id);
    v.type = type;
    v.val = val;
    return v;
}

class VariablesWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vask::ResetProcessState();
        Vask::RegisterVariableTypes();
        // Capturing starts before the runner exists, so messages from its creation are caught too.
        quiet = std::make_unique<Engine::ScopedLogCapture>();
        runner = std::make_unique<Engine::HeadlessRunner>();
        World().MakeCurrent();
        persistent = World().CreateObject("PersistentEngine");
        persistent->AddComponent<Vask::StateHandler>();
        runtime = persistent->AddComponent<Vask::RuntimeVariables>();
        World().DontDestroyOnLoad(persistent);
        gameEngine = World().CreateObject("GameEngine");
        gameEngine->AddComponent<Vask::EventManager>();
        locals = gameEngine->AddComponent<Vask::LocalVariables>();
        Vask::KickStarter::SetGameEngine(gameEngine);
        Vask::KickStarter::EnsurePersistentEngine();
    }
    void TearDown() override
    {
        // The world goes first, while the static state and the log capture still exist for
        // whatever its objects do on destruction. The capture ends last, which keeps those
        // messages quiet as well.
        runner.reset();
        Vask::ResetProcessState();
        quiet.reset();
    }

    Engine::World& World() { return runner->GetWorld(); }

    // Use the returned reference before adding another variable, since growing the list may move
    // its elements.
    Vask::GVar& AddGlobal(Vask::GVar v)
    {
        runtime->globalVars.push_back(std::move(v));
        return runtime->globalVars.back();
    }
    Vask::GVar& AddLocal(Vask::GVar v)
    {
        locals->localVars.push_back(std::move(v));
        return locals->localVars.back();
    }

    /// Keeps start-up messages of the bare test world off the console.
    std::unique_ptr<Engine::ScopedLogCapture> quiet;
    std::unique_ptr<Engine::HeadlessRunner> runner;
    // These point into the world and must not be used once TearDown has reset the runner.
    Engine::Object* persistent = nullptr;
    Engine::Object* gameEngine = nullptr;
    Vask::RuntimeVariables* runtime = nullptr;
    Vask::LocalVariables* locals = nullptr;
};

} // namespace VarsTest
