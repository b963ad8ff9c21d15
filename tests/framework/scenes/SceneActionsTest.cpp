/*
 * Runs the scene switch, preload, check, add and end-game actions against a small world of two
 * rooms. A test opens a room, fills in an action's fields and calls its methods directly or
 * through a list, then looks at the scene changer, the active scene and the log. Asking for a
 * change only starts it, so SettleChange has to step frames before the new active scene can be
 * checked. In Run's results a negative value means the action wants to be called again, and 0
 * means it is done.
 */
#include "tests/framework/scenes/ScenesFixture.h"

#include "framework/actions/library/ActionEndGame.h"
#include "framework/actions/library/SceneActions.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/SettingsManager.h"
#include "framework/save/LevelStorage.h"
#include "framework/save/SaveSystem.h"

using Vask::ActionEnd;
using Vask::ResultAction;
using Vask::SceneInfo;

namespace {

class SceneActions : public ScenesTest::ScenesWorld {
protected:
    void SetUp() override
    {
        // The order gives the build numbers: Hall is 0 and Attic is 1. The tests below rely on
        // this when they set sceneNumber instead of a name.
        Build({"Hall", "Attic"});
        // The ids start at 3, so an id can't be mistaken for a position in the list. AtticIntro is
        // the Attic's start cutscene, and it is a long one so that a test can still find it
        // running some frames later.
        AddRoom("Attic", R"("cutsceneOnStart": 20, "attributes": [
                {"id": 3, "label": "Height", "type": 1, "val": 5},
                {"id": 4, "label": "Lit", "type": 0, "val": 1},
                {"id": 5, "label": "Smell", "type": 2, "textVal": "Dusty"},
                {"id": 6, "label": "Gloom", "type": 3, "floatVal": 0.3},
                {"id": 7, "label": "Wind", "type": 5, "vector3Val": [0, 0, 0]}])",
                ScenesTest::LongCutscene(20, "AtticIntro"));
    }
    /// A scene list in the active scene holding one action.
    Vask::Cutscene* ListWith(std::shared_ptr<Vask::Action> action, const std::string& name = "List")
    {
        // The caller keeps its own shared_ptr to the action, so the action can still be examined
        // after the list's scene has been left.
        Engine::Object* o = w.world->CreateObject(name);
        auto* list = o->AddComponent<Vask::Cutscene>();
        list->actions = {std::move(action)};
        return list;
    }
    // Leaves the Attic as the active scene and the Hall as the previous one. A failed ASSERT_TRUE
    // ends only this helper, and the calling test goes on.
    void GoToAttic()
    {
        Open("Hall");
        // The second argument keeps the room data. Without it the Hall would not become the
        // previous scene, which the switch-back and check tests need.
        Changer().ChangeScene(SceneInfo("Attic"), true);
        ASSERT_TRUE(SettleChange());
    }
};

TEST_F(SceneActions, SwitchInASceneListChangesSceneAndEndsTheList)
{
    Open("Hall");
    auto action = std::make_shared<Vask::ActionScene>();
    action->chooseSceneBy = Vask::ChooseSceneBy::Name;
    action->sceneName = "Attic";
    ListWith(action)->Interact();
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(Active(), "Attic");
    // A list in the scene ends with the switch, because its scene is being left. The same action
    // in an asset file lets its list continue.
    EXPECT_EQ(action->End({action}).resultAction, ResultAction::Stop);
    action->isAssetFile = true;
    EXPECT_EQ(action->End({action}).resultAction, ResultAction::Continue);
}

TEST_F(SceneActions, SwitchWithOverlayWaitsOneCallForTheCamera)
{
    Open("Hall");
    Vask::MainCamera* camera = Vask::KickStarter::mainCamera();
    const float before = camera->alpha;
    Vask::ActionScene action;
    action.sceneNumber = 1;
    action.assignScreenOverlay = true;
    // The first call only asks the camera for the overlay and waits. Starting the change here
    // would leave no frame in which the picture could be taken.
    EXPECT_LT(action.Run(), 0.0f);
    EXPECT_FALSE(Changer().IsChangeInFlight());
    Frames(1);
    // The alpha from before the call must be below 1, or the check for 1 after the frame would
    // prove nothing.
    EXPECT_LT(before, 1.0f);
    EXPECT_FLOAT_EQ(camera->alpha, 1.0f) << "the camera covers the scene with the last frame";
    // The second call finds the overlay in place, starts the change and reports that it is done.
    EXPECT_EQ(action.Run(), 0.0f);
    EXPECT_TRUE(Changer().IsChangeInFlight());
    EXPECT_FALSE(action.isRunning);
}

