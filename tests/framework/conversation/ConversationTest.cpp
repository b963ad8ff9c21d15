/*
 * Runs conversations through opening, choosing, timing, saving and being started from an action
 * list. An option's script is a list of probe actions that write tags to a shared trace, so the
 * order of the tags shows which scripts ran. Choosing an option closes the conversation and leaves
 * it pending while the script plays; the option's follow-up then reopens it, ends it or hands over
 * to another. That takes several frames, so the tests step the world before they read the trace,
 * the game state and the player input's active conversation.
 */
#include "engine/core/Object.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListManager.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/dialogue/Conversation.h"
#include "framework/dialogue/ConversationActions.h"
#include "framework/dialogue/RememberConversation.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/input/PlayerInput.h"
#include "tests/framework/actions/ProbeActions.h"
#include "tests/framework/core/SpineTestWorld.h"

#include <gtest/gtest.h>

using namespace Vask;
using SpineTest::Probe;
using SpineTest::Trace;
using Strings = std::vector<std::string>;

namespace {

// Gives each test a standard scene and one conversation without options, which the test fills
// itself.
struct ConversationTest : ::testing::Test {
    SpineTest::World w;
    Conversation* chat = nullptr;

    Engine::InputSystem* keys = nullptr;

    void SetUp() override
    {
        SpineTest::RegisterProbes();
        // The trace outlives a single test, so tags left by an earlier one would break the exact
        // comparisons.
        Trace().clear();
        keys = &Engine::InputSystem::Install(*w.world);
        keys->SetInputMap(Engine::InputMap::CreateDefault());
        w.LoadStandardScene();
        chat = w.world->CreateObject("Chat")->AddComponent<Conversation>();
    }
    DialogueOption* Script(const std::string& name, ActionSequence actions)
    {
        auto* list = w.world->CreateObject(name)->AddComponent<DialogueOption>();
        list->actions = std::move(actions);
        return list;
    }
    /// An option whose script records its tag.
    ButtonDialog& Add(int id, const std::string& tag, ConversationAction after = ConversationAction::ReturnToConversation)
    {
        chat->options.emplace_back(id, tag, true, Script(tag, {Probe(tag)}), after);
        return chat->options.back();
    }
    PlayerInput& Input() { return *KickStarter::playerInput(); }
    /// A named button of the input map goes down (or up) at the next frame.
    void Button(Engine::InputEventKind kind, const std::string& name)
    {
        Engine::InputEvent e;
        e.kind = kind;
        e.text = name;
        // The event is only queued here. Nothing reacts until the world is stepped.
        keys->Push(e);
    }
    GameState State() { return w.State().gameState(); }
    /// Past the choosing delay and the script's end.
    void Settle() { w.Step(0.1f, 6); }
};

TEST(ButtonDialogIDs, NewOptionTakesTheFirstFreeNumber)
{
    struct Case {
        std::vector<int> used;
        int expected;
    };
    // Numbering starts at 1 and fills gaps: 1, 2 and 4 give 3, in whatever order they are listed,
    // while 2 and 3 give 1.
    for (const Case& c : {Case{{}, 1}, Case{{1, 2, 4}, 3}, Case{{4, 2, 1}, 3}, Case{{2, 3}, 1}, Case{{1, 2, 3}, 4}})
        EXPECT_EQ(ButtonDialog(c.used).ID, c.expected);
}

TEST_F(ConversationTest, OpeningShowsTheShowableOptionsBySlot)
{
    int started = 0;
    // The comparison adds 1 only for this conversation, so another one starting would not be
    // counted.
    EventManager::OnStartConversation.Add([&](Conversation* c) { started += c == chat; });
    Add(1, "a");
    Add(2, "b").isOn = false;
    Add(3, "c");
    chat->Interact();
    EXPECT_EQ(State(), GameState::DialogOptions);
    EXPECT_EQ(Input().activeConversation.Get(), chat);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(chat->GetCount(), 2);
    EXPECT_EQ(chat->GetOptionName(1), "c"); // the hidden option takes no slot
    // With the flag set, hidden options take slots too, so slot 1 is index 1, the hidden "b".
    // Without it only "a" and "c" count, and slot 2 does not exist.
    EXPECT_EQ(chat->ConvertSlotToOption(1, true), 1);
    EXPECT_EQ(chat->ConvertSlotToOption(2), -1);
    EXPECT_EQ(chat->GetOptionName(7), "a"); // an unknown slot falls back on the first option
    // The list of IDs covers hidden options as well.
    EXPECT_EQ(chat->GetIDArray(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ConversationTest, EmptyListHasNoFallbackOption)
{
    EXPECT_EQ(chat->GetOption(0), nullptr);
    EXPECT_EQ(chat->GetOptionName(0), "");
    EXPECT_EQ(chat->GetOptionIcon(0), nullptr);
    EXPECT_FALSE(chat->OptionHasBeenChosen(0));
    // With nothing to show the conversation must not open, or the player would be stuck in the
    // choosing state.
    chat->Interact();
    EXPECT_EQ(Input().activeConversation.Get(), nullptr);
    EXPECT_NE(State(), GameState::DialogOptions);
}

TEST_F(ConversationTest, SingleOptionAutoPlaysWithoutShowingTheOptions)
{
    Add(1, "only", ConversationAction::Stop);
    // A hidden option does not count, so "only" is still the single choice and can play by itself.
    Add(2, "hidden").isOn = false;
    chat->autoPlay = true;
    chat->Interact();
    EXPECT_NE(State(), GameState::DialogOptions);
    EXPECT_EQ(Input().activeConversation.Get(), nullptr);
    // The option is marked as chosen during Interact, before its script has run.
    EXPECT_TRUE(chat->options[0].hasBeenChosen);
    Settle();
    EXPECT_EQ(Trace(), Strings{"only"});
    EXPECT_EQ(State(), GameState::Normal);

    chat->autoPlay = false; // without it the one option is shown
    // Having been chosen before does not hide the option, so it is there to be shown.
    chat->Interact();
    EXPECT_EQ(State(), GameState::DialogOptions);
}

TEST_F(ConversationTest, ReturnOptionReopensAndStopOptionEnds)
{
    std::vector<int> clicked;
    EventManager::OnClickConversation.Add([&](Conversation*, int id) { clicked.push_back(id); });
    Add(1, "again");
    Add(5, "bye", ConversationAction::Stop);
    chat->Interact();
    chat->RunOption(0);
    // The conversation is closed but pending while the script plays, and IsActive(false) still
    // reports it as active in that gap.
    EXPECT_EQ(Input().activeConversation.Get(), nullptr);
    EXPECT_EQ(Input().pendingOptionConversation.Get(), chat);
    EXPECT_TRUE(chat->IsActive(false));
    Settle();
    EXPECT_EQ(Trace(), Strings{"again"});
    EXPECT_EQ(Input().pendingOptionConversation.Get(), nullptr);
    EXPECT_EQ(Input().activeConversation.Get(), chat);
    EXPECT_EQ(State(), GameState::DialogOptions);
    EXPECT_TRUE(chat->OptionHasBeenChosen(0));

    // Choices are made by slot while the click event reports IDs, so slots 0 and 1 appear as 1 and
    // 5 in the recorded clicks.
    chat->RunOption(1);
    Settle();
    EXPECT_EQ(Trace(), (Strings{"again", "bye"}));
    EXPECT_EQ(Input().activeConversation.Get(), nullptr);
    EXPECT_EQ(State(), GameState::Normal);
    EXPECT_EQ(clicked, (std::vector<int>{1, 5}));
}

TEST_F(ConversationTest, RunOtherConversationHandsOver)
{
    auto* other = w.world->CreateObject("Other")->AddComponent<Conversation>();
    // The second conversation needs an option of its own, because one without any would not open.
    other->options.emplace_back(1, "x", true);
    Add(1, "go", ConversationAction::RunOtherConversation).newConversation = other;
    chat->Interact();
    chat->RunOption(0);
    Settle();
    EXPECT_EQ(Input().activeConversation.Get(), other);
    EXPECT_EQ(State(), GameState::DialogOptions);
}

TEST_F(ConversationTest, OptionWithoutScriptReportsAndGoesToItsFollowUp)
{
    chat->options.emplace_back(1, "empty", true, static_cast<DialogueOption*>(nullptr), ConversationAction::ReturnToConversation);
    // This option names no follow-up, and the default ends the conversation, as the return to the
    // normal state below shows.
    chat->options.emplace_back(2, "stop", true);
    chat->Interact();
    chat->RunOption(0);
    Settle();
    // Checked before the second choice, since that option has no script either.
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "No Interaction object found!"), 1u);
    EXPECT_EQ(State(), GameState::DialogOptions);
    chat->RunOption(1);
    Settle();
    EXPECT_EQ(State(), GameState::Normal);
}

TEST_F(ConversationTest, OptionWithoutScriptLeavesARunningListsStateAlone)
{
    chat->options.emplace_back(1, "stop", true);
    auto* cutscene = w.world->CreateObject("Busy")->AddComponent<Cutscene>();
    cutscene->actions = {Probe("busy", 5.0f)};
    chat->Interact();
    chat->RunOption(0);
    // The cutscene starts right after the choice, before the choosing delay is over. It lasts 5 s
    // against the 0.6 s of Settle, so it is still running when the option's end is handled, and
    // its state must win.
    cutscene->Interact();
    Settle();
    EXPECT_EQ(State(), GameState::Cutscene);
}

TEST_F(ConversationTest, InventoryLinkedOptionShowsOnlyWhileCarried)
{
    InvItem item;
    item.id = 7;
    item.label = "Key";
    // The item has to be defined here before the runtime inventory can be given number 7.
    w.references->inventoryManager->items.push_back(item);
    Add(1, "ask");
    ButtonDialog& linked = Add(2, "key");
    linked.linkToInventory = true;
    linked.linkedInventoryID = 7;
    Add(3, "leave");
    // The linked option is switched on but not carried, so it takes no slot and "leave" moves up
    // to slot 1.
    EXPECT_EQ(chat->GetCount(), 2);
    EXPECT_EQ(chat->GetOptionName(1), "leave");
    KickStarter::runtimeInventory()->Add(7);
    EXPECT_EQ(chat->GetCount(), 3);
    EXPECT_EQ(chat->GetOptionName(1), "key");
    KickStarter::runtimeInventory()->Remove(7);
    EXPECT_EQ(chat->GetOptionName(1), "leave"); // later slots shift down again
}

TEST_F(ConversationTest, UnknownSlotDoesNothing)
{
    Add(1, "a");
    chat->Interact();
    chat->RunOption(3);
    chat->RunOption(-1);
    Settle();
    // An invalid slot must not fall back on the first option as the name lookup does; nothing runs
    // and the conversation stays open.
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(Input().activeConversation.Get(), chat);
}

TEST_F(ConversationTest, LockedOptionKeepsItsState)
{
    Add(1, "a").isLocked = true;
    Add(2, "b");
    // The argument is the option's ID, so 1 means the first element of the list.
    chat->TurnOptionOff(1);
    EXPECT_TRUE(chat->options[0].isOn);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Chat's option 'a' cannot be turned off as it is locked."), 1u);
    // A locked option ignores the whole request, even one that passes false for the lock.
    chat->SetOptionState(1, false, false);
    EXPECT_TRUE(chat->options[0].isOn);
    // The last argument locks the option in the same call that switches it off, so the later
    // attempt to turn it on is refused.
    chat->SetOptionState(2, false, true);
    EXPECT_FALSE(chat->options[1].isOn);
    chat->TurnOptionOn(2);
    EXPECT_FALSE(chat->options[1].isOn);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Info, "Chat's option 'b' cannot be turned on as it is locked."), 1u);
    chat->SetOptionState(9, false, true); // no such ID
    // The lock guards only the on and off state; a locked option can still be renamed.
    chat->RenameOption(2, "renamed", 44);
    EXPECT_EQ(chat->options[1].label, "renamed");
    EXPECT_EQ(chat->GetTranslationID(1), 44);
}

