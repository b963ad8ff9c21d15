// The Ranch on every device screen: held upright the camera shows a wider view that keeps the nearest hotspot
// beside Hana (on the design screen the authored framing stays), and the HUD's and the bag's buttons draw
// their pictures finger-sized, not only their hit boxes.
#include "../minigames/MinigameSession.h"

#include "engine/platform/DeviceProfile.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/InteractionSupport.h"
#include "game/shell/InventoryUI.h"

#include <gtest/gtest.h>

#include <cmath>

using MinigameTest::Session;
using namespace Engine;

namespace {

bool InPlay() { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }

/// The view's width in world units.
float ViewWidth()
{
    Camera* c = Camera::Main();
    return c ? 2 * c->orthographicSize * static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) : 0;
}

bool OnScreen(const Vec3& world)
{
    const Vec2 s = Vask::WorldToScreen(world);
    return s.x >= 0 && s.x <= static_cast<float>(Screen::Width()) && s.y >= 0 && s.y <= static_cast<float>(Screen::Height());
}

} // namespace

TEST(UprightScreens, HeldUprightTheRanchShowsAWiderViewWithTheNearestHotspotBesideHana)
{
    struct Case {
        const char* device;
        float viewWidth; ///< world units
    };
    // The design screen shows the authored 7.2 units of height at 16:9; upright, the view is 4.6 units wide.
    for (const Case& c : {Case{"", 12.8f}, Case{"phone-portrait", 4.6f}}) {
        SCOPED_TRACE(*c.device ? c.device : "design screen");
        Session s("Ranch", {}, {}, {}, "EN", c.device);
        ASSERT_TRUE(s.RunUntil(InPlay, 60 * 40));
        s.Step(120);
        EXPECT_NEAR(ViewWidth(), c.viewWidth, 0.01f);
        Vask::Player* hana = Vask::KickStarter::player();
        ASSERT_NE(hana, nullptr);
        const Vec3 at = hana->GetTransform().GetPosition();
        EXPECT_TRUE(OnScreen(at));
        // The nearest hotspot that is on, beside her.
        Vask::Hotspot* nearest = nullptr;
        for (Vask::Hotspot* h : Vask::KickStarter::stateHandler()->GetHotSpotList())
            if (h->IsOn() && (!nearest || std::fabs(h->GetTransform().GetPosition().x - at.x) <
                                              std::fabs(nearest->GetTransform().GetPosition().x - at.x)))
                nearest = h;
        ASSERT_NE(nearest, nullptr);
        EXPECT_TRUE(OnScreen(nearest->GetTransform().GetPosition())) << nearest->GetObject().name;
        // Held upright the view rises from the picture's lower edge: the ground stays at the bottom.
        Vec2 ground = Vask::WorldToScreen(Vec3{at.x, -3.6f, 0});
        EXPECT_NEAR(ground.y, 0, 1.0f);
    }
}

TEST(UprightScreens, TheHudAndBagButtonsDrawFingerSizedPicturesOnEveryDevice)
{
    for (const std::string& device : DeviceProfileNames()) {
        SCOPED_TRACE(device);
        Session s("Ranch", {}, {}, {}, "EN", device);
        ASSERT_TRUE(s.RunUntil(InPlay, 60 * 40));
        s.Step(10);
        const float finger = Screen::MinTapTargetPixels();
        ASSERT_GT(finger, 0);
        std::vector<std::pair<std::string, Object*>> buttons{{"Settings", s.world.Find("SettingsButton")}, {"Finder", s.world.Find("FinderButton")}};
        ASSERT_NE(InventoryUI::instance, nullptr);
        if (UI::Button* bag = InventoryUI::instance->inventoryButton.Get())
            buttons.emplace_back("Bag", &bag->GetObject());
        ASSERT_EQ(buttons.size(), 3u);
        for (const auto& [name, o] : buttons) {
            SCOPED_TRACE(name);
            ASSERT_NE(o, nullptr);
            const Rect r = o->GetComponent<UI::RectTransform>()->GetScreenRect();
            EXPECT_GE(std::min(r.width, r.height), finger) << r.width << " x " << r.height;
        }
    }
}
