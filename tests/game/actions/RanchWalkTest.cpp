// Walking in the shipped demo by taps on the ground: the movement settings a walk obeys are the settings
// asset's, whatever the asset holds.
#include "tests/game/actions/RanchWorld.h"

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vector.h"
#include "framework/characters/Paths.h"
#include "framework/characters/Player.h"
#include "framework/core/SettingsManager.h"
#include "framework/interaction/InteractionSupport.h"

using namespace Vask;

namespace {

class RanchWalk : public ActionsTest::RanchWorld {
protected:
    /// Taps the ground at a screen point, then steps until Hana has arrived; how far from the route's end she stopped.
    float WalkAndMeasure(Engine::Vec2 screen)
    {
        auto script = std::make_shared<Engine::InputScript>();
        std::string error;
        EXPECT_TRUE(script->Parse("1 tap " + std::to_string(screen.x) + " " + std::to_string(screen.y) + "\n", "taps", &error)) << error;
        Engine::InputSystem::Install(world).PlayScript(script);
        Player* hana = KickStarter::player();
        EXPECT_TRUE(RunUntil([&] { return hana->GetPath() != nullptr; }, 10)) << "the tap started no walk";
        if (!hana->GetPath())
            return -1.0f;
        const Engine::Vec3 end = hana->GetPath()->nodes.back();
        EXPECT_TRUE(RunUntil([&] { return hana->GetPath() == nullptr; }, 900)) << "the walk never ended";
        const Engine::Vec3 at = hana->GetObject().transform.GetPosition();
        return Engine::Distance(Engine::Vec2{at.x, at.y}, Engine::Vec2{end.x, end.y});
    }
};

TEST_F(RanchWalk, AWalkEndsWithinTheArrivalRadiusOfTheSettingsAsset)
{
    // A node is reached within 1.1 − destinationAccuracy; Hana walks 2 units a second, so she is at most one
    // frame's step further in when the walk is found to have ended.
    const float step = 2.0f * ActionsTest::kFrame;
    struct Case {
        float accuracy;
        float screenX;
    } cases[] = {{1.0f, 1000.0f}, {0.5f, 200.0f}, {0.9f, 1000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accuracy);
        KickStarter::settingsManager()->destinationAccuracy = c.accuracy;
        const float radius = 1.1f - c.accuracy;
        const float stopped = WalkAndMeasure({c.screenX, WorldToScreen({0, -1.3f, 0}).y});
        EXPECT_GE(stopped, 0.0f);
        EXPECT_LT(stopped, radius + step);
        EXPECT_GT(stopped, radius - 2.0f * step) << "she stops as soon as she is inside the radius";
        // A walk may cross a trigger whose list takes the game out of gameplay for a while; the next tap waits.
        ASSERT_TRUE(RunUntil([] { return Idle(); }, 1200));
    }
}

} // namespace
