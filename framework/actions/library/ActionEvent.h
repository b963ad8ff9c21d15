#pragma once
#include "engine/core/Callback.h"
#include "framework/actions/Action.h"

namespace Vask {

/// "Object: Call event" — invokes an authored callback list (another one, or the same, when skipped).
class ActionEvent : public Action {
    ENGINE_TYPE(ActionEvent)
public:
    Engine::CallbackList<> callbackEvent;
    Engine::CallbackList<> skipEvent;
    bool ignoreWhenSkipping = false;

    ActionEvent();

    float Run() override;
    void Skip() override;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
