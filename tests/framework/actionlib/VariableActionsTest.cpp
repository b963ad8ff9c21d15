/*
 * Runs the actions that set, copy, count, compare and randomise variables inside real action
 * lists, then checks what they leave behind. A typical test adds variables to the global or local
 * store, configures actions, puts them in a list and runs it. Afterwards it reads the stores
 * again, along with recorded events or captured log warnings. Branching actions are observed
 * through marker actions that write a known number to a second variable, so the value found there
 * tells which path was taken.
 */
#include "tests/framework/actionlib/ActionLibFixture.h"

#include "engine/animation/Animator.h"
#include "framework/actions/library/ActionRandomCheck.h"
#include "framework/actions/library/LibrarySupport.h"
#include "framework/actions/library/ActionTemplates.h"
#include "framework/actions/library/ActionVarCheck.h"
#include "framework/actions/library/ActionVarCopy.h"
#include "framework/actions/library/ActionVarPopup.h"
#include "framework/actions/library/ActionVarPreset.h"
#include "framework/actions/library/ActionVarSequence.h"
#include "framework/actions/library/ActionVarSet.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/VariablesManager.h"

using namespace Vask;
using VarsTest::EventLog;
using VarsTest::MakeVar;

namespace {

// Adds short builders for configured set actions on top of the shared world. The builders only
// fill in fields; nothing is written to a variable until the action is placed in a list and the
// list runs. An action made here can therefore still be changed, for example by giving it an end
// action or marking it as an asset action.
class VariableActions : public VarsTest::ActionLibWorld {
protected:
    // The two defaulted arguments make the short form a plain assignment to a global variable. The
    // number goes into intValue even when the target is a Boolean, as in the animator test.
    std::shared_ptr<ActionVarSet> SetInt(int id, int value, SetVarMethod method = SetVarMethod::SetValue,
                                         VariableLocation location = VariableLocation::Global)
    {
        auto a = Make<ActionVarSet>();
        a->variableID = id;
        a->intValue = value;
        a->setVarMethod = method;
        a->location = location;
        return a;
    }
    std::shared_ptr<ActionVarSet> SetFormula(int id, const std::string& formula)
    {
        auto a = Make<ActionVarSet>();
        a->variableID = id;
        a->setVarMethod = SetVarMethod::Formula;
        a->formula = formula;
        return a;
    }
    // Dereferences the lookup directly, so the ID must already have been added as a global. It
    // reads the integer field, which also holds Boolean states and pop-up indices; float, text and
    // vector values need their own fields.
    int Val(int id) { return GlobalVariables::GetVariable(id)->val; }
};

} // namespace

// Both stores start at 5. Interact raises each to 6, while the last action's increase of 10 has
// not yet happened. The skip then goes back to 5 and replays the whole list: 5 + 1 + 10 = 16 for
// the global and 5 + 1 = 6 for the local. Replaying on top of the current values would give 17 and
// 7.
TEST_F(VariableActions, SkippingACutsceneDoesNotApplyAnIncreaseTwice)
{
    AddGlobal(MakeVar(1, VariableType::Integer, 5));
    AddLocal(MakeVar(1, VariableType::Integer, 5));
    ActionList* list = NewList({SetInt(1, 1, SetVarMethod::IncreaseByValue), SetInt(1, 1, SetVarMethod::IncreaseByValue, VariableLocation::Local),
                                Make<ActionTemplate>(), SetInt(1, 10, SetVarMethod::IncreaseByValue)});
    list->Interact();
    EXPECT_EQ(Val(1), 6) << "the first action runs inside Interact";
    EXPECT_EQ(locals->localVars[0].val, 6);

    // The test stops here if nothing is queued for skipping, because the checks after EndCutscene
    // would then say nothing about replay.
    ASSERT_TRUE(manager->HasSkipQueue());
    manager->EndCutscene(); // the player's skip

    EXPECT_EQ(Val(1), 16) << "skipping replays at once";
    // Further frames show that the interrupted run does not carry on after the replay and add its
    // 10 again.
    runner->Frames(2);
    EXPECT_EQ(Val(1), 16) << "the replay restores the backup before adding, then applies the rest";
    EXPECT_EQ(locals->localVars[0].val, 6);
    EXPECT_FALSE(manager->IsListRunning(list));
}

