/*
 * Calls a method by name on an object's components, optionally on its children too and with an
 * integer argument. AssignValues has to run first, because Run and End both work on the
 * runtimeObject it resolves and not on linkedObject. MessageName turns the chosen message into the
 * method name, and End then decides whether the list goes on normally or gives way to a cutscene.
 */
#include "framework/actions/library/ActionSendMessage.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/actions/ActionList.h"

namespace Vask {

ActionSendMessage::ActionSendMessage()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Send message";
    description = "Calls a named method on an object's components.";
}

void ActionSendMessage::AssignValues(std::vector<ActionParameter>* parameters)
{
    if (isPlayer) {
        // The current player is the object tagged "Player".
        Engine::World* world = Engine::World::Current();
        runtimeObject = world ? world->FindWithTag("Player") : nullptr;
    } else {
        runtimeObject = AssignFile(parameters, parameterID, constantID, linkedObject.Get());
    }
    customMessage = AssignString(parameters, customMessageParameterID, customMessage);
    customValue = AssignInteger(parameters, customValueParameterID, customValue);
}

std::string ActionSendMessage::MessageName() const
{
    switch (messageToSend) {
    case MessageToSend::TurnOn: return "TurnOn";
    case MessageToSend::TurnOff: return "TurnOff";
    case MessageToSend::Interact: return "Interact";
    case MessageToSend::Kill: return "Kill";
    case MessageToSend::Custom: return customMessage;
    }
    // Reached only by a value outside the enum. Run treats the empty name, like an empty custom
    // message, as nothing to send.
    return {};
}

float ActionSendMessage::Run()
{
    Engine::Object* target = runtimeObject.Get();
    if (!target)
        return 0.0f;
    const std::string name = MessageName();
    if (name.empty())
        return 0.0f;
    Engine::MethodArg arg;
    // Only custom messages carry the integer; the fixed ones go out with the default-constructed
    // argument even when sendValue is set.
    if (messageToSend == MessageToSend::Custom && sendValue)
        arg = Engine::MethodArg::Int(customValue);
    target->CallMethod(name, arg, affectChildren, true);
    return 0.0f;
}

void ActionSendMessage::Skip()
{
    // Run does its work in one call and never asks to wait, so it serves for skipping unchanged.
    if (!ignoreWhenSkipping)
        Run();
}

ActionEnd ActionSendMessage::End(const ActionSequence& actions)
{
    if (messageToSend == MessageToSend::Interact) {
        if (Engine::Object* target = runtimeObject.Get()) {
            // Only a cutscene without a start delay takes over. With triggerTime 0 the result is
            // RunCutscene, while with 1.5 this list carries on through Action::End.
            if (Cutscene* cutscene = target->GetComponent<Cutscene>(); cutscene && cutscene->triggerTime <= 0.0f) {
                ActionEnd end;
                end.resultAction = ResultAction::RunCutscene;
                return end;
            }
        }
    }
    return Action::End(actions);
}

void ActionSendMessage::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("linkedObject", linkedObject);
    v.Field("affectChildren", affectChildren);
    v.Field("messageToSend", messageToSend);
    v.Field("customMessageParameterID", customMessageParameterID);
    v.Field("customMessage", customMessage);
    v.Field("sendValue", sendValue);
    v.Field("customValueParameterID", customValueParameterID);
    v.Field("customValue", customValue);
    v.Field("ignoreWhenSkipping", ignoreWhenSkipping);
}

} // namespace Vask
