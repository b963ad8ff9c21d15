// Every room with a picture, on every device screen: wherever the camera looks, it sees the room's pictures,
// never the bare clear colour (held upright, the view is taller than the landscape pictures; a phone on its
// side is wider than they are).
#include "../minigames/MinigameSession.h"

#include "engine/core/Object.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/core/KickStarter.h"
#include "framework/characters/Player.h"
#include "framework/core/StateHandler.h"
#include "framework/dialogue/Dialog.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using MinigameTest::Session;
using namespace Engine;

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

/// What the main camera shows, in world units.
Box View()
{
    Camera* c = Camera::Main();
    if (!c)
        return {};
    const Vec3 at = c->GetObject().transform.GetPosition();
    const float halfH = c->orthographicSize, halfW = halfH * static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    return {at.x - halfW, at.y - halfH, at.x + halfW, at.y + halfH};
}

std::vector<Box> Pictures(World& world)
{
    std::vector<Box> out;
    for (SpriteRenderer* r : world.FindObjectsOfType<SpriteRenderer>())
        if (r->sortingLayerName == "Background" && r->IsActiveAndEnabled()) {
            Vec3 lo, hi;
            if (r->GetWorldBounds(lo, hi))
                out.push_back({lo.x, lo.y, hi.x, hi.y});
        }
    return out;
}

/// Points of a grid over the view (edges included) that no picture covers.
int UncoveredPoints(World& world)
{
    const Box view = View();
    const std::vector<Box> pictures = Pictures(world);
    constexpr int kCols = 12, kRows = 24;
    int uncovered = 0;
    for (int i = 0; i <= kCols; ++i)
        for (int j = 0; j <= kRows; ++j) {
            // Just inside the view's edge, where a pixel is still drawn.
            const float x = view.x0 + (view.x1 - view.x0) * (0.002f + 0.996f * static_cast<float>(i) / kCols);
            const float y = view.y0 + (view.y1 - view.y0) * (0.002f + 0.996f * static_cast<float>(j) / kRows);
            bool covered = false;
            for (const Box& p : pictures)
                covered = covered || p.Contains(x, y);
            uncovered += covered ? 0 : 1;
        }
    return uncovered;
}

/// The design screen ("") and every device profile.
std::vector<std::string> AllScreens()
{
    std::vector<std::string> screens{""};
    for (const std::string& d : DeviceProfileNames())
        screens.push_back(d);
    return screens;
}

} // namespace

TEST(SceneFraming, EveryRoomShowsOnlyItsPicturesOnEveryDeviceScreen)
{
    for (const char* scene : {"Boot", "Disclaimer", "Loading", "Intro", "Ranch", "JumpRope", "Reeds", "SchoolGrounds", "SchoolOffice"})
        for (const std::string& device : AllScreens()) {
            SCOPED_TRACE(std::string(scene) + " on " + (device.empty() ? "the design screen" : device));
            Session s(scene, {}, {}, {}, "EN", device);
            // Arrival, once the opening list has given the player control (the title never does), and a while later.
            s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 60 * 40);
            s.Step(2);
            EXPECT_EQ(UncoveredPoints(s.world), 0) << "arrival";
            s.Step(60 * 3);
            EXPECT_EQ(UncoveredPoints(s.world), 0) << "three seconds on";
        }
}

TEST(SceneFraming, TheSkippingRopesScoreLivesAndJumpButtonStayInsideTheSafeArea)
{
    for (const std::string& device : DeviceProfileNames()) {
        SCOPED_TRACE(device);
        Session s("JumpRope", {}, {}, {}, "EN", device);
        s.Step(30);
        const Rect safe = Screen::SafeArea();
        // Each device cuts something off (a notch, rounded corners, a home bar).
        EXPECT_LT(safe.width * safe.height, static_cast<float>(Screen::Width() * Screen::Height()));
        for (const char* name : {"Score", "Lives", "JumpButton"}) {
            SCOPED_TRACE(name);
            Object* o = nullptr;
            for (UI::RectTransform* r : s.world.FindObjectsOfType<UI::RectTransform>())
                if (r->GetObject().name == name)
                    o = &r->GetObject();
            ASSERT_NE(o, nullptr);
            const Rect r = o->GetComponent<UI::RectTransform>()->GetScreenRect();
            EXPECT_GE(r.x, safe.x - 0.5f);
            EXPECT_GE(r.y, safe.y - 0.5f);
            EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.5f);
            EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.5f);
        }
    }
}

