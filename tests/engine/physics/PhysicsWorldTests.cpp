/*
 * Runs the physics world inside a headless engine and checks it from the outside: through queries,
 * body positions and the callbacks that components receive. Query tests place colliders and ask at
 * once, without running a frame, so a changed layer, path or enabled state has to show in the next
 * query. Simulation tests advance time with runner.Frames in frames of 0.02 s, then compare with
 * rest heights or free-fall times. Contact tests add small listener components that record or
 * count callbacks, and check them after a known number of frames.
 */
#include "engine/core/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeColliders2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

/// Records the contact callbacks it receives as "enter:Name" etc.
class ContactLog : public Component {
    ENGINE_TYPE(ContactLog)
public:
    // In order of arrival, so a test can compare the whole sequence; a repeated or missing
    // callback then shows up as well.
    std::vector<std::string> events;
    int stays = 0;
    void OnTriggerEnter2D(Collider2D& other) override { events.push_back("enter:" + other.GetObject().name); }
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
    void OnTriggerExit2D(Collider2D& other) override { events.push_back("exit:" + other.GetObject().name); }
    void OnCollisionEnter2D(const Collision2D& c) override { events.push_back("hit:" + c.collider->GetObject().name); }
    void OnCollisionExit2D(const Collision2D& c) override { events.push_back("left:" + c.collider->GetObject().name); }
};

/// Hears trigger stays through a callback its base class declares.
class StayCounter : public Component {
public:
    int stays = 0;
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
};
// Has no callback of its own: the override sits in a base that carries no ENGINE_TYPE, which is
// the case event delivery could overlook.
class InheritedStays : public StayCounter {
    ENGINE_TYPE(InheritedStays)
};
/// Declares only a collision callback.
class CollisionOnly : public Component {
    ENGINE_TYPE(CollisionOnly)
public:
    int hits = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
};

// Gives each test a fresh world. The members depend on each other in declaration order: world
// comes from runner and physics from world, so they must not be reordered.
class PhysicsFixture : public ::testing::Test {
protected:
    HeadlessRunner runner{HeadlessSettings{.frameSeconds = 0.02f}};
    World& world = runner.GetWorld();
    PhysicsWorld2D& physics = PhysicsWorld2D::Of(world);

    // Static calls such as Physics::Raycast and LayerMask::NameToLayer are given no world, so they
    // need a current one.
    PhysicsFixture() { world.MakeCurrent(); }

    // Places the object before the component is added. The returned pointer belongs to the object,
    // so a test must not delete it or use it once the object is destroyed.
    template <class T>
    T* Add(const std::string& name, Vec3 position)
    {
        Object* o = world.CreateObject(name);
        o->transform.SetLocalPosition(position);
        return o->AddComponent<T>();
    }
    BoxCollider2D* Box(const std::string& name, Vec3 position, Vec2 size = {1, 1})
    {
        auto* b = Add<BoxCollider2D>(name, position);
        b->size = size;
        return b;
    }
    /// A floor whose top is at y = 0.
    BoxCollider2D* Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1}); }
};

std::vector<std::string> Names(const std::vector<Collider2D*>& cs)
{
    std::vector<std::string> out;
    for (auto* c : cs)
        out.push_back(c->GetObject().name);
    return out;
}

} // namespace

TEST_F(PhysicsFixture, OverlapOrderIsNearestFirstThenNewest)
{
    Box("Old", {0, 0, 0});
    Box("Near", {0, 0, -1});
    Box("New", {0, 0, 0});
    auto* trigger = Box("Trigger", {0, 0, 0});
    trigger->isTrigger = true;
    Box("Far", {0, 0, 5});
    // z decides first (-1, then 0, then 5). The three boxes at z = 0 follow in reverse order of
    // creation, and a trigger is listed like any other collider.
    EXPECT_EQ(Names(physics.OverlapPointAll({0.2f, 0.2f})), (std::vector<std::string>{"Near", "Trigger", "New", "Old", "Far"}));
    EXPECT_EQ(physics.OverlapPoint({0.2f, 0.2f})->GetObject().name, "Near");
    EXPECT_EQ(Names(physics.OverlapCircleAll({0.9f, 0}, 0.5f)).size(), 5u);
    std::vector<Collider2D*> two(2);
    // The buffer's size is the limit: five colliders match, two fit, and they are the first two in
    // the usual order.
    EXPECT_EQ(physics.OverlapCircleNonAlloc({0.9f, 0}, 0.5f, two), 2);
    EXPECT_EQ(Names(two), (std::vector<std::string>{"Near", "Trigger"}));
}