// Tokens are replaced by the variable's value before the expression is evaluated. With variable 1
// at 4, the first formula is 4 * 2 + 3.5 = 11.5, and the integer target keeps 11, so the fraction
// is dropped rather than rounded up. The float target keeps its fraction.
TEST_F(VariableActions, FormulasUseTokensAndGiveZeroWithAWarningOnFailure)
{
    AddGlobal(MakeVar(1, VariableType::Integer, 4));
    AddGlobal(MakeVar(2, VariableType::Integer, 77));
    GVar f = MakeVar(3, VariableType::Float);
    // Small enough that common number formatting would write it as 1e-05. The formula needs plain
    // decimal digits: 0.00001 * 100000 + 3.5 = 4.5.
    f.floatVal = 0.00001f;
    AddGlobal(f);
    AddGlobal(MakeVar(4, VariableType::Float));

    Run(NewList({SetFormula(2, "[var:1] * 2 + 7 / 2"), SetFormula(4, "[var:3] * 100000 + 7 / 2")}));
    EXPECT_EQ(Val(2), 11);
    EXPECT_NEAR(GlobalVariables::GetVariable(4)->floatVal, 4.5f, 1e-5f) << "a tiny float is pasted without an exponent";

    // Capturing starts after the formulas that succeed, so the later count covers the failures
    // alone.
    Engine::ScopedLogCapture log;
    Run(NewList({SetFormula(2, "2 +")}));
    EXPECT_EQ(Val(2), 0) << "a formula that fails sets 0";
    // The first action puts 4 into variable 2, so the 0 found afterwards must have been written by
    // the division and is not left over from the previous failure. With "2 +" above, the two
    // divisions bring the warnings to three.
    Run(NewList({SetFormula(2, "[var:1]"), SetFormula(2, "1 div 0"), SetFormula(4, "0 div 0")}));
    EXPECT_EQ(Val(2), 0) << "an infinite result sets 0";
    EXPECT_EQ(GlobalVariables::GetVariable(4)->floatVal, 0.0f) << "NaN sets 0";
    EXPECT_EQ(log->Count(Engine::LogLevel::Warning), 3u);
    EXPECT_TRUE(log->Contains("Cannot compute formula: ", Engine::LogLevel::Warning));

    // The product is 9000000000, beyond a 32-bit integer, so the largest int is stored instead of
    // a wrapped value.
    Run(NewList({SetFormula(2, "3000000000 * 3")}));
    EXPECT_EQ(Val(2), 2147483647) << "out-of-range results are clamped";
}

