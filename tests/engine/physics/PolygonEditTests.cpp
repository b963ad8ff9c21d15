// A polygon collider whose last paths come and go (as a walkable floor's holes do) answers every query as a
// polygon built afresh from the same paths would, and keeps the index of the paths before them.
#include "engine/core/Headless.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/ShapeColliders2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<Vec2> Ngon(Vec2 centre, float radius, int sides, float turn = 0)
{
    std::vector<Vec2> out;
    for (int i = 0; i < sides; ++i) {
        const float a = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return out;
}

std::vector<Vec2> Diamond(Vec2 c, float r) { return {{c.x, c.y + r}, {c.x + r, c.y}, {c.x, c.y - r}, {c.x - r, c.y}}; }

class PolygonEdits : public ::testing::Test {
protected:
    HeadlessRunner runner{HeadlessSettings{.frameSeconds = 0.02f}};
    World& world = runner.GetWorld();
    PhysicsWorld2D& physics = PhysicsWorld2D::Of(world);
    PolygonCollider2D* floor = nullptr;
    RandomGenerator rng{5};

    PolygonEdits()
    {
        world.MakeCurrent();
        Object* o = world.CreateObject("Floor");
        o->transform.SetLocalPosition({1, 2, 0});
        floor = o->AddComponent<PolygonCollider2D>();
        // A 64-sided room with nine pillars: enough edges for the grid index.
        floor->SetPath(0, Ngon({0, 0}, 10, 64));
        for (int i = 0; i < 9; ++i)
            floor->SetPath(1 + i, Ngon({-5.0f + 5.0f * static_cast<float>(i % 3), -5.0f + 5.0f * static_cast<float>(i / 3)}, 1, 6, 0.2f));
    }

    /// The same paths in a collider of their own, at the same place.
    const Shape2D& Fresh()
    {
        Object* o = world.CreateObject("Fresh");
        o->transform.SetLocalPosition({1, 2, 0});
        o->layer = 1;
        auto* fresh = o->AddComponent<PolygonCollider2D>();
        fresh->SetPathCount(0);
        for (int i = 0; i < floor->GetPathCount(); ++i)
            fresh->SetPath(i, floor->GetPath(i));
        return fresh->WorldShape();
    }

    /// Points, circles, rays and segments over the room and beyond it, answered alike by both shapes.
    void ExpectSameAnswers(const Shape2D& edited, const Shape2D& fresh)
    {
        ASSERT_EQ(edited.edges.EdgeCount(), fresh.edges.EdgeCount());
        EXPECT_EQ(edited.Bounds().x, fresh.Bounds().x);
        EXPECT_EQ(edited.Bounds().YMax(), fresh.Bounds().YMax());
        for (int i = 0; i < 600; ++i) {
            const Vec2 p = Vec2{1, 2} + rng.InsideUnitCircle() * 13;
            ASSERT_EQ(edited.ContainsPoint(p), fresh.ContainsPoint(p)) << p.x << "," << p.y;
            ASSERT_EQ(edited.OverlapsCircle(p, 0.4f), fresh.OverlapsCircle(p, 0.4f)) << p.x << "," << p.y;
            const Vec2 dir{std::cos(static_cast<float>(i)), std::sin(static_cast<float>(i))};
            ShapeHit a, b;
            const bool ha = edited.Raycast(p, dir, 30, a), hb = fresh.Raycast(p, dir, 30, b);
            ASSERT_EQ(ha, hb) << p.x << "," << p.y;
            if (ha) {
                ASSERT_NEAR(a.distance, b.distance, 1e-5f);
            }
            const Vec2 q = Vec2{1, 2} + rng.InsideUnitCircle() * 13;
            ASSERT_EQ(SegmentInside({&edited}, p, q, 1e-5f), SegmentInside({&fresh}, p, q, 1e-5f))
                << p.x << "," << p.y << " to " << q.x << "," << q.y;
        }
    }
};

TEST_F(PolygonEdits, HolesAddedReplacedAndDroppedAtTheEndAnswerAsAFreshPolygonAndKeepTheIndex)
{
    const int built = floor->WorldShape().edges.BuiltEdgeCount();
    ASSERT_EQ(built, 64 + 9 * 6);
    // World points: the floor sits at (1, 2).
    const Vec2 vertex = floor->GetPath(0)[5];
    struct Step {
        std::string what;
        std::function<void()> edit;
        bool indexKept;
    };
    const std::vector<Step> steps = {
        {"a hole on open floor", [&] { floor->SetPath(10, Diamond({2.5f, 0}, 1)); }, true},
        {"a hole over the first one (their overlap is floor again)", [&] { floor->SetPath(11, Diamond({3.2f, 0.3f}, 1)); }, true},
        {"a hole across the outline (its outer part is filled)", [&] { floor->SetPath(12, Diamond({9.8f, 0}, 1.5f)); }, true},
        {"a hole centred on an outline vertex", [&] { floor->SetPath(13, Diamond(vertex, 0.8f)); }, true},
        {"a hole over a pillar", [&] { floor->SetPath(14, Diamond({0, 0}, 1.2f)); }, true},
        {"the last hole replaced", [&] { floor->SetPath(14, Diamond({-2.5f, 2.5f}, 0.7f)); }, true},
        {"the same points again", [&] { floor->SetPath(13, Diamond(vertex, 0.8f)); }, true},
        {"the last three dropped", [&] { floor->SetPathCount(12); }, true},
        {"all of them dropped", [&] { floor->SetPathCount(10); }, true},
        {"a pillar changed", [&] { floor->SetPath(3, Ngon({0, -5}, 1.5f, 6)); }, false},
        {"a hole after the change", [&] { floor->SetPath(10, Diamond({-2.5f, -2.5f}, 1)); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        const Shape2D& edited = floor->WorldShape();
        ExpectSameAnswers(edited, Fresh());
        // Edits after the last path the index holds leave it alone; one before it builds everything again.
        if (step.indexKept)
            EXPECT_LE(edited.edges.BuiltEdgeCount(), built + 12);
        else
            EXPECT_EQ(edited.edges.BuiltEdgeCount(), edited.edges.EdgeCount());
    }
}

TEST_F(PolygonEdits, PhysicsQueriesSeeAddedHolesAndTheirBoundsAndManyHolesAreIndexedAgain)
{
    // The fresh copies made for comparison stand on another layer; these queries ask for the floor's.
    const int mask = 1 << 0;
    // A point just outside the outline is off the floor until a hole across the outline fills it (the floor
    // stands at (1, 2)).
    const Vec2 outside{1 + 10.3f, 2};
    ASSERT_EQ(physics.OverlapPoint(outside, mask), nullptr);
    floor->SetPath(10, Diamond({10.3f, 0}, 1));
    EXPECT_EQ(physics.OverlapPoint(outside, mask), floor);
    EXPECT_EQ(physics.OverlapPoint({1 + 10.8f, 2 + 0.6f}, mask), nullptr); // beyond the diamond
    EXPECT_EQ(physics.OverlapPoint({1 + 9.8f, 2}, mask), nullptr);         // inside both: a hole
    floor->SetPathCount(10);
    EXPECT_EQ(physics.OverlapPoint(outside, mask), nullptr);
    EXPECT_EQ(physics.OverlapPoint({1 + 9.8f, 2}, mask), floor);

    // Forty small holes are more than the appended ones kept beside the grid: the grid takes them in.
    for (int i = 0; i < 40; ++i)
        floor->SetPath(10 + i, Diamond({-6.5f + 0.33f * static_cast<float>(i), 7.0f}, 0.12f));
    const Shape2D& edited = floor->WorldShape();
    EXPECT_GT(edited.edges.BuiltEdgeCount(), 64 + 9 * 6 + 12);
    ExpectSameAnswers(edited, Fresh());
    EXPECT_EQ(physics.OverlapPoint({1 - 6.5f, 2 + 7.0f}, mask), nullptr);
    EXPECT_EQ(physics.OverlapPoint({1 - 6.5f + 0.165f, 2 + 7.0f}, mask), floor);

    // Moving the floor builds its shape again where it now stands.
    floor->GetObject().transform.SetLocalPosition({0, 0, 0});
    EXPECT_EQ(floor->WorldShape().edges.BuiltEdgeCount(), floor->WorldShape().edges.EdgeCount());
    EXPECT_EQ(physics.OverlapPoint({-6.5f, 7.0f}, mask), nullptr);
    EXPECT_EQ(physics.OverlapPoint({-6.5f, 7.5f}, mask), floor);
}

} // namespace
