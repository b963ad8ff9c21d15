/*
 * Checks how action lists kept as assets run, pause, resume and turn into save text. Most tests
 * register assets by name in a fresh world, start them through AdvGame or a manager, step frames
 * and compare the trace, the running state or the saved text. An asset runs on a scene copy while
 * its record sits in the asset manager's activeLists, and that record outlives the run when the
 * list is paused. Records name assets by text, so an asset has to be in the resources before a
 * record of it is loaded. The final test covers the text form of parameters alone.
 */
#include "tests/framework/actions/ProbeActions.h"
#include "tests/framework/core/SpineTestWorld.h"

#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/AdvGame.h"
#include "framework/actions/RuntimeActionList.h"
#include "framework/save/ConstantID.h"

#include <gtest/gtest.h>

using namespace Vask;
using SpineTest::Probe;
using SpineTest::Trace;
using Strings = std::vector<std::string>;

namespace {

struct AssetListTest : ::testing::Test {
    SpineTest::World w;
    void SetUp() override
    {
        SpineTest::RegisterProbes();
        // The trace is reached through a free function and not through w, so entries of an earlier
        // test would stay and break the exact comparisons.
        Trace().clear();
        w.AddTemplate("RuntimeActionList", R"({"name": "RuntimeActionList", "components": [{"$type": "RuntimeActionList"}]})");
        w.LoadStandardScene();
    }
    // Registers the asset under the same name that saved records and the spawned objects carry.
    // The marking follows the move because it works on the actions the asset holds by then.
    std::shared_ptr<ActionListAsset> MakeAsset(const std::string& name, ActionSequence actions, bool multiple = false)
    {
        auto asset = std::make_shared<ActionListAsset>();
        asset->actions = std::move(actions);
        asset->canRunMultipleInstances = multiple;
        asset->MarkActionsAsAssetFile();
        w.world->GetResources().AddAsset(name, asset);
        return asset;
    }
    ActionListAssetManager& Assets() { return *KickStarter::actionListAssetManager(); }
    ActionListManager& Lists() { return *KickStarter::actionListManager(); }
};

} // namespace

TEST_F(AssetListTest, AssetsRunOnRuntimeCopiesThatGoAwayWhenDone)
{
    auto shared = MakeAsset("Greeting", {Probe("hello", 0.1f)});
    RuntimeActionList* copy = AdvGame::RunActionListAsset(shared);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetObject().name, "Greeting");
    EXPECT_EQ(copy->actions[0], shared->actions[0]); // one instance at a time: the asset's own actions
    EXPECT_TRUE(Assets().IsListRunning(shared.get()));
    EXPECT_EQ(w.State().gameState(), GameState::Cutscene);
    // A Ref turns false once its object is destroyed, whereas the raw pointer could not be tested
    // after the steps below.
    Engine::Ref<RuntimeActionList> ref(copy);
    // Three steps of 0.05 s make 0.15 s, enough to pass the probe's wait of 0.1 s and let the list
    // finish.
    w.Step(0.05f, 3);
    EXPECT_FALSE(Assets().IsListRunning(shared.get()));
    EXPECT_FALSE(ref); // the copy was destroyed with its record
    EXPECT_EQ(w.State().gameState(), GameState::Normal);

    // With multiple instances allowed, each run gets its own cloned actions, so the two copies
    // cannot disturb each other's progress or the asset's.
    auto multi = MakeAsset("Tour", {Probe("step", 0.1f)}, true);
    RuntimeActionList* first = AdvGame::RunActionListAsset(multi);
    RuntimeActionList* second = AdvGame::RunActionListAsset(multi);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetObject().name, "Tour");
    EXPECT_EQ(second->GetObject().name, "Tour 1");
    EXPECT_NE(first->actions[0], multi->actions[0]);
    EXPECT_NE(first->actions[0], second->actions[0]);
    // A clone has to carry the field values over, here the wait of 0.1 s.
    EXPECT_EQ(std::static_pointer_cast<SpineTest::ProbeAction>(first->actions[0])->seconds, 0.1f);
    // Ending by asset stops both running copies, and the result is how many were ended.
    EXPECT_EQ(Assets().EndAssetList(multi, nullptr, true), 2);
    EXPECT_FALSE(Assets().IsListRunning(multi.get()));
}

