// The grid broad phase must find exactly what testing every pair finds: box queries against a plain loop,
// trigger contacts against a reference pair test written here, and body contacts against the world's own
// every-pair mode.
#include "engine/core/Headless.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BroadPhase2D.h"
#include "engine/physics/DynamicTree2D.h"
#include "engine/physics/Geometry2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeColliders2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

bool Touch(const Rect& a, const Rect& b) { return a.x <= b.XMax() && b.x <= a.XMax() && a.y <= b.YMax() && b.y <= a.YMax(); }

/// Every contact callback heard, in order, as "receiver<other object#collider index:phase".
std::vector<std::string>& Heard()
{
    static std::vector<std::string> events;
    return events;
}

class PairLog : public Component {
    ENGINE_TYPE(PairLog)
public:
    void OnTriggerEnter2D(Collider2D& other) override { Note(other, "enter"); }
    void OnTriggerStay2D(Collider2D& other) override { Note(other, "stay"); }
    void OnTriggerExit2D(Collider2D& other) override { Note(other, "exit"); }

private:
    void Note(Collider2D& other, const char* phase)
    {
        auto mine = other.GetObject().GetComponents<Collider2D>();
        size_t index = static_cast<size_t>(std::find(mine.begin(), mine.end(), &other) - mine.begin());
        Heard().push_back(GetObject().name + "<" + other.GetObject().name + "#" + std::to_string(index) + ":" + phase);
    }
};

/// The pairs a trigger pass must report: a trigger among them, different objects and bodies, shapes overlapping.
size_t ReferencePairCount(const std::vector<Collider2D*>& all)
{
    size_t count = 0;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            Collider2D* a = all[i];
            Collider2D* b = all[j];
            if (!a->IsUsable() || !b->IsUsable() || (!a->isTrigger && !b->isTrigger) || &a->GetObject() == &b->GetObject())
                continue;
            if (a->AttachedRigidbody() && a->AttachedRigidbody() == b->AttachedRigidbody())
                continue;
            if (a->WorldShape().Overlaps(b->WorldShape()))
                ++count;
        }
    return count;
}

} // namespace

