// A scene looks as it was left: the scene changer stores every open scene when leaving it, the scene settings
// restore the record when it starts again, and sub-scenes are stored when removed and restored when added.
#include "tests/framework/scenes/ScenesFixture.h"

#include "framework/save/LevelStorage.h"
#include "framework/save/SaveSystem.h"
#include "framework/variables/GVar.h"
#include "framework/variables/LocalVariables.h"

using Vask::SceneInfo;

namespace {

const char* kVisits = R"("localVars": [{"id": 0, "label": "Visits", "type": 1, "val": 0}])";

class SceneMemory : public ScenesTest::ScenesWorld {
protected:
    void SetUp() override
    {
        Build({"Hall", "Attic"});
        AddRoom("Hall", "", "", kVisits);
        AddRoom("Attic", "", "", kVisits);
    }
    static Vask::GVar* VisitsIn(Vask::LocalVariables* locals) { return Vask::LocalVariables::GetVariable(0, locals); }
};

TEST_F(SceneMemory, ALeftSceneIsRestoredWhenThePlayerComesBack)
{
    Open("Hall");
    VisitsIn(nullptr)->val = 3;
    Changer().ChangeScene(SceneInfo("Attic"), true);
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(VisitsIn(nullptr)->val, 0);
    Changer().ChangeScene(SceneInfo("Hall"), true);
    ASSERT_TRUE(SettleChange());
    ASSERT_EQ(Active(), "Hall");
    EXPECT_EQ(VisitsIn(nullptr)->val, 3);
}

TEST_F(SceneMemory, ASceneLeftWithoutRoomDataStartsAfresh)
{
    Open("Hall");
    VisitsIn(nullptr)->val = 3;
    Changer().ChangeScene(SceneInfo("Attic"), false);
    ASSERT_TRUE(SettleChange());
    Changer().ChangeScene(SceneInfo("Hall"), false);
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(VisitsIn(nullptr)->val, 0);
}

TEST_F(SceneMemory, ARemovedSubSceneIsRestoredWhenAddedAgain)
{
    Open("Hall");
    Changer().AddSubScene(SceneInfo("Attic"));
    Frames(2);
    ASSERT_EQ(Changer().GetSubScenes().size(), 1u);
    VisitsIn(Changer().GetSubScenes().front()->GetLocalVariables())->val = 9;
    EXPECT_EQ(VisitsIn(nullptr)->val, 0); // the main scene's own variable is apart

    Changer().RemoveScene(SceneInfo("Attic"));
    Frames(3);
    Changer().AddSubScene(SceneInfo("Attic"));
    Frames(2);
    ASSERT_EQ(Changer().GetSubScenes().size(), 1u);
    EXPECT_EQ(VisitsIn(Changer().GetSubScenes().front()->GetLocalVariables())->val, 9);
}

TEST_F(SceneMemory, ALoadedGameChangesSceneWithoutStoringTheSceneLeft)
{
    Open("Hall");
    VisitsIn(nullptr)->val = 3;
    // The change a load makes: the scene being left is not stored over the loaded record.
    Changer().ChangeScene(SceneInfo(1), false, false);
    EXPECT_TRUE(Changer().IsChangeInFlight());
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(Active(), "Attic");
    EXPECT_TRUE(Changer().GetPreviousSceneInfo(true).IsNull());
    EXPECT_EQ(Vask::KickStarter::levelStorage()->GetLevelData(0), nullptr);
}

TEST_F(SceneMemory, AnObjectScheduledForDeletionHasItsRunningListKilled)
{
    AddRoom("Hall", "", ScenesTest::LongCutscene(20, "Busy"));
    Open("Hall");
    Find("Busy")->GetComponent<Vask::ActionList>()->Interact();
    ASSERT_TRUE(IsRunning("Busy"));
    Engine::Object* busy = Find("Busy");
    Changer().ScheduleForDeletion(busy);
    EXPECT_EQ(Warnings("The ActionList 'Busy' is being removed from the scene while running!  Killing it now to prevent hanging."), 1u);
    EXPECT_FALSE(Vask::KickStarter::actionListManager()->IsListRunning(busy->GetComponent<Vask::ActionList>()));
    Frames(1);
    EXPECT_EQ(Find("Busy"), nullptr);
}

} // namespace
