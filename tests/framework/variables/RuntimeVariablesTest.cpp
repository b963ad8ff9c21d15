/*
 * Checks global and local variables in a running world, from the static accessors through events
 * and links to save text, presets, tokens and start-up. The runtime list holds working copies of
 * the manager's definitions. Setters on a variable raise change events, while the static setters
 * and presets write the value directly. Linked variables are also downloaded or uploaded, either
 * through events or through the options profile. Event handlers and the options data are static
 * and outlast a test, so each test that sets them clears them again.
 */
#include "tests/framework/variables/VariablesFixture.h"

#include "engine/core/Resources.h"
#include "framework/actions/ActionParameter.h"
#include "framework/save/Options.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/Tokens.h"
#include "framework/variables/VariablesData.h"
#include "framework/variables/VariablesManager.h"

using namespace Vask;
using VarsTest::EventLog;
using VarsTest::MakeVar;

namespace {
class Variables : public VarsTest::VariablesWorld {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since runtime and locals are used right after it.
        VariablesWorld::SetUp();
        // AddGlobal and AddLocal hand out references to stored variables. Room for 32 keeps later
        // additions from moving the list and leaving those references dangling.
        runtime->globalVars.reserve(32);
        locals->localVars.reserve(32);
    }
};
} // namespace

TEST_F(Variables, SettersRaiseChangeEventsOnlyOnRealChanges)
{
    GVar& i = AddGlobal(MakeVar(1, VariableType::Integer, 4));
    GVar& f = AddGlobal(MakeVar(2, VariableType::Float));
    f.floatVal = 1.0f;
    GVar& s = AddGlobal(MakeVar(3, VariableType::String));
    GVar& v = AddGlobal(MakeVar(4, VariableType::Vector3));
    EventLog events;

    // Adding 0, or setting 4 again, goes through the setter but leaves the value as it was, so no
    // event is due.
    i.SetValue(0, SetVarMethod::IncreaseByValue);
    i.SetValue(4);
    f.SetFloatValue(1.0000001f); // approximately equal
    s.SetStringValue("");
    v.SetVector3Value({0, 0, 0});
    EXPECT_TRUE(events.changes.empty());

    i.SetValue(5);
    f.SetFloatValue(0.5f);
    s.SetStringValue("x");
    v.SetVector3Value({0, 1, 0});
    // One event for each variable, in the order the setters were called.
    EXPECT_EQ(events.changes, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Variables, DirectSettersStoreUnclampedAndStaySilent)
{
    GVar p = MakeVar(7, VariableType::PopUp);
    p.popUps = {"a", "b", "c"};
    AddGlobal(p);
    AddLocal(p);
    EventLog events;

    // Index 9 is beyond the three labels, yet it is stored as given: this path skips the clamping
    // that GVar::SetValue does.
    GlobalVariables::SetPopupValue(7, 9, false);
    LocalVariables::SetPopupValue(7, 9);
    EXPECT_EQ(GlobalVariables::GetVariable(7)->val, 9);
    EXPECT_EQ(LocalVariables::GetVariable(7)->val, 9);
    EXPECT_TRUE(events.changes.empty());

    EXPECT_EQ(GlobalVariables::GetPopupValue(7, false), "c");
    EXPECT_EQ(GlobalVariables::GetVariable(7)->val, 2) << "reading clamps and stores";
    GlobalVariables::SetIntegerValue(99, 1); // unknown: nothing happens
}

TEST_F(Variables, UnknownGlobalWarnsAndGivesDefaults)
{
    Engine::ScopedLogCapture log;
    // No variable with ID 3 exists, so each getter falls back to the default of its type.
    EXPECT_EQ(GlobalVariables::GetIntegerValue(3), 0);
    EXPECT_FALSE(GlobalVariables::GetBooleanValue(3));
    EXPECT_EQ(GlobalVariables::GetStringValue(3), "");
    EXPECT_TRUE(log->Contains("Variable with ID=3 not found!", Engine::LogLevel::Warning));
    EXPECT_EQ(LocalVariables::GetIntegerValue(3), 0);
}

TEST_F(Variables, LinkedVariablesDownloadAndUpload)
{
    GVar custom = MakeVar(1, VariableType::Integer, 2);
    custom.link = VarLink::CustomScript;
    AddGlobal(custom);
    AddGlobal(MakeVar(2, VariableType::Integer, 3));
    EventLog events;
    // A custom handler writes the value in when asked.
    int handler = EventManager::OnDownloadVariable.Add([](GVar* v) { v->val = 42; });

    // With the flag set, the handler runs before the value is read, so 42 replaces the stored 2.
    EXPECT_EQ(GlobalVariables::GetIntegerValue(1, true), 42);
    // The flag alone does nothing for a variable without a link: no download is raised and 3 is
    // returned.
    EXPECT_EQ(GlobalVariables::GetIntegerValue(2, true), 3);
    GlobalVariables::SetIntegerValue(1, 5, true);
    GlobalVariables::SetIntegerValue(2, 5, true);
    EXPECT_EQ(events.downloads, (std::vector<int>{1}));
    EXPECT_EQ(events.uploads, (std::vector<int>{1}));
    EventManager::OnDownloadVariable.Remove(handler);
}

TEST_F(Variables, AssigningSaveDataUsesSettersAndUploadsEverything)
{
    GVar custom = MakeVar(1, VariableType::Boolean);
    custom.link = VarLink::CustomScript;
    AddGlobal(custom);
    GVar option = MakeVar(2, VariableType::Integer, 50);
    option.link = VarLink::OptionsData;
    AddGlobal(option);
    GVar text = MakeVar(3, VariableType::String);
    text.textValLineID = 8;
    AddGlobal(text);
    runtime->AddToSpeechLog({"Hello", "Hana", 1});

    const std::string saved = VariablesData::CreateVariablesData(runtime->globalVars, false, VariableLocation::Global);
    // An entry is id:value, and a string adds its line ID as a third field. Variable 3 is empty,
    // hence the two colons before the 8.
    EXPECT_EQ(saved, "1:0|3::8") << "options-linked globals are not part of a save game";

    EventLog events;
    // The 5 for the boolean ends as 1, which shows that loading uses the clamping setter. Variable
    // 2 is options-linked and left out when saving, but an entry for it is still taken here.
    VariablesData::AssignVariables(std::string_view("1:5|2:7|3:hi"), false);
    EXPECT_EQ(GlobalVariables::GetVariable(1)->val, 1);
    EXPECT_EQ(GlobalVariables::GetVariable(2)->val, 7);
    EXPECT_EQ(GlobalVariables::GetVariable(3)->textVal, "hi");
    // The entry "3:hi" has no third field, so the line ID already there is kept.
    EXPECT_EQ(GlobalVariables::GetVariable(3)->textValLineID, 8);
    EXPECT_EQ(events.changes, (std::vector<int>{1, 2, 3}));
    // Only the custom-script link is announced by an upload event; the options-linked variable 2
    // raises none.
    EXPECT_EQ(events.uploads, (std::vector<int>{1}));
    EXPECT_TRUE(runtime->speechLines.empty());

    // From the options profile only options-linked variables are taken.
    VariablesData::AssignVariables(std::string_view("1:0|2:9"), true);
    // The 0 given for variable 1 is ignored because it is not options-linked.
    EXPECT_EQ(GlobalVariables::GetVariable(1)->val, 1);
    EXPECT_EQ(GlobalVariables::GetVariable(2)->val, 9);

    // Empty text still empties the log and uploads; absent data does nothing at all.
    runtime->AddToSpeechLog({"Again", "Hana", 2});
    events.Clear();
    VariablesData::AssignVariables(std::nullopt, false);
    EXPECT_EQ(runtime->speechLines.size(), 1u);
    EXPECT_TRUE(events.uploads.empty());
    VariablesData::AssignVariables(std::string_view(""), false);
    EXPECT_TRUE(runtime->speechLines.empty());
    EXPECT_EQ(events.uploads, (std::vector<int>{1}));
}

TEST_F(Variables, LocalDataKeepsLineIDsAndSkipsUnknownVariables)
{
    GVar text = MakeVar(0, VariableType::String);
    text.textValLineID = 21;
    AddLocal(text);
    AddLocal(MakeVar(1, VariableType::Integer, 1));
    // "*COLON*" stands for a colon inside a value, since a plain one separates fields. The third
    // field, 3, does not replace the local line ID 21, and the entry for the unknown variable 9 is
    // passed over.
    VariablesData::UnloadVariablesData(std::string_view("0:moved*COLON*on:3|1:6|9:1"), locals);
    EXPECT_EQ(locals->localVars[0].textVal, "moved:on");
    EXPECT_EQ(locals->localVars[0].textValLineID, 21);
    EXPECT_EQ(locals->localVars[1].val, 6);
}

TEST_F(Variables, PresetsWriteDirectlyAndLaterValuesWin)
{
    GVar custom = MakeVar(1, VariableType::Integer, 1);
    custom.link = VarLink::CustomScript;
    AddGlobal(custom);
    GVar option = MakeVar(2, VariableType::Integer, 1);
    option.link = VarLink::OptionsData;
    AddGlobal(option);
    GVar untouched = MakeVar(3, VariableType::Boolean, 1);
    AddGlobal(untouched);

    VarPreset preset;
    preset.ID = 4;
    PresetValue a;
    a.id = 1;
    a.val = 10;
    PresetValue b;
    b.id = 1;
    b.val = 20;
    PresetValue c;
    c.id = 2;
    c.val = 30;
    // Variable 1 appears twice on purpose: the values are written in list order, so 20 replaces
    // 10.
    preset.presetValues = {a, b, c};

    EventLog events;
    runtime->AssignFromPreset(preset, true);
    EXPECT_EQ(GlobalVariables::GetVariable(1)->val, 20);
    EXPECT_EQ(GlobalVariables::GetVariable(2)->val, 1) << "ignoreOptionLinked leaves options-linked variables";
    EXPECT_EQ(GlobalVariables::GetVariable(3)->val, 1);
    EXPECT_TRUE(events.changes.empty());
    // Each write to a custom-linked variable uploads it, so the doubled entry gives two uploads,
    // although no change event is raised.
    EXPECT_EQ(events.uploads, (std::vector<int>{1, 1}));

    runtime->AssignFromPreset(preset, false);
    EXPECT_EQ(GlobalVariables::GetVariable(2)->val, 30);

    AddLocal(MakeVar(1, VariableType::Integer));
    locals->varPresets = {preset};
    // Presets are looked up by their ID, 4 here, and not by their place in the list.
    locals->AssignFromPreset(4);
    EXPECT_EQ(locals->localVars[0].val, 20);
    locals->AssignFromPreset(99); // unknown preset: nothing
    EXPECT_EQ(locals->localVars[0].val, 20);
}

TEST_F(Variables, CustomTokensRoundTripWithSeparators)
{
    runtime->SetCustomToken(1, "a|b:c");
    runtime->SetCustomToken(2, "plain");
    // Setting an existing ID drops the old entry and appends the new one, so token 1 now comes
    // after token 2.
    runtime->SetCustomToken(1, "x|y:z *PIPE");
    const std::string text = runtime->GetCustomTokensAsString();
    // Separators inside the text are replaced by marks so that splitting stays possible. The
    // ending "*PIPE" lacks its closing star, so it is no mark and must come back unchanged.
    EXPECT_EQ(text, "2:plain|1:x*PIPE*y*COLON*z *PIPE");

    runtime->ClearCustomTokens();
    runtime->AssignCustomTokensFromString("");
    EXPECT_TRUE(runtime->customTokens.empty());
    runtime->AssignCustomTokensFromString(text);
    ASSERT_EQ(runtime->customTokens.size(), 2u);
    EXPECT_EQ(runtime->customTokens[1].ID, 1);
    EXPECT_EQ(runtime->customTokens[1].replacementText, "x|y:z *PIPE");
    // Token 3 was not set, so its placeholder stays in the text.
    EXPECT_EQ(runtime->ConvertCustomTokens("[token:1]/[token:2]/[token:3]"), "x|y:z *PIPE/plain/[token:3]");
}

TEST_F(Variables, SpeechLogKeepsEachNumberedLineOnce)
{
    runtime->AddToSpeechLog({"one", "A", 5});
    runtime->AddToSpeechLog({"free", "B", -1});
    runtime->AddToSpeechLog({"free", "B", -1});
    runtime->AddToSpeechLog({"one again", "A", 5});
    auto log = runtime->GetSpeechLog();
    // The second line numbered 5 takes the place of the first and moves to the end, while lines
    // numbered -1 are all kept: four calls leave three entries.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].fullText, "one again");
    EXPECT_EQ(log[0].fullText, "free");
}

TEST_F(Variables, TokensExpandInOrderAndLeaveUnknownIds)
{
    AddGlobal(MakeVar(3, VariableType::Integer, 4));
    GVar f = MakeVar(5, VariableType::Float);
    f.floatVal = 0.00001f;
    AddGlobal(f);
    GVar name = MakeVar(2, VariableType::String);
    name.textVal = "Hana";
    AddLocal(name).runtimeTranslations = {"하나"}; // translations are not copied with the record
    runtime->SetCustomToken(0, "[var:3]"); // custom tokens come last, so this stays literal

    EXPECT_EQ(Tokens::ConvertTokens("[var:3][var:3]"), "44");
    // The keyword is matched whatever its case, and a placeholder with an unknown ID is left as
    // written.
    EXPECT_EQ(Tokens::ConvertTokens("[Var:3] and [var:9]"), "4 and [var:9]");
    // Language 1 reads the first translation, which was set on the stored variable after it was
    // added.
    EXPECT_EQ(Tokens::ConvertTokens("Hi [localvar:2]!", 1, nullptr, nullptr), "Hi 하나!");
    EXPECT_EQ(Tokens::ConvertTokens("[token:0]"), "[var:3]");
    EXPECT_EQ(Tokens::ConvertTokens("[var:5]"), "1E-05");
    // The formula variant writes plain decimals because Formula::Calculate rejects exponents such
    // as 1E-05.
    EXPECT_EQ(Tokens::ConvertTokensForFormula("[var:5]*2", 0, nullptr, nullptr), "0.00001*2");
    EXPECT_EQ(Tokens::ConvertTokens(""), "");

    std::vector<ActionParameter> params(1);
    params[0].ID = 4;
    params[0].parameterType = ParameterType::Integer;
    params[0].intValue = 12;
    // Parameters are matched by ID, so 4 finds the only entry although its index is 0, and 5 stays
    // as written.
    EXPECT_EQ(Tokens::ConvertTokens("n=[param:4] [param:5]", 0, nullptr, &params), "n=12 [param:5]");
}

TEST_F(Variables, VarTokensDownloadLinkedGlobals)
{
    GVar custom = MakeVar(1, VariableType::Integer, 2);
    custom.link = VarLink::CustomScript;
    AddGlobal(custom);
    int handler = EventManager::OnDownloadVariable.Add([](GVar* v) { v->val = 8; });
    // Expanding the token downloads first, so the handler's 8 appears and not the stored 2.
    EXPECT_EQ(Tokens::ConvertTokens("[var:1]"), "8");
    EventManager::OnDownloadVariable.Remove(handler);
}

TEST_F(Variables, StartUpCopiesDefinitionsFromTheManager)
{
    auto manager = std::make_shared<VariablesManager>();
    GVar def = MakeVar(6, VariableType::Float);
    def.floatVal = 2.5f;
    def.isEditing = true;
    manager->vars = {def};
    KickStarter::SetVariablesManager(manager);
    // This leftover variable must be gone after start-up, which replaces the list and does not add
    // to it.
    runtime->globalVars = {MakeVar(1, VariableType::Integer)};

    runtime->OnStart();
    ASSERT_EQ(runtime->globalVars.size(), 1u);
    EXPECT_EQ(runtime->globalVars[0].id, 6);
    // The backup is filled when the definition is copied, so the starting value can be restored
    // later.
    EXPECT_EQ(runtime->globalVars[0].backupFloatVal, 2.5f);
    EXPECT_FALSE(runtime->globalVars[0].isEditing);
    EXPECT_TRUE(runtime->globalVars[0].IsGlobalVariable());
    EXPECT_FALSE(manager->vars[0].IsGlobalVariable()) << "definitions are not the working copies";

    runtime->globalVars[0].floatVal = 9;
    EXPECT_EQ(manager->vars[0].floatVal, 2.5f) << "definitions never change while playing";
}

TEST_F(Variables, SelfSettingChangeHandlerIsBounded)
{
    GVar& counter = AddGlobal(MakeVar(1, VariableType::Integer));
    int calls = 0;
    int handler = EventManager::OnVariableChange.Add([&](GVar* v) {
        ++calls;
        // Each call changes the value again and so raises the event from within its own handler;
        // without a limit the recursion would not end.
        v->SetValue(1, SetVarMethod::IncreaseByValue);
    });
    Engine::ScopedLogCapture log;
    counter.SetValue(1);
    // The handler refers to the local call counter, so it must be removed before the test returns.
    EventManager::OnVariableChange.Remove(handler);
    EXPECT_EQ(calls, 32);
    EXPECT_TRUE(log->Contains("nested change handlers", Engine::LogLevel::Warning));
}

TEST_F(Variables, ManagerLoadsFromAssetJsonAndWarnsAboutDuplicates)
{
    // The third entry repeats both the ID and the label of the second but has another type, which
    // later shows which of the two a lookup finds.
    const std::string json = R"({"$type": "VariablesManager",
        "vars": [{"label": "Ranch_KeyTaken", "id": 0, "type": 0},
                 {"label": "Ranch_ApplesPicked", "id": 1, "type": 1, "val": 3},
                 {"label": "Ranch_ApplesPicked", "id": 1, "type": 3, "floatVal": 0.5}],
        "varPresets": [{"label": "Start", "ID": 2, "presetValues": [{"id": 1, "val": 9}]}]})";
    // Opened before loading, because the duplicate warnings are expected from the load itself.
    Engine::ScopedLogCapture log;
    auto asset = World().GetResources().LoadTypedAsset("managers/Variables", json, "Variables.asset.json");
    auto manager = std::dynamic_pointer_cast<VariablesManager>(asset);
    ASSERT_NE(manager, nullptr);
    // Duplicates are reported but not removed, so all three entries remain.
    ASSERT_EQ(manager->vars.size(), 3u);
    EXPECT_EQ(manager->vars[1].val, 3);
    EXPECT_TRUE(log->Contains("Variable ID 1 is used more than once", Engine::LogLevel::Warning));
    EXPECT_TRUE(log->Contains("Variable label 'Ranch_ApplesPicked' is used more than once", Engine::LogLevel::Warning));

    KickStarter::SetVariablesManager(manager);
    runtime->OnStart();
    EXPECT_EQ(GlobalVariables::GetVariableByLabel("Ranch_ApplesPicked")->type, VariableType::Integer) << "the first with the label";
    // The runtime list finds preset 2 among those loaded with the manager, and it sets variable 1
    // from 3 to 9.
    runtime->AssignFromPreset(2, false);
    EXPECT_EQ(GlobalVariables::GetVariable(1)->val, 9);
}