TEST_F(PhysicsFixture, QueriesSkipOtherLayersDisabledAndInactive)
{
    // A layer's number is its position in this list, so NavMesh is 6 and Hotspot is 7; the unnamed
    // slot 3 still takes up a number.
    world.project.layers = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "NavMesh", "Hotspot"};
    auto* nav = Box("Nav", {0, 0, 0});
    nav->GetObject().layer = LayerMask::NameToLayer("NavMesh");
    auto* hot = Box("Hot", {0, 0, 0});
    hot->GetObject().layer = LayerMask::NameToLayer("Hotspot");
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::GetMask({"NavMesh", "Nope"}), 1 << 6);
    EXPECT_EQ(Names(physics.OverlapPointAll({0, 0}, LayerMask::GetMask({"NavMesh"}))), (std::vector<std::string>{"Nav"}));
    // A layer change applies to the next query.
    hot->GetObject().layer = 6;
    EXPECT_EQ(physics.OverlapPointAll({0, 0}, 1 << 6).size(), 2u);
    hot->SetEnabled(false);
    nav->GetObject().SetActive(false);
    EXPECT_TRUE(physics.OverlapPointAll({0, 0}).empty());
    EXPECT_FALSE(physics.Raycast({-5, 0}, {1, 0}));
}

TEST_F(PhysicsFixture, RaycastHitsFollowTheTransformAndStartInside)
{
    auto* box = Box("Diamond", {4, 0, 0});
    // The 1 × 1 box becomes 2 × 2 and stands on a corner, so it reaches √2 ≈ 1.414 from its centre
    // along x and y.
    box->GetObject().transform.SetLocalRotation(Quat::Euler(0, 0, 45));
    box->GetObject().transform.SetLocalScale({2, 2, 1});
    RaycastHit2D hit = physics.Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 4 - std::sqrt(2.0f), 1e-4f); // a corner of the 2 × 2 diamond
    EXPECT_NEAR(hit.fraction, hit.distance / 10, 1e-5f);
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 2));
    hit = physics.Raycast({4, 0}, {0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.point, (Vec2{4, 0}));
    // Zero direction: a point query, including for a single collider.
    EXPECT_TRUE(physics.Raycast({4.5f, 0.5f}, {0, 0}));
    EXPECT_FALSE(physics.Raycast({2, 2}, {0, 0}));
    RaycastHit2D own;
    EXPECT_TRUE(box->Raycast({0, 0}, {1, 0}, 10, own));
    EXPECT_TRUE(box->OverlapPoint({4, 1.3f}));
    // Within the diamond's bounding box, which reaches 5.414 in x and 1.414 in y, but beyond its
    // slanted side: 1.2 + 1.2 is more than 1.414.
    EXPECT_FALSE(box->OverlapPoint({5.2f, 1.2f}));
    // A hit at the world origin is still a hit.
    Box("AtOrigin", {0.5f, 0, 0});
    // The box spans x 0..1, so the ray meets it at {0, 0}; a hit must not be told from a miss by
    // its point being zero.
    hit = physics.Raycast({-3, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 0, 1e-6f);
}

TEST_F(PhysicsFixture, PolygonPathsSetAtRunTimeCarveHoles)
{
    auto* poly = Add<PolygonCollider2D>("Mesh", {0, 0, 0});
    poly->SetPath(0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_TRUE(physics.OverlapPoint({5, 5}));
    // Path 1 lies inside path 0 and so takes area away. No frame runs between the edits and the
    // queries, so the new outline must apply at once.
    poly->SetPath(1, {{3, 3}, {7, 3}, {7, 7}, {3, 7}});
    EXPECT_EQ(poly->GetPathCount(), 2);
    EXPECT_FALSE(physics.OverlapPoint({5, 5}));
    EXPECT_FALSE(physics.OverlapCircle({5, 5}, 1));
    EXPECT_TRUE(physics.OverlapCircle({5, 5}, 2.5f));
    poly->SetPathCount(1);
    EXPECT_TRUE(physics.OverlapPoint({5, 5}));
}

TEST_F(PhysicsFixture, ImpulseRisesAndLandsBackOnTheFloorOnTime)
{
    Floor();
    auto* body = Add<Rigidbody2D>("Jumper", {0, 0.5f, 0});
    body->freezeRotation = true;
    body->GetObject().AddComponent<BoxCollider2D>();
    runner.Frames(20); // settle on the floor
    const float restY = body->GetPosition().y;
    EXPECT_NEAR(restY, 0.5f, 0.01f);
    EXPECT_NEAR(body->velocity.y, 0, 1e-3f);

    body->AddImpulse({0, 5}); // mass 1: 5 units/s upwards, back after 2·5/9.81 ≈ 1.02 s
    float peak = restY;
    int steps = 0;
    bool left = false;
    for (; steps < 200; ++steps) {
        runner.Frames(1);
        float y = body->GetPosition().y;
        peak = std::max(peak, y);
        if (y > restY + 0.05f)
            left = true;
        // Landing counts only once the body has been more than 0.05 clear of the floor, so one
        // still at rest is not taken for one that has come back.
        if (left && y <= restY + 0.01f)
            break;
    }
    EXPECT_NEAR(peak - restY, 25 / (2 * 9.81f), 0.1f);
    // steps is an index when the loop breaks, so one is added to get the frames run; the tolerance
    // is three frames.
    EXPECT_NEAR((steps + 1) * 0.02f, 2 * 5 / 9.81f, 0.06f);
    runner.Frames(5);
    EXPECT_NEAR(body->GetPosition().y, restY, 0.01f);
    EXPECT_NEAR(body->velocity.y, 0, 0.2f);
}

TEST_F(PhysicsFixture, IgnoredPairFallsThrough)
{
    auto* floor = Floor();
    auto* body = Add<Rigidbody2D>("Ball", {0, 1, 0});
    auto* ball = body->GetObject().AddComponent<CircleCollider2D>();
    physics.IgnoreCollision(floor, ball);
    runner.Frames(40);
    // 40 frames are 0.8 s, a free fall of about 3.1 units from y = 1; a ball held by the floor
    // would stop above y = 0.
    EXPECT_LT(body->GetPosition().y, -1.0f);
    EXPECT_TRUE(physics.GetIgnoreCollision(ball, floor));
}

TEST_F(PhysicsFixture, TriggerEnterAndExitOnceEach)
{
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2});
    zone->isTrigger = true;
    auto* zoneLog = zone->GetObject().AddComponent<ContactLog>();
    auto* body = Add<Rigidbody2D>("Faller", {0, 3, 0});
    body->GetObject().AddComponent<CircleCollider2D>()->radius = 0.25f;
    auto* fallerLog = body->GetObject().AddComponent<ContactLog>();
    runner.Frames(80); // falls through the zone and out below
    // The zone covers y -1..1 and the ball's radius is 0.25, so contact lasts from y = 1.25 down
    // to -1.25. In 80 frames the ball drops about 12.6 units and is well past it.
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Faller", "exit:Faller"}));
    EXPECT_EQ(fallerLog->events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    EXPECT_GT(zoneLog->stays, 0);
    EXPECT_EQ(zoneLog->stays, fallerLog->stays);
}

TEST_F(PhysicsFixture, DisablingEndsContactsAtTheNextStepAndPauseSendsNothing)
{
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2});
    zone->isTrigger = true;
    auto* log = zone->GetObject().AddComponent<ContactLog>();
    auto* body = Add<Rigidbody2D>("Sitter", {0, 0, 0});
    body->bodyType = RigidbodyType2D::Kinematic;
    auto* sitter = body->GetObject().AddComponent<CircleCollider2D>();
    runner.Frames(3);
    ASSERT_EQ(log->events, (std::vector<std::string>{"enter:Sitter"}));
    world.time.timeScale = 0;
    // Disabled while time stands still: the end of the contact is due, but waits for the next
    // step.
    sitter->SetEnabled(false);
    int stays = log->stays;
    runner.Frames(5);
    EXPECT_EQ(log->events.size(), 1u); // no step, no events
    EXPECT_EQ(log->stays, stays);
    world.time.timeScale = 1;
    runner.Frames(2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter:Sitter", "exit:Sitter"}));
    sitter->SetEnabled(true);
    runner.Frames(2);
    ASSERT_EQ(log->events.back(), "enter:Sitter");
    // Destroying the other side ends the contact at once, while it still exists.
    world.DestroyImmediate(&body->GetObject());
    // The record holds the other object's name, so the callback must run before that object is
    // gone.
    EXPECT_EQ(log->events.back(), "exit:Sitter");
    runner.Frames(2);
    EXPECT_EQ(log->events.size(), 4u);
}

