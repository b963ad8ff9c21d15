#pragma once
#include "framework/actions/Action.h"

namespace Vask {

/// "Engine: Wait" — waits timeToPause seconds (a negative time: until the next resume point).
class ActionPause : public Action {
    ENGINE_TYPE(ActionPause)
public:
    /// Seconds of game time.
    float timeToPause = 0.0f;
    /// Float parameter that overrides timeToPause; -1 for none.
    int parameterID = -1;

    ActionPause();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