TEST_F(SceneActions, SwitchByNegativeNumberDoesNothing)
{
    Open("Hall");
    Vask::ActionScene action;
    action.sceneNumber = -1;
    // A negative number names no scene, so the action finishes at once without asking for a
    // change.
    EXPECT_EQ(action.Run(), 0.0f);
    EXPECT_FALSE(Changer().IsChangeInFlight());
}

TEST_F(SceneActions, PreloadOnlyNeedsAsynchronousLoading)
{
    Open("Hall");
    Vask::ActionScene action;
    action.sceneNumber = 1;
    action.onlyPreload = true;
    action.Run();
    EXPECT_EQ(Warnings("To pre-load scenes, 'Load scenes asynchronously?' must be enabled in the Settings Manager."), 1u);
    // Asynchronous loading is still off here, yet the warning expected now is the one about
    // loading scenes.
    w.settings->useLoadingScreen = true;
    action.Run();
    EXPECT_EQ(Warnings("Scenes cannot be preloaded when loading scenes are used in the Settings Manager."), 1u);
    // A preload does not leave the room, so the list goes on, unlike after a real switch.
    EXPECT_EQ(action.End({}).resultAction, ResultAction::Continue);

    w.settings->useLoadingScreen = false;
    w.settings->useAsyncLoading = true;
    action.Run();
    // The frames give the preload time to run. The Hall must still be active afterwards, with only
    // the preload record naming scene 1.
    Frames(5);
    EXPECT_EQ(Changer().preloadSceneInfo.number, 1);
    EXPECT_EQ(Active(), "Hall");
}

TEST_F(SceneActions, PreloadWithRelativePositionIsAnOrdinaryChange)
{
    // The Hall is defined again before it is opened, so that it holds a player and a marker to
    // measure from.
    AddRoom("Hall", "", ScenesTest::PlayerObject(6, 2) + R"(, {"name": "Door", "position": [4, 0, 0]})");
    Open("Hall");
    w.settings->useAsyncLoading = true;
    Vask::ActionScene action;
    action.sceneNumber = 1;
    action.onlyPreload = true;
    // A position relative to a marker is carried along with a change, so this flag overrides
    // onlyPreload and the scene is really switched.
    action.relativePosition = true;
    action.relativeMarker = Find("Door");
    action.Run();
    EXPECT_TRUE(Changer().IsChangeInFlight());
    EXPECT_TRUE(Changer().preloadSceneInfo.IsNull());
    // The offset is the player's position minus the marker's: 6 - 4 = 2 across and 2 - 0 = 2 up.
    EXPECT_FLOAT_EQ(Changer().relativePosition.x, 2.0f);
    EXPECT_FLOAT_EQ(Changer().relativePosition.y, 2.0f);
    EXPECT_EQ(action.End({}).resultAction, ResultAction::Stop);
}

