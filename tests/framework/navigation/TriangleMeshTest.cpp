// The large-map engine: its triangulation covers exactly the walkable area, and its routes are as long as the
// polygon engine's exact visibility-graph routes, with and without character evasion.
#include "tests/framework/navigation/NavFixture.h"
#include "tests/framework/navigation/RandomRooms.h"

#include "engine/physics/Physics2D.h"
#include "framework/navigation/NavigationEngine_TriangleMesh.h"
#include "framework/navigation/ConvexPolygons.h"
#include "framework/navigation/Triangulation.h"

#include <cmath>

namespace {

using Engine::Vec2;
using Engine::Vec3;

// Shoelace formula: sums the cross product of each corner with the next, the modulo closing the
// loop, and halves it. Counter-clockwise paths give a positive area, clockwise ones a negative.
// The square (0,0), (10,0), (10,10), (0,10) adds 0 + 100 + 100 + 0, so 200 / 2 = 100. An empty
// path gives 0. The products are taken in double so that float coordinates don't lose digits.
double SignedArea(const std::vector<Vec2>& path)
{
    double a = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec2 &p = path[i], &q = path[(i + 1) % path.size()];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return a / 2;
}

/// Walkable area of the triangulation, after checking every walkable triangle is counter-clockwise and
/// linked both ways with its neighbours.
double WalkableArea(const Vask::Triangulation& m)
{
    double area = 0;
    for (int t = 0; t < m.TriangleCount(); ++t) {
        const auto& tri = m.triangles[static_cast<size_t>(t)];
        // A negative n[k] means there is nothing across that edge. The link check comes before the
        // walkable test below, so unwalkable triangles have to be linked both ways too.
        for (int k = 0; k < 3; ++k)
            if (tri.n[k] >= 0) {
                const auto& u = m.triangles[static_cast<size_t>(tri.n[k])];
                EXPECT_TRUE(u.n[0] == t || u.n[1] == t || u.n[2] == t) << "triangle " << t;
            }
        if (!tri.walkable)
            continue;
        const auto &a = m.points[static_cast<size_t>(tri.v[0])], &b = m.points[static_cast<size_t>(tri.v[1])],
                   &c = m.points[static_cast<size_t>(tri.v[2])];
        // Cross product of two sides, which is twice the signed area. It is positive only for
        // counter-clockwise corners, so the check also rejects triangles squashed to zero area.
        const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(twice, 0) << "triangle " << t;
        area += twice / 2;
    }
    return area;
}

TEST(Triangulation, WalkableTrianglesCoverExactlyTheFilledPaths)
{
    using Paths = std::vector<std::vector<Vec2>>;
    struct Case {
        const char* name;
        Paths paths;
        double area;
    };
    const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Expected areas are worked out by hand. The comb is 10 by 5 less two notches 2 wide and 4
    // deep: 50 - 16 = 34. The overlapping squares share a 2 by 2 patch that must leave both of
    // them, hence 16 + 16 - 2 * 4 = 24. In the last case the triangle's corner (4,3) sits in the
    // middle of the square hole's right edge, so that edge has to be split there.
    const std::vector<Case> cases{
        {"square with a hole", {square, {{4, 2}, {6, 2}, {6, 8}, {4, 8}}}, 100 - 12},
        {"comb", {{{0, 0}, {10, 0}, {10, 5}, {8, 5}, {8, 1}, {6, 1}, {6, 5}, {4, 5}, {4, 1}, {2, 1}, {2, 5}, {0, 5}}}, 50 - 2 * 8},
        // Even-odd: where two paths overlap the area is carved out.
        {"overlapping squares", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{2, 2}, {6, 2}, {6, 6}, {2, 6}}}, 16 + 16 - 2 * 4},
        // A hole touching the outline along an edge, with corners on the outline's edges, and a repeated point.
        {"hole on the rim", {square, {{3, 0}, {5, 0}, {5, 0}, {5, 3}, {3, 3}}}, 100 - 6},
        {"hole corner on another hole's edge", {square, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, {{4, 3}, {6, 1}, {7, 4}}}, 100 - 4 - 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vask::Triangulation m;
        m.Build(c.paths);
        EXPECT_NEAR(WalkableArea(m), c.area, 1e-6);
    }
    // Random rooms: outline area minus the pillars'.
    for (uint32_t seed : {1u, 2u}) {
        Engine::RandomGenerator rng(seed);
        Paths paths(1);
        // The angle only grows, so the outline winds once counter-clockwise round the origin and
        // can't cross itself, however far the radius jumps between 37.5 and 50.
        for (int i = 0; i < 200; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 200;
            const float r = 50 * rng.Range(0.75f, 1.0f);
            paths[0].emplace_back(r * std::cos(a), r * std::sin(a));
        }
        double area = SignedArea(paths[0]);
        // Thirty pillars in six columns and five rows, 10 apart. None reaches more than 3 from its
        // centre along either axis, so two pillars can't overlap, and their areas can simply be
        // subtracted one by one.
        for (int h = 0; h < 30; ++h) {
            const Vec2 centre(-25 + 10 * static_cast<float>(h % 6), -25 + 10 * static_cast<float>(h / 6));
            std::vector<Vec2> pillar;
            for (int i = 0; i < 8; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / 8 + rng.Range(0.0f, 0.3f);
                pillar.emplace_back(centre.x + 3 * rng.Range(0.5f, 1.0f) * std::cos(a), centre.y + 3 * rng.Range(0.5f, 1.0f) * std::sin(a));
            }
            // Subtracting a signed area relies on the pillar winding the same way as the outline;
            // a clockwise pillar would add to the total instead.
            area -= SignedArea(pillar);
            paths.push_back(pillar);
        }
        Vask::Triangulation m;
        m.Build(paths);
        // The tolerance is relative, a thousandth of the expected area, because the room covers
        // thousands of square units, unlike the small shapes above.
        EXPECT_NEAR(WalkableArea(m), area, 1e-3 * area);
    }
}