// Goes through the writers one after another on the same two variables, so each section starts
// from the values the previous one left. Three effects are told apart: the change event, the
// upload of a linked variable, and the manager flag that arms the scene's on-change list.
TEST_F(VariableActions, EachWriterRaisesItsOwnNotifications)
{
    GVar linked = MakeVar(1, VariableType::Integer);
    // The link is what makes uploads observable on variable 1; the expected upload lists contain
    // its ID.
    linked.link = VarLink::CustomScript;
    AddGlobal(linked);
    AddGlobal(MakeVar(2, VariableType::Integer, 3));
    EventLog events;

    // Set: change event, upload, and the scene's on-variable-change list is armed.
    manager->playCutsceneOnVarChange = false;
    // A list's first action runs inside Interact, so its effects can be checked before any frame
    // passes. The frames at the end of the section let the list finish before the next one starts.
    NewList({SetInt(1, 9)})->Interact();
    EXPECT_EQ(events.changes, (std::vector<int>{1}));
    EXPECT_EQ(events.uploads, (std::vector<int>{1}));
    EXPECT_TRUE(manager->playCutsceneOnVarChange);
    runner->Frames(2);

    // Copy: through the setter, uploaded, armed.
    events.Clear();
    // The set action left this flag true, so it has to be cleared or the check below would pass
    // without the copy doing anything.
    manager->playCutsceneOnVarChange = false;
    auto copy = Make<ActionVarCopy>();
    copy->oldVariableID = 2;
    copy->newVariableID = 1;
    NewList({copy})->Interact();
    EXPECT_EQ(Val(1), 3);
    EXPECT_EQ(events.changes, (std::vector<int>{1}));
    EXPECT_EQ(events.uploads, (std::vector<int>{1}));
    EXPECT_TRUE(manager->playCutsceneOnVarChange);
    runner->Frames(2);

    // Sequence: direct write (no change event), uploaded, not armed.
    events.Clear();
    manager->playCutsceneOnVarChange = false;
    // Variable 1 holds 3 from the copy. Five sockets leave room to advance to 4 without reaching
    // the end of the sequence.
    auto seq = Make<ActionVarSequence>();
    seq->variableID = 1;
    seq->numSockets = 5;
    seq->endings.assign(5, ActionEnd());
    NewList({seq})->Interact();
    EXPECT_EQ(Val(1), 4);
    EXPECT_TRUE(events.changes.empty());
    EXPECT_EQ(events.uploads, (std::vector<int>{1}));
    EXPECT_FALSE(manager->playCutsceneOnVarChange);
    runner->Frames(2);

    // Random check: setter only, no upload, not armed.
    events.Clear();
    auto random = Make<ActionRandomCheck>();
    random->variableID = 2;
    random->numSockets = 2;
    random->endings.assign(2, ActionEnd());
    random->disallowSuccessive = true;
    // Written straight to the field, which raises no event, so the single change recorded
    // afterwards belongs to the random check. The stored value counts as the last pick: from {0,
    // 1}, removing 1 leaves 0, which makes the result predictable.
    GlobalVariables::GetVariable(2)->val = 1;
    NewList({random})->Interact();
    EXPECT_EQ(Val(2), 0) << "with two sockets and 1 taken last, only 0 remains";
    EXPECT_EQ(events.changes, (std::vector<int>{2}));
    EXPECT_TRUE(events.uploads.empty());
    EXPECT_FALSE(manager->playCutsceneOnVarChange);
    runner->Frames(2);

    // Preset: direct writes, silent.
    events.Clear();
    auto presetAction = Make<ActionVarPreset>();
    presetAction->presetID = 1;
    auto definitions = std::make_shared<VariablesManager>();
    VarPreset preset;
    preset.ID = 1;
    PresetValue pv;
    pv.id = 2;
    pv.val = 40;
    preset.presetValues = {pv};
    definitions->varPresets = {preset};
    // The preset action finds its values by ID through this manager, so it must be registered
    // before the list runs.
    KickStarter::SetVariablesManager(definitions);
    NewList({presetAction})->Interact();
    EXPECT_EQ(Val(2), 40);
    EXPECT_TRUE(events.changes.empty());
    EXPECT_FALSE(manager->playCutsceneOnVarChange);
}

// The variable stores the socket to take next, not the one just taken. Starting from 0 with three
// sockets, run one takes the first socket and leaves 2, run two takes the second and leaves 3, and
// run three takes the third. Looping then stores 1; without looping it stays at 3, so the last
// socket repeats.
TEST_F(VariableActions, SequenceCountsInItsVariableOrInItself)
{
    // Each row lists the marker expected after each run and the stored counter after that run. An
    // empty counter list means the count lives in the action, so variable 1 is not checked.
    struct Case {
        bool saveToVariable;
        bool doLoop;
        std::vector<int> markers;
        std::vector<int> counter;
    } cases[] = {
        {true, true, {10, 20, 30, 10, 20}, {2, 3, 1, 2, 3}},
        {true, false, {10, 20, 30, 30, 30}, {2, 3, 3, 3, 3}},
        {false, true, {10, 20, 30, 10, 20}, {}},
        {false, false, {10, 20, 30, 30, 30}, {}},
    };
    AddGlobal(MakeVar(1, VariableType::Integer));
    AddGlobal(MakeVar(2, VariableType::Integer));
    for (const Case& c : cases) {
        GlobalVariables::GetVariable(1)->val = 0;
        auto seq = Make<ActionVarSequence>();
        seq->variableID = 1;
        seq->saveToVariable = c.saveToVariable;
        seq->doLoop = c.doLoop;
        seq->numSockets = 3;
        seq->endings = {SkipTo(1), SkipTo(2), SkipTo(3)};
        std::vector<std::shared_ptr<Action>> marks;
        for (int m : {10, 20, 30}) {
            auto a = SetInt(2, m);
            // Without the stop, the list would run on into the following markers and variable 2
            // would end at 30 whichever socket was chosen.
            a->endAction = ResultAction::Stop;
            marks.push_back(a);
        }
        // One list serves all the runs of a case, because an action that counts in itself would
        // start over if it were rebuilt. The sequence is entry 0, so SkipTo(1) to SkipTo(3) lead
        // to the three markers.
        ActionList* list = NewList({seq, marks[0], marks[1], marks[2]});
        for (size_t i = 0; i < c.markers.size(); ++i) {
            Run(list, 2);
            EXPECT_EQ(Val(2), c.markers[i]) << "run " << i << " save " << c.saveToVariable << " loop " << c.doLoop;
            if (!c.counter.empty()) {
                EXPECT_EQ(Val(1), c.counter[i]) << "run " << i;
            }
        }
    }
}