TEST(BroadPhase, BoxQueriesMatchAPlainLoop)
{
    RandomGenerator rng(7);
    std::vector<Rect> boxes;
    for (int i = 0; i < 600; ++i) {
        float size = rng.Value() < 0.1f ? rng.Range(20.0f, 80.0f) : rng.Range(0.0f, 2.0f);
        boxes.emplace_back(rng.Range(-50.0f, 50.0f), rng.Range(-30.0f, 30.0f), size, rng.Value() < 0.05f ? 0.0f : size);
    }
    const float inf = std::numeric_limits<float>::infinity();
    boxes.emplace_back(-inf, 0.0f, inf, 1.0f);                                       // a band across everything
    boxes.emplace_back(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f, 1.0f); // touches nothing
    boxes.emplace_back(10.0f, 10.0f, 0.0f, 0.0f);                                    // a point on a query's edge
    BroadPhase2D grid;
    grid.Build(boxes);
    ASSERT_EQ(grid.Count(), static_cast<int>(boxes.size()));

    std::vector<Rect> queries{{8.0f, 8.0f, 2.0f, 2.0f}, {-100, -100, 200, 200}, {5, 5, 0, 0}, {-inf, -inf, inf, inf}, {200, 200, 1, 1}};
    for (int i = 0; i < 200; ++i)
        queries.emplace_back(rng.Range(-60.0f, 60.0f), rng.Range(-40.0f, 40.0f), rng.Range(0.0f, 10.0f), rng.Range(0.0f, 10.0f));
    for (const Rect& q : queries) {
        std::vector<int> expected, found;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (Touch(q, boxes[i]))
                expected.push_back(static_cast<int>(i));
        grid.Query(q, [&](int id) { found.push_back(id); });
        EXPECT_EQ(found, expected) << "query at " << q.x << ", " << q.y;
    }

    grid.Build({});
    int calls = 0;
    grid.Query({0, 0, 1, 1}, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

/// A random crowded room, built the same way for a given seed.
class RandomRoom {
public:
    explicit RandomRoom(bool grid, uint32_t seed = 2024) : rng(seed)
    {
        world.MakeCurrent();
        physics.gravity = {0, 0};
        physics.useBroadPhase = grid;
    }

    HeadlessRunner runner{HeadlessSettings{.frameSeconds = 0.02f}};
    World& world = runner.GetWorld();
    PhysicsWorld2D& physics = PhysicsWorld2D::Of(world);
    RandomGenerator rng;
    std::vector<Collider2D*> all;

    Collider2D* AddShape(Object* o)
    {
        Collider2D* c = nullptr;
        const float kind = rng.Value();
        if (kind < 0.4f) {
            auto* box = o->AddComponent<BoxCollider2D>();
            box->size = {rng.Range(0.1f, 3.0f), rng.Range(0.1f, 3.0f)};
            c = box;
        } else if (kind < 0.75f) {
            auto* circle = o->AddComponent<CircleCollider2D>();
            circle->radius = rng.Range(0.05f, 1.5f);
            c = circle;
        } else {
            auto* poly = o->AddComponent<PolygonCollider2D>();
            // A concave arrow head, sometimes with a hole.
            float s = rng.Range(0.3f, 2.0f);
            poly->SetPath(0, {{-s, -s}, {s, 0}, {-s, s}, {-s * 0.2f, 0}});
            if (rng.Value() < 0.3f)
                poly->SetPath(1, {{-s * 0.9f, -s * 0.1f}, {-s * 0.5f, -s * 0.1f}, {-s * 0.5f, s * 0.1f}});
            c = poly;
        }
        c->isTrigger = rng.Value() < 0.3f;
        c->offset = {rng.Range(-0.3f, 0.3f), rng.Range(-0.3f, 0.3f)};
        all.push_back(c);
        return c;
    }

    /// About 1,000 colliders in a 60 × 40 room: singles, objects with two shapes, bodies with child shapes,
    /// a few room-sized triggers, rotated and scaled objects, disabled ones.
    void Build()
    {
        for (int i = 0; i < 800; ++i) {
            Object* o = world.CreateObject("C" + std::to_string(i));
            o->transform.SetLocalPosition({rng.Range(-30.0f, 30.0f), rng.Range(-20.0f, 20.0f), 0});
            if (rng.Value() < 0.2f)
                o->transform.SetEulerAngles({0, 0, rng.Range(0.0f, 360.0f)});
            if (rng.Value() < 0.1f)
                o->transform.SetLocalScale({rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f), 1});
            o->AddComponent<PairLog>();
            AddShape(o);
            if (rng.Value() < 0.15f)
                AddShape(o);
            if (rng.Value() < 0.1f) {
                auto* body = o->AddComponent<Rigidbody2D>();
                body->bodyType = RigidbodyType2D::Kinematic;
                Object* child = world.CreateObject("Child" + std::to_string(i));
                child->SetParent(o, false);
                child->transform.SetLocalPosition({rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), 0});
                child->AddComponent<PairLog>();
                AddShape(child);
            }
            if (rng.Value() < 0.03f)
                all.back()->SetEnabled(false);
        }
        for (int i = 0; i < 3; ++i) {
            Object* room = world.CreateObject("Room" + std::to_string(i));
            room->AddComponent<PairLog>();
            auto* box = room->AddComponent<BoxCollider2D>();
            box->size = {rng.Range(20.0f, 60.0f), rng.Range(10.0f, 40.0f)};
            box->isTrigger = true;
            all.push_back(box);
        }
    }

    /// Moves some top-level objects by script, as game code does between steps.
    void Shuffle()
    {
        for (int i = 0; i < 200; ++i) {
            Object* o = world.Find("C" + std::to_string(rng.Range(0, 800)));
            if (o && !o->Parent())
                o->transform.SetLocalPosition({rng.Range(-30.0f, 30.0f), rng.Range(-20.0f, 20.0f), 0});
        }
    }

    /// Runs one physics step and returns what was heard.
    std::vector<std::string> Step()
    {
        world.MakeCurrent();
        Heard().clear();
        runner.Frames(1);
        return Heard();
    }
};

