/*
 * Checks where the player is put and which action list runs when a scene opens. The first fixture
 * builds a room whose start points lie at different x positions, so the hero's x after a scene
 * change tells which one was chosen; an offset carried over from the previous scene is added to
 * it. The second fixture gives a room two long lists and tells an ordinary start from a loaded
 * save by which of them is running.
 */
#include "tests/framework/scenes/ScenesFixture.h"

#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "framework/camera/_Camera.h"
#include "framework/core/SettingsManager.h"
#include "framework/save/SaveSystem.h"

using Vask::SceneInfo;

namespace {

// Builds the JSON for one start point. Extra fields are given without a leading comma; the comma
// is added only when there are some, since a trailing one would make the object invalid.
std::string Start(int id, const std::string& name, float x, const std::string& fields)
{
    return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [{"$type": "PlayerStart")" + (fields.empty() ? "" : ", " + fields) + "}]}";
}

class PlayerStarts : public ScenesTest::ScenesWorld {
protected:
    void SetUp() override
    {
        // The order gives the scene numbers from 0: Hall 0, Attic 1, Cellar 2, Garden 3.
        // FromCellar refers to number 2, so reordering this list changes which start fits.
        Build({"Hall", "Attic", "Cellar", "Garden"});
        // The hero is authored at 0 and the starts stand at 1 to 4, so 0 means that no start was
        // applied. Only the default has a camera.
        AddRoom("Attic", R"("defaultPlayerStart": 10)",
                ScenesTest::PlayerObject(0, 0) + "," +                           //
                    Start(10, "Default", 1, R"("cameraOnStart": 30)") + "," +    //
                    Start(11, "FromHall", 2, R"("chooseSceneBy": 1, "previousSceneName": "Hall")") + "," +
                    Start(12, "FromCellar", 3, R"("chooseSceneBy": 0, "previousScene": 2)") + "," +
                    Start(13, "Never", 4, R"("chooseSceneBy": 0, "previousScene": -1)") + "," +
                    R"({"id": 30, "name": "RoomCamera", "components": [{"$type": "_Camera"}]})");
    }
    float HeroX() { return Find("Hero")->transform.GetPosition().x; }
};

TEST_F(PlayerStarts, TheStartThatFitsThePreviousSceneIsUsedElseTheDefault)
{
    struct Case {
        const char* from;
        float x;
    };
    // Hall fits by name and Cellar by number; Garden fits no start and falls back to the default
    // at 1.
    const Case cases[] = {{"Hall", 2}, {"Cellar", 3}, {"Garden", 1}};
    for (const Case& c : cases) {
        Open(c.from);
        Changer().ChangeScene(SceneInfo("Attic"), true);
        ASSERT_TRUE(SettleChange());
        ASSERT_EQ(Active(), "Attic");
        EXPECT_FLOAT_EQ(HeroX(), c.x) << "coming from " << c.from;
    }
}

TEST_F(PlayerStarts, TheFirstSceneOfTheGameUsesTheDefaultStart)
{
    // No previous scene (number -1): "Never", which names -1 too, must not fit.
    Open("Attic");
    EXPECT_FLOAT_EQ(HeroX(), 1.0f);
}

TEST_F(PlayerStarts, AStartWithoutCameraWarnsAndTakesTheDefaultStartsCamera)
{
    std::vector<std::string> occupied;
    Vask::EventManager::OnOccupyPlayerStart.Add([&](Vask::Player* p, Vask::PlayerStart* s) {
        occupied.push_back((p ? p->GetObject().name : std::string("none")) + "@" + s->GetObject().name);
    });
    Open("Hall");
    Changer().ChangeScene(SceneInfo("Attic"), true);
    ASSERT_TRUE(SettleChange());
    // The count must be exactly 1, so a warning repeated in later frames fails too.
    EXPECT_EQ(Warnings("PlayerStart 'FromHall' has no Camera On Start"), 1u);
    Vask::_Camera* camera = Vask::KickStarter::mainCamera()->attachedCamera.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetObject().name, "RoomCamera");
    // The camera is borrowed from the default start, but the player still occupies FromHall, and
    // the event fires once.
    EXPECT_EQ(occupied, std::vector<std::string>{"Hero@FromHall"});
}