TEST_F(VariableActions, SequenceAndPopUpRefuseWrongVariables)
{
    AddGlobal(MakeVar(1, VariableType::Float));
    auto seq = Make<ActionVarSequence>();
    seq->variableID = 1;
    seq->numSockets = 2;
    seq->endings.assign(2, ActionEnd());
    auto after = SetInt(1, 1);
    Engine::ScopedLogCapture log;
    Run(NewList({seq, after}));
    EXPECT_TRUE(log->Contains("'Variable: Run sequence' Action is referencing a Variable that does not exist or is not an Integer!",
                              Engine::LogLevel::Warning));

    // The capture is still the same one, but this message has no quotes around the action title,
    // so the sequence warning logged earlier cannot satisfy the search.
    auto popup = Make<ActionVarPopup>();
    popup->variableID = 1;
    popup->numSockets = 2;
    popup->endings.assign(2, ActionEnd());
    Run(NewList({popup}));
    EXPECT_TRUE(log->Contains("Variable: Run sequence Action is referencing a Variable that does not exist!", Engine::LogLevel::Warning));

    auto empty = Make<ActionVarSequence>();
    empty->numSockets = 0;
    Run(NewList({empty}));
    EXPECT_TRUE(log->Contains("Could not compute Random check because no values were possible!", Engine::LogLevel::Warning));
}

// The index is zero-based: value 1 means "b", which selects the second ending, SkipTo(2). That
// leads to list entry 2, the action that writes 20.
TEST_F(VariableActions, PopUpSwitchFollowsTheIndex)
{
    GVar p = MakeVar(1, VariableType::PopUp, 1);
    p.popUps = {"a", "b", "c"};
    AddGlobal(p);
    AddGlobal(MakeVar(2, VariableType::Integer));
    auto popup = Make<ActionVarPopup>();
    popup->variableID = 1;
    popup->numSockets = 3;
    popup->endings = {SkipTo(1), SkipTo(2), SkipTo(3)};
    auto a = SetInt(2, 10), b = SetInt(2, 20), c = SetInt(2, 30);
    a->endAction = b->endAction = c->endAction = ResultAction::Stop;
    Run(NewList({popup, a, b, c}));
    EXPECT_EQ(Val(2), 20);
}

TEST_F(VariableActions, CheckComparesByTypeAndStopsWhenTheVariableIsMissing)
{
    GVar s = MakeVar(1, VariableType::String);
    s.textVal = "Apple";
    AddGlobal(s);
    GVar f = MakeVar(2, VariableType::Float);
    f.floatVal = 0.1f;
    AddGlobal(f);
    AddGlobal(MakeVar(3, VariableType::Integer));
    AddGlobal(MakeVar(4, VariableType::Integer, 7));

    // Builds and runs a fresh check each time and turns its branch into a number: 1 when the
    // condition holds, 2 when it fails, 0 when neither marker ran. The skip targets 1 and 2 are
    // the markers' positions in the list.
    auto outcome = [&](auto configure) {
        auto check = Make<ActionVarCheck>();
        check->resultActionTrue = ResultAction::Skip;
        check->skipActionTrue = 1;
        check->resultActionFail = ResultAction::Skip;
        check->skipActionFail = 2;
        configure(*check);
        auto onTrue = SetInt(3, 1);
        onTrue->endAction = ResultAction::Stop;
        auto onFalse = SetInt(3, 2);
        onFalse->endAction = ResultAction::Stop;
        // Variable 3 is the result and, in one case, also an operand. Clearing it before the run
        // gives that comparison a known 0 and keeps an earlier outcome from being read as the new
        // one.
        GlobalVariables::GetVariable(3)->val = 0;
        Run(NewList({check, onTrue, onFalse}), 2);
        return Val(3);
    };

    EXPECT_EQ(outcome([](ActionVarCheck& c) { c.variableID = 1; c.stringValue = "apple"; c.checkCase = false; }), 1);
    EXPECT_EQ(outcome([](ActionVarCheck& c) { c.variableID = 1; c.stringValue = "apple"; c.checkCase = true; }), 2);
    EXPECT_EQ(outcome([](ActionVarCheck& c) { c.variableID = 2; c.floatValue = 0.1f + 1e-9f; }), 1);
    // Equal values must fail a strict less-than, so this takes the second branch.
    EXPECT_EQ(outcome([](ActionVarCheck& c) { c.variableID = 2; c.floatValue = 0.1f; c.intCondition = IntCondition::LessThan; }), 2);
    EXPECT_EQ(outcome([](ActionVarCheck& c) {
                  c.variableID = 3; // holds 0 when compared
                  c.getVarMethod = GetVarMethod::GlobalVariable;
                  c.compareVariableID = 4;
                  c.intCondition = IntCondition::LessThan;
              }),
              1);

    Engine::ScopedLogCapture log;
    // Text against an integer logs a warning but still follows the fail branch, giving 2. A
    // missing variable differs: the list halts at the check and the result stays 0.
    EXPECT_EQ(outcome([](ActionVarCheck& c) { c.variableID = 1; c.getVarMethod = GetVarMethod::GlobalVariable; c.compareVariableID = 4; }), 2);
    EXPECT_TRUE(log->Contains("Cannot compare ", Engine::LogLevel::Warning));
    EXPECT_EQ(outcome([](ActionVarCheck& c) { c.variableID = 55; }), 0) << "a missing variable stops the list";
    EXPECT_TRUE(log->Contains("cannot find the Global Variable with an ID of 55", Engine::LogLevel::Warning));
}

