#pragma once
// The outcome of an action: what the runner does next.
#include "engine/core/Handle.h"

#include <memory>

namespace Vask {

class Action;
class Cutscene;
class ActionListAsset;

enum class ResultAction { Continue = 0, Stop = 1, Skip = 2, RunCutscene = 3 };

class ActionEnd {
public:
    ResultAction resultAction = ResultAction::Continue;
    int skipAction = -1;
    /// Jump target by identity; wins over skipAction while it is in the list.
    std::shared_ptr<Action> skipActionActual;
    Engine::Ref<Cutscene> linkedCutscene;
    std::shared_ptr<ActionListAsset> linkedAsset;

    ActionEnd() = default;
    /// Continue, with that index and no links.
    explicit ActionEnd(int index) : skipAction(index) {}
    ActionEnd(const ActionEnd&) = default;
    ActionEnd& operator=(const ActionEnd&) = default;
};

} // namespace Vask
