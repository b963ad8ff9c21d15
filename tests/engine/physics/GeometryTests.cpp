/*
 * Checks the 2D shape code on bare coordinates, with no world or bodies. Shapes are built from one
 * or more closed outlines or from a circle, then asked about points, discs, rays, other shapes and
 * segments; the expected answers follow by hand from round coordinates. Large rings are built
 * twice, with and without the edge index, and both get the same queries, so that the plain scan
 * serves as the reference for the indexed path.
 */
#include "engine/physics/Geometry2D.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// A concave "U": 0..6 wide, 0..4 high, with a notch from x 2..4 down to y 1.
std::vector<Vec2> UShape() { return {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}}; }

// Both outlines run anticlockwise. The inner one must still cut a hole, so a point's status has to
// come from nesting and not from the direction of an outline.
Shape2D SquareWithHole()
{
    Shape2D s;
    s.SetPolygon({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}});
    return s;
}

// A many-sided ring so the grid index is built (and compared against a plain scan).
Shape2D Ring(int sides, bool useIndex)
{
    std::vector<Vec2> outer, inner;
    for (int i = 0; i < sides; ++i) {
        float a = 6.2831853f * i / sides;
        // The first vertex is not repeated at the end; SetPolygon has to close each outline with
        // an edge from the last vertex to the first.
        outer.push_back({10 * std::cos(a), 10 * std::sin(a)});
        inner.push_back({4 * std::cos(a), 4 * std::sin(a)});
    }
    Shape2D s;
    // Chosen before SetPolygon, so the setting is already in place when the edges arrive.
    s.edges.useIndex = useIndex;
    s.SetPolygon({outer, inner});
    return s;
}

} // namespace

TEST(Geometry2D, PointInConcaveAndHoledPolygons)
{
    Shape2D u;
    u.SetPolygon({UShape()});
    struct Case { Vec2 p; bool in; };
    // The two arms and the foot are inside; {3, 3} lies within the U's bounding box but in the
    // notch, so a box test alone would get it wrong.
    for (Case c : {Case{{1, 3}, true}, {{3, 3}, false}, {{3, 0.5f}, true}, {{5, 3.9f}, true}, {{7, 1}, false}, {{-0.1f, 2}, false}})
        EXPECT_EQ(u.ContainsPoint(c.p), c.in) << c.p.x << "," << c.p.y;
    Shape2D holed = SquareWithHole();
    EXPECT_TRUE(holed.ContainsPoint({1, 1}));
    EXPECT_FALSE(holed.ContainsPoint({5, 5})); // inside the hole
    EXPECT_TRUE(holed.ContainsPoint({8, 5}));
    // On an edge (outer and hole) counts as inside, including vertices.
    EXPECT_TRUE(holed.ContainsPoint({0, 5}));
    EXPECT_TRUE(holed.ContainsPoint({10, 10}));
    EXPECT_TRUE(holed.ContainsPoint({3, 5}));
    EXPECT_TRUE(u.ContainsPoint({3, 1})); // bottom of the notch
}

TEST(Geometry2D, CircleOverlapInsideAHoleOnlyNearItsEdge)
{
    Shape2D holed = SquareWithHole();
    EXPECT_FALSE(holed.OverlapsCircle({5, 5}, 0.5f));
    EXPECT_TRUE(holed.OverlapsCircle({5, 5}, 2.0f)); // reaches the hole's edge at distance 2
    EXPECT_TRUE(holed.OverlapsCircle({5, 3.4f}, 0.5f));
    EXPECT_TRUE(holed.OverlapsCircle({-0.4f, 5}, 0.5f));
    EXPECT_FALSE(holed.OverlapsCircle({-0.6f, 5}, 0.5f));
    // The nearest edge is 1 away, so this overlap can't be found by edge distance: the disc's
    // centre must be tested for containment as well.
    EXPECT_TRUE(holed.OverlapsCircle({1, 1}, 0.01f)); // small disc in the fill
}

