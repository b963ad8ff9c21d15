// The demo's two players: Hana, the settings' default, and Herman, who takes over for the night. Each room
// started on its own has the player its story gives it, standing at the room's start; the one player object is
// carried from room to room, and waits out of sight in the cutscene scenes it passes through.
#include "tests/game/minigames/MinigameSession.h"

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/scenes/SceneChanger.h"

#include <string>
#include <vector>

using MinigameTest::Session;

namespace {

constexpr int kHana = 0;
constexpr int kHerman = 1;

bool InGameplay() { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }

std::vector<std::string> TaggedPlayers(Engine::World& world)
{
    std::vector<std::string> names;
    for (Engine::Object* o : world.FindObjectsWithTag("Player"))
        names.push_back(o->name);
    return names;
}

std::vector<std::string> Warnings(Session& s)
{
    std::vector<std::string> found;
    for (const Engine::LogEntry& e : s.log->entries)
        if (e.level == Engine::LogLevel::Warning)
            found.push_back(e.text);
    return found;
}

/// Where a character's sprite shows on the screen.
Engine::Rect ScreenBox(Engine::Object& character)
{
    Engine::Vec3 min, max;
    EXPECT_TRUE(character.GetComponentInChildren<Engine::SpriteRenderer>()->GetWorldBounds(min, max)) << character.name;
    const Engine::Vec2 a = Vask::WorldToScreen(min), b = Vask::WorldToScreen(max);
    return Engine::Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void ChangeScene(const std::string& name) { Vask::KickStarter::sceneChanger()->ChangeScene(Vask::SceneInfo(name), true, false); }

} // namespace

TEST(DemoPlayers, EachRoomStartedOnItsOwnHasItsStorysPlayerAtItsStart)
{
    struct Case {
        const char* scene;
        const char* player;
        int id;
    };
    for (const Case& c : {Case{"Ranch", "Hana", kHana}, Case{"Reeds", "Herman", kHerman}, Case{"SchoolGrounds", "Herman", kHerman},
                          Case{"SchoolOffice", "Herman", kHerman}}) {
        SCOPED_TRACE(c.scene);
        Session s(c.scene);
        ASSERT_TRUE(s.RunUntil(InGameplay, 60 * 30));
        Vask::Player* player = Vask::KickStarter::player();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetObject().name, c.player);
        EXPECT_EQ(player->ID, c.id);
        EXPECT_EQ(TaggedPlayers(s.world), std::vector<std::string>{c.player});
        Engine::Object* start = s.world.Find("PlayerStart");
        ASSERT_NE(start, nullptr);
        const Engine::Vec3 at = player->GetObject().transform.GetPosition(), expected = start->transform.GetPosition();
        EXPECT_NEAR(at.x, expected.x, 0.01f);
        EXPECT_NEAR(at.y, expected.y, 0.01f);
        EXPECT_EQ(Warnings(s), std::vector<std::string>{});
    }
}

TEST(DemoPlayers, OnePlayerIsCarriedThroughTheNightAndWaitsOutOfSightInTheEnding)
{
    Session s("Reeds");
    ASSERT_TRUE(s.RunUntil(InGameplay, 60 * 30));
    Engine::Ref<Vask::Player> herman(Vask::KickStarter::player());
    ASSERT_TRUE(herman);
    ASSERT_EQ(herman->ID, kHerman);

    for (const char* room : {"SchoolGrounds", "SchoolOffice"}) {
        SCOPED_TRACE(room);
        ChangeScene(room);
        ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == room && InGameplay(); }, 60 * 30)) << s.Scene();
        ASSERT_TRUE(herman) << "the same Herman walks on";
        EXPECT_EQ(Vask::KickStarter::player(), herman.Get());
        EXPECT_EQ(TaggedPlayers(s.world), std::vector<std::string>{"Herman"});
        const Engine::Vec3 at = herman->GetObject().transform.GetPosition(), start = s.world.Find("PlayerStart")->transform.GetPosition();
        EXPECT_NEAR(at.x, start.x, 0.01f);
        EXPECT_NEAR(at.y, start.y, 0.01f);
    }

    // The ending is text on a dark screen: Herman is still the player, but nowhere on it.
    ChangeScene("Ending");
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ending"; }, 60 * 10));
    s.Step(30);
    ASSERT_TRUE(herman);
    const Engine::Vec2 shown = Vask::WorldToScreen(herman->GetObject().transform.GetPosition());
    EXPECT_TRUE(shown.x < 0 || shown.x > 1280 || shown.y < 0 || shown.y > 720) << shown.x << " " << shown.y;
    EXPECT_EQ(Warnings(s), std::vector<std::string>{});
}