TEST(BroadPhaseWorld, TriggerEventsOfARandomThousandColliderSceneMatchEveryPairTested)
{
    RandomRoom grid(true), everyPair(false);
    grid.Build();
    std::vector<std::string> gridFirst = grid.Step();
    const size_t expectedPairs = ReferencePairCount(grid.all);
    everyPair.Build();
    ASSERT_GE(grid.all.size(), 1000u);
    ASSERT_GT(expectedPairs, 500u); // crowded enough to mean something
    EXPECT_EQ(gridFirst, everyPair.Step());
    // Both sides of each pair hear it; a child's shape is also heard by its body's object.
    EXPECT_GE(gridFirst.size(), 2 * expectedPairs);

    // Objects moved by script between steps: the next step indexes the new places (enters, stays and exits).
    grid.Shuffle();
    everyPair.Shuffle();
    std::vector<std::string> gridSecond = grid.Step();
    EXPECT_EQ(gridSecond, everyPair.Step());
    EXPECT_NE(std::count_if(gridSecond.begin(), gridSecond.end(), [](const std::string& e) { return e.ends_with(":exit"); }), 0);
}

TEST(BroadPhaseWorld, TriggerEventsMatchEveryPairTestedStepAfterStepWhileTheSceneChanges)
{
    // Pairs of colliders that did not change keep what the step before found; each kind of change must make
    // its pairs be looked at again: moves, trigger flags, colliders and objects switched off and on, bodies
    // that come and go (a body's own colliders never pair), shape edits, re-parenting and destroys.
    RandomRoom grid(true, 31), everyPair(false, 31);
    grid.Build();
    everyPair.Build();
    // Changes that leave the world's structure as it is (so unchanged pairs carry over), and ones that do not.
    auto change = [](RandomRoom& room, bool structural) {
        RandomGenerator& g = room.rng;
        World& w = room.world;
        for (int i = 0; i < 40; ++i) {
            Object* o = w.Find("C" + std::to_string(g.Range(0, 800)));
            const int what = g.Range(0, 5);
            if (!o)
                continue;
            Collider2D* c = o->GetComponent<Collider2D>();
            if (!structural) {
                if (what == 0)
                    o->transform.Translate({g.Range(-0.5f, 0.5f), g.Range(-0.5f, 0.5f), 0});
                else if (what == 1 && c)
                    c->isTrigger = !c->isTrigger;
                else if (what == 2 && c)
                    c->SetEnabled(!c->IsEnabled());
                else if (auto* box = o->GetComponent<BoxCollider2D>()) {
                    box->size = {g.Range(0.1f, 4.0f), g.Range(0.1f, 4.0f)};
                    box->MarkShapeDirty();
                }
            } else if (what == 0) {
                o->SetActive(false);
            } else if (what == 1) {
                if (auto* body = o->GetComponent<Rigidbody2D>())
                    w.DestroyImmediate(body);
                else
                    o->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
            } else if (what == 2) {
                Object* other = w.Find("C" + std::to_string(g.Range(0, 800)));
                if (other && other != o && !other->IsChildOf(o))
                    o->SetParent(other, true);
            } else if (what == 3) {
                w.DestroyImmediate(o);
            } else {
                w.Destroy(o);
            }
        }
        // Objects switched off come back later, with whatever changed around them meanwhile.
        if (structural)
            for (Object* o : w.AllObjects(true))
                if (!o->ActiveSelf() && g.Value() < 0.3f)
                    o->SetActive(true);
    };
    size_t heard = 0, ends = 0;
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        std::vector<std::string> fromGrid = grid.Step();
        ASSERT_EQ(fromGrid, everyPair.Step());
        heard += fromGrid.size();
        ends += static_cast<size_t>(std::count_if(fromGrid.begin(), fromGrid.end(), [](const std::string& e) { return e.ends_with(":exit"); }));
        if (step % 4 != 3) { // and some steps with nothing changed
            change(grid, step % 4 == 1);
            change(everyPair, step % 4 == 1);
        }
    }
    EXPECT_GT(heard, 10000u);
    EXPECT_GT(ends, 100u);
}

