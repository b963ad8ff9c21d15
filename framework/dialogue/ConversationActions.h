#pragma once
// Script actions that reach conversations: open one (optionally branching on its options), switch an option
// on or off, rename an option.
#include "engine/core/Handle.h"
#include "framework/actions/ActionCheckMultiple.h"

#include <string>

namespace Vask {

class Conversation;

/// "Dialogue: Start conversation" — opens a conversation; with overrideOptions the list branches on the choice.
class ActionConversation : public ActionCheckMultiple {
    ENGINE_TYPE(ActionConversation)
public:
    int parameterID = -1;
    int constantID = 0;
    Engine::Ref<Conversation> conversation;
    bool overrideOptions = false;

    ActionConversation();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    ActionEnd End(const ActionSequence& actions) override;
    void Skip() override;
    bool IsCheck() const override { return overrideOptions; }
    void VisitFields(Engine::FieldVisitor& v) override;

    /// The conversation this run uses.
    Conversation* RuntimeConversation() const;

private:
    Engine::Ref<Conversation> runtimeConversation;
    bool assigned = false;
    /// Waiting for the conversation and its responses applies.
    bool WaitsForConversation() const;
};

/// "Dialogue: Toggle option" — shows, hides or locks an option.
class ActionDialogOption : public Action {
    ENGINE_TYPE(ActionDialogOption)
public:
    enum class SwitchType { On = 0, Off = 1, OnForever = 2, OffForever = 3 };
    SwitchType switchType = SwitchType::On;
    /// Zero-based: option ID minus one.
    int optionNumber = 0;
    int constantID = 0;
    Engine::Ref<Conversation> linkedConversation;

    ActionDialogOption();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Conversation> runtimeConversation;
};

/// "Dialogue: Rename option" — gives an option a new label.
class ActionDialogOptionRename : public Action {
    ENGINE_TYPE(ActionDialogOptionRename)
public:
    int optionID = 0;
    std::string newLabel;
    int lineID = -1;
    int constantID = 0;
    Engine::Ref<Conversation> linkedConversation;

    ActionDialogOptionRename();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Conversation> runtimeConversation;
};

} // namespace Vask