TEST_F(PhysicsFixture, CollisionEventsForADynamicBodyOnTheFloor)
{
    auto* floor = Floor();
    auto* floorLog = floor->GetObject().AddComponent<ContactLog>();
    auto* body = Add<Rigidbody2D>("Crate", {0, 1, 0});
    body->GetObject().AddComponent<BoxCollider2D>();
    runner.Frames(40);
    EXPECT_EQ(floorLog->events, (std::vector<std::string>{"hit:Crate"}));
    // Moved through the transform, not the body; the next step has to take up the new place and
    // end the contact.
    body->GetObject().transform.SetLocalPosition({0, 5, 0});
    runner.Frames(2);
    EXPECT_EQ(floorLog->events, (std::vector<std::string>{"hit:Crate", "left:Crate"}));
}

TEST_F(PhysicsFixture, QuadRayGivesTextureCoordinate)
{
    Object* map = world.CreateObject("TintMap");
    map->transform.SetLocalPosition({10, 0, 1});
    auto* quad = map->AddComponent<BoxCollider>();
    quad->size = {4, 2, 0};
    // The ray below starts 0.0005 in front of a quad with no thickness and may travel 0.001, so
    // the hit has to be found within a very short reach.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{11, 0.5f, 1 - 0.0005f}, {0, 0, 1}}, hit, 0.001f));
    EXPECT_EQ(hit.collider, quad);
    // The quad spans x 8..12 and y -1..1: (11 - 8) / 4 = 0.75 and (0.5 + 1) / 2 = 0.75.
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast(Ray{{20, 0, 0}, {0, 0, 1}}));
}