TEST(BroadPhaseWorld, BodyContactsResolveExactlyAsWithEveryPairTested)
{
    // The same pile of dynamic circles on static boxes, solved with the grid and with every pair: bodies end
    // at the same places to the last bit.
    auto run = [](bool grid) {
        HeadlessRunner r{HeadlessSettings{.frameSeconds = 0.02f}};
        World& w = r.GetWorld();
        w.MakeCurrent();
        PhysicsWorld2D& p = PhysicsWorld2D::Of(w);
        p.useBroadPhase = grid;
        RandomGenerator g(99);
        for (int i = 0; i < 150; ++i) {
            Object* o = w.CreateObject("Ledge" + std::to_string(i));
            o->transform.SetLocalPosition({g.Range(-20.0f, 20.0f), g.Range(-10.0f, 10.0f), 0});
            o->AddComponent<BoxCollider2D>()->size = {g.Range(0.5f, 4.0f), g.Range(0.2f, 1.0f)};
        }
        std::vector<Rigidbody2D*> bodies;
        std::vector<float> startY;
        for (int i = 0; i < 40; ++i) {
            Object* o = w.CreateObject("Ball" + std::to_string(i));
            o->transform.SetLocalPosition({g.Range(-20.0f, 20.0f), g.Range(-8.0f, 14.0f), 0});
            o->AddComponent<CircleCollider2D>()->radius = g.Range(0.2f, 0.6f);
            bodies.push_back(o->AddComponent<Rigidbody2D>());
            startY.push_back(o->transform.LocalPosition().y);
        }
        r.Frames(60);
        std::vector<Vec2> out;
        int stopped = 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            out.push_back(bodies[i]->GetPosition());
            // Free fall for 1.2 s drops about 7 units; a ball well above that landed on something.
            stopped += out.back().y > startY[i] - 5 ? 1 : 0;
        }
        EXPECT_GT(stopped, 5);
        return out;
    };
    std::vector<Vec2> withGrid = run(true);
    std::vector<Vec2> everyPair = run(false);
    ASSERT_EQ(withGrid.size(), everyPair.size());
    for (size_t i = 0; i < withGrid.size(); ++i) {
        EXPECT_EQ(withGrid[i].x, everyPair[i].x) << "ball " << i;
        EXPECT_EQ(withGrid[i].y, everyPair[i].y) << "ball " << i;
    }
}