/// The same points, triangles (corners, neighbours, path counts, marks) and walls.
void ExpectSameMesh(const Vask::Triangulation& a, const Vask::Triangulation& b)
{
    // The sizes are asserted first because the loops index b by a's count. A failed ASSERT leaves
    // only this helper, and the calling test carries on.
    ASSERT_EQ(a.points.size(), b.points.size());
    // Coordinates are compared with ==, without a tolerance, and index by index. Two meshes pass
    // only if their points were also added in the same order.
    for (size_t i = 0; i < a.points.size(); ++i)
        ASSERT_TRUE(a.points[i].x == b.points[i].x && a.points[i].y == b.points[i].y) << "point " << i;
    ASSERT_EQ(a.TriangleCount(), b.TriangleCount());
    for (size_t t = 0; t < a.triangles.size(); ++t) {
        const auto &x = a.triangles[t], &y = b.triangles[t];
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(x.v[k] == y.v[k] && x.n[k] == y.n[k] && x.c[k] == y.c[k]) << "triangle " << t;
        ASSERT_EQ(x.walkable, y.walkable) << "triangle " << t;
    }
    ASSERT_EQ(a.walls, b.walls);
}

/// Cells hold exactly the walkable triangles, and every edge of a cell in use (a patch leaves dissolved ones
/// unused) names the cell across it.
void ExpectCellsOf(const Vask::ConvexPolygons& cells, const Vask::Triangulation& m)
{
    ASSERT_EQ(cells.polygonOf.size(), m.triangles.size());
    // Marks cells that own at least one triangle. After a patch some cell numbers own none, and
    // their old edge entries are not worth checking.
    std::vector<char> used(static_cast<size_t>(cells.Count()), 0);
    for (size_t t = 0; t < m.triangles.size(); ++t) {
        ASSERT_EQ(cells.polygonOf[t] >= 0, m.triangles[t].walkable) << "triangle " << t;
        if (cells.polygonOf[t] >= 0)
            used[static_cast<size_t>(cells.polygonOf[t])] = 1;
    }
    // Edges of cell c occupy the slots from start[c] up to, but not including, start[c + 1].
    // Testing used[c] in the loop condition skips an unused cell before its first edge.
    for (int c = 0; c < cells.Count(); ++c)
        for (int j = cells.start[static_cast<size_t>(c)]; used[static_cast<size_t>(c)] && j < cells.start[static_cast<size_t>(c) + 1]; ++j) {
            // Each slot names the triangle the edge belongs to and which of its three sides it is.
            // Following that side's neighbour in the mesh gives the answer independently of the
            // stored nbrs.
            const int own = cells.edgeTriangle[static_cast<size_t>(j)];
            ASSERT_EQ(cells.polygonOf[static_cast<size_t>(own)], c) << "cell " << c;
            const int across = m.triangles[static_cast<size_t>(own)].n[cells.edgeIndex[static_cast<size_t>(j)]];
            // A side with no triangle across it and one with an unwalkable triangle across it both
            // count as a border, stored as -1.
            const int expected = across >= 0 && m.triangles[static_cast<size_t>(across)].walkable ? cells.polygonOf[static_cast<size_t>(across)] : -1;
            ASSERT_EQ(cells.nbrs[static_cast<size_t>(j)], expected) << "cell " << c << " edge " << j;
        }
}

