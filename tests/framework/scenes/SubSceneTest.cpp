/*
 * Checks how scenes are opened beside the main one, removed, promoted, saved and reopened. Each
 * test starts in Hall, build index 0, asks the scene changer for a change and then steps frames,
 * because loading and unloading finish later than the call that asks for them. Results are read
 * from two sides: the changer's own sub-scene list and the scenes the engine world really has
 * loaded. The two can differ until the frames have run.
 */
#include "tests/framework/scenes/ScenesFixture.h"

#include "framework/core/StateHandler.h"
#include "framework/save/SaveData.h"

using Vask::SceneInfo;

namespace {

class SubScenes : public ScenesTest::ScenesWorld {
protected:
    void SetUp() override
    {
        Build({"Hall", "Attic", "Cellar"});
        // Build has already registered a plain Attic; registering the name again gives it a chest
        // that tests can look up.
        AddRoom("Attic", "", R"({"name": "AtticChest"})");
        Open("Hall");
    }
    // Lists each sub-scene as object name and label. The number in the object name is the build
    // index, so Attic gives "SubScene 1=Attic" and Hall "SubScene 0=Hall".
    std::vector<std::string> OpenSubScenes()
    {
        std::vector<std::string> out;
        for (Vask::SubScene* s : Changer().GetSubScenes())
            out.push_back(s->GetObject().name + "=" + s->sceneInfo.GetLabel());
        return out;
    }
    size_t LoadedCount() const { return w.world->LoadedScenes().size(); }
};

TEST_F(SubScenes, AnAddedSceneRunsThroughTheMainScenesRegistry)
{
    Vask::SceneSettings* mainSettings = Vask::KickStarter::sceneSettings();
    EXPECT_TRUE(Changer().AddSubScene(SceneInfo("Attic")));
    Frames(2);
    EXPECT_EQ(OpenSubScenes(), std::vector<std::string>{"SubScene 1=Attic"});
    EXPECT_EQ(Active(), "Hall");
    // The registry keeps pointing at Hall's settings. Attic's own game engine object is switched
    // off, and its settings and local variables are reached through the SubScene.
    EXPECT_EQ(Vask::KickStarter::sceneSettings(), mainSettings);
    Vask::SubScene* sub = Changer().GetSubScenes().front();
    ASSERT_TRUE(sub->GetSceneSettings());
    EXPECT_FALSE(sub->GetSceneSettings()->GetObject().ActiveInHierarchy());
    EXPECT_TRUE(sub->GetLocalVariables());

    EXPECT_EQ(Changer().GetSubSceneIndexOfObject(Find("AtticChest")), 1);
    EXPECT_EQ(Changer().GetSubSceneIndexOfObject(Find("GameEngine")), 0);
    // Zero means the main scene but is also the answer for null, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(Changer().GetSubSceneIndexOfObject(nullptr), 0);

    // Refused: already open, the main scene, not in the build.
    EXPECT_FALSE(Changer().AddSubScene(SceneInfo("Attic")));
    EXPECT_FALSE(Changer().AddSubScene(SceneInfo(0)));
    EXPECT_FALSE(Changer().AddSubScene(SceneInfo("Garden")));
    EXPECT_EQ(Warnings("Cannot open scene 'Garden' - it is not in the build."), 1u);
    Frames(2);
    // The frames before this would let a wrongly accepted request finish loading; only Hall and
    // Attic are open.
    EXPECT_EQ(LoadedCount(), 2u);
}

TEST_F(SubScenes, RemovingTheOnlyOpenSceneIsRefused)
{
    EXPECT_FALSE(Changer().RemoveScene(SceneInfo("Hall")));
    EXPECT_EQ(Warnings("Cannot remove scene 0, as it is the only one open!"), 1u);
    // Cellar is in the build but not open, so there is nothing to remove.
    EXPECT_FALSE(Changer().RemoveScene(SceneInfo("Cellar")));
    Frames(3);
    EXPECT_EQ(Active(), "Hall");
    EXPECT_EQ(LoadedCount(), 1u);
}

TEST_F(SubScenes, RemovingASubSceneClosesIt)
{
    Changer().AddSubScene(SceneInfo("Attic"));
    Frames(2);
    EXPECT_TRUE(Changer().RemoveScene(SceneInfo(1)));
    // The list entry goes at once, while the scene itself is unloaded during the following frames.
    EXPECT_TRUE(Changer().GetSubScenes().empty());
    Frames(3);
    EXPECT_EQ(w.world->GetSceneByName("Attic"), nullptr);
    EXPECT_EQ(Active(), "Hall");
    // Attic brought a game engine object of its own; its removal must not clear the flag that Hall
    // still relies on.
    EXPECT_TRUE(Vask::KickStarter::stateHandler()->hasGameEngine);
}

TEST_F(SubScenes, RemovingTheMainSceneMakesTheLastOpenedSubSceneMain)
{
    Changer().AddSubScene(SceneInfo("Attic"));
    Changer().AddSubScene(SceneInfo("Cellar"));
    Frames(2);
    ASSERT_EQ(Changer().GetSubScenes().size(), 2u);
    EXPECT_TRUE(Changer().RemoveScene(SceneInfo("Hall")));
    Frames(4);
    // Cellar was added after Attic, so it is promoted and leaves the sub-scene list, while Attic
    // stays in it.
    EXPECT_EQ(Active(), "Cellar");
    EXPECT_EQ(w.world->GetSceneByName("Hall"), nullptr);
    EXPECT_EQ(Changer().thisSceneInfo.name, "Cellar");
    EXPECT_EQ(OpenSubScenes(), std::vector<std::string>{"SubScene 1=Attic"});
    Vask::SceneSettings* settings = Vask::KickStarter::sceneSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->GetObject().GetScene()->name, "Cellar");
    // A sub-scene's game engine object is inactive, so promotion has to switch it on again.
    EXPECT_TRUE(settings->GetObject().ActiveInHierarchy());
    EXPECT_TRUE(Vask::KickStarter::stateHandler()->hasGameEngine);
}