TEST_F(ConversationTest, TimerRunsTheDefaultAmongAllOptions)
{
    Add(1, "hidden").isOn = false;
    Add(2, "shown", ConversationAction::Stop);
    chat->isTimed = true;
    chat->timer = 1.0f;
    // Index 0 is the hidden option. It runs when the time is up even though the player could not
    // have chosen it.
    chat->defaultOption = 0; // counts every option, shown or not
    chat->Interact();
    w.Step(0.1f, 5);
    // Half of the one-second timer is left after 0.5 s. The tolerance allows for one frame more or
    // less.
    EXPECT_NEAR(chat->GetTimeRemaining(), 0.5f, 0.11f);
    // The total of 1.7 s covers the rest of the timer, the choosing delay and the script, but is
    // too short for a second full second to expire and add another tag.
    w.Step(0.1f, 12);
    EXPECT_EQ(Trace(), Strings{"hidden"});
}

TEST_F(ConversationTest, TimerDefaultBeyondTheOptionsNeverRuns)
{
    Add(1, "a");
    chat->isTimed = true;
    chat->timer = 0.5f;
    // One past the last index. The timer runs out three times over in 1.5 s and the conversation
    // must simply stay open.
    chat->defaultOption = 1;
    chat->Interact();
    w.Step(0.1f, 15);
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(Input().activeConversation.Get(), chat);
}