TEST(Triangulation, ShapesCutInMarkTheMeshAsTheWholeMeshPassDoesAndRestoreLeavesNoTrace)
{
    // A room with pillars, and request after request of evasion shapes: apart, overlapping, over a pillar,
    // across the outline, around a pillar's corner, over several pillars.
    Engine::RandomGenerator rng(9);
    std::vector<std::vector<Vec2>> room(1);
    for (int i = 0; i < 120; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 120;
        room[0].emplace_back(40 * rng.Range(0.85f, 1.0f) * std::cos(a), 40 * rng.Range(0.85f, 1.0f) * std::sin(a));
    }
    // Pillars stand on a 4 by 4 grid, 12 apart. The outline is room[0], so pillar h is room[1 +
    // h], which is the indexing the requests below use.
    for (int h = 0; h < 16; ++h)
        room.push_back({{-24.0f + 12 * static_cast<float>(h % 4), -24.0f + 12 * static_cast<float>(h / 4)},
                        {-21.0f + 12 * static_cast<float>(h % 4), -24.0f + 12 * static_cast<float>(h / 4)},
                        {-22.5f + 12 * static_cast<float>(h % 4), -21.0f + 12 * static_cast<float>(h / 4)}});
    auto diamond = [](Vec2 c, float r) { return std::vector<Vec2>{{c.x, c.y + r}, {c.x + r, c.y}, {c.x, c.y - r}, {c.x - r, c.y}}; };
    Vask::Triangulation base;
    base.Build(room);
    Vask::ConvexPolygons baseCells;
    baseCells.Build(base);
    // One cut mesh and one set of cells serve all thirty requests, so anything a restore fails to
    // undo would show up in a later comparison. The base pair is only read.
    Vask::Triangulation cut = base;
    Vask::ConvexPolygons cells = baseCells;
    for (int request = 0; request < 30; ++request) {
        SCOPED_TRACE(request);
        std::vector<std::vector<Vec2>> shapes;
        const Vec2 c = rng.InsideUnitCircle() * 30;
        // Six kinds of request in turn, five of each. In kind 2 the diamond swallows a whole
        // pillar: measured from its centre, the pillar's corners lie |x| + |y| = 2, 3 and 2.5
        // away, all under the radius of 4. Kind 3 centres on an outline corner, so part of the
        // shape falls outside the room.
        switch (request % 6) {
        case 0: shapes = {diamond(c, 1.5f), diamond(rng.InsideUnitCircle() * 30, 2)}; break;
        case 1: shapes = {diamond(c, 1.5f), diamond(c + Vec2(1, 0.4f), 1.5f), diamond(c + Vec2(0.3f, -1.1f), 1.5f)}; break;
        case 2: shapes = {diamond(room[1 + request % 16][0] + Vec2(1, 1), 4)}; break;
        case 3: shapes = {diamond(room[0][static_cast<size_t>(request * 7) % 120], 3)}; break;
        case 4: shapes = {diamond(room[1 + request % 16][2], 0.8f)}; break;
        // Over four pillars and the floor between them, which no edge of the shape crosses.
        default: shapes = {diamond({-12.0f + 12 * static_cast<float>(request % 3), -12.0f + 12 * static_cast<float>(request % 2)}, 16)}; break;
        }
        // The reference result: a fresh copy of the base, cut with the same shapes but with
        // classifyWhole set. The reused mesh, cut without that flag, has to match it exactly.
        Vask::Triangulation whole = base;
        whole.classifyWhole = true;
        whole.AddPaths(shapes);
        // AddPaths fills these with what the cut touched, and Patch needs them, so the mesh must
        // be cut before its cells are patched.
        std::vector<int> changed, remarked;
        cut.AddPaths(shapes, &changed, &remarked);
        ExpectSameMesh(cut, whole);
        // The cells patched where the cut reached, on cells put back from the last request.
        cells.Patch(baseCells, cut, changed, remarked, base.TriangleCount());
        ExpectCellsOf(cells, cut);
        // The mesh goes back first and then the cells, each checked against the base before the
        // next request starts.
        cut.Restore(base);
        ExpectSameMesh(cut, base);
        cells.Restore(baseCells);
        ExpectCellsOf(cells, base);
        // ExpectCellsOf only asks that cells agree with the mesh, which another grouping of the
        // same triangles could do as well. Comparing the arrays themselves shows that the original
        // grouping is back.
        ASSERT_EQ(cells.nbrs, baseCells.nbrs);
        ASSERT_EQ(cells.start, baseCells.start);
    }
}