TEST_F(SubScenes, ASceneChangeEmptiesTheSubSceneList)
{
    Changer().AddSubScene(SceneInfo("Attic"));
    Frames(2);
    Changer().ChangeScene(SceneInfo("Cellar"), true);
    // Checked before any frame runs: the list is emptied by the call itself, not by the later
    // load.
    EXPECT_TRUE(Changer().GetSubScenes().empty());
    ASSERT_TRUE(SettleChange());
    EXPECT_EQ(LoadedCount(), 1u);
}

TEST_F(SubScenes, SavedSubScenesAreWrittenAndReopenedAFrameAfterTheLoad)
{
    Changer().AddSubScene(SceneInfo("Attic"));
    Changer().AddSubScene(SceneInfo("Cellar"));
    Frames(2);
    // Garden is not in the build, so the name and number can only reach the record by being copied
    // as they are.
    Changer().previousSceneInfo = SceneInfo("Garden", 5);
    Vask::PlayerData record;
    Changer().SavePlayerData(record);
    // Entries are name:number pairs in opening order, joined by a bar.
    EXPECT_EQ(record.openSubScenes, "Attic:1|Cellar:2");
    EXPECT_EQ(record.previousScene, 5);
    EXPECT_EQ(record.previousSceneName, "Garden");

    // A default record closes both open sub-scenes and clears the previous scene.
    Changer().LoadPlayerData(Vask::PlayerData{}, true);
    Frames(3);
    EXPECT_TRUE(Changer().GetSubScenes().empty());
    EXPECT_EQ(LoadedCount(), 1u);
    EXPECT_EQ(Changer().previousSceneInfo.name, "");
    EXPECT_EQ(Changer().previousSceneInfo.number, 0);

    Changer().LoadPlayerData(record, true);
    EXPECT_EQ(Changer().previousSceneInfo.name, "Garden");
    // The previous scene is restored at once, but reopening the sub-scenes waits for a later
    // frame, so no load is pending yet.
    EXPECT_FALSE(w.world->IsSceneLoadPending());
    Frames(3);
    EXPECT_EQ(OpenSubScenes(), (std::vector<std::string>{"SubScene 1=Attic", "SubScene 2=Cellar"}));
}

TEST_F(SubScenes, EmptyOrGarbledSubSceneEntriesOpenNothing)
{
    // Build scene 0 must not be the main scene here, or opening it by accident would go unseen.
    Changer().ChangeScene(SceneInfo("Cellar"), true);
    ASSERT_TRUE(SettleChange());
    // The entries lack a name, a number or both, or have a number that does not parse in full.
    // Reading ":0" or a failed number as index 0 would open Hall and raise the count to 2.
    const char* texts[] = {"", "|", "||", ":3", ":0", "Attic", "Attic:", "Attic:x", ":|:", "Attic:1x"};
    for (const char* text : texts) {
        Vask::PlayerData record;
        record.openSubScenes = text;
        Changer().LoadPlayerData(record, true);
        Frames(3);
        EXPECT_EQ(LoadedCount(), 1u) << "'" << text << "'";
    }
    Vask::PlayerData mixed;
    // Bad entries are skipped one by one, so Hall is still opened after them; index 0 is valid
    // when the entry is complete.
    mixed.openSubScenes = "Attic:1||Bad|Hall:0";
    Changer().LoadPlayerData(mixed, true);
    Frames(3);
    EXPECT_EQ(OpenSubScenes(), (std::vector<std::string>{"SubScene 1=Attic", "SubScene 0=Hall"}));
}

} // namespace
