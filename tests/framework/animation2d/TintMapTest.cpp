/*
 * Samples a two-colour tint map at points beside it, then lets a follower carry the sampled colour
 * to a sprite. The fixture puts the texture on a flat 10 × 10 box and leaves the scene's tint map
 * unset, so a test assigns it before adding a follower.
 */
#include "tests/framework/characters/CharFixture.h"

#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "framework/characters/TintMap.h"
#include "framework/scenes/SceneSettings.h"

namespace {

class Tint : public CharTest::CharWorld {
protected:
    Vask::TintMap* map = nullptr;
    void SetUp() override
    {
        CharWorld::SetUp();
        Load("");
        Engine::Object* o = w.world->CreateObject("Tint");
        o->transform.SetLocalPosition({0, 0, 1});
        auto* box = o->AddComponent<Engine::BoxCollider>();
        // Centred on x = 0, the box spans -5 to 5. Samples at ±4.9 hit close to its edges, well
        // inside one colour.
        box->size = {10, 10, 0};
        map = o->AddComponent<Vask::TintMap>();
        // Left half red, right half blue.
        auto texture = std::make_shared<Engine::Texture>(2, 1, Engine::Color{1, 0, 0, 1});
        texture->SetPixel(1, 0, Engine::Color{0, 0, 1, 1});
        map->AssignTexture(texture);
    }
};

TEST_F(Tint, ColourBySampleIntensityAndFade)
{
    Engine::Color left = map->GetColorData({-4.9f, 0, 0}, 1, 0.5f);
    EXPECT_NEAR(left.r, 1, 0.05f);
    EXPECT_NEAR(left.b, 0, 0.05f);
    EXPECT_FLOAT_EQ(left.a, 0.5f);
    // Intensity blends from white to the map's colour: half of blue gives red 1 - 0.5 = 0.5 and
    // blue 1. The last argument becomes alpha.
    Engine::Color halfRight = map->GetColorData({4.9f, 0, 0}, 0.5f, 1);
    EXPECT_NEAR(halfRight.r, 0.5f, 0.05f);
    EXPECT_NEAR(halfRight.b, 1, 0.05f);
    Engine::Color off = map->GetColorData({50, 0, 0}, 1, 1); // no hit: white
    EXPECT_FLOAT_EQ(off.g, 1);
    // Zero intensity gives white even over the red half.
    Engine::Color none = map->GetColorData({-4.9f, 0, 0}, 0, 1);
    EXPECT_FLOAT_EQ(none.g, 1);

    Vask::KickStarter::sceneSettings()->tintMap = map;
    Engine::Object* s = w.world->CreateObject("Sprite");
    s->transform.SetLocalPosition({-4.9f, 0, 0});
    auto* r = s->AddComponent<Engine::SpriteRenderer>();
    auto* follower = s->AddComponent<Vask::FollowTintMap>();
    w.Step();
    EXPECT_NEAR(r->color.g, 0, 0.05f);
    follower->SetIntensity(0, 1);
    w.Step(0.05f, 10);
    // Ten frames of 0.05 s cover half the one-second fade; the tolerance allows for one frame.
    EXPECT_NEAR(follower->intensity, 0.5f, 0.06f);
    w.Step(0.05f, 15);
    EXPECT_FLOAT_EQ(follower->intensity, 0);
    EXPECT_FLOAT_EQ(r->color.g, 1);

    Vask::KickStarter::sceneSettings()->tintMap = nullptr;
    Engine::Object* lost = w.world->CreateObject("Lost");
    // The missing map is reported when the component is added, before a frame runs.
    lost->AddComponent<Vask::FollowTintMap>();
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Info, "Lost cannot find Tint Map to follow!"), 1u);
}

} // namespace
