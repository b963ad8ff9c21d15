// The demo on a simulated phone held upright (the player's `--device phone-portrait`): its screen, safe area
// and touch-only input, and every tap target on the HUD, the inventory drawer and the menus at least 7 mm
// at the phone's density and inside its safe area, worked by taps beside the smaller pictures.
#include "../minigames/MinigameSession.h"

#include "engine/platform/Application.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using MinigameTest::Session;
using namespace Engine;

namespace {

// The upright phone: 540 × 1170 pixels at 230 pixels per inch, 60 pixels under the notch, 26 above the
// home indicator; 7 mm there is 63.4 pixels.
constexpr float kMinTap = 7.0f / 25.4f * 230.0f;
const Rect kSafe{0, 26, 540, 1084};

struct Target {
    std::string name;
    Rect picture;
    Rect hit;
};

bool Overlaps(const Rect& a, const Rect& b) { return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height; }

bool Inside(const Rect& inner, const Rect& outer)
{
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

/// Every control a finger can see and press now: enabled, drawn on the screen, taking the pointer.
std::vector<Target> VisibleTapTargets(World& world)
{
    std::vector<Target> out;
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    for (const UI::UiGraphicEntry& e : UI::CollectUiGraphics(world)) {
        Object& o = e.graphic->GetObject();
        UI::Selectable* control = o.GetComponent<UI::Selectable>();
        if (!control || !control->IsActiveAndEnabled() || !e.graphic->raycastTarget || !e.group.blocksRaycasts || e.group.alpha <= 0.01f ||
            e.screenRect.width <= 0 || e.screenRect.height <= 0 || !Overlaps(e.screenRect, screen))
            continue;
        out.push_back({o.name, e.screenRect, Screen::TapTarget(e.screenRect)});
    }
    return out;
}

/// Every visible target is finger-sized and inside the safe area, and those named are among them.
void ExpectFingerSized(World& world, const std::set<std::string>& expected)
{
    std::set<std::string> seen;
    for (const Target& t : VisibleTapTargets(world)) {
        SCOPED_TRACE(t.name);
        seen.insert(t.name);
        EXPECT_GE(t.hit.width, kMinTap - 0.01f);
        EXPECT_GE(t.hit.height, kMinTap - 0.01f);
        EXPECT_TRUE(Inside(t.hit, kSafe)) << t.hit.x << "," << t.hit.y << " " << t.hit.width << "x" << t.hit.height;
        EXPECT_TRUE(Inside(t.picture, kSafe)) << t.picture.x << "," << t.picture.y << " " << t.picture.width << "x" << t.picture.height;
    }
    for (const std::string& name : expected)
        EXPECT_TRUE(seen.count(name)) << name << " is not a visible tap target";
}

/// Where to tap a control: its centre, or with `beside` a point of its hit box just outside its picture,
/// on a side where no neighbour's centre is nearer.
Vec2 TapPoint(World& world, const std::string& name, bool beside)
{
    const std::vector<Target> targets = VisibleTapTargets(world);
    for (const Target& t : targets) {
        if (t.name != name)
            continue;
        if (!beside)
            return t.picture.Center();
        const Vec2 c = t.picture.Center();
        for (const Vec2 p : {Vec2{t.picture.x - 3, c.y}, Vec2{t.picture.x + t.picture.width + 3, c.y}, Vec2{c.x, t.picture.y - 3},
                             Vec2{c.x, t.picture.y + t.picture.height + 3}}) {
            auto distance = [&p](const Rect& r) { return std::hypot(r.Center().x - p.x, r.Center().y - p.y); };
            bool ours = t.hit.Contains(p);
            for (const Target& other : targets)
                ours = ours && (other.name == name || other.picture.Contains(p) == false) && (other.name == name || distance(other.picture) > distance(t.picture));
            if (ours)
                return p;
        }
        ADD_FAILURE() << name << " has no room of its own beside its picture";
        return c;
    }
    ADD_FAILURE() << name << " is not shown";
    return {};
}

void Press(Session& s, Vec2 at, bool withMouse)
{
    if (withMouse) {
        s.input->Push(InputEvent{.kind = InputEventKind::MouseDown, .position = at, .button = 0});
        s.Step();
        s.input->Push(InputEvent{.kind = InputEventKind::MouseUp, .position = at, .button = 0});
    } else {
        s.Tap(at.x, at.y);
    }
    s.Step(30);
}

bool MenuOn(const std::string& title)
{
    Vask::Menu* m = Vask::KickStarter::playerMenus()->GetMenuWithName(title);
    return m && m->IsEnabled() && !m->IsFadingOut();
}

} // namespace

TEST(PhoneScreens, OnAnUprightPhoneEveryTapTargetIsFingerSizedAndInsideTheSafeArea)
{
    Session s("Ranch", {}, {}, {}, "EN", "phone-portrait");
    ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 60 * 40));
    s.Step(2);
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 1170);
    EXPECT_EQ(Screen::SafeArea(), kSafe);
    EXPECT_EQ(Screen::Dpi(), 230.0f);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(Application::IsMobilePlatform());
    EXPECT_TRUE(s.input->touchOnly);

    // The HUD and the inventory bar (its journal button shows once the first page is found).
    ExpectFingerSized(s.world, {"FinderButton", "SettingsButton", "Open"});

    // The drawer opens to a click of the mouse on the bag, which the phone takes as a finger, and its small
    // slots answer beside their pictures.
    Press(s, TapPoint(s.world, "Open", false), true);
    ExpectFingerSized(s.world, {"Slot1", "Slot2", "Slot3", "Slot4", "Slot5", "Slot6"});
    TapPoint(s.world, "Slot1", true);
    Press(s, TapPoint(s.world, "Open", false), false);

    // The settings, then the pause menu from them.
    Press(s, TapPoint(s.world, "SettingsButton", false), false);
    ASSERT_TRUE(MenuOn("InGameSettingsUI"));
    ExpectFingerSized(s.world, {"LanguageButton", "CreditButton", "TutorialButton", "PauseButton", "CloseButton"});
    Press(s, TapPoint(s.world, "PauseButton", false), false);
    ASSERT_TRUE(MenuOn("Pause"));
    ExpectFingerSized(s.world, {"SaveButton", "LoadButton", "Resume", "Title"});
}