class TriangleMesh : public NavTest::NavWorld {
protected:
    // GoogleTest builds a new fixture for each test, so each test starts this sequence afresh from
    // seed 5, whatever order the tests run in.
    Engine::RandomGenerator rng{5};

    Vec2 PointOnArea(float radius)
    {
        // Draws points in the disc until one hits a collider on the navigation layer. The scene
        // must be loaded first and some of the disc must be covered, as the loop has no other way
        // out.
        for (;;) {
            Vec2 p = rng.InsideUnitCircle() * radius;
            if (Engine::Physics2D::OverlapPoint(p, 1 << NavTest::kNavLayer))
                return p;
        }
    }
    // A route doesn't contain its starting point, so that is passed separately and the first leg
    // is measured from it. An empty route has length 0, and z is ignored.
    static double Length(Vec2 from, const std::vector<Vec3>& route)
    {
        double length = 0;
        for (const Vec3& p : route) {
            length += std::hypot(double(p.x - from.x), double(p.y - from.y));
            from = {p.x, p.y};
        }
        return length;
    }
    /// Switches the scene to the other engine the way the product does: the settings' method, then a reset.
    void UseEngine(bool triangles)
    {
        // The class name is set for both engines, since the method alone decides whether it is
        // used. The reset must come after both settings for the manager to pick its engine from
        // them.
        Vask::SceneSettings& settings = *Vask::KickStarter::sceneSettings();
        settings.navigationMethod = triangles ? Vask::Vask_NavigationMethod::Custom : Vask::Vask_NavigationMethod::PolygonCollider;
        settings.customNavigationClass = "NavigationEngine_TriangleMesh";
        Manager().ResetEngine();
    }
};