TEST(Geometry2D, RaycastFirstCrossingStartInsideAndZeroLength)
{
    Shape2D holed = SquareWithHole();
    ShapeHit h;
    // From the hole's centre, rightwards: the hole's edge at x = 7.
    ASSERT_TRUE(holed.Raycast({5, 5}, {1, 0}, 100, h));
    EXPECT_FLOAT_EQ(h.distance, 2);
    EXPECT_FLOAT_EQ(h.point.x, 7);
    // The normal faces out of the fill, here back into the hole, so it opposes the ray.
    EXPECT_FLOAT_EQ(h.normal.x, -1);
    // From outside: the outer edge.
    ASSERT_TRUE(holed.Raycast({-5, 5}, {1, 0}, 100, h));
    EXPECT_FLOAT_EQ(h.distance, 5);
    EXPECT_FLOAT_EQ(h.normal.x, -1);
    // Too short to reach.
    EXPECT_FALSE(holed.Raycast({-5, 5}, {1, 0}, 4.9f, h));
    // Starting in the fill: a hit at the origin, distance 0.
    ASSERT_TRUE(holed.Raycast({1, 1}, {0, 1}, 10, h));
    EXPECT_EQ(h.distance, 0);
    EXPECT_EQ(h.point, (Vec2{1, 1}));
    // A zero direction is a point query.
    EXPECT_TRUE(holed.Raycast({1, 1}, {0, 0}, 0, h));
    EXPECT_FALSE(holed.Raycast({5, 5}, {0, 0}, 0, h));
    // Circles: from outside and from inside.
    Shape2D c;
    c.SetCircle({0, 0}, 1);
    ASSERT_TRUE(c.Raycast({-3, 0}, {1, 0}, 10, h));
    EXPECT_FLOAT_EQ(h.distance, 2);
    EXPECT_FLOAT_EQ(h.normal.x, -1);
    ASSERT_TRUE(c.Raycast({0.2f, 0}, {1, 0}, 10, h));
    EXPECT_EQ(h.distance, 0);
}

TEST(Geometry2D, IndexedQueriesMatchAPlainScanAndVisitFewerEdges)
{
    Shape2D indexed = Ring(512, true), scan = Ring(512, false);
    // 512 sides on each of two outlines, closing edges included.
    ASSERT_EQ(indexed.edges.EdgeCount(), 1024);
    for (int i = 0; i < 400; ++i) {
        // Multiplying by large primes and taking the remainder scatters the points but gives the
        // same ones on every run. They range from -12 to 11.99 on both axes, past the outer radius
        // of 10, so that hole, fill and outside are all sampled.
        Vec2 p{-12 + (i * 7919 % 2400) / 100.0f, -12 + (i * 104729 % 2400) / 100.0f};
        ASSERT_EQ(indexed.ContainsPoint(p), scan.ContainsPoint(p)) << p.x << "," << p.y;
        ASSERT_EQ(indexed.OverlapsCircle(p, 0.3f), scan.OverlapsCircle(p, 0.3f));
        Vec2 dir = Vec2{std::cos(i * 0.7f), std::sin(i * 0.7f)};
        ShapeHit a, b;
        bool ha = indexed.Raycast(p, dir, 30, a), hb = scan.Raycast(p, dir, 30, b);
        ASSERT_EQ(ha, hb);
        if (ha) {
            ASSERT_NEAR(a.distance, b.distance, 1e-4f);
        }
    }
    // Both counters cover the same 400 rounds of queries. Matching answers alone would also pass
    // if the index were never used; this fails unless it saves over nine tenths of the edge tests.
    EXPECT_LT(indexed.edges.edgeTests * 10, scan.edges.edgeTests);
}