TEST_F(ConversationTest, TurnOffClosesOnlyTheOpenConversation)
{
    Add(1, "a");
    auto* other = w.world->CreateObject("Other")->AddComponent<Conversation>();
    chat->Interact();
    // Turning off a conversation that is not open must not close the one that is.
    other->TurnOff();
    EXPECT_EQ(Input().activeConversation.Get(), chat);
    chat->TurnOff();
    EXPECT_EQ(Input().activeConversation.Get(), nullptr);
    EXPECT_EQ(State(), GameState::Normal);
}

TEST_F(ConversationTest, EndConversationButtonClosesTheOpenOne)
{
    Add(1, "a");
    chat->Interact();
    // A frame without the button shows that the conversation stays open by itself, so the later
    // closing is due to the press.
    w.Step();
    EXPECT_EQ(Input().activeConversation.Get(), chat);
    Button(Engine::InputEventKind::ButtonDown, "EndConversation");
    w.Step();
    EXPECT_EQ(Input().activeConversation.Get(), nullptr);
    EXPECT_EQ(State(), GameState::Normal);
}

TEST_F(ConversationTest, OptionKeysChooseTheirSlotOnlyWhenKeysRunConversations)
{
    Add(1, "a");
    Add(2, "b");
    Add(3, "c");
    chat->Interact();
    // "DialogueOption2" is slot 1; with two keys pressed together the first in order wins.
    auto pressBoth = [&] {
        Button(Engine::InputEventKind::ButtonDown, "DialogueOption2");
        Button(Engine::InputEventKind::ButtonDown, "DialogueOption3");
        w.Step(0.1f);
        // The buttons are released after the frame that saw them go down, so the second call
        // produces a fresh press.
        Button(Engine::InputEventKind::ButtonUp, "DialogueOption2");
        Button(Engine::InputEventKind::ButtonUp, "DialogueOption3");
    };
    pressBoth();
    Settle();
    EXPECT_TRUE(Trace().empty()) << "runConversationsWithKeys is off";
    // The conversation was left open by the ignored presses, so the same keys now reach slot 1.
    w.settings->runConversationsWithKeys = true;
    pressBoth();
    Settle();
    EXPECT_EQ(Trace(), Strings{"b"});
}