TEST(PhoneScreens, EveryDeviceProfileIsAScreenWithASafeAreaAndFingerSizedTargets)
{
    struct Case {
        const char* name;
        int width, height;
        ScreenOrientation orientation;
    };
    for (const Case& c : {Case{"phone-landscape", 1170, 540, ScreenOrientation::LandscapeLeft}, Case{"phone-portrait", 540, 1170, ScreenOrientation::Portrait},
                          Case{"tablet", 1024, 768, ScreenOrientation::LandscapeLeft}}) {
        SCOPED_TRACE(c.name);
        const DeviceProfile* profile = FindDeviceProfile(c.name);
        ASSERT_NE(profile, nullptr);
        Session s("Ranch", {}, {}, {}, "EN", c.name);
        EXPECT_EQ(Screen::Width(), c.width);
        EXPECT_EQ(Screen::Height(), c.height);
        EXPECT_EQ(Screen::Orientation(), c.orientation);
        const Rect safe = Screen::SafeArea();
        EXPECT_TRUE(Inside(safe, Rect{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}));
        EXPECT_LT(safe.width * safe.height, static_cast<float>(c.width * c.height)) << "something of the screen is kept clear";
        EXPECT_NEAR(Screen::MinTapTargetPixels(), 7.0f / 25.4f * profile->dpi, 1e-3);
        // The notch, when there is one, lies outside the safe area.
        if (profile->notch.width > 0) {
            EXPECT_FALSE(Overlaps(profile->notch, safe));
        }
    }
    EXPECT_EQ(FindDeviceProfile("phone"), nullptr);

    // Without a device the screen is the design size and controls keep their rectangles.
    Session plain("Ranch");
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::MinTapTargetPixels(), 0.0f);
    EXPECT_FALSE(Application::IsMobilePlatform()) << "the phone of the run before is forgotten";
    EXPECT_FALSE(plain.input->touchOnly);
}

TEST(PhoneScreens, OnAnUprightPhoneTheTitleAndIntroMenuAreFingerSizedAndInsideTheSafeArea)
{
    Session s("Intro", {}, {}, {}, "KO", "phone-portrait");
    s.Step(30);
    ASSERT_TRUE(MenuOn("TitleUI"));
    ExpectFingerSized(s.world, {"TapArea"});
    // Two taps on the title open the intro menu.
    Press(s, TapPoint(s.world, "TapArea", false), false);
    Press(s, TapPoint(s.world, "TapArea", false), false);
    ASSERT_TRUE(MenuOn("IntroMenuUI"));
    ExpectFingerSized(s.world, {"NewGame", "Continue", "Settings", "Language"});
}