TEST(DemoPlayers, HanaWaitsOutOfSightDuringTheSkippingRopeAndComesBackByTheGirls)
{
    Session s("Ranch");
    ASSERT_TRUE(s.RunUntil(InGameplay, 60 * 30));
    Engine::Ref<Vask::Player> hana(Vask::KickStarter::player());
    ChangeScene("JumpRope");
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "JumpRope"; }, 60 * 10));
    s.Step(30);
    ASSERT_TRUE(hana);
    const Engine::Vec2 shown = Vask::WorldToScreen(hana->GetObject().transform.GetPosition());
    EXPECT_TRUE(shown.x < 0 || shown.x > 1280 || shown.y < 0 || shown.y > 720) << shown.x << " " << shown.y;

    ChangeScene("Ranch");
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ranch"; }, 60 * 10));
    s.Step(2);
    ASSERT_TRUE(hana);
    EXPECT_EQ(Vask::KickStarter::player(), hana.Get());
    const Engine::Vec3 at = hana->GetObject().transform.GetPosition(), start = s.world.Find("FromJumpRope")->transform.GetPosition();
    EXPECT_NEAR(at.x, start.x, 0.01f);
    EXPECT_NEAR(at.y, start.y, 0.01f);
    EXPECT_EQ(Warnings(s), std::vector<std::string>{});
}

TEST(DemoPlayers, TheRanchGivesTheGameBackToHanaWhenHermanArrivesThere)
{
    // As after the ending, when a new game leads Herman, the last player, to the Ranch.
    Session s("SchoolOffice");
    ASSERT_TRUE(s.RunUntil(InGameplay, 60 * 30));
    ASSERT_EQ(Vask::KickStarter::player()->ID, kHerman);
    ChangeScene("Ranch");
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ranch" && Vask::KickStarter::player() && Vask::KickStarter::player()->ID == kHana; }, 60 * 5));
    s.Step(2);
    Vask::Player* hana = Vask::KickStarter::player();
    EXPECT_EQ(hana->GetObject().name, "Hana");
    EXPECT_EQ(TaggedPlayers(s.world), std::vector<std::string>{"Hana"});
    const Engine::Vec3 at = hana->GetObject().transform.GetPosition(), start = s.world.Find("PlayerStart")->transform.GetPosition();
    EXPECT_NEAR(at.x, start.x, 0.01f);
    EXPECT_NEAR(at.y, start.y, 0.01f);
    EXPECT_EQ(Warnings(s), std::vector<std::string>{});
}

TEST(DemoPlayers, TheNightsStartsAreClearOfTheButtons)
{
    // Herman (and Mom beside him in the reeds) stand where the bag, journal, finder and settings buttons leave
    // room to see him and to tap around him, on screen: on the design screen and on an upright phone, whose
    // narrower view pans to keep him in it.
    const char* buttons[] = {"InventoryCanvas(Clone)/Bar/Open", "InventoryCanvas(Clone)/Bar/OpenJournal", "GameShell/HUD/SafePanel/FinderButton",
                             "GameShell/HUD/SafePanel/SettingsButton"};
    struct Case {
        const char* scene;
        std::vector<const char*> characters;
    };
    // Pixels between a button and a character's sprite (which has a margin of its own); the upright view is
    // narrow, and its bag and journal take a third of its width, so there he only has to be clear of them.
    struct View {
        const char* device;
        float room;
    };
    for (const View& screen : {View{"", 20}, View{"phone-portrait", 0}})
    for (const Case& c : {Case{"Reeds", {"Herman", "Mom"}}, Case{"SchoolGrounds", {"Herman"}}, Case{"SchoolOffice", {"Herman"}}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + screen.device);
        Session s(c.scene, {}, {}, {}, "EN", screen.device);
        const float room = screen.room;
        ASSERT_TRUE(s.RunUntil(InGameplay, 60 * 30));
        s.Step(60); // an upright view settles on him
        const float width = static_cast<float>(Engine::Screen::Width()), height = static_cast<float>(Engine::Screen::Height());
        for (const char* name : c.characters) {
            Engine::Object* character = s.world.Find(name);
            ASSERT_NE(character, nullptr) << name;
            const Engine::Rect box = ScreenBox(*character);
            EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.XMax() <= width && box.YMax() <= height) << name << " is off the screen";
            const Engine::Rect around = Engine::Rect::MinMax(box.x - room, box.y - room, box.XMax() + room, box.YMax() + room);
            for (const char* path : buttons) {
                Engine::Object* button = s.world.Find(path);
                ASSERT_NE(button, nullptr) << path;
                EXPECT_FALSE(around.Overlaps(button->GetComponent<Engine::UI::RectTransform>()->GetScreenRect())) << name << " is under " << path;
            }
        }
    }
}