TEST_F(TriangleMesh, ChosenByClassNameAndAsShortAsTheVisibilityGraphOnRandomRooms)
{
    // Has to be set before Load, as the engine is checked by its type name straight after loading.
    settingsFields = R"(, "navigationMethod": "Custom", "customNavigationClass": "NavigationEngine_TriangleMesh")";
    int requests = 0, bent = 0;
    for (auto [seed, vertices] : {std::pair{3u, 64}, std::pair{4u, 160}, std::pair{5u, 256}}) {
        SCOPED_TRACE(seed);
        NavTest::RandomRoom room = NavTest::MakeRandomRoom(seed, vertices);
        Load(room.meshCollider, R"("characterEvasion": 0, )" + room.holeList, room.holeObjects);
        ASSERT_EQ(Manager().navigationEngine->TypeName(), "NavigationEngine_TriangleMesh");
        std::vector<std::pair<Vec2, Vec2>> ends;
        std::vector<std::vector<Vec3>> routes;
        // The triangle engine answers all hundred requests first. The ends are kept so that the
        // polygon engine can be given the same ones after a single switch.
        for (int i = 0; i < 100; ++i) {
            ends.push_back({PointOnArea(room.innerRadius), PointOnArea(room.innerRadius)});
            routes.push_back(Route({ends.back().first.x, ends.back().first.y, 0}, {ends.back().second.x, ends.back().second.y, 0}));
            ASSERT_EQ(Engine().lastStatus == Vask::NavRouteStatus::Found || Engine().lastStatus == Vask::NavRouteStatus::Direct, true);
        }
        UseEngine(false);
        ASSERT_EQ(Manager().navigationEngine->TypeName(), "NavigationEngine_PolygonCollider");
        for (size_t i = 0; i < ends.size(); ++i) {
            const auto [a, b] = ends[i];
            const std::vector<Vec3> exact = Route({a.x, a.y, 0}, {b.x, b.y, 0});
            // Lengths are compared rather than corners, because two different routes can be
            // equally short.
            EXPECT_NEAR(Length(a, routes[i]), Length(a, exact), 1e-3) << "request " << i;
            // Every leg of the triangle route is in plain sight.
            Vec2 at = a;
            // The polygon engine is active by now, so its line test judges the triangle engine's
            // legs, rather than the engine that made them.
            for (const Vec3& p : routes[i]) {
                EXPECT_TRUE(Engine().IsLineClear(at, {p.x, p.y})) << "request " << i;
                at = {p.x, p.y};
            }
            ++requests;
            // An exact route of more than one point has at least one bend. More than half of the
            // 300 requests must be like that, or the test would mostly be comparing straight
            // lines.
            bent += exact.size() > 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(requests, 300);
    EXPECT_GT(bent, 150);
}

TEST_F(TriangleMesh, EvasionRoutesAreAsShortAsThePolygonEnginesAndTheCachedMeshStaysAsItWas)
{
    settingsFields = R"(, "navigationMethod": "Custom", "customNavigationClass": "NavigationEngine_TriangleMesh")";
    NavTest::RandomRoom room = NavTest::MakeRandomRoom(9, 96);
    std::string guards;
    Engine::RandomGenerator place(17);
    // Four guards with a collider of radius 2, kept within 0.7 of the inner radius so that they
    // stand where routes are likely to pass. They have their own generator, so placing them
    // doesn't shift the points drawn for the requests.
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = place.InsideUnitCircle() * room.innerRadius * 0.7f;
        guards += R"(,{"id": )" + std::to_string(70 + i) + R"(, "name": "Guard", "position": [)" + std::to_string(p.x) + "," +
                  std::to_string(p.y) + R"(, 0], "components": [{"$type": "CircleCollider2D", "radius": 2}, {"$type": "Char"}]})";
    }
    Load(room.meshCollider, R"("characterEvasion": 2, "characterEvasionPoints": 1, )" + room.holeList, room.holeObjects + guards);
    auto* triangles = dynamic_cast<Vask::NavigationEngine_TriangleMesh*>(&Engine());
    ASSERT_NE(triangles, nullptr);
    // Evasion cuts shapes into a mesh for a request. The count is taken before the first request
    // and compared after the sixtieth, so triangles left behind by any of them would show.
    const int cachedTriangles = triangles->meshes[0].TriangleCount();
    std::vector<std::pair<Vec2, Vec2>> ends;
    std::vector<std::vector<Vec3>> routes;
    for (int i = 0; i < 60; ++i) {
        ends.push_back({PointOnArea(room.innerRadius), PointOnArea(room.innerRadius)});
        routes.push_back(Route({ends.back().first.x, ends.back().first.y, 0}, {ends.back().second.x, ends.back().second.y, 0}));
    }
    EXPECT_EQ(triangles->meshes[0].TriangleCount(), cachedTriangles);
    UseEngine(false);
    int changed = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        const auto [a, b] = ends[i];
        const std::vector<Vec3> exact = Route({a.x, a.y, 0}, {b.x, b.y, 0});
        EXPECT_NEAR(Length(a, routes[i]), Length(a, exact), 1e-3) << "request " << i;
        // Routes the same ends once more without evasion and counts a change of length. If both
        // engines ignored the guards their lengths would still agree, and only this count would
        // reveal it. Evasion is switched back on for the next exact route.
        Mesh().characterEvasion = Vask::CharacterEvasion::None;
        changed += std::fabs(Length(a, Route({a.x, a.y, 0}, {b.x, b.y, 0})) - Length(a, exact)) > 1e-3 ? 1 : 0;
        Mesh().characterEvasion = Vask::CharacterEvasion::AllCharacters;
    }
    EXPECT_GT(changed, 0); // the guards lengthen some routes
}

} // namespace