TEST_F(AssetListTest, AssetLoadedFromDataKeepsItsKindsAndNullEntries)
{
    w.world->GetResources().AddFile("Lists/Knock", ".asset.json", R"({"$type": "ActionListAsset", "isSkippable": false,
        "useParameters": true, "parameters": [{"label": "Times", "ID": 0, "parameterType": 6, "intValue": 2}],
        "actions": [{"$type": "ActionPause", "timeToPause": 0.5}, null, {"$type": "ProbeAction", "tag": "knock"}]})");
    // The path leaves out the ".asset.json" ending under which the file was added.
    auto asset = w.world->GetResources().Load<ActionListAsset>("Lists/Knock");
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->actions.size(), 3u);
    EXPECT_EQ(asset->actions[0]->TypeName(), "ActionPause");
    // The null keeps its slot instead of being dropped, so "knock" stays at index 2.
    EXPECT_EQ(asset->actions[1], nullptr);
    // Loading marks the actions as belonging to an asset, as MakeAsset does by hand.
    EXPECT_TRUE(asset->actions[2]->isAssetFile);
    EXPECT_FALSE(asset->IsSkippable());
    ASSERT_NE(asset->GetParameter(0), nullptr);
    EXPECT_EQ(asset->GetParameter(0)->intValue, 2);

    // The two extra arguments set the parameter with ID 0 to 7 before the run. The value lands in
    // the asset's own parameter, replacing the 2 from the data.
    AdvGame::RunActionListAsset(asset, 0, 7);
    EXPECT_EQ(asset->GetParameter(0)->intValue, 7);
    // Six steps of 0.1 s outlast the pause of 0.5 s, so "knock" would be in the trace if the list
    // got past the null.
    w.Step(0.1f, 6);
    EXPECT_TRUE(Trace().empty()); // the null entry ends the list before "knock"
}

TEST_F(AssetListTest, AnUnknownActionKeepsItsPlaceAndTheListRunsOn)
{
    // The capture has to exist before Load, because the unknown type is reported while the data is
    // read.
    Engine::ScopedLogCapture log;
    // The first action skips to index 3, past the unknown one and "never": indices after it keep their meaning.
    w.world->GetResources().AddFile("Lists/Typo", ".asset.json", R"({"$type": "ActionListAsset",
        "actions": [{"$type": "ProbeAction", "tag": "a", "endAction": "Skip", "skipAction": 3},
                    {"$type": "ActionPauze", "timeToPause": 2},
                    {"$type": "ProbeAction", "tag": "never"},
                    {"$type": "ProbeAction", "tag": "b"},
                    {"$type": "ActionPauze"},
                    {"$type": "ProbeAction", "tag": "c"}]})");
    auto asset = w.world->GetResources().Load<ActionListAsset>("Lists/Typo");
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->actions.size(), 6u);
    // An unknown type becomes a placeholder action that remembers the type's name and does nothing
    // when run.
    auto* unknown = dynamic_cast<ActionUnknown*>(asset->actions[1].get());
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->unknownType, "ActionPauze");
    EXPECT_TRUE(log->Contains("Lists/Typo.asset.json: actions[1](ActionPauze): unknown type \"ActionPauze\"", Engine::LogLevel::Error));
    EXPECT_FALSE(log->Contains("timeToPause")) << "the fields of an unknown kind are not reported one by one";
    AdvGame::RunActionListAsset(asset);
    w.Step(0.1f, 6);
    // "a" jumps to index 3, which is "b", and the placeholder at index 4 passes on to "c". Had the
    // unknown entries been dropped, index 3 would be "c" and the trace would read "a", "c".
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(Assets().IsListRunning(asset.get()));
}

