// The Ranch's golden path through the shipped demo, by taps on its hotspots: the drawer opens and gives the key,
// the key opens the barn and gives the photo, the frame and the photo make the framed photo, two pickings give
// one stack of five apples, Mom gets the framed photo; all of it survives a save and a load into a new run.
// Leaving by the path to the reeds hands the game to Herman.
#include "tests/game/actions/RanchWorld.h"

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/characters/Player.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/save/SaveSystem.h"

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
            return x > 1200.0f || x < 200.0f;
        };
        for (int leg = 0; leg < 6 && offScreen(); ++leg) {
            // Low on the path, below the well, towards the hotspot.
            const bool right = WorldToScreen(h->GetIconPosition()).x > 640.0f;
            Play(std::string("1 tap ") + (right ? "1150 " : "320 ") + std::to_string(WorldToScreen({0, -3.1f, 0}).y) + "\n");
            ASSERT_TRUE(RunUntil([] { return KickStarter::player()->GetPath() != nullptr; }, 10));
            ASSERT_TRUE(RunUntil([] { return KickStarter::player()->GetPath() == nullptr; }, 900));
            Frames(60); // the camera catches up
        }
        // The item is picked from the inventory last, since a tap on the ground with an item in hand drops it.
        if (itemID >= 0)
            Inv().SelectItemByID(itemID, mode);
        const Engine::Vec2 at = WorldToScreen(h->GetIconPosition());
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
};

} // namespace

TEST(RanchGoldenPath, FromTheDrawerToMomAndBackFromASave)
{
    auto files = std::make_shared<Engine::MemoryFileSystem>();
    {
        RanchPlayer game(files);
        game.StartIn("Ranch");
        RuntimeInventory& inv = game.Inv();
        game.TapOn("Drawer");
        EXPECT_EQ(game.SpriteOf("Drawer"), "art/drawer_open");
        EXPECT_EQ(inv.GetCount(kKey), 1);
        EXPECT_TRUE(game.Var(kKeyTaken)->BooleanValue());
        EXPECT_FALSE(game.HotspotOn("Drawer"));

        game.TapOn("BarnDoor", kKey);
        EXPECT_EQ(game.SpriteOf("BarnDoor"), "art/barn_door_open");
        EXPECT_EQ(inv.GetCount(kKey), 0);
        EXPECT_EQ(inv.GetCount(kPhoto), 1);
        EXPECT_TRUE(game.Var(kBarnOpen)->BooleanValue());

        game.TapOn("Frame");
        EXPECT_EQ(inv.GetCount(kFrame), 1);
        inv.Combine(inv.GetItem(kFrame), inv.GetItem(kPhoto));
        ASSERT_TRUE(game.RunUntil([&] { return inv.GetCount(kFramedPhoto) == 1 && RanchPlayer::Idle(); }, 300));
        EXPECT_EQ(inv.GetCount(kPhoto), 0);
        EXPECT_EQ(inv.GetCount(kFrame), 0);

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

        game.TapOn("Mom", kFramedPhoto, SelectItemMode::Give);
        EXPECT_EQ(inv.GetCount(kFramedPhoto), 0);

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