namespace {

/// "object#k" for the k-th collider of its object, so results of two worlds built alike can be compared.
std::string Label(const Collider2D* c)
{
    if (!c)
        return "-";
    auto mine = c->GetObject().GetComponents<Collider2D>();
    return c->GetObject().name + "#" + std::to_string(std::find(mine.begin(), mine.end(), c) - mine.begin());
}

std::string Labels(const std::vector<Collider2D*>& cs)
{
    std::string out;
    for (auto* c : cs)
        out += Label(c) + " ";
    return out;
}

std::string Hits(const std::vector<RaycastHit2D>& hits)
{
    std::string out;
    for (const auto& h : hits)
        out += Label(h.collider) + "@" + std::to_string(h.distance) + "," + std::to_string(h.point.x) + "," + std::to_string(h.point.y) + " ";
    return out;
}

/// One query of each kind at a random place, with a random layer mask; the answers as text.
std::vector<std::string> AskEverything(PhysicsWorld2D& p, RandomGenerator& g)
{
    const float inf = std::numeric_limits<float>::infinity();
    const int masks[] = {LayerMask::AllLayers, 1 << 0, (1 << 1) | (1 << 3), 1 << 5, 0};
    std::vector<std::string> out;
    for (int i = 0; i < 40; ++i) {
        const Vec2 at{g.Range(-35.0f, 35.0f), g.Range(-25.0f, 25.0f)};
        const Vec2 dir{g.Range(-1.0f, 1.0f), g.Range(-1.0f, 1.0f)};
        const float r = g.Value() < 0.1f ? 0.0f : g.Range(0.0f, 4.0f);
        const float length = g.Value() < 0.3f ? inf : g.Range(0.0f, 30.0f);
        const int mask = masks[g.Range(0, 5)];
        std::vector<Collider2D*> few(3, nullptr);
        const int kept = p.OverlapCircleNonAlloc(at, r, few, mask);
        few.resize(static_cast<size_t>(kept));
        // A single-answer query gives the first of the sorted list.
        const std::vector<Collider2D*> points = p.OverlapPointAll(at, mask), circles = p.OverlapCircleAll(at, r, mask);
        EXPECT_EQ(Label(p.OverlapPoint(at, mask)), Label(points.empty() ? nullptr : points.front()));
        EXPECT_EQ(Label(p.OverlapCircle(at, r, mask)), Label(circles.empty() ? nullptr : circles.front()));
        out.push_back("point " + Labels(points) + "| " + Label(p.OverlapPoint(at, mask)));
        out.push_back("circle " + Labels(circles) + "| " + Label(p.OverlapCircle(at, r, mask)) + "| " + Labels(few));
        out.push_back("ray " + Hits(p.RaycastAll(at, dir, length, mask)) + "| " + Label(p.Raycast(at, dir, length, mask).collider));
        out.push_back("still " + Hits(p.RaycastAll(at, {0, 0}, length, mask)));
    }
    // Queries outside the room, with infinite sizes and with NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    out.push_back("far " + Labels(p.OverlapCircleAll({500, 500}, 1)) + Labels(p.OverlapPointAll({-500, 0})));
    out.push_back("huge " + Labels(p.OverlapCircleAll({0, 0}, inf)));
    out.push_back("nan " + Labels(p.OverlapCircleAll({nan, 0}, 1)) + Hits(p.RaycastAll({0, nan}, {1, 0})));
    out.push_back("across " + Hits(p.RaycastAll({-100, 0.5f}, {1, 0})) + Hits(p.RaycastAll({0, -100}, {0, 1}, 150)));
    return out;
}

} // namespace