TEST_F(AssetListTest, RunningListRecordsRoundTripThroughTheirText)
{
    // A paused scene list with parameters whose texts hold the record's separators.
    Engine::Object* o = w.world->CreateObject("Speech");
    // The record identifies a scene list by this number, not by its object's name.
    o->AddComponent<ConstantID>()->constantID = 42;
    auto* list = o->AddComponent<Cutscene>();
    list->actions = {Probe("a"), Probe("w", 0.1f), Probe("c")};
    list->useParameters = true;
    list->parameters = {ActionParameter(0), ActionParameter(1), ActionParameter(2)};
    list->parameters[0].parameterType = ParameterType::Integer;
    list->parameters[1].parameterType = ParameterType::String;
    list->parameters[2].parameterType = ParameterType::Float;
    list->Interact();
    // The values change after the start, so the record has to hold what the parameters are at the
    // pause and not what they were when the list began.
    list->parameters[0].SetValue(5);
    list->parameters[1].stringValue = "a:b|c";
    list->parameters[2].SetValue(1.5f);
    list->Pause();
    w.Step(0.05f, 3);

    std::string saved = Lists().GetSaveData();
    // Fields are split by ":". First comes the ID 42, then resume index 1 (the finished "w"),
    // start index 0 and skip queue flag 0, and last the parameter values. Colons and pipes inside
    // a text are replaced by tokens, or they would be read as field and record borders.
    EXPECT_EQ(saved, "42:1:0:0:0::5{PARAM_SEP}a*COLON*b*PIPE*c{PARAM_SEP}1.5");
    // Loading replaces the paused entry instead of adding to it, so one entry remains, and ID 42
    // leads back to the same list.
    Lists().LoadData(saved);
    ASSERT_EQ(Lists().activeLists.size(), 1u);
    EXPECT_EQ(Lists().activeLists[0]->actionList.Get(), list);
    EXPECT_EQ(Lists().GetSaveData(), saved);

    // Resuming restores the parameters from the record and continues after "w".
    list->parameters[1].stringValue.clear();
    Trace().clear();
    Lists().Resume(list);
    EXPECT_EQ(Trace(), Strings{"c"});
    EXPECT_EQ(list->parameters[1].stringValue, "a:b|c");

    // Asset records: names with ":" and "|" survive; a running entry writes nothing.
    auto odd = MakeAsset("Odd:Name|2", {Probe("x", 1.0f)});
    auto entry = std::make_shared<ActiveList>();
    entry->actionListAsset = odd;
    entry->resumeIndices = {0, 3};
    entry->startIndex = 2;
    entry->inSkipQueue = true;
    std::string record = entry->GetSaveData();
    // Resume indices 0 and 3 are joined by "]", followed by start index 2 and the skip flag as 1.
    // The last field is empty because the asset has no parameters.
    EXPECT_EQ(record, "Odd*COLON*Name*PIPE*2:0]3:2:1:0::");
    ActiveList back;
    ASSERT_TRUE(back.LoadData(record));
    EXPECT_EQ(back.actionListAsset, odd);
    EXPECT_EQ(back.resumeIndices, (std::vector<int>{0, 3}));
    EXPECT_EQ(back.startIndex, 2);
    EXPECT_TRUE(back.inSkipQueue);

    Assets().activeLists = {entry};
    Assets().LoadData("");
    EXPECT_EQ(Assets().GetSaveData(), record);
}

TEST_F(AssetListTest, RecordsFromSavesResolveOnlyKnownAssetsAndDropBadOnes)
{
    MakeAsset("Known", {Probe("k")});
    // A null warning means the case must log no warning at all, not that the log goes unchecked.
    struct Case {
        std::string record;
        bool loads;
        const char* warning;
    } cases[] = {
        {"Known:1:0:0:0::", true, nullptr},
        {"../resources/Known:1:0:0:0::", false, "Could not restore data related to the ActionList asset '../resources/Known'"},
        {"Missing:1:0:0:0::", false, "Could not restore data related to the ActionList asset 'Missing' - to restore it correctly"},
        {"Known:1:zero:0:0::", false, "start index is not a number"},
        {"Known:1", false, "the record is incomplete"},
        {"99:1:0:0:0::", false, nullptr}, // an unknown scene list drops silently
    };
    for (auto& c : cases) {
        // Clearing per case ties the count of one to this record alone.
        w.log->Clear();
        ActiveList entry;
        EXPECT_EQ(entry.LoadData(c.record), c.loads) << c.record;
        if (c.warning)
            EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, c.warning), 1u) << c.record;
        else
            EXPECT_EQ(w.log->Count(Engine::LogLevel::Warning), 0u) << c.record;
    }
    // Resume data for a missing record: the asset runs from the start with a warning.
    auto fresh = MakeAsset("Fresh", {Probe("f")});
    Assets().Resume(fresh);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "No resume data found for 'Fresh' - running from start."), 1u);
    // Only "f" appears: loading the record of "Known" above restored its entry without running its
    // action.
    EXPECT_EQ(Trace(), Strings{"f"});
}

