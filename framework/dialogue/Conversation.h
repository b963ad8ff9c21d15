#pragma once
// A set of dialogue options (scene component). Opening it sets the state DialogOptions; choosing an option
// runs its script, after which the conversation opens again, stops, or hands over to another one.
#include "engine/core/Component.h"
#include "engine/core/Method.h"
#include "framework/dialogue/ButtonDialog.h"

#include <functional>
#include <string>
#include <vector>

namespace Vask {

class Action;

/// Where the options' scripts live.
enum class InteractionSource { InScene = 0, AssetFile = 1, CustomScript = 2 };

class Conversation : public Engine::Component {
    ENGINE_TYPE(Conversation)
public:
    InteractionSource interactionSource = InteractionSource::InScene;
    std::vector<ButtonDialog> options;
    /// Editing aid: index of the selected option, -1 for none.
    int selectedOption = -1;
    /// Index of the option last chosen while a script had taken the options over; -1 otherwise.
    int lastOption = -1;
    bool autoPlay = false;
    bool isTimed = false;
    float timer = 5.0f;
    /// Index among all options (shown or not) run when the time runs out.
    int defaultOption = 0;
    float startTime = 0.0f;

    void VisitFields(Engine::FieldVisitor& v) override;
    /// Renumbers old data and upgrades every option.
    void Awake() override;
    /// The end-conversation button while this is the open conversation.
    void Update() override;

    /// Opens the conversation.
    virtual void Interact();
    /// Opens it with its options taken over by a start-conversation action (null: not taken over).
    void Interact(const Action* actionConversation);
    void TurnOn() { Interact(); }
    /// Closes it when it is the open one.
    void TurnOff();
    /// Open or an option pending; with the flag, also while any option's script runs.
    bool IsActive(bool includeResponses) const;
    /// The player chose the option shown in a slot (forced: the slot counts every option).
    void RunOption(int slot, bool force = false);
    /// Runs an option now.
    void RunOption(ButtonDialog& option);
    /// The timer ran out: chooses the default option.
    void RunDefault();

    /// Number of options that can show.
    int GetCount() const;
    /// Per shown slot; the first option when the slot is not found, none on an empty list.
    ButtonDialog* GetOption(int slot);
    std::string GetOptionName(int slot);
    OptionIcon* GetOptionIcon(int slot);
    bool OptionHasBeenChosen(int slot);
    /// The first option with the ID, null when none.
    ButtonDialog* GetOptionWithID(int id);
    /// Every option ID, ascending.
    std::vector<int> GetIDArray() const;
    void TurnOptionOn(int id);
    void TurnOptionOff(int id);
    /// Sets an unlocked option's state and lock, then refreshes the menus.
    void SetOptionState(int id, bool flag, bool isLocked);
    void RenameOption(int id, const std::string& newLabel, int newLineID);
    /// Fraction of the timer left.
    float GetTimeRemaining() const;
    std::string GetTranslatableString(int index) const;
    int GetTranslationID(int index) const;

    /// Index of the option shown in a slot; -1 when none.
    int ConvertSlotToOption(int slot, bool force = false) const;
    /// Number of times Interact was called.
    int TimesOpened() const { return timesOpened; }

    ENGINE_METHODS(Engine::Component,
                   Engine::Method("Interact", static_cast<void (Conversation::*)()>(&Conversation::Interact)),
                   Engine::Method("TurnOn", &Conversation::TurnOn), Engine::Method("TurnOff", &Conversation::TurnOff),
                   Engine::Method("RunDefault", &Conversation::RunDefault))

private:
    int timesOpened = 0;

    Engine::Routine RunOptionAfterDelay(int index);
    bool IsActiveConversation() const;
    void ClearActiveConversation();
};

/// Registers the conversation actions and save component.
void RegisterConversationTypes();

} // namespace Vask