TEST_F(PhysicsFixture, SceneDataBuildsCollidersWithPathsAndBodies)
{
    // Must exist before the load, or problems logged while reading the scene would go unseen.
    ScopedLogCapture log;
    world.LoadSceneFromText(R"({"objects": [
        {"id": 1, "name": "NavMesh", "components": [{"$type": "PolygonCollider2D", "isTrigger": true,
            "paths": [{"points": [[0, 0], [10, 0], [10, 10], [0, 10]]}, {"points": [[3, 3], [7, 3], [7, 7], [3, 7]]}]}]},
        {"id": 2, "name": "Ball", "position": [20, 5, 0],
         "components": [{"$type": "CircleCollider2D", "radius": 0.25}, {"$type": "Rigidbody2D", "bodyType": 1}]}]})",
                            "physics.scene.json", LoadSceneMode::Additive, "P");
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
    EXPECT_EQ(Names(physics.OverlapPointAll({1, 1})), (std::vector<std::string>{"NavMesh"}));
    EXPECT_TRUE(physics.OverlapPointAll({5, 5}).empty());
    auto* ball = world.Find("Ball")->GetComponent<Rigidbody2D>();
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->IsKinematic());
    EXPECT_EQ(physics.OverlapCircle({20.4f, 5}, 0.2f)->GetObject().name, "Ball");
    // A kinematic body goes where it is asked at the next step, and keeps still under gravity.
    ball->MovePosition({21, 5});
    runner.Frames(2);
    EXPECT_EQ(ball->GetPosition(), (Vec2{21, 5}));
}