TEST_F(SceneActions, SwitchPreviousAtTheStartWarnsAndStartsNoOverlay)
{
    Open("Hall");
    // The camera gets a few frames before its alpha is read, so that a difference after Run would
    // point to the overlay.
    Frames(3);
    Vask::MainCamera* camera = Vask::KickStarter::mainCamera();
    const float before = camera->alpha;
    Vask::ActionSceneSwitchPrevious action;
    action.assignScreenOverlay = true;
    // With no previous scene the result is 0 straight away, not the negative value that waiting
    // for an overlay would give.
    EXPECT_EQ(action.Run(), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(camera->alpha, before) << "no overlay was started";
    EXPECT_EQ(Warnings("Cannot load previous scene as there is no data stored - is this the first scene in the game?"), 1u);
    EXPECT_FALSE(Changer().IsChangeInFlight());
}

TEST_F(SceneActions, SwitchPreviousGoesBack)
{
    GoToAttic();
    Vask::ActionSceneSwitchPrevious action;
    action.Run();
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(Active(), "Hall");
    // Unlike the ordinary switch, this action stops its list even when the list is an asset file.
    action.isAssetFile = true;
    EXPECT_EQ(action.End({}).resultAction, ResultAction::Stop);
}

TEST_F(SceneActions, CheckComparesTheCurrentOrPreviousScene)
{
    GoToAttic();
    using A = Vask::ActionSceneCheck;
    struct Case {
        A::SceneToCheck which;
        Vask::ChooseSceneBy by;
        const char* name;
        int number;
        A::IntCondition condition;
        bool result;
    };
    // After GoToAttic the current scene is Attic, number 1, and the previous one is Hall, number
    // 0. The last row therefore compares 0 with 1 and fails. In rows that go by name the number
    // plays no part.
    const Case cases[] = {
        {A::SceneToCheck::Current, Vask::ChooseSceneBy::Name, "Attic", 0, A::IntCondition::EqualTo, true},
        {A::SceneToCheck::Current, Vask::ChooseSceneBy::Name, "Attic", 0, A::IntCondition::NotEqualTo, false},
        {A::SceneToCheck::Current, Vask::ChooseSceneBy::Number, "", 1, A::IntCondition::EqualTo, true},
        {A::SceneToCheck::Current, Vask::ChooseSceneBy::Number, "", 0, A::IntCondition::NotEqualTo, true},
        {A::SceneToCheck::Previous, Vask::ChooseSceneBy::Name, "Hall", 0, A::IntCondition::EqualTo, true},
        {A::SceneToCheck::Previous, Vask::ChooseSceneBy::Number, "", 1, A::IntCondition::EqualTo, false},
    };
    for (const Case& c : cases) {
        A action;
        action.sceneToCheck = c.which;
        action.chooseSceneBy = c.by;
        action.sceneName = c.name;
        action.sceneNumber = c.number;
        action.intCondition = c.condition;
        EXPECT_EQ(action.CheckCondition(), c.result) << c.name << c.number;
    }
}

TEST_F(SceneActions, CheckAttributeComparesLikeAVariableCheck)
{
    GoToAttic();
    struct Case {
        int id;
        std::function<void(Vask::ActionSceneCheckAttribute&)> set;
        ResultAction expected;
    };
    // Height is stored as 5, so "equal to 5" and "more than 4" pass while "equal to 6" fails. The
    // text "Dusty" matches "dusty" only once checkCase is off.
    const Case cases[] = {
        {3, [](auto& a) { a.intValue = 5; }, ResultAction::Continue},
        {3, [](auto& a) { a.intValue = 4; a.intCondition = Vask::IntCondition::MoreThan; }, ResultAction::Continue},
        {3, [](auto& a) { a.intValue = 6; }, ResultAction::Skip},
        {4, [](auto& a) { a.boolValue = Vask::BoolValue::True; }, ResultAction::Continue},
        {4, [](auto& a) { a.boolValue = Vask::BoolValue::False; }, ResultAction::Skip},
        {5, [](auto& a) { a.stringValue = "dusty"; }, ResultAction::Skip},
        {5, [](auto& a) { a.stringValue = "dusty"; a.checkCase = false; }, ResultAction::Continue},
        {6, [](auto& a) { a.floatValue = 0.3f; }, ResultAction::Continue},
        {7, [](auto& a) {}, ResultAction::Skip},         // vectors are not compared
        {-1, [](auto& a) {}, ResultAction::Stop},        // no attribute chosen
        {9, [](auto& a) {}, ResultAction::Stop},         // no such attribute
    };
    for (const Case& c : cases) {
        Vask::ActionSceneCheckAttribute action;
        action.AssignParentList(nullptr);
        action.attributeID = c.id;
        // A failed comparison gives Skip, which keeps it apart from the Stop that a missing
        // attribute gives.
        action.resultActionFail = ResultAction::Skip;
        action.skipActionFail = 0;
        c.set(action);
        EXPECT_EQ(action.End({}).resultAction, c.expected) << "attribute " << c.id;
    }
    EXPECT_EQ(Warnings("The 'Scene: Check attribute' Action halted the ActionList because it cannot find the scene attribute with an ID of 9"), 1u);
}

TEST_F(SceneActions, AddOpensASubSceneAndCanRunItsStartList)
{
    Open("Hall");
    Vask::ActionSceneAdd plain;
    plain.sceneNumber = 1;
    // Adding takes several frames, so Run is repeated with a frame in between until it returns 0.
    while (plain.Run() != 0.0f)
        Frames(1);
    EXPECT_EQ(Changer().GetSubScenes().size(), 1u);
    EXPECT_FALSE(IsRunning("AtticIntro")); // an added scene does not start its own lists
    // The first copy has to be gone before the second half starts, or the count of one sub-scene
    // would not show that the new add worked.
    Changer().RemoveScene(SceneInfo(1));
    Frames(3);

    auto add = std::make_shared<Vask::ActionSceneAdd>();
    add->sceneNumber = 1;
    add->runCutsceneOnStart = true;
    ListWith(add)->Interact();
    Frames(4);
    ASSERT_EQ(Changer().GetSubScenes().size(), 1u);
    EXPECT_FALSE(add->isRunning);
    EXPECT_TRUE(IsRunning("AtticIntro"));

    auto remove = std::make_shared<Vask::ActionSceneAdd>();
    remove->sceneAddRemove = Vask::SceneAddRemove::Remove;
    remove->sceneNumber = 1;
    EXPECT_EQ(remove->Run(), 0.0f);
    // The intro stops within the Run call itself, while the scene needs some more frames to
    // disappear.
    EXPECT_FALSE(IsRunning("AtticIntro"));
    Frames(3);
    EXPECT_TRUE(Changer().GetSubScenes().empty());
    EXPECT_EQ(w.world->LoadedScenes().size(), 1u);
}

TEST_F(SceneActions, AddOfASceneWithoutGameEngineWarns)
{
    // This replaces the Attic's file with one that holds a single object and no GameEngine.
    w.world->GetResources().AddScene("Attic", R"({"objects": [{"name": "Bare"}]})");
    Open("Hall");
    Vask::ActionSceneAdd add;
    add.sceneNumber = 1;
    EXPECT_LT(add.Run(), 0.0f);
    Frames(2);
    EXPECT_LT(add.Run(), 0.0f);
    // The action waits one more call after the scene had time to open, then gives up with a
    // warning instead of waiting forever.
    EXPECT_EQ(add.Run(), 0.0f);
    EXPECT_EQ(Warnings("The added scene '1' has no GameEngine object"), 1u);
}

} // namespace