TEST_F(ConversationTest, OldDataIsRenumberedOnWaking)
{
    auto* old = w.world->CreateObject("Old")->AddComponent<Conversation>();
    EXPECT_TRUE(old->options.empty()); // an empty list wakes without harm
    Engine::Object* obj = w.world->CreateObject("Legacy");
    // Kept inactive so that the component does not wake while its list is empty. Waking, which
    // does the renumbering, then happens with the old options in place.
    obj->SetActive(false);
    auto* legacy = obj->AddComponent<Conversation>();
    legacy->options = {ButtonDialog(0, "x", true), ButtonDialog(0, "y", true), ButtonDialog(7, "z", true)};
    obj->SetActive(true);
    // All three are renumbered in list order, including the one whose 7 was already unique.
    EXPECT_EQ(legacy->GetIDArray(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ConversationTest, RememberRestoresOptionsByIndex)
{
    Add(1, "a");
    Add(2, "b");
    auto* remember = chat->GetObject().AddComponent<RememberConversation>();
    chat->options[1].isOn = false;
    chat->options[1].isLocked = true;
    chat->options[0].hasBeenChosen = true;
    chat->options[0].label = "a|b"; // a separator inside a label survives
    chat->options[0].lineID = 12;
    chat->lastOption = 1;
    std::string saved = remember->SaveData();

    // Stands for a scene loaded afresh, with different labels and one option more than was saved,
    // so anything restored can be told from what was there.
    chat->options = {ButtonDialog(1, "fresh", true), ButtonDialog(2, "fresh", true), ButtonDialog(3, "third", true)};
    chat->lastOption = -1;
    remember->LoadData(saved);
    EXPECT_EQ(chat->options[0].label, "a|b");
    EXPECT_EQ(chat->options[0].lineID, 12);
    EXPECT_TRUE(chat->options[0].hasBeenChosen);
    EXPECT_FALSE(chat->options[1].isOn);
    EXPECT_TRUE(chat->options[1].isLocked);
    EXPECT_EQ(chat->options[2].label, "third"); // beyond the saved arrays: untouched
    EXPECT_EQ(chat->lastOption, 1);
}

// ---- Actions ----

struct ConversationActionTest : ConversationTest {
    Cutscene* caller = nullptr;
    std::shared_ptr<ActionConversation> start;

    /// "intro", start conversation, then outcome targets "zero" (index 2) and "one" (index 3).
    void MakeCaller(bool overrideOptions, int outcomes)
    {
        start = std::make_shared<ActionConversation>();
        start->conversation = chat;
        start->overrideOptions = overrideOptions;
        for (int i = 0; i < outcomes; ++i) {
            ActionEnd end;
            end.resultAction = ResultAction::Skip;
            // Skip targets are indices into the caller's list: 0 "intro", 1 the conversation, 2
            // "zero", 3 "one". Outcome 0 therefore leads to "zero" and outcome 1 to "one".
            end.skipAction = 2 + i;
            start->endings.push_back(end);
        }
        auto zero = Probe("zero");
        // Ends the list here; otherwise the first outcome would run on into "one" and both would
        // leave a tag.
        zero->endAction = ResultAction::Stop;
        caller = w.world->CreateObject("Caller")->AddComponent<Cutscene>();
        caller->actions = {Probe("intro"), start, zero, Probe("one")};
    }
};

TEST_F(ConversationActionTest, OverriddenChoiceContinuesAtThatOptionsOutcome)
{
    chat->options = {ButtonDialog(1, "first", true), ButtonDialog(2, "second", true)};
    MakeCaller(true, 2);
    caller->Interact();
    w.Step();
    EXPECT_EQ(Input().activeConversation.Get(), chat);
    EXPECT_EQ(State(), GameState::DialogOptions);
    // Slot 1 selects the second outcome, which skips to index 3, so "zero" leaves no tag.
    chat->RunOption(1);
    Settle();
    EXPECT_EQ(Trace(), (Strings{"intro", "one"}));
    // The choice is cleared once the list has used it, so it cannot be taken for the answer to a
    // later run.
    EXPECT_EQ(chat->lastOption, -1);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "No Interaction object found!"), 0u); // the list branched instead
}

