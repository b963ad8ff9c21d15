// Every room with a picture, on every device screen: wherever the camera looks, it sees the room's pictures,
// never the bare clear colour (held upright, the view is taller than the landscape pictures; a phone on its
// side is wider than they are).
#include "../minigames/MinigameSession.h"

#include "engine/core/Object.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

#include <gtest/gtest.h>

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

} // namespace

TEST(SceneFraming, EveryRoomShowsOnlyItsPicturesOnEveryDeviceScreen)
{
    std::vector<std::string> devices{""};
    for (const std::string& d : DeviceProfileNames())
        devices.push_back(d);
    for (const char* scene : {"Intro", "Ranch", "JumpRope", "Reeds", "SchoolGrounds", "SchoolOffice"})
        for (const std::string& device : devices) {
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
