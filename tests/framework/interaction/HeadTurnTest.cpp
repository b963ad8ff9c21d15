// The player turns its head towards the hotspot it has chosen, at its head-turn speed and no further than its
// limit, and turns it back when the hotspot is let go; settings, the hotspot and a lock can forbid it.
#include "tests/framework/interaction/InteractionFixture.h"

#include "engine/math/Mathf.h"
#include "framework/save/SaveData.h"

#include <cmath>

using namespace Vask;
using InteractionTest::Room;
using InteractionTest::Strings;

namespace {

const std::string kLookOnly = R"("provideLookInteraction": true, "lookButton": {"assetFile": "lists/DoorLook"})";

class HeadTurn : public Room {
protected:
    std::vector<std::string> heads;
    int setToken = 0, clearToken = 0;

    void SetUp() override
    {
        Room::SetUp();
        w.settings->playerFacesHotspots = true;
        w.settings->doubleTapHotspots = true; // a first tap only selects, and the finger rests on the hotspot
        setToken = EventManager::OnSetHeadTurnTarget.Add(
            [this](Char*, Engine::Object* target, Engine::Vec3, bool) { heads.push_back("set " + (target ? target->name : "-")); });
        clearToken = EventManager::OnClearHeadTurnTarget.Add([this](Char*, bool) { heads.push_back("clear"); });
    }
    void TearDown() override
    {
        EventManager::OnSetHeadTurnTarget.Remove(setToken);
        EventManager::OnClearHeadTurnTarget.Remove(clearToken);
        Room::TearDown();
    }
    /// The room with one hotspot; the player stands at (2, 2) facing up the screen.
    void Start(float x, float y, const std::string& extra = "")
    {
        Load(HotspotObject(30, "Chest", x, y, kLookOnly + extra));
        Hero().SetLookDirection({0, 0, 1}, true);
        Run(2);
        heads.clear();
    }
    float Yaw() { return Hero().GetHeadTurnAngles().x; }
};

TEST_F(HeadTurn, TheHeadTurnsTowardsTheSelectedHotspotAtItsSpeedAndBackWhenLetGo)
{
    struct Case {
        float x, y;
        float degrees; // from facing up: towards the upper right is 45, straight right 90, lower right past the limit
    };
    for (const Case& c : {Case{6, 6, 45}, Case{5, 2, 90}, Case{6, 0.5f, 90}}) {
        SCOPED_TRACE(c.x);
        Start(c.x, c.y);
        ASSERT_EQ(Yaw(), 0.0f);
        Tap(c.x, c.y);
        Run(1);
        ASSERT_EQ(Interaction().GetActiveHotspot(), &Spot("Chest"));
        EXPECT_EQ(Hero().GetHeadFacing(), HeadFacing::Hotspot);
        EXPECT_EQ(Hero().GetHeadTurnTarget(), &Spot("Chest").GetObject());
        // 4 radians a second: 0.08 a frame of 1/50 s.
        const float first = std::fabs(Yaw());
        EXPECT_GT(first, 0.0f);
        EXPECT_LE(first, 0.08f * 2 + 1e-4f);
        Run(50);
        EXPECT_NEAR(std::fabs(Yaw()), c.degrees * Engine::Mathf::Deg2Rad, 1e-3f);
        EXPECT_FALSE(Hero().IsMovingHead());
        EXPECT_EQ(heads, (Strings{"set Chest"})) << "raised once, not every frame";

        // A tap on the floor far away lets the chest go: the head comes back to the front.
        Tap(2, 8);
        Run(2);
        EXPECT_EQ(Hero().GetHeadFacing(), HeadFacing::None);
        EXPECT_EQ(heads.back(), "clear");
        Run(50);
        EXPECT_EQ(Yaw(), 0.0f);
    }
}

TEST_F(HeadTurn, TurningOnlyWhereTheSettingsTheHotspotAndThePlayerAllowIt)
{
    struct Case {
        const char* why;
        bool facesHotspots, turnsHead, locked;
    };
    const Case cases[] = {
        {"the settings do not face hotspots", false, true, false},
        {"the hotspot does not turn heads", true, false, false},
        {"the player's head turning is locked", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        w.settings->playerFacesHotspots = c.facesHotspots;
        Start(6, 6, c.turnsHead ? "" : R"(, "playerTurnsHead": false)");
        Hero().SetHotspotHeadTurnLock(c.locked);
        Tap(6, 6);
        Run(30);
        ASSERT_EQ(Interaction().GetActiveHotspot(), &Spot("Chest"));
        EXPECT_EQ(Hero().GetHeadFacing(), HeadFacing::None);
        EXPECT_EQ(Yaw(), 0.0f);
        EXPECT_TRUE(heads.empty());
    }
}

TEST_F(HeadTurn, AfterTheInteractionTheHotspotsHeadTargetIsClearedButAScriptsStays)
{
    Start(6, 6);
    Tap(6, 6);
    Run(20);
    ASSERT_EQ(Hero().GetHeadFacing(), HeadFacing::Hotspot);
    Tap(6, 6); // the second tap runs the look
    ASSERT_TRUE(RunUntil([&] { return Count("run DoorLook") == 1; }));
    EXPECT_NE(std::find(heads.begin(), heads.end(), "clear"), heads.end());

    // A target set by script is not the hotspot's to clear.
    Engine::Object* marker = w.world->Find("ChestSpot");
    ASSERT_NE(marker, nullptr);
    Hero().SetHeadTurnTarget(marker, {0, 0, 0}, true, HeadFacing::Manual);
    Tap(2, 8);
    Run(30);
    EXPECT_EQ(Hero().GetHeadFacing(), HeadFacing::Manual);
    EXPECT_EQ(Hero().GetHeadTurnTarget(), marker);
}

TEST_F(HeadTurn, ASavedRecordKeepsOnlyAScriptsTargetThatHasAConstantID)
{
    Start(6, 6);
    Engine::Object* chest = &Spot("Chest").GetObject(); // carries Constant ID 30
    Engine::Object* marker = w.world->Find("ChestSpot"); // carries none
    ASSERT_NE(marker, nullptr);
    struct Case {
        Engine::Object* target;
        HeadFacing facing;
        bool kept;
    };
    for (const Case& c : {Case{chest, HeadFacing::Manual, true}, Case{marker, HeadFacing::Manual, false}, Case{chest, HeadFacing::Hotspot, false}}) {
        SCOPED_TRACE(c.target->name + std::to_string(static_cast<int>(c.facing)));
        const size_t warnedBefore = w.CountLog(Engine::LogLevel::Warning, "ChestSpot, was not saved");
        Hero().SetHeadTurnTarget(c.target, {0, 0.5f, 0}, true, c.facing);
        PlayerData record;
        Hero().SavePlayerData(record);
        EXPECT_EQ(record.isHeadTurning, c.kept);
        EXPECT_EQ(record.headTargetID, c.kept ? 30 : 0);
        EXPECT_FLOAT_EQ(record.headTargetY, c.kept ? 0.5f : 0.0f);
        EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "The Player's head-turning target Transform, ChestSpot, was not saved because it has no Constant ID") -
                      warnedBefore,
                  c.target == marker ? 1u : 0u);

        // Loading: a kept target is looked at again at once; otherwise the head comes back at once.
        Hero().ClearHeadTurnTarget(true);
        Hero().SetHeadTurnTarget(marker, {0, 0, 0}, true, HeadFacing::Manual);
        Hero().LoadPlayerData(record, false);
        EXPECT_EQ(Hero().GetHeadFacing(), c.kept ? HeadFacing::Manual : HeadFacing::None);
        EXPECT_EQ(Hero().GetHeadTurnTarget(), c.kept ? chest : nullptr);
        EXPECT_EQ(Hero().IsMovingHead(), false);
    }
}

} // namespace