// The stored 0 already matches the only possible pick. Excluding it would leave nothing to choose
// from, so the ban on repeats has to give way; the value 5 shows that the list moved on through
// the single ending.
TEST_F(VariableActions, RandomCheckWithOneSocketTakesItWithoutLooping)
{
    AddGlobal(MakeVar(1, VariableType::Integer, 0));
    AddGlobal(MakeVar(2, VariableType::Integer));
    auto random = Make<ActionRandomCheck>();
    random->variableID = 1;
    random->numSockets = 1;
    random->disallowSuccessive = true;
    random->endings = {SkipTo(1)};
    Run(NewList({random, SetInt(2, 5)}));
    EXPECT_EQ(Val(2), 5);
}

// Both stores hold ID 1, so the result tells which one was addressed. With the asset flag set, the
// Local location is resolved to the global variable and the scene's copy stays 0.
TEST_F(VariableActions, AssetListsAddressGlobalsForLocalLocations)
{
    AddGlobal(MakeVar(1, VariableType::Integer));
    AddLocal(MakeVar(1, VariableType::Integer));
    auto set = SetInt(1, 3, SetVarMethod::SetValue, VariableLocation::Local);
    set->isAssetFile = true;
    Run(NewList({set}));
    EXPECT_EQ(Val(1), 3);
    EXPECT_EQ(locals->localVars[0].val, 0);
}

// Hebrew letters and Hangul syllables take several bytes each in UTF-8, so reversing bytes would
// produce invalid text. Whole characters must swap places, while input that is not right-to-left
// comes back unchanged.
TEST(ActionLibrarySupport, RightToLeftInputIsReversedByCodePoint)
{
    EXPECT_EQ(LibrarySupport::InputTextForVariable("abc", false), "abc");
    EXPECT_EQ(LibrarySupport::InputTextForVariable("abc", true), "cba");
    EXPECT_EQ(LibrarySupport::InputTextForVariable("שלום!", true), "!םולש");
    EXPECT_EQ(LibrarySupport::InputTextForVariable("가나", true), "나가");
}