namespace {

class EndGame : public SceneActions {};

TEST_F(EndGame, RestartingForgetsSavesAndStoredScenesAndGoesThroughTheSceneChanger)
{
    GoToAttic();
    Vask::SaveSystem* saves = Vask::KickStarter::saveSystem();
    // The save data is filled first, so that finding it empty later shows that the restart cleared
    // it.
    saves->saveData = Vask::SaveData{};
    ASSERT_NE(Vask::KickStarter::levelStorage()->GetLevelData(0), nullptr) << "the Hall was stored when it was left";
    auto restart = std::make_shared<Vask::ActionEndGame>();
    restart->endGameType = Vask::ActionEndGame::Vask_EndGameType::RestartGame;
    restart->chooseSceneBy = Vask::ChooseSceneBy::Name;
    restart->sceneName = "Hall";
    restart->Run();
    EXPECT_FALSE(saves->saveData.has_value()) << "all save data is cleared";
    EXPECT_TRUE(Vask::KickStarter::levelStorage()->allLevelData.empty());
    EXPECT_TRUE(Changer().IsChangeInFlight()) << "the change goes through the scene changer";
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(Active(), "Hall");
    // The Hall is still the previous scene from the first change. Had the Attic been stored on
    // leaving, its name would be here instead.
    EXPECT_TRUE(Changer().GetPreviousSceneInfo(true).name == "Hall") << "the Attic was not stored on the way out";
    EXPECT_EQ(Vask::KickStarter::levelStorage()->GetLevelData(1), nullptr);
}

TEST_F(EndGame, ResettingTheSceneReloadsItWithoutItsStoredRecord)
{
    GoToAttic();
    Changer().ChangeScene(SceneInfo("Hall"), true);
    ASSERT_TRUE(SettleChange());
    // Going to the Attic and back has stored both rooms, so a record exists for each number before
    // the reset.
    ASSERT_NE(Vask::KickStarter::levelStorage()->GetLevelData(1), nullptr);
    auto reset = std::make_shared<Vask::ActionEndGame>();
    reset->endGameType = Vask::ActionEndGame::Vask_EndGameType::ResetScene;
    reset->Run();
    EXPECT_EQ(Vask::KickStarter::levelStorage()->GetLevelData(0), nullptr) << "the Hall's record is cleared";
    EXPECT_TRUE(Changer().IsChangeInFlight()) << "a forced reload of the open scene";
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(Active(), "Hall");
}

TEST_F(EndGame, LoadingTheAutosaveAsksTheSaveSystem)
{
    Open("Hall");
    // The capture has to exist before Run, because the warning is logged during that call. It
    // shows that the request reached the loading of the autosave.
    Engine::ScopedLogCapture log;
    auto load = std::make_shared<Vask::ActionEndGame>();
    load->endGameType = Vask::ActionEndGame::Vask_EndGameType::LoadAutosave;
    load->Run();
    EXPECT_TRUE(log->Contains("Could not load autosave - file does not exist.", Engine::LogLevel::Warning));
}

} // namespace