TEST_F(PlayerStarts, RelativePositionIsCarriedIntoTheNextSceneOnce)
{
    AddRoom("Hall", "", R"({"name": "Hero", "tag": "Player", "position": [5, 1, 4], "components": [{"$type": "Player"}]},
                          {"name": "Door", "position": [3, 0, 0]})");
    Open("Hall");
    // Hero (5, 1, 4) minus door (3, 0, 0) is (2, 1, 4), of which (2, 1, 0) is kept.
    Changer().SetRelativePosition(Find("Door"));
    // Native 2D: the depth of the offset is dropped.
    EXPECT_FLOAT_EQ(Changer().relativePosition.x, 2.0f);
    EXPECT_FLOAT_EQ(Changer().relativePosition.y, 1.0f);
    EXPECT_FLOAT_EQ(Changer().relativePosition.z, 0.0f);
    Changer().ChangeScene(SceneInfo("Attic"), true);
    ASSERT_TRUE(SettleChange());
    Engine::Vec3 placed = Find("Hero")->transform.GetPosition();
    EXPECT_FLOAT_EQ(placed.x, 4.0f); // FromHall at x 2, plus 2
    EXPECT_FLOAT_EQ(placed.y, 1.0f);

    // Asks again after the change: the offset has been used up, or the result would be (9, 8)
    // instead of the position passed in.
    Engine::Vec3 next = Changer().GetStartPosition(Engine::Vec3{7, 7, 0});
    EXPECT_FLOAT_EQ(next.x, 7.0f);
    EXPECT_FLOAT_EQ(next.y, 7.0f);
}

TEST_F(PlayerStarts, RelativePositionWithoutMarkerIsZero)
{
    Open("Attic");
    // Starts from a non-zero offset, so the zero below must come from the call with no marker.
    Changer().relativePosition = Engine::Vec3{1, 1, 1};
    Changer().SetRelativePosition(nullptr);
    EXPECT_FLOAT_EQ(Changer().relativePosition.x + Changer().relativePosition.y + Changer().relativePosition.z, 0.0f);
}

class SceneStartLists : public ScenesTest::ScenesWorld {
protected:
    void SetUp() override
    {
        // Both lists are long, so one that was started is still running when the test looks a few
        // frames later.
        Build({"Hall", "Attic"});
        AddRoom("Attic", R"("cutsceneOnStart": 20, "cutsceneOnLoad": 21)",
                ScenesTest::LongCutscene(20, "Intro") + "," + ScenesTest::LongCutscene(21, "Welcome"));
    }
};

TEST_F(SceneStartLists, AnOrdinaryStartRunsTheStartListOnly)
{
    Open("Attic");
    Frames(2);
    EXPECT_TRUE(IsRunning("Intro"));
    EXPECT_FALSE(IsRunning("Welcome"));
}

TEST_F(SceneStartLists, ASavedGameLoadedIntoTheSceneRunsTheOnLoadListInstead)
{
    Open("Hall");
    // Sets the loading state by hand in place of a real save file, so the scene opens as it would
    // in the middle of a load.
    Vask::KickStarter::saveSystem()->loadingGame = Vask::LoadingGame::InNewScene;
    Changer().ChangeScene(SceneInfo("Attic"), false);
    ASSERT_TRUE(SettleChange());
    Frames(2);
    EXPECT_FALSE(IsRunning("Intro"));
    // Called directly because no actual load is under way to do it. The start list must stay
    // silent both before and after this call.
    Vask::KickStarter::sceneSettings()->OnLoad();
    EXPECT_TRUE(IsRunning("Welcome"));
    EXPECT_FALSE(IsRunning("Intro"));
}

} // namespace
