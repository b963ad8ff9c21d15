/*
 * Runs a conversation from opening to the follow-up of the chosen option. Interact makes it the
 * player input's activeConversation and may start a timer; a chosen slot or RunDefault then goes
 * through RunOption, which turns the slot into an index, clears the active reference and, except
 * for custom scripts, waits in RunOptionAfterDelay before the option's script starts. During that
 * wait pendingOptionConversation stands in for the active reference, so IsActive stays true.
 * Display queries address options by shown slot, while state changes address them by ID and the
 * timer by list index.
 */
#include "framework/dialogue/Conversation.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/actions/Action.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/AdvGame.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Dialog.h"
#include "framework/input/PlayerInput.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/save/Options.h"
#include "framework/variables/Tokens.h"

#include <algorithm>

namespace Vask {

namespace {
constexpr const char* kTimerCall = "RunDefault";
constexpr const char* kOptionRoutine = "RunOptionAfterDelay";

float Now()
{
    Engine::World* world = Engine::World::Current();
    return world ? static_cast<float>(world->time.time) : 0.0f;
}
} // namespace

void Conversation::VisitFields(Engine::FieldVisitor& v)
{
    Engine::Component::VisitFields(v);
    v.Field("interactionSource", interactionSource);
    v.Field("options", options);
    v.Field("selectedOption", selectedOption);
    v.Field("lastOption", lastOption);
    v.Field("autoPlay", autoPlay);
    v.Field("isTimed", isTimed);
    v.Field("timer", timer);
    v.Field("defaultOption", defaultOption);
}

// Only the first ID is tested: 0, 4, 7 becomes 1, 2, 3, while a list that starts with any other ID
// keeps its numbers.
void Conversation::Awake()
{
    // Old data numbered options from 0; an empty list has nothing to renumber.
    if (!options.empty() && options.front().ID == 0)
        for (size_t i = 0; i < options.size(); ++i)
            options[i].ID = static_cast<int>(i) + 1;
    for (ButtonDialog& option : options)
        option.Upgrade();
}

void Conversation::Update()
{
    if (!IsActiveConversation())
        return;
    StateHandler* state = KickStarter::stateHandler();
    PlayerInput* input = KickStarter::playerInput();
    if (state && input && state->gameState() == GameState::DialogOptions && input->InputGetButtonDown("EndConversation"))
        TurnOff();
}

void Conversation::Interact() { Interact(nullptr); }

void Conversation::Interact(const Action* actionConversation)
{
    ++timesOpened;
    ActionListManager* lists = KickStarter::actionListManager();
    if (lists)
        lists->SetConversationPoint(actionConversation);
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnStartConversation(this);
    // A timer left from an earlier opening would otherwise run the default option too early in
    // this one.
    CancelInvoke(kTimerCall);

    const int count = GetCount();
    if (PlayerInput* input = KickStarter::playerInput()) {
        // A lone showable option runs at once, without this becoming the active conversation or a
        // timer being started.
        if (count == 1 && autoPlay) {
            int index = ConvertSlotToOption(0);
            if (index >= 0)
                RunOption(options[static_cast<size_t>(index)]);
            return;
        }
        if (count == 0) {
            input->activeConversation.Reset();
        } else {
            input->activeConversation = this;
            if (StateHandler* state = KickStarter::stateHandler())
                state->SetGameState(GameState::DialogOptions);
        }
    }

    if (isTimed) {
        startTime = Now();
        Schedule(kTimerCall, timer, [this] { RunDefault(); });
    }
}

bool Conversation::IsActiveConversation() const
{
    PlayerInput* input = KickStarter::playerInput();
    return input && input->activeConversation.Get() == this;
}

void Conversation::ClearActiveConversation()
{
    if (PlayerInput* input = KickStarter::playerInput())
        input->activeConversation.Reset();
}

void Conversation::TurnOff()
{
    // Keeps a call on a closed conversation from clearing the reference to another one that is
    // open.
    if (!IsActiveConversation())
        return;
    CancelInvoke(kTimerCall);
    ClearActiveConversation();
    if (ActionListManager* lists = KickStarter::actionListManager()) {
        lists->OnEndConversation();
        lists->SetCorrectGameState();
    }
}

bool Conversation::IsActive(bool includeResponses) const
{
    PlayerInput* input = KickStarter::playerInput();
    // The pending reference covers the delay after a choice, when the active one has already been
    // cleared.
    if (input && (input->activeConversation.Get() == this || input->pendingOptionConversation.Get() == this))
        return true;
    // Lists and assets can be asked whether they run; a custom script cannot, so that mode adds
    // nothing here.
    if (includeResponses) {
        for (const ButtonDialog& option : options) {
            if (interactionSource == InteractionSource::InScene) {
                ActionListManager* lists = KickStarter::actionListManager();
                if (lists && option.dialogueOption.Get() && lists->IsListRunning(option.dialogueOption.Get()))
                    return true;
            } else if (interactionSource == InteractionSource::AssetFile) {
                ActionListAssetManager* assets = KickStarter::actionListAssetManager();
                if (assets && option.assetFile && assets->IsListRunning(option.assetFile.get()))
                    return true;
            }
        }
    }
    return false;
}

int Conversation::ConvertSlotToOption(int slot, bool force) const
{
    if (slot < 0)
        return -1;
    // Slots count options that can show. With the middle one of three hidden, slot 1 is index 2;
    // forced, it is index 1.
    int seen = 0;
    for (size_t i = 0; i < options.size(); ++i) {
        if (!force && !options[i].CanShow())
            continue;
        if (seen == slot)
            return static_cast<int>(i);
        ++seen;
    }
    return -1;
}

void Conversation::RunOption(int slot, bool force)
{
    // Stopped before the delay starts, or the timer could still fire while the choice is being
    // carried out.
    CancelInvoke(kTimerCall);
    const int index = ConvertSlotToOption(slot, force);
    if (index < 0)
        return;
    ClearActiveConversation();
    if (interactionSource == InteractionSource::CustomScript) {
        RunOption(options[static_cast<size_t>(index)]);
        return;
    }
    // The index is handed over rather than a reference, since editing options during the wait
    // could leave a reference dangling.
    StartRoutine(RunOptionAfterDelay(index), kOptionRoutine);
}

Engine::Routine Conversation::RunOptionAfterDelay(int index)
{
    if (PlayerInput* input = KickStarter::playerInput())
        input->pendingOptionConversation = this;
    Dialog* dialog = KickStarter::dialog();
    co_await Engine::WaitSeconds{dialog ? dialog->conversationDelay : 0.3f};
    // The options may have been edited meanwhile.
    if (index < static_cast<int>(options.size()))
        RunOption(options[static_cast<size_t>(index)]);
    // What ran may have made another conversation pending, and that mark must survive.
    if (PlayerInput* input = KickStarter::playerInput())
        if (input->pendingOptionConversation.Get() == this)
            input->pendingOptionConversation.Reset();
}

// Gives a script that took the options over the first chance; otherwise starts the option's own
// script, or goes straight to the follow-up when there is none. Slot and visibility are not
// checked here.
void Conversation::RunOption(ButtonDialog& option)
{
    ActionListManager* lists = KickStarter::actionListManager();
    if (lists)
        lists->SetCorrectGameState();
    option.hasBeenChosen = true;
    const int optionID = option.ID; // the option may be edited by what runs

    bool resumed = false;
    auto it = std::find_if(options.begin(), options.end(), [&option](const ButtonDialog& o) { return &o == &option; });
    if (it != options.end()) {
        // Set before OverrideConversation because a resumed ActionConversation reads it to pick
        // its ending, the third option giving 2. It goes back to -1 when no list took over, or the
        // next such action would branch at once instead of opening.
        lastOption = static_cast<int>(it - options.begin());
        resumed = lists && lists->OverrideConversation(lastOption);
        if (!resumed)
            lastOption = -1;
    }

    if (!resumed) {
        Conversation* followUp = nullptr;
        if (option.conversationAction == ConversationAction::ReturnToConversation)
            followUp = this;
        else if (option.conversationAction == ConversationAction::RunOtherConversation)
            followUp = option.newConversation.Get();

        bool ran = false;
        switch (interactionSource) {
        case InteractionSource::CustomScript:
            if (Engine::Object* target = option.customScriptObject.Get(); target && !option.customScriptFunction.empty()) {
                // followUp is not used on this path: once the function is called,
                // conversationAction has no effect.
                target->CallMethod(option.customScriptFunction);
                ran = true;
            }
            break;
        case InteractionSource::AssetFile:
            if (option.assetFile) {
                AdvGame::RunActionListAsset(option.assetFile, followUp);
                ran = true;
            }
            break;
        case InteractionSource::InScene:
            if (DialogueOption* list = option.dialogueOption.Get()) {
                // Handed over before Interact, so the list already has its follow-up when it
                // starts.
                list->conversation = followUp;
                list->Interact();
                ran = true;
            }
            break;
        }
        if (!ran) {
            VaskDebug::LogWarning("No Interaction object found!", &GetObject());
            // Nothing is pending any more: the choice has been dealt with.
            if (PlayerInput* input = KickStarter::playerInput(); input && input->pendingOptionConversation.Get() == this)
                input->pendingOptionConversation.Reset();
            // With no script to wait for, the follow-up opens now; without one, the DialogOptions
            // state has to be left here.
            if (followUp)
                followUp->Interact();
            else if (lists)
                lists->SetCorrectGameState(); // a running list may still hold the state
            else if (StateHandler* state = KickStarter::stateHandler())
                state->SetGameState(GameState::Normal);
        }
    }

    // Sent last, for resumed and ordinary choices alike, from the saved ID because the option may
    // be gone by now.
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnClickConversation(this, optionID);
}

void Conversation::RunDefault()
{
    PlayerInput* input = KickStarter::playerInput();
    if (!input || !input->IsInConversation(false))
        return;
    if (defaultOption < 0 || defaultOption >= static_cast<int>(options.size()))
        return;
    // Forced, because defaultOption is a list index. With option 1 of four hidden, an unforced
    // slot 2 would pick index 3 instead of 2.
    RunOption(defaultOption, true);
}

int Conversation::GetCount() const
{
    return static_cast<int>(std::count_if(options.begin(), options.end(), [](const ButtonDialog& o) { return o.CanShow(); }));
}

ButtonDialog* Conversation::GetOption(int slot)
{
    int index = ConvertSlotToOption(slot);
    // The fallback is the first of the list even if it is hidden. The pointer is into options, so
    // adding or removing options can invalidate it.
    if (index < 0)
        return options.empty() ? nullptr : &options.front();
    return &options[static_cast<size_t>(index)];
}

std::string Conversation::GetOptionName(int slot)
{
    ButtonDialog* option = GetOption(slot);
    if (!option)
        return {};
    std::string text = option->label;
    if (RuntimeLanguages* languages = KickStarter::runtimeLanguages())
        text = languages->GetTranslation(option->label, option->lineID, Options::GetLanguage());
    // Tokens are replaced after translation, so those in the translated text are converted too.
    return Tokens::ConvertTokens(text);
}

OptionIcon* Conversation::GetOptionIcon(int slot)
{
    ButtonDialog* option = GetOption(slot);
    return option ? &option->cursorIcon : nullptr;
}

bool Conversation::OptionHasBeenChosen(int slot)
{
    ButtonDialog* option = GetOption(slot);
    return option && option->hasBeenChosen;
}

ButtonDialog* Conversation::GetOptionWithID(int id)
{
    for (ButtonDialog& option : options)
        if (option.ID == id)
            return &option;
    return nullptr;
}

std::vector<int> Conversation::GetIDArray() const
{
    std::vector<int> ids;
    for (const ButtonDialog& option : options)
        ids.push_back(option.ID);
    std::sort(ids.begin(), ids.end());
    return ids;
}

void Conversation::TurnOptionOn(int id)
{
    ButtonDialog* option = GetOptionWithID(id);
    if (!option)
        return;
    if (option->isLocked) {
        VaskDebug::Log(GetObject().name + "'s option '" + option->label + "' cannot be turned on as it is locked.", &GetObject());
        return;
    }
    option->isOn = true;
}

void Conversation::TurnOptionOff(int id)
{
    ButtonDialog* option = GetOptionWithID(id);
    if (!option)
        return;
    if (option->isLocked) {
        VaskDebug::LogWarning(GetObject().name + "'s option '" + option->label + "' cannot be turned off as it is locked.",
                              &GetObject());
        return;
    }
    option->isOn = false;
}

void Conversation::SetOptionState(int id, bool flag, bool isLocked)
{
    ButtonDialog* option = GetOptionWithID(id);
    if (!option)
        return;
    // A lock set here is final for these setters: a locked option ignores flag and isLocked alike,
    // so passing false does not unlock it. The menus are refreshed either way.
    if (!option->isLocked) {
        option->isLocked = isLocked;
        option->isOn = flag;
    }
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->RefreshDialogueOptions();
}

void Conversation::RenameOption(int id, const std::string& newLabel, int newLineID)
{
    if (ButtonDialog* option = GetOptionWithID(id)) {
        // GetOptionName looks the translation up with both values, so they have to change
        // together.
        option->label = newLabel;
        option->lineID = newLineID;
    }
}

float Conversation::GetTimeRemaining() const
{
    if (timer <= 0.0f)
        return 0.0f; // a zero timer has nothing left, rather than dividing by zero
    // With timer 5, opened at 10 and asked at 12, this gives 0.6. It is not clamped and drops
    // below 0 after the time is up.
    return (startTime + timer - Now()) / timer;
}

// Takes a list index, not a shown slot, so the text of hidden options can be reached too.
std::string Conversation::GetTranslatableString(int index) const
{
    if (index < 0 || index >= static_cast<int>(options.size()))
        return {};
    return options[static_cast<size_t>(index)].label;
}

int Conversation::GetTranslationID(int index) const
{
    if (index < 0 || index >= static_cast<int>(options.size()))
        return -1;
    return options[static_cast<size_t>(index)].lineID;
}

} // namespace Vask