TEST(BroadPhaseWorld, QueriesOfARandomRoomWithMovingCollidersMatchAPlainLoop)
{
    // Two worlds built and changed alike, one searching its index and one looping over every collider. Between
    // rounds of queries the game moves objects, turns and scales them, moves parents (their children's shapes
    // go along), re-parents, edits shapes, switches layers and colliders, destroys and adds objects, and steps.
    RandomRoom indexed(true, 77), loop(false, 77);
    indexed.Build();
    loop.Build();
    auto change = [](RandomRoom& room, int round) {
        RandomGenerator& g = room.rng;
        World& w = room.world;
        for (int i = 0; i < 60; ++i) {
            Object* o = w.Find("C" + std::to_string(g.Range(0, 800)));
            if (!o)
                continue;
            const int what = g.Range(0, 8);
            if (what == 0)
                o->transform.SetPosition({g.Range(-30.0f, 30.0f), g.Range(-20.0f, 20.0f), g.Range(-1.0f, 1.0f)});
            else if (what == 1)
                o->transform.Translate({g.Range(-0.05f, 0.05f), g.Range(-0.05f, 0.05f), 0}); // a small step
            else if (what == 2)
                o->transform.Rotate({0, 0, g.Range(0.0f, 90.0f)});
            else if (what == 3)
                o->transform.SetLocalScale({g.Range(0.3f, 3.0f), g.Range(0.3f, 3.0f), 1});
            else if (what == 4)
                o->layer = g.Range(0, 6);
            else if (what == 5) {
                if (auto* c = o->GetComponent<Collider2D>())
                    c->SetEnabled(!c->IsEnabled());
            } else if (what == 6) {
                if (auto* box = o->GetComponent<BoxCollider2D>()) {
                    box->size = {g.Range(0.1f, 6.0f), g.Range(0.1f, 6.0f)};
                    box->MarkShapeDirty();
                } else if (auto* circle = o->GetComponent<CircleCollider2D>()) {
                    circle->radius = g.Range(0.05f, 3.0f);
                    circle->MarkShapeDirty();
                }
            } else {
                Object* other = w.Find("C" + std::to_string(g.Range(0, 800)));
                if (other && other != o && !other->IsChildOf(o))
                    o->SetParent(g.Value() < 0.5f ? other : nullptr, g.Value() < 0.5f);
            }
        }
        if (round % 2 == 1) {
            for (int i = 0; i < 5; ++i)
                if (Object* o = w.Find("C" + std::to_string(g.Range(0, 800))))
                    w.DestroyImmediate(o);
            Object* added = w.CreateObject("Added" + std::to_string(round));
            added->transform.SetLocalPosition({g.Range(-30.0f, 30.0f), g.Range(-20.0f, 20.0f), 0});
            room.AddShape(added);
            added->SetActive(g.Value() < 0.7f);
        }
        room.Step();
    };
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RandomGenerator askIndexed(round), askLoop(round);
        std::vector<std::string> fromIndex = AskEverything(indexed.physics, askIndexed);
        std::vector<std::string> fromLoop = AskEverything(loop.physics, askLoop);
        ASSERT_EQ(fromIndex.size(), fromLoop.size());
        size_t nonEmpty = 0;
        for (size_t i = 0; i < fromIndex.size(); ++i) {
            EXPECT_EQ(fromIndex[i], fromLoop[i]) << "query " << i;
            nonEmpty += fromLoop[i].find('#') != std::string::npos ? 1 : 0;
        }
        EXPECT_GT(nonEmpty, fromLoop.size() / 5); // the queries find things
        change(indexed, round);
        change(loop, round);
    }
}

TEST(BroadPhaseWorld, TheIndexRebuildsOnlyTheEntriesOfCollidersThatMoved)
{
    RandomRoom room(true, 5);
    room.Build();
    PhysicsWorld2D& p = room.physics;
    p.OverlapPoint({0, 0});
    const uint64_t afterBuild = p.IndexUpdates();
    EXPECT_GE(afterBuild, room.all.size());

    // Nothing moved: the next queries and a step rebuild nothing.
    p.OverlapCircleAll({1, 1}, 2);
    room.Step();
    p.RaycastAll({-40, 0}, {1, 0});
    EXPECT_EQ(p.IndexUpdates(), afterBuild);

    // Moving a body's object takes its child's shape along: exactly their colliders are rebuilt.
    Object* parent = nullptr;
    for (int i = 0; i < 800 && !parent; ++i)
        if (Object* o = room.world.Find("C" + std::to_string(i)); o && !o->Children().empty())
            parent = o;
    ASSERT_NE(parent, nullptr);
    const size_t moved = parent->GetComponentsInChildren<Collider2D>(true).size();
    const Vec3 to = parent->transform.GetPosition() + Vec3{100, 0, 0};
    parent->transform.SetPosition(to);
    std::vector<Collider2D*> there = p.OverlapCircleAll({to.x, to.y}, 5);
    EXPECT_EQ(p.IndexUpdates(), afterBuild + moved);
    EXPECT_EQ(there.size(), moved - std::count_if(there.begin(), there.end(), [](Collider2D* c) { return !c->IsUsable(); }));
    for (Collider2D* c : parent->GetComponentsInChildren<Collider2D>())
        EXPECT_NE(std::find(there.begin(), there.end(), c), there.end()) << Label(c);
}