TEST(Geometry2D, ShapeOverlapAndContacts)
{
    Shape2D holed = SquareWithHole(), inHole, across, circle;
    inHole.SetPolygon({{{4, 4}, {6, 4}, {6, 6}, {4, 6}}});
    across.SetPolygon({{{6, 4}, {8, 4}, {8, 6}, {6, 6}}});
    EXPECT_FALSE(holed.Overlaps(inHole));
    EXPECT_TRUE(holed.Overlaps(across));
    circle.SetCircle({5, 5}, 1);
    EXPECT_FALSE(holed.Overlaps(circle));
    EXPECT_TRUE(inHole.Overlaps(circle));

    Manifold m;
    // A box sunk 0.1 into a floor segment is pushed up.
    ASSERT_TRUE(CollideConvex({{-0.5f, -0.1f}, {0.5f, -0.1f}, {0.5f, 0.9f}, {-0.5f, 0.9f}}, {{-5, 0}, {5, 0}}, m));
    // The normal points from the first shape towards the second, so the box has to move against it
    // to get free.
    EXPECT_NEAR(m.normal.y, -1, 1e-5f);
    EXPECT_NEAR(m.penetration, 0.1f, 1e-5f);
    ASSERT_TRUE(CollideCircleConvex({0, 0.4f}, 0.5f, {{-5, -1}, {5, -1}, {5, 0}, {-5, 0}}, m));
    EXPECT_NEAR(m.normal.y, -1, 1e-5f);
    EXPECT_NEAR(m.penetration, 0.1f, 1e-5f);
    EXPECT_FALSE(CollideCircles({0, 0}, 1, {3, 0}, 1, m));
    EXPECT_TRUE(IsConvex({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_FALSE(IsConvex(UShape()));
}

TEST(Geometry2D, SegmentInsideCrossesNoEdgeAndLeavesNoShape)
{
    Shape2D u;
    u.SetPolygon({UShape()});
    Shape2D holed = SquareWithHole();
    // The two squares share the edge x = 5. A segment from {1, 1} to {9, 4} crosses it at y = 2.5
    // and stays covered by the pair, while one to {9, 6} leaves through the top at x = 7.4.
    Shape2D left, right;
    left.SetPolygon({{{0, 0}, {5, 0}, {5, 5}, {0, 5}}});
    right.SetPolygon({{{5, 0}, {10, 0}, {10, 5}, {5, 5}}});
    const float tol = 1e-5f;
    struct Case {
        const char* what;
        std::vector<const Shape2D*> shapes;
        Vec2 a, b;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"inside the U's foot", {&u}, {0.5f, 0.5f}, {5.5f, 0.5f}, true},
        {"across the notch", {&u}, {1, 3}, {5, 3}, false},
        {"corner to corner over the notch's floor", {&u}, {2, 1}, {4, 1}, true},
        {"along the outline", {&u}, {0, 0}, {6, 0}, true},
        {"touching the notch's corner", {&u}, {1, 2}, {3, 0}, true},
        {"through the notch's corner into it", {&u}, {1, 0}, {3, 2}, false},
        {"from outside", {&u}, {-1, 2}, {1, 2}, false},
        {"wholly outside, parallel to an edge", {&u}, {0, -1}, {6, -1}, false},
        {"over the hole", {&holed}, {1, 5}, {9, 5}, false},
        {"along the hole's side", {&holed}, {3, 1}, {3, 9}, true},
        {"hole corner to hole corner inside it", {&holed}, {3, 3}, {7, 7}, false},
        {"hole corner to outline corner", {&holed}, {3, 3}, {0, 0}, true},
        {"ends a hair outside the edge they lie on", {&holed}, {-tol / 4, 1}, {10 + tol / 4, 1}, true},
        {"from one square into the one beside it", {&left, &right}, {1, 1}, {9, 4}, true},
        {"from a square out of both", {&left, &right}, {1, 1}, {9, 6}, false},
        {"zero length inside", {&u}, {1, 1}, {1, 1}, true},
        {"zero length in the notch", {&u}, {3, 3}, {3, 3}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentInside(c.shapes, c.a, c.b, tol), c.inside) << c.what;
        EXPECT_EQ(SegmentInside(c.shapes, c.b, c.a, tol), c.inside) << c.what << " (reversed)";
    }
}

TEST(Geometry2D, SegmentInsideWithTheGridMatchesAPlainScan)
{
    Shape2D indexed = Ring(512, true), scan = Ring(512, false);
    int inside = 0;
    for (int i = 0; i < 400; ++i) {
        Vec2 a{-10 + (i * 7919 % 2000) / 100.0f, -10 + (i * 104729 % 2000) / 100.0f};
        Vec2 b{-10 + (i * 3571 % 2000) / 100.0f, -10 + (i * 1299709 % 2000) / 100.0f};
        bool viaGrid = SegmentInside({&indexed}, a, b, 1e-5f);
        ASSERT_EQ(viaGrid, SegmentInside({&scan}, a, b, 1e-5f)) << a.x << "," << a.y << " → " << b.x << "," << b.y;
        inside += viaGrid ? 1 : 0;
    }
    // Agreement would prove little if nearly every segment gave the same answer, so both outcomes
    // have to be common among the 400.
    EXPECT_GT(inside, 20);
    EXPECT_LT(inside, 380);
}