TEST_F(PhysicsFixture, DynamicCirclesStackOnTheFloor)
{
    Floor();
    auto* lower = Add<Rigidbody2D>("Lower", {0, 0.5f, 0});
    lower->GetObject().AddComponent<CircleCollider2D>();
    auto* upper = Add<Rigidbody2D>("Upper", {0.05f, 1.6f, 0});
    upper->GetObject().AddComponent<CircleCollider2D>();
    runner.Frames(60);
    EXPECT_NEAR(lower->GetPosition().y, 0.5f, 0.03f);
    EXPECT_GT(upper->GetPosition().y, lower->GetPosition().y + 0.5f); // resting on (or rolled off) the lower one
    EXPECT_GT(upper->GetPosition().y, 0.45f);
}

TEST_F(PhysicsFixture, BodiesRestOnAConcavePolygon)
{
    // A "U": 0..6 wide, 0..4 high, with a notch from x 2..4 down to y 1.
    auto* ground = Add<PolygonCollider2D>("Ground", {0, 0, 0});
    ground->SetPath(0, {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}});
    auto* crate = Add<Rigidbody2D>("Crate", {3, 3, 0});
    crate->freezeRotation = true;
    crate->GetObject().AddComponent<BoxCollider2D>()->size = {1, 1};
    auto* ball = Add<Rigidbody2D>("Ball", {1, 6, 0});
    ball->GetObject().AddComponent<CircleCollider2D>()->radius = 0.5f;
    runner.Frames(100);
    // The crate, 1 wide, drops into the 2 wide notch and rests on its floor at y = 1. Treating the
    // U as its convex outline would keep it out of there.
    EXPECT_NEAR(crate->GetPosition().y, 1.5f, 0.02f);
    EXPECT_NEAR(crate->GetPosition().x, 3.0f, 0.02f);
    EXPECT_NEAR(ball->GetPosition().y, 4.5f, 0.02f);
}

TEST_F(PhysicsFixture, ContactCallbacksReachComponentsWhoseTypesDeclareThemInABaseOrByName)
{
    // Event delivery passes by components whose types declare no contact callback; these declare theirs in a
    // base class, or were made by name, and must still hear every stay.
    TypeRegistry::Instance().Register<InheritedStays>();
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4});
    zone->isTrigger = true;
    auto* coded = zone->GetObject().AddComponent<InheritedStays>();
    // Creation by name goes through the registry and returns a base pointer; the cast gives null
    // if the component was not made or is of another type.
    auto* named = dynamic_cast<InheritedStays*>(zone->GetObject().AddComponent("InheritedStays"));
    ASSERT_NE(named, nullptr);
    BoxCollider2D* crate = Box("Crate", {1, 1, 0});
    runner.Frames(5); // one step a frame: the first meets the crate, the next four stay
    EXPECT_EQ(coded->stays, 4);
    EXPECT_EQ(named->stays, 4);
    // The crate had no one listening; one that comes during the contact hears it from the next step.
    auto* late = crate->GetObject().AddComponent<InheritedStays>();
    runner.Frames(3);
    EXPECT_EQ(late->stays, 3);
    // A box without listeners of its own, on a body that has one: the body's object hears it.
    Object* carrier = world.CreateObject("Carrier");
    carrier->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    auto* onBody = carrier->AddComponent<InheritedStays>();
    // Touches the zone but not the crate, so late hears nothing from it and gains just its own
    // three stays with the zone: 3 + 3 = 6.
    Box("Cargo", {-1, -1, 0})->GetObject().SetParent(carrier, true);
    runner.Frames(3); // enter, then two stays
    EXPECT_EQ(onBody->stays, 2);
    EXPECT_EQ(late->stays, 6);

    // A dynamic body landing on a floor: its collision callback is heard beside the trigger's.
    Floor();
    // At x = 5 it is clear of the zone, which ends at x = 2, and meets the floor alone.
    auto* body = Add<Rigidbody2D>("Faller", {5, 1, 0});
    body->GetObject().AddComponent<CircleCollider2D>()->radius = 0.25f;
    auto* hits = body->GetObject().AddComponent<CollisionOnly>();
    runner.Frames(60);
    EXPECT_EQ(hits->hits, 1);
}
