#pragma once
// The variables world plus the runner's registries, and small builders for lists of library actions.
#include "tests/framework/variables/VariablesFixture.h"

#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/library/LogicActions.h"

#include <initializer_list>
#include <memory>

namespace VarsTest {

class ActionLibWorld : public VariablesWorld {
protected:
    void SetUp() override
    {
        VariablesWorld::SetUp();
        Vask::RegisterLogicActions();
        persistent->AddComponent<Vask::ActionListAssetManager>();
        manager = gameEngine->AddComponent<Vask::ActionListManager>();
        manager->OnAwake();
        runtime->globalVars.reserve(32);
        locals->localVars.reserve(32);
    }

    /// A blocking scene list holding the actions, on its own object.
    Vask::ActionList* NewList(std::initializer_list<std::shared_ptr<Vask::Action>> actions,
                              Vask::ActionListType type = Vask::ActionListType::PauseGameplay, const char* name = "List")
    {
        Engine::Object* o = World().CreateObject(name);
        auto* list = o->AddComponent<Vask::Cutscene>();
        list->actions.assign(actions.begin(), actions.end());
        list->actionListType = type;
        return list;
    }

    /// Starts the list and lets it run for some frames.
    void Run(Vask::ActionList* list, int frames = 3)
    {
        list->Interact();
        runner->Frames(frames);
    }

    template <class T>
    static std::shared_ptr<T> Make()
    {
        return std::make_shared<T>();
    }

    static Vask::ActionEnd SkipTo(int index)
    {
        Vask::ActionEnd e;
        e.resultAction = Vask::ResultAction::Skip;
        e.skipAction = index;
        return e;
    }

    Vask::ActionListManager* manager = nullptr;
};

} // namespace VarsTest
