// The Ranch's golden path through the shipped demo, by taps on its hotspots: the drawer opens and gives the key,
// the frame is taken, the key opens the barn and gives the photo, the frame and the photo make the framed photo,
// Mom gets it, two pickings give one stack of five apples; all of it survives a save and a load into a new run.
// Leaving by the path to the reeds hands the game to Herman.
#include "tests/game/actions/RanchWorld.h"

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/ShapeColliders2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "framework/characters/Player.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/menus/MenuElement.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/SaveSystem.h"

#include <algorithm>
#include <optional>

using namespace Vask;

namespace {

constexpr int kKey = 0, kPhoto = 1, kFrame = 2, kFramedPhoto = 3, kApple = 4;
constexpr int kJumpRopeCleared = 10, kKeyTaken = 12, kBarnOpen = 13;

/// A run of the demo played by taps.
class RanchPlayer : public ActionsTest::RanchSession {
public:
    using RanchSession::RanchSession;
    using RanchSession::StartIn;
    RuntimeInventory& Inv() { return *KickStarter::runtimeInventory(); }

    /// Taps a hotspot (with an item, when one is given) and steps until the interaction has run and the game is back in gameplay.
    void TapOn(const char* name, int itemID = -1, SelectItemMode mode = SelectItemMode::Use)
    {
        SCOPED_TRACE(name);
        Tap(name, itemID, mode);
        // Hana walks there first; the list then takes the game out of gameplay until it ends.
        ASSERT_TRUE(RunUntil([] { return !Idle(); }, 1200)) << "the tap started nothing";
        ASSERT_TRUE(RunUntil([] { return Idle(); }, 1800)) << "the interaction never ended";
    }
    /// Taps the hotspot where it shows now, walking Hana towards it first while it is off the screen.
    void Tap(const char* name, int itemID = -1, SelectItemMode mode = SelectItemMode::Use)
    {
        Hotspot* h = Spot(name);
        ASSERT_NE(h, nullptr) << name;
        auto offScreen = [&] {
            float x = WorldToScreen(h->GetIconPosition()).x;
            return x > 1275.0f || x < 30.0f;
        };
        for (int leg = 0; leg < 10 && offScreen(); ++leg) {
            // On the path above the inventory drawer, towards the hotspot.
            const bool right = WorldToScreen(h->GetIconPosition()).x > 640.0f;
            // Ground taps walk only once movement is back (Hana writes a new journal page first).
            ASSERT_TRUE(RunUntil([] { return !KickStarter::stateHandler()->MovementIsOff(); }, 600));
            const std::string tap = std::string("1 tap ") + (right ? "1000 " : "130 ") + std::to_string(WorldToScreen({0, -1.3f, 0}).y) + "\n";
            Play(tap);
            ASSERT_TRUE(RunUntil([] { return KickStarter::player()->GetPath() != nullptr; }, 10));
            ASSERT_TRUE(RunUntil([] { return KickStarter::player()->GetPath() == nullptr; }, 900));
            Frames(60); // the camera catches up
        }
        // The item is picked from the inventory last, since a tap on the ground with an item in hand drops it.
        if (itemID >= 0)
            Inv().SelectItemByID(itemID, mode);
        Engine::Vec2 at = WorldToScreen(h->GetIconPosition());
        // A hotspot low on the screen is tapped near its top, clear of the inventory drawer.
        if (auto* box = h->GetObject().GetComponent<Engine::BoxCollider2D>()) {
            const Engine::Vec3 p = h->GetObject().transform.GetPosition();
            const Engine::Vec2 top = WorldToScreen({p.x + box->offset.x, p.y + box->offset.y + box->size.y * 0.5f - 0.15f, 0});
            if (at.y < 250.0f)
                at.y = std::min(top.y, 300.0f);
            // At the edge of the scene the camera stops: the part of the hotspot that shows is tapped.
            const float left = WorldToScreen({p.x + box->offset.x - box->size.x * 0.5f + 0.15f, 0, 0}).x;
            if (at.x > 1260.0f)
                at.x = std::max(1260.0f, std::min(left, 1260.0f));
        }
        Play("1 tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n");
    }
    void Play(const std::string& text)
    {
        auto script = std::make_shared<Engine::InputScript>();
        std::string error;
        ASSERT_TRUE(script->Parse(text, "taps", &error)) << error;
        Engine::InputSystem::Install(world).PlayScript(script);
    }
    Hotspot* Spot(const char* name)
    {
        Engine::Object* o = Find(name);
        return o ? o->GetComponent<Hotspot>() : nullptr;
    }
    std::string SpriteOf(const char* name)
    {
        Engine::SpriteRenderer* r = Find(name)->GetComponent<Engine::SpriteRenderer>();
        return r && r->sprite ? r->sprite->name : "";
    }
    bool HotspotOn(const char* name) { return Spot(name)->IsOn(); }
    /// Hana at the far end of the ranch, by the path, with the camera on her.
    void StandByThePathToTheReeds()
    {
        KickStarter::player()->Teleport({16.0f, -2.9f, 0});
        if (MainCamera* main = KickStarter::mainCamera())
            if (_Camera* camera = main->attachedCamera.Get())
                camera->MoveCameraInstant();
        Frames(30);
    }
};

} // namespace