TEST_F(AssetListTest, PausedAssetResumesOnANewCopy)
{
    auto asset = MakeAsset("Chores", {Probe("a"), Probe("w", 0.1f), Probe("c")});
    AdvGame::RunActionListAsset(asset);
    // The pause comes while "w" is waiting. That action may still finish, but the list does not go
    // on to "c".
    std::vector<RuntimeActionList*> paused = Assets().Pause(asset.get());
    ASSERT_EQ(paused.size(), 1u);
    w.Step(0.05f, 3);
    EXPECT_EQ(Trace(), (Strings{"a", "w", "w done"}));
    EXPECT_FALSE(Assets().IsListRunning(asset.get()));
    ASSERT_EQ(Assets().activeLists.size(), 1u);
    // The index names the action that finished last, so resuming starts behind it, at index 2. The
    // entry stays in activeLists although the list no longer counts as running.
    EXPECT_EQ(Assets().activeLists[0]->resumeIndices, std::vector<int>{1});
    EXPECT_EQ(Assets().GetSaveData(), "Chores:1:0:0:0::");

    Assets().Resume(asset);
    // "c" runs inside Resume itself, before any frame; the finished entry is gone after the next
    // step.
    EXPECT_EQ(Trace(), (Strings{"a", "w", "w done", "c"}));
    w.Step();
    EXPECT_TRUE(Assets().activeLists.empty());
}

TEST(ParameterText, ValuesRoundTripInOneLocaleIndependentForm)
{
    SpineTest::World w;
    std::vector<ActionParameter> params(4);
    params[0].parameterType = ParameterType::Float;
    // 0.1 has no exact binary form, so the text needs enough digits to read back as the same
    // float; the comparison below is exact.
    params[0].floatValue = 0.1f;
    params[1].parameterType = ParameterType::String;
    params[1].stringValue = "one|two:three";
    params[2].parameterType = ParameterType::Vector3;
    params[2].vector3Value = Engine::Vec3{1.5f, -2.0f, 1e-5f};
    params[3].parameterType = ParameterType::Boolean;
    params[3].intValue = 1;
    std::string text = GetParameterDataString(params);
    // The text is embedded in records that use both characters as separators.
    EXPECT_EQ(text.find(':'), std::string::npos);
    EXPECT_EQ(text.find('|'), std::string::npos);

    std::vector<ActionParameter> back = params;
    // The text holds values but no types. The copy therefore supplies the types, and the reset
    // makes sure that the values can come only from the text.
    for (auto& p : back)
        p.Reset();
    SetParameterDataString(back, text);
    EXPECT_EQ(back[0].floatValue, 0.1f);
    EXPECT_EQ(back[1].stringValue, "one|two:three");
    EXPECT_EQ(back[2].vector3Value.x, 1.5f);
    EXPECT_EQ(back[2].vector3Value.y, -2.0f);
    EXPECT_EQ(back[2].vector3Value.z, 1e-5f);
    EXPECT_EQ(back[3].intValue, 1);

    // Fewer parts leave the rest alone; a vector of two parts reads as zero.
    back[1].stringValue = "kept";
    SetParameterDataString(back, "2.5");
    EXPECT_EQ(back[0].floatValue, 2.5f);
    EXPECT_EQ(back[1].stringValue, "kept");
    // An incomplete vector is dropped as a whole: x becomes 0 and not the 1 that was given.
    back[2].LoadData("1,2");
    EXPECT_EQ(back[2].vector3Value.x, 0.0f);
    EXPECT_EQ(back[2].vector3Value.y, 0.0f);

    // New IDs never repeat, whatever order the existing ones are in.
    EXPECT_EQ(ActionParameter(std::vector<int>{2, 0, 1}).ID, 3);
    // Adding one to the last ID in the list would give 2, which is taken. The label counts from
    // one, so ID 3 reads "Parameter 4".
    EXPECT_EQ(ActionParameter(std::vector<int>{2, 0, 1}).label, "Parameter 4");
    // A Boolean parameter holding 2 is not true.
    std::vector<ActionParameter> flags(1);
    flags[0].parameterType = ParameterType::Boolean;
    flags[0].intValue = 2;
    // True is passed in as the other possible value, so a result of False can come only from the
    // parameter.
    EXPECT_EQ(Action::AssignBoolean(&flags, 0, BoolValue::True), BoolValue::False);
}
