/*
 * Lets action lists open a conversation, switch its options and rename them. AssignValues resolves
 * the target that Run uses; the start action can then simply open it, wait until it and its option
 * lists are done, or take its options over. In that last case Run opens the conversation and the
 * list stops; the choice is stored in lastOption, the list is resumed, and Run passes straight on
 * to End, which picks the ending of that option.
 */
#include "framework/dialogue/ConversationActions.h"

#include "engine/core/Object.h"
#include "framework/actions/ActionListManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"

#include <algorithm>
#include "framework/dialogue/Conversation.h"
#include "framework/dialogue/RememberConversation.h"

namespace Vask {

namespace {
Conversation* Resolve(std::vector<ActionParameter>* parameters, int parameterID, int constantID, const Engine::Ref<Conversation>& field)
{
    // AssignFile works on objects, so the component is swapped for its owner and looked up again
    // on the result.
    Engine::Object* fieldObject = field.Get() ? &field.Get()->GetObject() : nullptr;
    Engine::Object* object = Action::AssignFile(parameters, parameterID, constantID, fieldObject);
    return object ? object->GetComponent<Conversation>() : nullptr;
}
} // namespace

// ---- Start conversation ----

ActionConversation::ActionConversation()
{
    isDisplayed = true;
    category = ActionCategory::Dialogue;
    title = "Start conversation";
    description = "Enters Conversation mode, and displays the available dialogue options in a specified conversation.";
    numSockets = 1;
}

void ActionConversation::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeConversation = Resolve(parameters, parameterID, constantID, conversation);
    assigned = true;
}

Conversation* ActionConversation::RuntimeConversation() const
{
    // Once values are assigned their result counts even when it is null; the field serves only
    // before that.
    return assigned ? runtimeConversation.Get() : conversation.Get();
}

bool ActionConversation::WaitsForConversation() const
{
    SettingsManager* settings = KickStarter::settingsManager();
    return willWait && !(settings && settings->allowGameplayDuringConversations);
}

float ActionConversation::Run()
{
    Conversation* target = RuntimeConversation();
    if (isRunning) {
        // IsActive(true) counts running option lists too, so the wait lasts across a choice and
        // the conversation's return.
        if (target && target->IsActive(true))
            return defaultPauseTime();
        isRunning = false;
        return 0.0f;
    }

    if (overrideOptions) {
        ActionListManager* lists = KickStarter::actionListManager();
        // A stored choice tells a resumed pass from the first one, which still has to open the
        // conversation.
        if (target && target->lastOption >= 0) {
            // The list was just resumed by a choice: branch now.
            if (lists)
                lists->ignoreNextConversationSkip = true;
            return 0.0f;
        }
        if (lists)
            lists->ignoreNextConversationSkip = false;
    }

    if (!target)
        return 0.0f;
    if (overrideOptions) {
        // Passing this registers the action as the conversation point, where a choice can resume
        // the list. Returning 0 leads to End, which stops the list until then.
        target->Interact(this);
        return 0.0f;
    }
    target->Interact();
    if (WaitsForConversation()) {
        isRunning = true;
        return defaultPauseTime();
    }
    return 0.0f;
}

ActionEnd ActionConversation::End(const ActionSequence& actions)
{
    Conversation* target = RuntimeConversation();
    int chosen = -1;
    if (target) {
        chosen = target->lastOption;
        // Cleared once read, or the next Run would take the old choice for a new one and not open
        // the conversation.
        target->lastOption = -1;
    }
    if (overrideOptions) {
        // Endings line up with list indices: the third option, 2, takes endings[2]. On the opening
        // pass chosen is -1 and the list stops.
        if (chosen >= 0 && chosen < static_cast<int>(endings.size()))
            return ProcessResult(chosen, actions);
        return GenerateStopActionEnd();
    }
    if (WaitsForConversation() && !endings.empty())
        return ProcessResult(0, actions);
    return GenerateStopActionEnd();
}

void ActionConversation::Skip()
{
    ActionListManager* lists = KickStarter::actionListManager();
    // Run sets the flag when a choice resumes the list; it holds off one skip and is then used up.
    if (lists && lists->ignoreNextConversationSkip) {
        lists->ignoreNextConversationSkip = false;
        return;
    }
    Action::Skip();
}

void ActionConversation::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheckMultiple::VisitFields(v);
    v.Field("parameterID", parameterID);
    v.Field("constantID", constantID);
    v.Field("conversation", conversation);
    v.Field("overrideOptions", overrideOptions);
    // Sockets follow the loaded endings but never drop below one: three endings give 3, none gives
    // 1.
    if (v.IsReading())
        numSockets = std::max(1, static_cast<int>(endings.size()));
}

// ---- Toggle option ----

ActionDialogOption::ActionDialogOption()
{
    isDisplayed = true;
    category = ActionCategory::Dialogue;
    title = "Toggle option";
    description = "Sets the display of a dialogue option. Can hide, show, and lock options.";
}

void ActionDialogOption::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeConversation = Resolve(parameters, -1, constantID, linkedConversation);
}

float ActionDialogOption::Run()
{
    Conversation* target = runtimeConversation.Get() ? runtimeConversation.Get() : linkedConversation.Get();
    if (!target)
        return 0.0f;
    const bool flag = switchType == SwitchType::On || switchType == SwitchType::OnForever;
    const bool lock = switchType == SwitchType::OnForever || switchType == SwitchType::OffForever;
    // optionNumber counts from 0 and IDs from 1, so 0 means ID 1. It is matched by ID, not by list
    // position.
    target->SetOptionState(optionNumber + 1, flag, lock);
    return 0.0f;
}

void ActionDialogOption::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("switchType", switchType);
    v.Field("optionNumber", optionNumber);
    v.Field("constantID", constantID);
    v.Field("linkedConversation", linkedConversation);
}

// ---- Rename option ----

ActionDialogOptionRename::ActionDialogOptionRename()
{
    isDisplayed = true;
    category = ActionCategory::Dialogue;
    title = "Rename option";
    description = "Renames the label of a dialogue option.";
}

void ActionDialogOptionRename::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeConversation = Resolve(parameters, -1, constantID, linkedConversation);
}

float ActionDialogOptionRename::Run()
{
    Conversation* target = runtimeConversation.Get() ? runtimeConversation.Get() : linkedConversation.Get();
    // optionID is used as it is, with no shift by one as in the toggle action.
    if (target)
        target->RenameOption(optionID, newLabel, lineID);
    return 0.0f;
}

void ActionDialogOptionRename::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("optionID", optionID);
    v.Field("newLabel", newLabel);
    v.Field("lineID", lineID);
    v.Field("constantID", constantID);
    v.Field("linkedConversation", linkedConversation);
}

// ---- Registration ----

void RegisterConversationTypes()
{
    RegisterAction<ActionConversation>();
    RegisterAction<ActionDialogOption>();
    RegisterAction<ActionDialogOptionRename>();
    Engine::TypeRegistry::Instance().Register<RememberConversation>();
}

} // namespace Vask