TEST(SceneFraming, TheTitleShowsItsWholeWordmarkOnEveryDeviceScreen)
{
    // The wordmark covers pixels 133..1141 across and 72..323 down of the 1280 x 720 title picture, which is
    // centred on the origin at 100 pixels a unit.
    const Box wordmark{-5.07f, 0.37f, 5.01f, 2.88f};
    for (const std::string& device : AllScreens()) {
        SCOPED_TRACE(device.empty() ? "the design screen" : device);
        Session s("Intro", {}, {}, {}, "EN", device);
        s.Step(60);
        const Box view = View();
        EXPECT_LE(view.x0, wordmark.x0);
        EXPECT_GE(view.x1, wordmark.x1);
        EXPECT_LE(view.y0, wordmark.y0);
        EXPECT_GE(view.y1, wordmark.y1);
    }
}

TEST(SceneFraming, InTheStillRoomsEveryHotspotAndThePlayerAreInViewOnEveryLandscapeScreen)
{
    // The night rooms' cameras stand still on a screen held on its side: what is not in view cannot be found.
    for (const char* scene : {"Reeds", "SchoolGrounds", "SchoolOffice"})
        for (const char* device : {"", "phone-landscape", "tablet"}) {
            SCOPED_TRACE(std::string(scene) + " on " + (*device ? device : "the design screen"));
            Session s(scene, {}, {}, {}, "EN", device);
            ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 60 * 40));
            s.Step(2);
            const Box view = View();
            int seen = 0;
            for (Vask::Hotspot* h : Vask::KickStarter::stateHandler()->GetHotSpotList()) {
                if (!h->IsOn())
                    continue;
                const Vec3 at = h->GetTransform().GetPosition();
                EXPECT_TRUE(view.Contains(at.x, at.y)) << h->GetObject().name << " at " << at.x << ", " << at.y;
                ++seen;
            }
            EXPECT_GE(seen, 3);
            ASSERT_NE(Vask::KickStarter::player(), nullptr);
            const Vec3 player = Vask::KickStarter::player()->GetTransform().GetPosition();
            EXPECT_TRUE(view.Contains(player.x, player.y)) << player.x << ", " << player.y;
        }
}

TEST(SceneFraming, TheDisclaimersNoticeStaysOnItsCardAndNoBagOrJournalShowsBeforeTheTitle)
{
    // The card covers pixels 160..1120 across and 116..596 down of the 1280 x 720 picture, centred on the origin
    // at 100 pixels a unit.
    const Box card{-4.8f, -2.36f, 4.8f, 2.44f};
    for (const std::string& device : AllScreens()) {
        SCOPED_TRACE(device.empty() ? "the design screen" : device);
        Session s("Disclaimer", {}, {}, {}, "EN", device);
        s.Step(30);
        Object* notice = s.world.Find("DisclaimerCanvas/Notice");
        ASSERT_NE(notice, nullptr);
        const Rect r = notice->GetComponent<UI::RectTransform>()->GetScreenRect();
        const Vec2 lo = Vask::WorldToScreen(Vec3{card.x0, card.y0, 0}), hi = Vask::WorldToScreen(Vec3{card.x1, card.y1, 0});
        // On an upright screen the card is wider than the view: the notice keeps inside both.
        EXPECT_GE(r.x, std::max(lo.x, 0.0f) - 0.5f);
        EXPECT_LE(r.x + r.width, std::min(hi.x, static_cast<float>(Screen::Width())) + 0.5f);
        EXPECT_GE(r.y, lo.y - 0.5f);
        EXPECT_LE(r.y + r.height, hi.y + 0.5f);
        Vask::Menu* bag = Vask::KickStarter::playerMenus()->GetMenuWithName("Inventory");
        ASSERT_NE(bag, nullptr);
        EXPECT_FALSE(bag->IsOn());
    }
    // From the first scene the game passes the disclaimer and the loading scene with the bag off; the title
    // keeps it off until a game starts.
    Session boot("Boot");
    std::vector<std::string> seen;
    ASSERT_TRUE(boot.RunUntil([&] { return boot.Scene() == "Intro"; }, 60 * 30, [&] {
        if (boot.frame % 10 == 0 && boot.frame > 1) {
            Vask::Menu* bag = Vask::KickStarter::playerMenus()->GetMenuWithName("Inventory");
            if (bag && bag->IsOn())
                seen.push_back(boot.Scene());
        }
        if (boot.Scene() == "Disclaimer" && boot.frame % 60 == 0)
            boot.Tap(640, 360);
    }));
    EXPECT_TRUE(seen.empty()) << "the bag was on in " << seen.front();
}

