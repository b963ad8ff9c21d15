/*
 * Steps a small test world and checks what sprite characters and sorting maps leave on animator
 * states, renderers and transforms. One fixture builds a character whose child object carries the
 * renderer and animator; the tests change its facing, motion or engine settings, run frames, then
 * read the state name and local scale. The other fixture installs a sorting map as the scene's map
 * and adds followers at chosen heights on the screen. Most results appear only after a frame has
 * run, so the number of steps before a check matters as much as the values set.
 */
#include "tests/framework/characters/CharFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/characters/AnimEngine_SpritesNative.h"
#include "framework/characters/SortingMap.h"
#include "framework/scenes/SceneSettings.h"

#include <cmath>

namespace {

using Engine::Vec3;

/// A character whose sprite child has an animator with every idle/walk/run/talk clip in four directions.
class SpriteChar : public CharTest::CharWorld {
protected:
    Vask::NPC* npc = nullptr;
    Engine::Object* child = nullptr;
    Engine::Animator* animator = nullptr;
    Vask::AnimEngine_SpritesNative* engine = nullptr;

    void SetUp() override
    {
        CharWorld::SetUp();
        Load(CharTest::Character("Hero", "NPC", "[0, 0, 0]"));
        npc = Get<Vask::NPC>("Hero");
        child = w.world->CreateObject("HeroSprite");
        child->SetParent(&npc->GetObject(), false);
        child->AddComponent<Engine::SpriteRenderer>();
        auto controller = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorLayer base;
        // Gives 4 × 4 = 16 states with names such as "walk_D". The tests compare these exact
        // strings, so a stem or suffix missing here could never be reported by Current().
        for (const char* stem : {"idle", "walk", "run", "talk"})
            for (const char* dir : {"D", "L", "R", "U"}) {
                Engine::AnimatorState s;
                s.name = std::string(stem) + "_" + dir;
                base.states.push_back(std::move(s));
            }
        controller->layers.push_back(std::move(base));
        animator = child->AddComponent<Engine::Animator>();
        animator->controller = controller;
        // The cast yields null if the character runs another engine class, which is why the tests
        // using this pointer assert it first.
        engine = dynamic_cast<Vask::AnimEngine_SpritesNative*>(npc->GetAnimEngine());
    }
    // Reads layer 0, the single layer built in SetUp. A test that swaps in a controller without
    // states has no clip name to read here.
    std::string Current() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(SpriteChar, WalkClipFollowsFacingAndLeftMirrorsRight)
{
    ASSERT_NE(engine, nullptr);
    // Points given to MoveToPoint use y for up and down the screen, so a target at y = -10 seen
    // from the origin means facing "D".
    npc->MoveToPoint({0, -10, 0});
    w.Step(0.02f, 40); // long enough to finish turning from its authored facing (up)
    EXPECT_EQ(npc->spriteDirection, "D");
    EXPECT_EQ(Current(), "walk_D");
    EXPECT_GT(child->transform.LocalScale().x, 0);

    // In this mode facing left is reported as "R" with flipFrames set, and the mirroring comes
    // from a negative x scale. The walk_L state exists but is not the one played.
    engine->frameFlipping = Vask::Vask_2DFrameFlipping::LeftMirrorsRight;
    npc->MoveToPoint({-10, -1, 0});
    w.Step(0.02f, 40);
    EXPECT_EQ(npc->spriteDirection, "R");
    EXPECT_EQ(Current(), "walk_R");
    EXPECT_TRUE(engine->flipFrames);
    EXPECT_LT(child->transform.LocalScale().x, 0);

    // Facing right again un-mirrors it without changing the scale's size.
    npc->MoveToPoint({10, -1, 0});
    // Runs 60 frames of 0.02 s, or 1.2 s, against 0.8 s before, because the character now has to
    // turn from left to right.
    w.Step(0.02f, 60);
    EXPECT_EQ(Current(), "walk_R");
    EXPECT_FALSE(engine->flipFrames);
    // An exact 1 shows that mirroring changes just the sign: the x scale goes from 1 to -1 and
    // back, with no drift in size.
    EXPECT_FLOAT_EQ(child->transform.LocalScale().x, 1);
}

TEST_F(SpriteChar, AnInstantTurnShowsTheNewDirectionInTheSameFrame)
{
    ASSERT_NE(engine, nullptr);
    engine->frameFlipping = Vask::Vask_2DFrameFlipping::LeftMirrorsRight;
    // Look directions lie on the floor, with z as depth: z = -1 faces down the screen and z = 1
    // faces up. This differs from MoveToPoint, where the same choice is made with y.
    npc->SetLookDirection({0, 0, -1}, true);
    w.Step(0.02f, 2);
    EXPECT_EQ(npc->spriteDirection, "D");
    EXPECT_GT(child->transform.LocalScale().x, 0);

    // Between frames, as when a list or a load snaps the facing after the characters' update.
    npc->SetLookDirection({-1, 0, 0}, true);
    // No frame runs between the turn and these checks, so SetLookDirection itself has to refresh
    // the suffix, the flip flag and the scale. If that were left to the next update, the old
    // direction would still be showing here.
    EXPECT_EQ(npc->spriteDirection, "R");
    EXPECT_TRUE(engine->flipFrames);
    EXPECT_LT(child->transform.LocalScale().x, 0);
    npc->SetLookDirection({0, 0, 1}, true);
    EXPECT_EQ(npc->spriteDirection, "U");
    // Up has no mirrored partner, so the negative scale left by the left turn must be undone in
    // the same call.
    EXPECT_GT(child->transform.LocalScale().x, 0);
}

TEST_F(SpriteChar, RunFallsBackToWalkAndIdleAndTalkPlay)
{
    ASSERT_NE(engine, nullptr);
    npc->runAnimSprite = "";
    // The second argument asks for a run, yet the clip expected below is the walk one. The target
    // is straight up the screen, the way the character already faces, so 5 frames are enough.
    npc->MoveToPoint({0, 10, 0}, true);
    w.Step(0.02f, 5);
    EXPECT_EQ(Current(), "walk_U");
    npc->Halt();
    w.Step(0.02f, 2);
    EXPECT_EQ(Current(), "idle_U");
    // Talking replaces the idle stem while the character stands still, and the suffix stays that
    // of its facing.
    npc->isTalking = true;
    w.Step(0.02f, 2);
    EXPECT_EQ(Current(), "talk_U");
    // A locked direction keeps its suffix whatever the facing.
    engine->SetSpriteDirection(*npc, Vask::CharDirection::Left);
    // Dropping the talk flag proves that stem and suffix are chosen separately: the stem goes back
    // to idle while the locked left suffix stays, although the character still faces up.
    npc->isTalking = false;
    w.Step(0.02f, 2);
    EXPECT_EQ(Current(), "idle_L");
}

TEST_F(SpriteChar, SortingMapScalesCharacterAndItsSpeed)
{
    ASSERT_NE(engine, nullptr);
    Engine::Object* o = w.world->CreateObject("Map");
    // With this rotation the map's forward axis is world y, so an area's z is a distance up the
    // screen from the map's origin.
    o->transform.SetLocalRotation(Engine::Quat::Euler(-90, 0, 0));
    auto* map = o->AddComponent<Vask::SortingMap>();
    Vask::SortingArea area;
    area.z = 10;
    area.order = 4;
    area.scale = 50;
    map->sortingAreas = {area};
    Vask::KickStarter::sceneSettings()->sortingMap = map;
    // The follower sits on the sprite child, but the scale it leads to is checked on the
    // character's root.
    auto* follower = child->AddComponent<Vask::FollowSortingMap>();
    // Halfway into the single area, which ends at 10 with scale 50. Going from 100 at the origin,
    // the scale is 100 - 50 × 5 / 10 = 75 percent, the 0.75 expected once affectScale is on.
    npc->Teleport({0, 5, 0});
    w.Step(0.02f, 3);
    // Without affectScale the character keeps its size.
    EXPECT_FLOAT_EQ(npc->GetTransform().LocalScale().y, 1);
    EXPECT_EQ(child->GetComponent<Engine::SpriteRenderer>()->sortingOrder, 4);

    map->affectScale = true;
    w.Step(0.02f, 2);
    EXPECT_NEAR(npc->GetTransform().LocalScale().y, 0.75f, 1e-4f);
    EXPECT_NEAR(npc->sortingMapScale, 0.75f, 1e-4f);

    // A locked scale takes the place of the map's: spriteScale 2 wins over 0.75, and
    // sortingMapScale follows it, so the speed factor changes along with the size.
    npc->lockScale = true;
    npc->spriteScale = 2;
    w.Step();
    EXPECT_NEAR(npc->GetTransform().LocalScale().y, 2, 1e-4f);
    EXPECT_NEAR(npc->sortingMapScale, 2, 1e-4f);

    // SetSorting locks the follower, which keeps the map from writing 4 over the 9 on the next
    // frame. ReleaseSorting lifts the lock and the map's order returns without the character
    // moving.
    engine->SetSorting(*npc, 9);
    w.Step();
    EXPECT_TRUE(follower->lockSorting);
    EXPECT_EQ(child->GetComponent<Engine::SpriteRenderer>()->sortingOrder, 9);
    engine->ReleaseSorting(*npc);
    w.Step();
    EXPECT_EQ(child->GetComponent<Engine::SpriteRenderer>()->sortingOrder, 4);
}

TEST_F(SpriteChar, TheComplexEnginesSpeedIsTheFractionOfWalkingSpeed)
{
    auto controller = std::make_shared<Engine::AnimatorController>();
    Engine::AnimatorControllerParameter speed;
    speed.name = "Speed";
    // GetFloat("Speed") below reads this parameter, so the name has to match what the engine
    // writes.
    controller->parameters.push_back(speed);
    controller->layers.emplace_back();
    animator->controller = controller;
    // The animator already held the controller from SetUp, so it is rebound after the swap and
    // before the new parameter is read.
    animator->Rebind();
    npc->animationEngine = Vask::AnimationEngine::SpritesNativeComplex;
    // Asking again after the change of animationEngine gives an engine of the new class, so this
    // test does without the pointer cached in SetUp.
    ASSERT_NE(dynamic_cast<Vask::AnimEngine_SpritesNativeComplex*>(npc->GetAnimEngine()), nullptr);
    // The parameter is speed divided by walking speed: walking gives 2 / 2 = 1 and running gives 6
    // / 2 = 3.
    npc->walkSpeedScale = 2;
    npc->runSpeedScale = 6;
    struct Case {
        bool run;
        float speed; // 1 walking, run ÷ walk running
    } cases[] = {{false, 1.0f}, {true, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        npc->Teleport({0, 0, 0});
        // Both cases start from the same place and already face the target, so turning does not
        // affect the measured speed. The target is 50 units off to keep the character moving until
        // the reading.
        npc->SetLookDirection({0, 0, -1}, true);
        npc->MoveToPoint({0, -50, 0}, c.run);
        w.Step(0.02f, 60); // well past the acceleration's third of a second
        EXPECT_NEAR(animator->GetFloat("Speed"), c.speed, 1e-3f);
        // Stopping must bring the value to zero within two frames, 0.04 s, which also gives the
        // next case a clean start.
        npc->Halt();
        w.Step(0.02f, 2);
        EXPECT_NEAR(animator->GetFloat("Speed"), 0.0f, 1e-6f);
    }
}

TEST(SpriteEngines, ComplexDirectionIndexAndFactory)
{
    struct Case {
        const char* suffix;
        int index;
    };
    // The last pair checks the fallback: an unknown suffix gives 0, the same index as "D", so a
    // caller cannot tell the two apart by the number.
    for (Case c : {Case{"D", 0}, Case{"L", 1}, Case{"R", 2}, Case{"U", 3}, Case{"DL", 4}, Case{"DR", 5}, Case{"UL", 6},
                   Case{"UR", 7}, Case{"X", 0}})
        EXPECT_EQ(Vask::AnimEngine_SpritesNativeComplex::GetSpriteDirectionInt(c.suffix), c.index) << c.suffix;
    EXPECT_EQ(Vask::CreateAnimEngine(Vask::AnimationEngine::SpritesNativeComplex)->ClassName(), "AnimEngine_SpritesNativeComplex");
    EXPECT_EQ(Vask::CreateAnimEngine(Vask::AnimationEngine::Legacy)->ClassName(), "AnimEngine_Legacy");
}

// ---- Sorting maps ----

class Sorting : public CharTest::CharWorld {
protected:
    Vask::SortingMap* map = nullptr;

    void SetUp() override
    {
        CharWorld::SetUp();
        Load("");
        Engine::Object* o = w.world->CreateObject("Map");
        o->transform.SetLocalRotation(Engine::Quat::Euler(-90, 0, 0)); // forward points up the screen
        map = o->AddComponent<Vask::SortingMap>();
        // The first band runs from 0 to 10 and falls from 100 to 80 percent; the second runs from
        // 10 to 20 and falls from 80 to 40. Each area gives the scale at its far edge.
        map->sortingAreas = {Area(10, 1, 80), Area(20, 2, 40)};
        map->affectScale = true;
        Vask::KickStarter::sceneSettings()->sortingMap = map;
    }
    static Vask::SortingArea Area(float z, int order, int scale)
    {
        Vask::SortingArea a;
        a.z = z;
        a.order = order;
        a.scale = scale;
        // The layer name is built from the order, so the area with order 2 is on layer "L2".
        a.layer = "L" + std::to_string(order);
        return a;
    }
    // Sets the position and the authored order before adding the follower, so that the component
    // meets an object that is already complete. Order() relies on the renderer added here and does
    // not check for its absence.
    Vask::FollowSortingMap* Follower(const std::string& name, const Vec3& at, int authoredOrder = 0)
    {
        Engine::Object* o = w.world->CreateObject(name);
        o->transform.SetLocalPosition(at);
        o->AddComponent<Engine::SpriteRenderer>()->sortingOrder = authoredOrder;
        return o->AddComponent<Vask::FollowSortingMap>();
    }
    int Order(Vask::FollowSortingMap* f) { return f->GetObject().GetComponent<Engine::SpriteRenderer>()->sortingOrder; }
};

TEST_F(Sorting, BandsSetOrderAndScaleByPosition)
{
    // The y values below count as distances into the map only if its forward axis is world y, so
    // this is checked before anything else.
    ASSERT_NEAR(map->GetTransform().Forward().y, 1, 1e-5f);
    // Scales are interpolated within a band: y = 5 gives 100 - 20 × 0.5 = 90, y = 15 gives 80 - 40
    // × 0.5 = 60, and y = 19.9 gives 80 - 40 × 0.99 = 40.4.
    struct Case {
        float y;
        int order;
        float scale;
    };
    // Behind the origin: first band, origin scale; past the last band: last band's order and scale.
    for (Case c : {Case{-5, 1, 100}, Case{5, 1, 90}, Case{15, 2, 60}, Case{19.9f, 2, 40.4f}, Case{25, 2, 40}}) {
        EXPECT_NEAR(map->GetScale({0, c.y, 0}), c.scale, 0.01f) << c.y;
        // The authored order 5 matches no band, so finding the band's order shows that it was
        // replaced, not added to.
        Vask::FollowSortingMap* f = Follower("F" + std::to_string(c.y), {3, c.y, 0}, 5);
        w.Step();
        EXPECT_EQ(Order(f), c.order) << c.y;
        // The follower reports fractions where the map reports percentages: 90 becomes 0.9. The
        // same factor serves size and speed.
        EXPECT_NEAR(f->GetLocalScale(), c.scale / 100, 1e-4f) << c.y;
        EXPECT_NEAR(f->GetLocalSpeed(), c.scale / 100, 1e-4f) << c.y;
    }
    // Halfway through a band from 100% to 50%.
    map->sortingAreas = {Area(10, 1, 50)};
    EXPECT_NEAR(map->GetScale({0, 5, 0}), 75, 1e-3f);
    map->affectScale = false;
    // With scaling off the result is 1, not 100, so callers cannot treat the return value as a
    // percentage in this state.
    EXPECT_FLOAT_EQ(map->GetScale({0, 5, 0}), 1);
}

TEST_F(Sorting, OffsetsLayersLocksAndCustomMaps)
{
    Vask::FollowSortingMap* f = Follower("Kept", {0, 15, 0}, 3);
    // The band's order is added to the authored one: y = 15 lies in the band with order 2, so 3 +
    // 2 = 5.
    f->offsetOriginal = true;
    w.Step(0.02f, 2);
    EXPECT_EQ(Order(f), 5);

    // In layer mode the band sets the layer name instead, and the renderer's order goes back to
    // its authored 3.
    map->mapType = Vask::SortingMapType::SortingLayer;
    w.Step();
    auto* r = f->GetObject().GetComponent<Engine::SpriteRenderer>();
    EXPECT_EQ(r->sortingLayerName, "L2");
    EXPECT_EQ(r->sortingOrder, 3);

    f->LockSortingOrder(42);
    w.Step();
    EXPECT_EQ(r->sortingOrder, 42);

    // A custom map replaces the scene's; releasing goes back to the default.
    Engine::Object* o = w.world->CreateObject("Other");
    auto* other = o->AddComponent<Vask::SortingMap>();
    f->SetSortingMap(other);
    EXPECT_EQ(f->GetSortingMap(), other);
    f->SetSortingMap(nullptr);
    EXPECT_EQ(f->GetSortingMap(), map);
}

TEST_F(Sorting, SharedBandsSeparateInDepthOnlyWhenAsked)
{
    Vask::SceneSettings* settings = Vask::KickStarter::sceneSettings();
    settings->sharedLayerSeparationDistance = 0;
    // Heights 12 and 18 both fall in the band from 10 to 20, so the two followers share an order.
    // With a separation distance of 0 they must stay at the same depth.
    Vask::FollowSortingMap* low = Follower("Low", {0, 12, 0});
    Vask::FollowSortingMap* high = Follower("High", {1, 18, 0});
    w.Step(0.02f, 2);
    EXPECT_FLOAT_EQ(low->GetTransform().GetPosition().z, 0);
    EXPECT_FLOAT_EQ(high->GetTransform().GetPosition().z, 0);

    settings->sharedLayerSeparationDistance = 0.5f;
    w.Step(0.02f, 2);
    EXPECT_EQ(low->SharedDepth(), 0);
    EXPECT_EQ(high->SharedDepth(), 1);
    // The depth offset is the shared index times the distance: 1 × 0.5 = 0.5, while index 0 leaves
    // the other follower where it was.
    EXPECT_FLOAT_EQ(high->GetTransform().GetPosition().z, 0.5f);
    // Only depth moves: the follower keeps its place on the floor.
    EXPECT_FLOAT_EQ(high->GetTransform().GetPosition().x, 1);
    EXPECT_FLOAT_EQ(high->GetTransform().GetPosition().y, 18);

    // Alone in its band, a follower returns to its original depth.
    Engine::Vec3 raised = high->GetTransform().LocalPosition();
    // Height 5 is in the first band, away from the other follower. The copied position still holds
    // the z of 0.5, so a return to 0 shows that the offset was not taken for the original depth.
    raised.y = 5;
    high->GetTransform().SetLocalPosition(raised);
    w.Step(0.02f, 2);
    EXPECT_FLOAT_EQ(high->GetTransform().GetPosition().z, 0);
}

TEST_F(Sorting, SetupWarningsAndInBetweenScales)
{
    Engine::Object* walker = w.world->CreateObject("Walker");
    walker->AddComponent<Vask::NPC>();
    // Putting the follower on the character's root disables it and logs the warning as soon as it
    // is added; no frame is run in this test.
    auto* onRoot = walker->AddComponent<Vask::FollowSortingMap>();
    EXPECT_FALSE(onRoot->IsEnabled());
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "The 'Follow Sorting Map' component attached to the character 'Walker is on"), 1u);

    map->originScale = 100;
    // The last area's 50 and originScale are the two ends of the line. The zeros between them are
    // overwritten by distance: 5 / 20 is a quarter of the way and 10 / 20 is half.
    map->sortingAreas = {Area(5, 1, 0), Area(10, 2, 0), Area(20, 3, 50)};
    map->SetInBetweenScales();
    EXPECT_EQ(map->sortingAreas[0].scale, 88); // whole part of 0.25 × −50, plus 100
    EXPECT_EQ(map->sortingAreas[1].scale, 75);
    EXPECT_EQ(map->sortingAreas[2].scale, 50);
}

} // namespace