TEST_F(ConversationActionTest, OverriddenChoiceBeyondTheOutcomesStops)
{
    chat->options = {ButtonDialog(1, "first", true), ButtonDialog(2, "second", true)};
    // Only outcome 0 exists, so the second option has none. The caller then stops rather than
    // carrying on with the next action.
    MakeCaller(true, 1);
    caller->Interact();
    w.Step();
    chat->RunOption(1);
    Settle();
    EXPECT_EQ(Trace(), Strings{"intro"});
    EXPECT_FALSE(KickStarter::actionListManager()->IsListRunning(caller));
}

TEST_F(ConversationActionTest, WaitingActionHoldsTheListUntilTheConversationEnds)
{
    Add(1, "bye", ConversationAction::Stop);
    Add(2, "more");
    // The options are not overridden here, so they run their own scripts and follow-ups, and the
    // single outcome is used when the conversation is over.
    MakeCaller(false, 1);
    start->willWait = true;
    // Moved from "zero" to "one", so the last tag shows that the waiting list went on through its
    // outcome.
    start->endings[0].skipAction = 3;
    caller->Interact();
    w.Step();
    EXPECT_EQ(Input().activeConversation.Get(), chat);
    chat->RunOption(1);
    Settle();
    EXPECT_EQ(Trace(), (Strings{"intro", "more"})); // still waiting: the options are back
    // "bye" has the Stop follow-up, which ends the conversation and releases the waiting list.
    chat->RunOption(0);
    Settle();
    EXPECT_EQ(Trace(), (Strings{"intro", "more", "bye", "one"}));
}

