#pragma once
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/actions/library/ActionEnums.h"

#include <memory>
#include <vector>

namespace Vask {

class ActionList;
class ActionListAsset;
class RuntimeActionList;

/// "ActionList: Pause or resume" — pauses a list after its running actions, or resumes a paused one.
class ActionPauseActionList : public Action {
    ENGINE_TYPE(ActionPauseActionList)
public:
    enum class PauseResume : int { Pause = 0, Resume = 1 };

    PauseResume pauseResume = PauseResume::Pause;
    ListSource listSource = ListSource::InScene;
    std::shared_ptr<ActionListAsset> actionListAsset;
    bool rerunPausedActions = false;
    Engine::Ref<ActionList> actionList;
    int constantID = 0;
    int parameterID = -1;
    /// Run-time: the asset copies this action paused.
    std::vector<Engine::Ref<RuntimeActionList>> runtimeActionLists;

    ActionPauseActionList();

    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    bool TargetContainsThis() const;
    bool pausedSceneList = false;
};

} // namespace Vask