TEST(SceneFraming, ALineShownAboveMomNearTheScreensEdgeIsReadWhole)
{
    // "Supper is at six!" (line 130) is shown above Mom at the end of the first visit's talk; held upright she
    // stands by the screen's right edge.
    for (const std::string& device : AllScreens())
        for (const char* language : {"EN", "KO"}) {
            SCOPED_TRACE((device.empty() ? std::string("the design screen") : device) + " " + language);
            Session s("Ranch", {}, {}, {}, language, device);
            ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::dialog()->GetLiveSpeechWithID(130) != nullptr; }, 60 * 40));
            s.Step(20); // past the bubble's fade in
            int bubbles = 0;
            for (UI::RectTransform* rt : s.world.FindObjectsOfType<UI::RectTransform>()) {
                if (rt->GetObject().name != "Bubble")
                    continue;
                ++bubbles;
                const Rect r = rt->GetScreenRect();
                EXPECT_GE(r.x, -0.5f);
                EXPECT_LE(r.x + r.width, static_cast<float>(Screen::Width()) + 0.5f);
                EXPECT_GE(r.y, -0.5f);
                EXPECT_LE(r.y + r.height, static_cast<float>(Screen::Height()) + 0.5f);
            }
            EXPECT_EQ(bubbles, 1);
        }
}

TEST(SceneFraming, TheSettingsScreensControlsKeepApartAndInsideTheirPanelsFrame)
{
    for (const std::string& device : AllScreens())
        for (const char* language : {"EN", "KO"}) {
            SCOPED_TRACE((device.empty() ? std::string("the design screen") : device) + " " + language);
            Session s("Ranch", {}, {}, {}, language, device);
            ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 60 * 40));
            Object* settings = s.world.Find("SettingsButton");
            ASSERT_NE(settings, nullptr);
            const Rect b = settings->GetComponent<UI::RectTransform>()->GetScreenRect();
            s.Tap(b.x + b.width * 0.5f, b.y + b.height * 0.5f);
            ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::playerMenus()->GetMenuWithName("InGameSettingsUI")->IsOn(); }, 60));
            s.Step(30);
            Object* panel = s.world.Find("InGameSettingsCanvas(Clone)/Panel");
            ASSERT_NE(panel, nullptr);
            const Rect p = panel->GetComponent<UI::RectTransform>()->GetScreenRect();
            // The panel's picture has a frame about a twentieth of its size thick.
            const Rect inner{p.x + p.width * 0.05f, p.y + p.height * 0.05f, p.width * 0.9f, p.height * 0.9f};
            std::vector<std::pair<std::string, Rect>> controls;
            for (Object* child : panel->Children())
                if (child->ActiveInHierarchy() && child->name != "DebugButton" && (child->GetComponent<UI::Button>() || child->GetComponent<UI::Slider>()))
                    controls.emplace_back(child->name, child->GetComponent<UI::RectTransform>()->GetScreenRect());
            ASSERT_GE(controls.size(), 10u);
            for (size_t i = 0; i < controls.size(); ++i) {
                const auto& [name, r] = controls[i];
                EXPECT_TRUE(r.x >= inner.x && r.y >= inner.y && r.x + r.width <= inner.x + inner.width && r.y + r.height <= inner.y + inner.height)
                    << name << " reaches the panel's frame";
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    const Rect& o = controls[j].second;
                    const bool apart = r.x + r.width < o.x || o.x + o.width < r.x || r.y + r.height < o.y || o.y + o.height < r.y;
                    EXPECT_TRUE(apart) << name << " touches " << controls[j].first;
                }
            }
        }
}

TEST(SceneFraming, TheIntroMenusLogoStandsAloneWithoutTheTitlesWordmarkBehindIt)
{
    Session s("Intro");
    s.Step(10);
    Object* mark = s.world.Find("TitleWordmark");
    ASSERT_NE(mark, nullptr);
    SpriteRenderer* picture = mark->GetComponent<SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsActiveAndEnabled()) << "the title shows the wordmark";
    // The title's first tap restarts it, the second opens the intro menu.
    Vask::Menu* menu = Vask::KickStarter::playerMenus()->GetMenuWithName("IntroMenuUI");
    ASSERT_NE(menu, nullptr);
    for (int tap = 0; tap < 2 && !menu->IsOn(); ++tap) {
        s.Tap(Screen::Width() * 0.5f, Screen::Height() * 0.5f);
        s.Step(30);
    }
    ASSERT_TRUE(s.RunUntil([&] { return menu->IsOn(); }, 60));
    s.Step(2);
    EXPECT_FALSE(picture->IsActiveAndEnabled()) << "the menu's logo takes its place";
}