TEST_F(VariableActions, SetsStringsVectorsAndPopUps)
{
    AddGlobal(MakeVar(1, VariableType::Integer, 4));
    GVar text = MakeVar(2, VariableType::String);
    // Starts with a different line ID from the action's, so finding 9 later shows that the
    // translation line was replaced together with the text.
    text.textValLineID = 3;
    AddGlobal(text);
    GVar vec = MakeVar(3, VariableType::Vector3);
    vec.vector3Val = {1, 2, 3};
    AddGlobal(vec);
    GVar popup = MakeVar(4, VariableType::PopUp);
    popup.popUps = {"a", "b", "c", "d"};
    AddGlobal(popup);

    auto setText = Make<ActionVarSet>();
    setText->variableID = 2;
    setText->stringValue = "n=[var:1]";
    setText->lineID = 9;
    auto addVector = Make<ActionVarSet>();
    addVector->variableID = 3;
    // The increase works per component: (1, 2, 3) plus (1, -1, 0.5) gives (2, 1, 3.5). These
    // numbers are exact in binary, so plain equality is enough.
    addVector->vector3Value = {1, -1, 0.5f};
    addVector->setVarMethodVector = ActionVarSet::SetVarMethodVector::IncreaseByValue;
    auto randomPopup = Make<ActionVarSet>();
    randomPopup->variableID = 4;
    // The pick is unpredictable, so only its range is checked: four labels allow the indices 0 to
    // 3.
    randomPopup->setVarMethod = SetVarMethod::SetAsRandom;
    Run(NewList({setText, addVector, randomPopup}));

    EXPECT_EQ(GlobalVariables::GetVariable(2)->textVal, "n=4");
    EXPECT_EQ(GlobalVariables::GetVariable(2)->textValLineID, 9);
    const Engine::Vec3 v = GlobalVariables::GetVariable(3)->vector3Val;
    EXPECT_EQ(v.x, 2.0f);
    EXPECT_EQ(v.y, 1.0f);
    EXPECT_EQ(v.z, 3.5f);
    EXPECT_GE(Val(4), 0);
    EXPECT_LT(Val(4), 4);
}

TEST_F(VariableActions, ValuesCanComeFromAnAnimator)
{
    Engine::Object* holder = World().CreateObject("Animated");
    auto controller = std::make_shared<Engine::AnimatorController>();
    Engine::AnimatorControllerParameter count;
    count.name = "Count";
    count.type = Engine::AnimatorControllerParameterType::Int;
    Engine::AnimatorControllerParameter open;
    open.name = "Open";
    open.type = Engine::AnimatorControllerParameterType::Bool;
    // The parameters are declared and the controller attached before values are assigned by name.
    controller->parameters = {count, open};
    auto* animator = holder->AddComponent<Engine::Animator>();
    animator->controller = controller;
    animator->SetInteger("Count", 12);
    animator->SetBool("Open", true);

    AddGlobal(MakeVar(1, VariableType::Integer, 1));
    AddGlobal(MakeVar(2, VariableType::Boolean));
    // The start value 1, the literal 99 and the increase method are decoys: adding would give 13
    // or 100, while taking the animator's value gives 12. The run also changes the action itself,
    // leaving its method at SetValue.
    auto fromInt = SetInt(1, 99, SetVarMethod::IncreaseByValue);
    fromInt->setVarMethodIntBool = SetVarMethodIntBool::SetAsAnimatorParameter;
    fromInt->animator = holder;
    fromInt->parameterName = "Count";
    // The literal is 0, so the 1 found later can only come from the animator's true.
    auto fromBool = SetInt(2, 0);
    fromBool->setVarMethodIntBool = SetVarMethodIntBool::SetAsAnimatorParameter;
    fromBool->animator = holder;
    fromBool->parameterName = "Open";
    Run(NewList({fromInt, fromBool}));
    EXPECT_EQ(Val(1), 12) << "an animator value is set, not added";
    EXPECT_EQ(fromInt->setVarMethod, SetVarMethod::SetValue);
    EXPECT_EQ(Val(2), 1);
}

// Both scenes have a local variable with ID 1. Which one is written depends on the scene holding
// the list, so a list in the sub-scene must leave the main scene's value at 0.
TEST_F(VariableActions, ListsInASubSceneUseThatScenesLocals)
{
    AddLocal(MakeVar(1, VariableType::Integer));
    Engine::Scene* sub = World().CreateScene("SubScene 1");
    Engine::Object* subEngine = World().CreateObject("SubEngine", sub);
    auto* subLocals = subEngine->AddComponent<LocalVariables>();
    subLocals->localVars.push_back(MakeVar(1, VariableType::Integer));

    Engine::Object* holder = World().CreateObject("SubList", sub);
    auto* list = holder->AddComponent<Cutscene>();
    list->actions = {SetInt(1, 4, SetVarMethod::SetValue, VariableLocation::Local)};
    Run(list);
    EXPECT_EQ(subLocals->localVars[0].val, 4);
    EXPECT_EQ(locals->localVars[0].val, 0);

    // The same kind of action in a list from the fixture reaches the main scene's locals, which
    // shows that the earlier run did not redirect later lists to the sub-scene.
    Run(NewList({SetInt(1, 8, SetVarMethod::SetValue, VariableLocation::Local)}));
    EXPECT_EQ(locals->localVars[0].val, 8);
}
