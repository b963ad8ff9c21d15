// The Ranch's hotspots played through the shipped demo: a tap walks Hana there, turns her and runs the list.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/render/Gui.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/save/ConstantID.h"
#include "framework/input/PlayerInput.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneInfo.h"
#include "tests/game/demo/DemoSession.h"
#include "tests/game/demo/RanchSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace DemoTest;

namespace {

// Both constants are IDs of the game's global variables: the first is read as a boolean through
// BoolVariable, the second as an integer through GlobalVariables.
constexpr int kKeyTaken = 12;
constexpr int kApplesPicked = 18;

TEST(RanchHotspots, WhileHanaWalksToTheDrawerItsUseIconShowsOverItAndSheLooksAtIt)
{
    // The constructor plays on to the Ranch and only then starts recording speech, so a line begun
    // before that point can't satisfy Spoke.
    Ranch s("EN");
    Vask::Hotspot* drawer = s.Spot("Drawer");
    ASSERT_NE(drawer, nullptr);
    Renderer* renderer = s.world.GetSystem<Renderer>();
    ASSERT_NE(renderer, nullptr);
    // The use icon drawn centred on the drawer this frame (the pointer's own icon sits where the finger is).
    auto iconOverDrawer = [&] {
        // Draw records are compared in GUI coordinates, so the world point is converted twice.
        // This is redone on each call because the camera may move while Hana walks.
        const Vec2 centre = Screen::ScreenToGui(Vask::WorldToScreen(drawer->GetIconPosition()));
        // A match needs the texture and a centre less than one pixel off on both axes: an icon at
        // x 100, 64 wide, is centred on 132 and matches a point at 131.5 but not one at 133.
        for (const GuiDrawRecord& r : renderer->GuiDraws())
            if (r.textureName == "art/cursor_use" && std::fabs(r.position.x + r.position.width / 2 - centre.x) < 1.0f &&
                std::fabs(r.position.y + r.position.height / 2 - centre.y) < 1.0f)
                return r.color.a;
        // An icon that isn't drawn reads the same as a fully transparent one, so the exact
        // comparisons with 0 hold before the tap and after the fade.
        return 0.0f;
    };
    // A condition that is never true makes RunUntil use up its frame limit, which turns it into a
    // plain wait; the result is ignored on purpose.
    s.RunUntil([] { return false; }, 5);
    EXPECT_EQ(iconOverDrawer(), 0.0f) << "no icon before the drawer is chosen";
    s.TapHotspot("Drawer");
    // The tap is played from an input script over the coming frames, so the choice of hotspot has
    // to be waited for.
    ASSERT_TRUE(s.RunUntil([&] { return Vask::KickStarter::playerInteraction()->GetHotspotMovingTo() == drawer; }, 10));
    EXPECT_TRUE(s.RunUntil([&] { return iconOverDrawer() > 0.99f; }, 60)) << "it rises with the drawer's highlight";
    // Hana looks at the drawer on her way there.
    EXPECT_EQ(Vask::KickStarter::player()->GetHeadFacing(), Vask::HeadFacing::Hotspot);
    EXPECT_EQ(Vask::KickStarter::player()->GetHeadTurnTarget(), &drawer->GetObject());
    ASSERT_TRUE(s.RunUntil([&] { return s.Spoke(101); }, 900));
    EXPECT_TRUE(s.RunUntil([&] { return iconOverDrawer() == 0.0f; }, 60)) << "and fades once the drawer is let go";
    // Once the drawer has given up its key it is off, and she looks away.
    EXPECT_TRUE(s.RunUntil([&] { return BoolVariable(kKeyTaken); }, 900));
    // The head may turn back a little after the variable changes, so it gets a few frames before
    // it is checked.
    s.RunUntil([] { return false; }, 5);
    EXPECT_EQ(Vask::KickStarter::player()->GetHeadFacing(), Vask::HeadFacing::None);
}

TEST(RanchHotspots, TappingTheDrawerWalksHanaThereTurnsHerAndRunsItsList)
{
    // The voice is looked for inside the clip's name, so a longer name still matches. The two
    // entries can't stand in for each other: "speech/Hana101" does not occur in
    // "speech/Korean/Hana101".
    struct Case {
        const char* language;
        const char* line;
        const char* label;
        const char* voice;
    };
    for (const Case& c : {Case{"EN", "A key, under the socks!", "Drawer", "speech/Hana101"},
                          Case{"KO", "양말 밑에 열쇠가 있네!", "서랍", "speech/Korean/Hana101"}}) {
        SCOPED_TRACE(c.language);
        // Each language gets its own session, so the drawer is on and the key untaken at the start
        // of both.
        Ranch s(c.language);
        Vask::Hotspot* drawer = s.Spot("Drawer");
        ASSERT_NE(drawer, nullptr);
        EXPECT_EQ(drawer->GetFullLabel(Vask::RuntimeLanguages::CurrentLanguage()), c.label);
        const Vec3 start = s.HanaAt();

        s.TapHotspot("Drawer");
        ASSERT_TRUE(s.RunUntil([&] { return Vask::KickStarter::playerInteraction()->GetHotspotMovingTo() == drawer; }, 10));
        EXPECT_FALSE(s.Spoke(101)) << "the list waits until Hana arrives";
        ASSERT_TRUE(s.RunUntil([&] { return s.Spoke(101); }, 900));

        // She walked from the start to the marker in front of the drawer and faces it.
        const Vec3 marker = drawer->GetWalkToPosition();
        const Vec3 at = s.HanaAt();
        // The difference is signed, so she must have gone right: from x -3 to 1.5 passes, while
        // the same distance to the left fails.
        EXPECT_GT(at.x - start.x, 4.0f);
        // Depth is left out of the distance. Being 0.8 off on both axes gives about 1.13 and
        // passes; 0.9 on both gives about 1.27 and fails.
        EXPECT_LT(std::hypot(at.x - marker.x, at.y - marker.y), 1.15f) << at.x << "," << at.y;
        EXPECT_EQ(Vask::KickStarter::player()->spriteDirection, "U");
        EXPECT_EQ(s.lines.back().second, c.line);
        // Her voice plays the shipped clip of that line in the session's language.
        Engine::AudioSource* voice = Vask::KickStarter::player()->GetObject().GetComponent<Engine::AudioSource>();
        ASSERT_NE(voice, nullptr);
        ASSERT_NE(voice->GetClip(), nullptr);
        EXPECT_NE(voice->GetClip()->Name().find(c.voice), std::string::npos) << voice->GetClip()->Name();
        // This has to be checked while the line is still being spoken, before the next wait lets
        // the clip run out.
        EXPECT_TRUE(voice->IsPlaying());
        EXPECT_GT(voice->GetClip()->Length(), 0.5f);

        // The checks below follow as soon as the variable is set, so the list must have handed
        // over the key and switched the drawer off by then.
        ASSERT_TRUE(s.RunUntil([&] { return BoolVariable(kKeyTaken); }, 900));
        EXPECT_TRUE(Vask::KickStarter::runtimeInventory()->IsCarryingItem(0)) << "Hana has the key";
        EXPECT_FALSE(drawer->IsOn()) << "the list switches the drawer off";
        EXPECT_EQ(s.log->Count(LogLevel::Error), 0u) << s.log->entries.front().text;
    }
}

TEST(RanchHotspots, TheDrawerStaysOffAfterLeavingAndComingBack)
{
    Ranch s("EN");
    s.TapHotspot("Drawer");
    ASSERT_TRUE(s.RunUntil([&] { return BoolVariable(kKeyTaken) && !s.Spot("Drawer")->IsOn(); }, 1500));
    Vask::SceneChanger* changer = Vask::KickStarter::sceneChanger();
    changer->ChangeScene(Vask::SceneInfo(std::string("Intro")), true);
    // The scene's name alone doesn't show that the change is over, so the next change also waits
    // for loading to end.
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Intro" && !changer->IsLoading(); }, 600));
    changer->ChangeScene(Vask::SceneInfo(std::string("Ranch")), true);
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ranch" && !changer->IsLoading(); }, 600));
    s.RunUntil([] { return false; }, 5);
    // The drawer is looked up afresh after the scene changes; a pointer from the first visit must
    // not be kept across them.
    ASSERT_NE(s.Spot("Drawer"), nullptr);
    EXPECT_FALSE(s.Spot("Drawer")->IsOn());
    // The barn door is the control: it shows that the drawer's own state was remembered, not that
    // every hotspot came back off.
    EXPECT_TRUE(s.Spot("BarnDoor")->IsOn());

    // A tap where the drawer was walks Hana instead of running its list again.
    s.lines.clear();
    s.TapHotspot("Drawer");
    // To show that nothing is said, the whole wait must pass; there is no event to stop at.
    s.RunUntil([] { return false; }, 300);
    EXPECT_FALSE(s.Spoke(101));
}

TEST(RanchHotspots, TheAppleTreeGivesApplesTwiceThenNoMore)
{
    Ranch s("EN");
    for (int tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE(tap);
        const size_t before = s.lines.size();
        // The tree starts off screen to the right; the camera follows Hana there.
        ASSERT_TRUE(s.BringOnScreen("AppleTree"));
        s.TapHotspot("AppleTree");
        ASSERT_TRUE(s.RunUntil([&] { return s.lines.size() > before; }, 900));
        EXPECT_EQ(s.lines.back().first, tap < 2 ? 104 : 105);
        // Lets the line and its list finish, so that the next tap meets a game ready for it.
        s.RunUntil([] { return false; }, 400);
    }
    Vask::GVar* apples = Vask::GlobalVariables::GetVariable(kApplesPicked);
    ASSERT_NE(apples, nullptr);
    EXPECT_EQ(apples->IntegerValue(), 2);
}

TEST(RanchHotspots, TheGirlsAndThePathWaitForTheStory)
{
    Ranch s("KO");
    struct Case {
        const char* hotspot;
        int line;
        const char* text;
    };
    for (const Case& c : {Case{"Girls", 106, "엄마한테 먼저 물어봐야겠어."}, Case{"PathToReeds", 107, "아직은 안 돼."}}) {
        SCOPED_TRACE(c.hotspot);
        ASSERT_TRUE(s.BringOnScreen(c.hotspot));
        s.TapHotspot(c.hotspot);
        ASSERT_TRUE(s.RunUntil([&] { return s.Spoke(c.line); }, 900));
        EXPECT_EQ(s.lines.back().second, c.text);
        // The path must only answer, not lead away from the Ranch.
        EXPECT_EQ(s.Scene(), "Ranch");
        s.RunUntil([] { return false; }, 400);
    }
}

TEST(RanchHotspots, MomTalksAndHerConversationUnlocksTheSkippingRope)
{
    Ranch s("EN");
    constexpr int kAskedRope = 14;
    constexpr int kOptionSlot1 = 5010; // the conversation menu's first option button
    s.TapHotspot("Mom");
    ASSERT_TRUE(s.RunUntil([&] { return s.Spoke(110); }, 900)) << "Hana walks over and Mom greets her";
    ASSERT_TRUE(s.RunUntil([&] { return s.InConversation(); }, 900));

    // Only "Where is Dad?" and "Bye." are offered at first: the second slot is "Bye.", which would end it.
    s.TapControl(kOptionSlot1);
    ASSERT_TRUE(s.RunUntil([&] { return s.Spoke(123); }, 300));
    ASSERT_TRUE(s.RunUntil([&] { return s.InConversation(); }, 900)) << "the answer returns to the conversation";
    // Option buttons have consecutive IDs, so this is 5011, the second slot. Slots are counted
    // among the options on offer, so the same slot can hold another option once the choices
    // change.
    s.TapControl(kOptionSlot1 + 1);
    ASSERT_TRUE(s.RunUntil([&] { return s.Spoke(124); }, 300)) << "the rope question now shows second";
    // Both conditions matter: the variable shows that the rope question was dealt with, and the
    // open menu that the next option can be tapped.
    ASSERT_TRUE(s.RunUntil([&] { return BoolVariable(kAskedRope) && s.InConversation(); }, 900));
    s.TapControl(kOptionSlot1 + 2);
    ASSERT_TRUE(s.RunUntil([&] { return s.Spoke(125); }, 300));
    // Leaving the menu isn't enough, since other states also count as out of conversation; only
    // Normal shows that Hana can be sent to the girls.
    ASSERT_TRUE(s.RunUntil([&] { return !s.InConversation() && Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 900));

    // With Mom's leave the girls take Hana to the skipping rope.
    ASSERT_TRUE(s.BringOnScreen("Girls"));
    s.TapHotspot("Girls");
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "JumpRope"; }, 1500));
    EXPECT_FALSE(s.Spoke(106));
}

} // namespace
