#pragma once
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"

#include <string>

namespace Engine {
class Object;
}

namespace Vask {

/// "Object: Send message" — calls a named method on an object's components (and optionally its children).
/// Only methods in the components' callable-method tables can be reached.
class ActionSendMessage : public Action {
    ENGINE_TYPE(ActionSendMessage)
public:
    enum class MessageToSend : int { TurnOn = 0, TurnOff = 1, Interact = 2, Kill = 3, Custom = 4 };

    int constantID = 0;
    int parameterID = -1;
    bool isPlayer = false;
    Engine::Ref<Engine::Object> linkedObject;
    bool affectChildren = false;
    MessageToSend messageToSend = MessageToSend::TurnOn;
    int customMessageParameterID = -1;
    std::string customMessage;
    bool sendValue = false;
    int customValueParameterID = -1;
    int customValue = 0;
    bool ignoreWhenSkipping = false;

    ActionSendMessage();

    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    /// Interacting with an immediate cutscene hands over to it: this list ends.
    ActionEnd End(const ActionSequence& actions) override;

    /// The name delivered: customMessage for Custom, else the member's name.
    std::string MessageName() const;

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    /// Run-time target after parameter resolution.
    Engine::Ref<Engine::Object> runtimeObject;
};

} // namespace Vask