TEST(RanchGoldenPath, FromTheDrawerToMomAndBackFromASave)
{
    auto files = std::make_shared<Engine::MemoryFileSystem>();
    {
        RanchPlayer game(files);
        game.StartIn("Ranch");
        RuntimeInventory& inv = game.Inv();
        MenuElement* journalButton = KickStarter::playerMenus()->GetElementWithName("Inventory", "OpenJournal");
        ASSERT_NE(journalButton, nullptr);
        game.TapOn("Drawer");
        EXPECT_TRUE(journalButton->isVisible);
        EXPECT_EQ(game.SpriteOf("Drawer"), "art/drawer_open");
        EXPECT_EQ(inv.GetCount(kKey), 1);
        EXPECT_TRUE(game.Var(kKeyTaken)->BooleanValue());
        EXPECT_FALSE(game.HotspotOn("Drawer"));

        game.TapOn("Frame");
        EXPECT_EQ(inv.GetCount(kFrame), 1);
        game.TapOn("BarnDoor", kKey);
        EXPECT_EQ(game.SpriteOf("BarnDoor"), "art/barn_door_open");
        EXPECT_EQ(inv.GetCount(kKey), 0);
        EXPECT_EQ(inv.GetCount(kPhoto), 1);
        EXPECT_TRUE(game.Var(kBarnOpen)->BooleanValue());

        inv.Combine(inv.GetItem(kFrame), inv.GetItem(kPhoto));
        ASSERT_TRUE(game.RunUntil([&] { return inv.GetCount(kFramedPhoto) == 1 && RanchPlayer::Idle(); }, 300));
        EXPECT_EQ(inv.GetCount(kPhoto), 0);
        EXPECT_EQ(inv.GetCount(kFrame), 0);

        game.TapOn("Mom", kFramedPhoto, SelectItemMode::Give);
        EXPECT_EQ(inv.GetCount(kFramedPhoto), 0);

        game.TapOn("AppleTree");
        EXPECT_EQ(inv.GetCount(kApple), 3);
        game.TapOn("AppleTree");
        EXPECT_EQ(inv.GetCount(kApple), 5);
        game.TapOn("AppleTree");
        EXPECT_EQ(inv.GetCount(kApple), 5) << "the tree is bare";
        int appleSlots = 0;
        for (const auto& item : inv._localItems)
            appleSlots += item && item->id == kApple;
        EXPECT_EQ(appleSlots, 1) << "one stack";

        SaveSystem* saves = KickStarter::saveSystem();
        saves->SaveGame(1);
        ASSERT_TRUE(game.RunUntil([&] { return saves->DoesSaveExist(1); }, 120));
        game.Frames(5);
    }
    // The game started again on the same device, and the save loaded.
    RanchPlayer game(files);
    game.StartIn("Ranch");
    EXPECT_NE(game.SpriteOf("Drawer"), "art/drawer_open") << "a new run starts closed";
    KickStarter::saveSystem()->LoadGame(1);
    ASSERT_TRUE(game.RunUntil([] { return KickStarter::saveSystem()->loadingGame != LoadingGame::No; }, 60));
    ASSERT_TRUE(game.RunUntil([] { return RanchPlayer::Idle() && KickStarter::saveSystem()->loadingGame == LoadingGame::No; }, 1200));
    game.Frames(2);
    EXPECT_EQ(game.SpriteOf("Drawer"), "art/drawer_open");
    EXPECT_EQ(game.SpriteOf("BarnDoor"), "art/barn_door_open");
    EXPECT_FALSE(game.HotspotOn("Drawer"));
    EXPECT_EQ(game.Inv().GetCount(kApple), 5);
    EXPECT_EQ(game.Inv().GetCount(kKey), 0);
    EXPECT_EQ(game.Inv().GetCount(kFramedPhoto), 0);
    EXPECT_TRUE(game.Var(kKeyTaken)->BooleanValue());
    EXPECT_TRUE(game.Var(kBarnOpen)->BooleanValue());
}