TEST_F(ConversationActionTest, ToggleAndRenameChangeOptionsByNumber)
{
    Add(1, "a");
    Add(2, "b");
    struct Case {
        ActionDialogOption::SwitchType type;
        bool on, locked;
    };
    // The cases build on each other through the same option, so their order matters: the last On
    // fails only because the case before it locked the option.
    for (const Case& c : {Case{ActionDialogOption::SwitchType::Off, false, false}, Case{ActionDialogOption::SwitchType::On, true, false},
                          Case{ActionDialogOption::SwitchType::OffForever, false, true},
                          Case{ActionDialogOption::SwitchType::On, false, true}}) { // locked now: stays off
        ActionDialogOption toggle;
        toggle.linkedConversation = chat;
        // This number is a position in the list, so 1 is the second option, whose ID is 2. The
        // rename action below uses the ID instead, and its 1 means the first option.
        toggle.optionNumber = 1;
        toggle.switchType = c.type;
        toggle.AssignValues(nullptr);
        // A result of zero means the action finishes at once, with no time for the list to wait.
        EXPECT_EQ(toggle.Run(), 0.0f);
        EXPECT_EQ(chat->options[1].isOn, c.on);
        EXPECT_EQ(chat->options[1].isLocked, c.locked);
    }
    ActionDialogOptionRename rename;
    rename.linkedConversation = chat;
    rename.optionID = 1;
    rename.newLabel = "hello";
    rename.lineID = 3;
    rename.AssignValues(nullptr);
    rename.Run();
    EXPECT_EQ(chat->options[0].label, "hello");
    EXPECT_EQ(chat->options[0].lineID, 3);
}

} // namespace