namespace {

TEST_F(TriangleMesh, HandMadeRoomsGiveThePolygonEnginesRoutes)
{
    // The cases the line tests are hardest on: thin walls and a hairline, a line along an edge and through a
    // corner, a target in a hole and one outside, a start outside, equal detours, a hole sealed to the
    // outline, and an island no route reaches. The route's end, status and length match the polygon engine's (the corners
    // too, wherever no other route is as long).
    auto hole = [](int id, const std::string& points) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": "Hole", "components": [)" + NavTest::Polygon(points, false) + "]}";
    };
    // Each ID given to hole() must also stand in holeIds, because the polygonColliderHoles list is
    // built from those.
    struct Case {
        std::string outline, holes;
        std::vector<int> holeIds;
        Vec3 from, to;
    };
    const std::string square = NavTest::kSquare, lRoom = "[0,0],[10,0],[10,4],[4,4],[4,10],[0,10]";
    // In the first case the wall spans y 2 to 8 across a line at y 5.5, so the short way is over
    // the top, 2.5 up against 3.5 down. In the third the straight line reaches x = 4 at about y =
    // 6.96 and is 0.03 beyond the L's inner corner (4,4) when it gets down to y = 4, so the route
    // must bend there.
    const std::vector<Case> cases{
        {square, hole(60, "[4.3,2],[4.6,2],[4.6,8],[4.3,8]"), {60}, {2, 5.5f, 0}, {8, 5.5f, 0}},
        {square, hole(60, "[4.3,2],[4.301,2],[4.301,8],[4.3,8]"), {60}, {2, 5.5f, 0}, {8, 5.5f, 0}},
        {lRoom, "", {}, {3.97f, 9.9f, 0}, {4.07f, 0.1f, 0}},
        {lRoom, "", {}, {1, 9, 0}, {9, 1, 0}},
        {lRoom, "", {}, {0, 10, 0}, {4, 10, 0}},
        {square, hole(60, NavTest::kBlock), {60}, {2, 6, 0}, {5, 5, 0}},
        {square, hole(60, NavTest::kBlock), {60}, {2, 6, 0}, {12, 6.3f, 0}},
        {square, hole(60, NavTest::kBlock), {60}, {-2, 6, 0}, {8, 6, 0}},
        {square, hole(60, NavTest::kBlock), {60}, {2, 5, 0}, {8, 5, 0}},
        // A hole sealed to the outline along its bottom edge: no way along the seam under it.
        {square, hole(60, "[3,0],[5,0],[5,3],[3,3]"), {60}, {1, 1, 0}, {7, 1, 0}},
        {square, hole(60, "[3,0],[5,0],[5,3],[3,3]"), {60}, {1, 0, 0}, {7, 0, 0}},
        {square, hole(60, "[2,2],[8,2],[8,8],[2,8]") + "," + hole(61, "[4,4],[6,4],[6,6],[4,6]"), {60, 61}, {1, 1, 0}, {5, 5, 0}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        std::string ids;
        for (int id : c.holeIds)
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
        std::vector<Vec3> routes[2];
        Vask::NavRouteStatus status[2];
        // The flag is also the index: slot 1 holds the triangle engine's result and slot 0 the
        // polygon engine's. The scene is loaded anew for each, and empty settingsFields leave the
        // default engine in place.
        for (int triangles : {1, 0}) {
            settingsFields = triangles ? R"(, "navigationMethod": "Custom", "customNavigationClass": "NavigationEngine_TriangleMesh")" : "";
            Load(NavTest::Polygon(c.outline), R"("characterEvasion": 0, "polygonColliderHoles": [)" + ids + "]", c.holes);
            routes[triangles] = Route(c.from, c.to);
            status[triangles] = Engine().lastStatus;
        }
        // Even a target in a hole or on the island must give at least one point, which the back()
        // calls below read.
        ASSERT_FALSE(routes[1].empty());
        EXPECT_EQ(status[1], status[0]);
        EXPECT_NEAR(Length({c.from.x, c.from.y}, routes[1]), Length({c.from.x, c.from.y}, routes[0]), 1e-4);
        EXPECT_FLOAT_EQ(routes[1].back().x, routes[0].back().x);
        EXPECT_FLOAT_EQ(routes[1].back().y, routes[0].back().y);
    }
}

} // namespace