TEST(RanchGoldenPath, ThePathToTheReedsWaitsForTheRopeThenHandsOverToHerman)
{
    RanchPlayer game;
    game.StartIn("Ranch");
    game.StandByThePathToTheReeds();
    game.TapOn("PathToReeds");
    EXPECT_EQ(game.world.GetActiveScene()->name, "Ranch") << "not before the skipping rope";
    ASSERT_NE(KickStarter::player(), nullptr);
    EXPECT_EQ(KickStarter::player()->GetObject().name, "Hana");

    game.Var(kJumpRopeCleared)->BooleanValue(true);
    game.Tap("PathToReeds");
    ASSERT_TRUE(game.RunUntil([] { return KickStarter::player() && KickStarter::player()->ID == 1; }, 900)) << "Herman takes over";
    ASSERT_TRUE(game.RunUntil([&] { return game.world.GetActiveScene() && game.world.GetActiveScene()->name == "Reeds"; }, 900));
    ASSERT_TRUE(game.RunUntil([] { return KickStarter::player() != nullptr; }, 60));
    EXPECT_EQ(KickStarter::player()->GetObject().name, "Herman");
}

TEST(RanchGoldenPath, ASaveAfterTheSwitchToHermanLoadsHermanFromTheTitle)
{
    // Herman takes over at the path to the reeds; he walks on in the reeds and the game is saved there.
    auto files = std::make_shared<Engine::MemoryFileSystem>();
    Engine::Vec3 saved;
    int savedID = 0;
    {
        RanchPlayer game(files);
        game.StartIn("Ranch");
        game.StandByThePathToTheReeds();
        game.Var(kJumpRopeCleared)->BooleanValue(true);
        game.Tap("PathToReeds");
        ASSERT_TRUE(game.RunUntil([&] { return game.world.GetActiveScene() && game.world.GetActiveScene()->name == "Reeds"; }, 900));
        ASSERT_TRUE(game.RunUntil([] { return RanchPlayer::Idle() && KickStarter::player(); }, 1800));
        Player* herman = KickStarter::player();
        ASSERT_EQ(herman->GetObject().name, "Herman");
        // The Herman who took over at the Ranch walks on in the reeds, under his own player ID.
        savedID = herman->ID;
        ASSERT_EQ(savedID, 1);
        saved = herman->GetObject().transform.GetPosition() + Engine::Vec3{0.5f, 0.25f, 0};
        herman->Teleport(saved);
        game.Frames(2);
        game.SaveTo(3);
    }
    // The game started again and the save loaded from the title screen.
    RanchPlayer game(files);
    game.StartIn("Intro");
    game.LoadFrom(3);
    ASSERT_NE(game.world.GetActiveScene(), nullptr);
    EXPECT_EQ(game.world.GetActiveScene()->name, "Reeds");
    Player* player = KickStarter::player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetObject().name, "Herman");
    EXPECT_EQ(player->ID, savedID);
    const Engine::Vec3 at = player->GetObject().transform.GetPosition();
    EXPECT_NEAR(at.x, saved.x, 0.01f);
    EXPECT_NEAR(at.y, saved.y, 0.01f);
    // One player in the scene: Hana is not brought back beside him.
    int players = 0;
    for (Player* p : game.world.FindObjectsOfType<Player>())
        players += p->GetObject().tag == "Player";
    EXPECT_EQ(players, 1);
}