TEST_F(Variables, OptionsLinkedVariablesLiveInTheOptionsProfile)
{
    Options::optionsData = OptionsData();
    // The profile uses the same id:value text as a save. Variable 2 is listed but not linked, so
    // its 4 must be ignored.
    Options::optionsData->linkedVariables = "1:9|2:4";
    auto manager = std::make_shared<VariablesManager>();
    GVar linked = MakeVar(1, VariableType::Integer, 0);
    linked.link = VarLink::OptionsData;
    manager->vars = {linked, MakeVar(2, VariableType::Integer, 0)};
    KickStarter::SetVariablesManager(manager);

    runtime->OnStart();
    EXPECT_EQ(GlobalVariables::GetIntegerValue(1), 9) << "start-up applies the profile's linked values";
    EXPECT_EQ(GlobalVariables::GetIntegerValue(2), 0) << "only options-linked variables come from the profile";

    // Uploading an options-linked variable stores the profile again with the new value.
    GlobalVariables::SetIntegerValue(1, 7, true);
    // The text is rebuilt from the options-linked variables alone, so the old entry for variable 2
    // disappears.
    EXPECT_EQ(Options::optionsData->linkedVariables, "1:7");
    // The options data is static, so it is cleared to keep this profile out of other tests.
    Options::optionsData.reset();
}