TEST(DynamicTree, BoxAndRayQueriesMatchAPlainLoopAsBoxesComeMoveAndGo)
{
    RandomGenerator rng(11);
    DynamicTree2D tree;
    std::vector<Rect> boxes;
    std::vector<int> proxies;
    auto randomBox = [&] {
        const float w = rng.Value() < 0.05f ? rng.Range(10.0f, 60.0f) : rng.Range(0.0f, 2.0f);
        const float h = rng.Value() < 0.05f ? rng.Range(10.0f, 60.0f) : rng.Range(0.0f, 2.0f);
        return Rect{rng.Range(-50.0f, 50.0f), rng.Range(-30.0f, 30.0f), w, h};
    };
    for (int i = 0; i < 1000; ++i) {
        boxes.push_back(randomBox());
        proxies.push_back(tree.Insert(boxes.back()));
    }
    // Balanced: a sorted insertion order or huge boxes do not make it a list.
    EXPECT_LE(tree.Height(), 24);
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 300; ++i) {
            const size_t k = static_cast<size_t>(rng.Range(0, static_cast<int>(boxes.size())));
            if (proxies[k] < 0)
                continue;
            if (i % 10 == 0) {
                tree.Remove(proxies[k]);
                proxies[k] = -1;
                continue;
            }
            // Small steps (mostly kept in the enlarged box) and jumps.
            Rect& b = boxes[k];
            b = i % 3 == 0 ? randomBox() : Rect{b.x + rng.Range(-0.1f, 0.1f), b.y + rng.Range(-0.1f, 0.1f), b.width, b.height};
            tree.Move(proxies[k], b);
        }
        for (int i = 0; i < 100; ++i) {
            boxes.push_back(randomBox());
            proxies.push_back(tree.Insert(boxes.back()));
        }
        EXPECT_LE(tree.Height(), 24);
        for (int q = 0; q < 100; ++q) {
            const Rect query{rng.Range(-60.0f, 60.0f), rng.Range(-40.0f, 40.0f), rng.Range(0.0f, 8.0f), rng.Range(0.0f, 8.0f)};
            std::vector<int> found, expected;
            tree.Query(query, [&](int proxy) { found.push_back(proxy); });
            std::sort(found.begin(), found.end());
            for (size_t k = 0; k < boxes.size(); ++k)
                if (proxies[k] >= 0 && Touch(query, boxes[k])) {
                    // Every box that touches is reported; what else is reported touches the enlarged box.
                    EXPECT_TRUE(std::binary_search(found.begin(), found.end(), proxies[k])) << "box " << k;
                    expected.push_back(proxies[k]);
                }
            for (int proxy : found)
                EXPECT_TRUE(Touch(query, tree.FatBox(proxy)));
            EXPECT_LT(found.size(), expected.size() + boxes.size() / 10); // enlarged boxes add a few, not everything

            const Vec2 o{rng.Range(-60.0f, 60.0f), rng.Range(-40.0f, 40.0f)};
            const Vec2 d = Vec2{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)}.Normalized();
            const float length = rng.Range(0.0f, 40.0f);
            std::vector<int> hit;
            tree.RayQuery(o, d, length, [&](int proxy) { hit.push_back(proxy); });
            std::sort(hit.begin(), hit.end());
            for (size_t k = 0; k < boxes.size(); ++k) {
                float t0, t1;
                if (proxies[k] >= 0 && ClipRayToBox(o, d, length, boxes[k], t0, t1)) {
                    EXPECT_TRUE(std::binary_search(hit.begin(), hit.end(), proxies[k])) << "ray misses box " << k;
                }
            }
        }
    }
}
