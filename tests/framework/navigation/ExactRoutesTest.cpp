// Routes on random concave rooms with holes: the shortest path through the walkable area (against a plain
// visibility graph written here), never entering an obstacle, and with character evasion the same routes as
// a full rebuild of the graph.
#include "tests/framework/navigation/NavFixture.h"
#include "tests/framework/navigation/RandomRooms.h"

#include "engine/physics/Physics2D.h"
#include "framework/characters/Char.h"

#include <cmath>
#include <limits>

namespace {

using Engine::Vec2;
using Engine::Vec3;

double Cross(Vec2 o, Vec2 a, Vec2 b) { return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x); }

/// The walkable area as plain edge lists: the outline and every hole, world space.
struct PlainArea {
    std::vector<std::pair<Vec2, Vec2>> edges;

    explicit PlainArea(const Engine::PolygonCollider2D& poly)
    {
        for (int p = 0; p < poly.GetPathCount(); ++p) {
            const auto& path = poly.GetPath(p);
            for (size_t i = 0; i < path.size(); ++i)
                edges.emplace_back(path[i], path[(i + 1) % path.size()]);
        }
    }
    bool Inside(Vec2 p) const
    {
        bool in = false;
        for (auto [a, b] : edges)
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
                in = !in;
        return in;
    }
    /// In general position (no three points on a line), a segment between vertices or interior points is clear
    /// when it is an edge, or no edge crosses it strictly and its middle is inside.
    bool Clear(Vec2 a, Vec2 b) const
    {
        for (auto [p, q] : edges)
            if ((p == a && q == b) || (p == b && q == a))
                return true; // along an edge
        for (auto [p, q] : edges) {
            double d1 = Cross(a, b, p), d2 = Cross(a, b, q), d3 = Cross(p, q, a), d4 = Cross(p, q, b);
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                return false;
        }
        return Inside((a + b) * 0.5f);
    }
    /// Length of the shortest path from a to b over the vertices (infinity when none).
    double ShortestLength(Vec2 a, Vec2 b) const
    {
        std::vector<Vec2> nodes{a, b};
        for (auto [p, q] : edges)
            nodes.push_back(p);
        const size_t n = nodes.size();
        std::vector<double> dist(n, std::numeric_limits<double>::infinity());
        std::vector<char> done(n, 0);
        dist[0] = 0;
        for (size_t round = 0; round < n; ++round) {
            size_t u = n;
            for (size_t i = 0; i < n; ++i)
                if (!done[i] && (u == n || dist[i] < dist[u]))
                    u = i;
            if (u == n || !std::isfinite(dist[u]))
                break;
            done[u] = 1;
            for (size_t v = 0; v < n; ++v)
                if (!done[v] && Clear(nodes[u], nodes[v]))
                    dist[v] = std::min(dist[v], dist[u] + std::hypot(double(nodes[u].x - nodes[v].x), double(nodes[u].y - nodes[v].y)));
        }
        return dist[1];
    }
};

/// The same way points, exactly.
void ExpectSameRoute(const std::vector<Vec3>& route, const std::vector<Vec3>& reference, int request)
{
    ASSERT_EQ(route.size(), reference.size()) << "request " << request;
    for (size_t i = 0; i < route.size(); ++i) {
        EXPECT_EQ(route[i].x, reference[i].x) << "request " << request << " point " << i;
        EXPECT_EQ(route[i].y, reference[i].y) << "request " << request << " point " << i;
    }
}

class ExactRoutes : public NavTest::NavWorld {
protected:
    Engine::RandomGenerator rng{31};

    /// A random point of the walkable area.
    Vec2 PointOnArea(const PlainArea& area, float radius)
    {
        for (;;) {
            Vec2 p = rng.InsideUnitCircle() * radius;
            if (area.Inside(p))
                return p;
        }
    }
    /// Guards standing at the given places with circles of the given radius, as scene objects.
    static std::string GuardsAt(const std::vector<Vec2>& places, float circle)
    {
        std::string out;
        for (size_t i = 0; i < places.size(); ++i)
            out += R"(,{"id": )" + std::to_string(70 + i) + R"(, "name": "Guard", "position": [)" + std::to_string(places[i].x) + "," +
                   std::to_string(places[i].y) + R"(, 0], "components": [{"$type": "CircleCollider2D", "radius": )" + std::to_string(circle) +
                   R"(}, {"$type": "Char"}]})";
        return out;
    }
    /// Guards with 1-unit circles at random places on the area, as scene objects.
    std::string Guards(const PlainArea& area, float radius, int count)
    {
        std::vector<Vec2> places;
        for (int i = 0; i < count; ++i)
            places.push_back(PointOnArea(area, radius));
        return GuardsAt(places, 1);
    }
    /// One request with the cached graph reused and again with the whole graph built, which must give the
    /// same route; true when evasion changed it (the request with evasion off goes another way).
    bool EvadedAsByAFullRebuild(Vec2 a, Vec2 b, int request)
    {
        Engine().reuseGraphWithEvasion = true;
        const std::vector<Vec3> reused = Route({a.x, a.y, 0}, {b.x, b.y, 0});
        Engine().reuseGraphWithEvasion = false;
        const std::vector<Vec3> rebuilt = Route({a.x, a.y, 0}, {b.x, b.y, 0});
        Engine().reuseGraphWithEvasion = true;
        ExpectSameRoute(reused, rebuilt, request);
        const Vask::CharacterEvasion who = Mesh().characterEvasion;
        Mesh().characterEvasion = Vask::CharacterEvasion::None;
        const bool changed = Route({a.x, a.y, 0}, {b.x, b.y, 0}) != reused;
        Mesh().characterEvasion = who;
        return changed;
    }
};


TEST_F(ExactRoutes, RandomRoomRoutesAreShortestAndNeverEnterAnObstacle)
{
    int detours = 0;
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        NavTest::RandomRoom room = NavTest::MakeRandomRoom(seed, 64);
        Load(room.meshCollider, R"("characterEvasion": 0, )" + room.holeList, room.holeObjects);
        const PlainArea area(*Mesh().PolygonColliders()[0]);
        for (int request = 0; request < 40; ++request) {
            const Vec2 from = PointOnArea(area, room.innerRadius), to = PointOnArea(area, room.innerRadius);
            std::vector<Vec3> route = Route({from.x, from.y, 0}, {to.x, to.y, 0});
            ASSERT_FALSE(route.empty());
            double length = 0;
            Vec2 at = from;
            for (const Vec3& p : route) {
                const Vec2 next(p.x, p.y);
                // Every leg stays on the area, checked by the engine's own point queries along it.
                for (int k = 1; k < 100; ++k) {
                    Vec2 sample = at + (next - at) * (static_cast<float>(k) / 100);
                    ASSERT_NE(Engine::Physics2D::OverlapPoint(sample, 1 << NavTest::kNavLayer), nullptr)
                        << "request " << request << " leaves the area at " << sample.x << ", " << sample.y;
                }
                length += std::hypot(double(next.x - at.x), double(next.y - at.y));
                at = next;
            }
            EXPECT_FLOAT_EQ(route.back().x, to.x);
            EXPECT_FLOAT_EQ(route.back().y, to.y);
            EXPECT_NEAR(length, area.ShortestLength(from, to), 1e-3) << "request " << request;
            detours += route.size() > 1 ? 1 : 0;
        }
    }
    EXPECT_GT(detours, 30); // most requests have to go round something
}

TEST_F(ExactRoutes, TargetsInAPillarOrBeyondTheOutlineTakeTheRouteOfTheWholeGraph)
{
    // The whole graph: every link tested and Dijkstra over all nodes, as a request with evasion on but no
    // character to evade builds it when the cached graph is not reused.
    int alongAnEdge = 0;
    for (uint32_t seed : {4u, 6u}) {
        SCOPED_TRACE(seed);
        NavTest::RandomRoom room = NavTest::MakeRandomRoom(seed, 64);
        Load(room.meshCollider, R"("characterEvasion": 0, )" + room.holeList, room.holeObjects);
        const PlainArea area(*Mesh().PolygonColliders()[0]);
        const Engine::PolygonCollider2D& floor = *Mesh().PolygonColliders()[0];
        for (int request = 0; request < 40; ++request) {
            const Vec2 from = PointOnArea(area, room.innerRadius);
            // Inside a pillar (near one of its vertices) or just beyond an outline vertex.
            const int path = request % 2 == 0 ? 1 + request / 2 % (floor.GetPathCount() - 1) : 0;
            const std::vector<Vec2>& points = floor.GetPath(path);
            const Vec2 corner = points[static_cast<size_t>(request * 3) % points.size()];
            const Vec2 to = path == 0 ? corner * 1.02f : corner + (points[(static_cast<size_t>(request * 3) + points.size() / 2) % points.size()] - corner) * 0.2f;
            Mesh().characterEvasion = Vask::CharacterEvasion::None;
            const std::vector<Vec3> cached = Route({from.x, from.y, 0}, {to.x, to.y, 0});
            Mesh().characterEvasion = Vask::CharacterEvasion::AllCharacters;
            Engine().reuseGraphWithEvasion = false;
            const std::vector<Vec3> whole = Route({from.x, from.y, 0}, {to.x, to.y, 0});
            Engine().reuseGraphWithEvasion = true;
            ExpectSameRoute(cached, whole, request);
            alongAnEdge += cached.size() > 1 ? 1 : 0;
        }
    }
    EXPECT_GT(alongAnEdge, 20);
}

TEST_F(ExactRoutes, EvasionGivesTheRoutesOfAFullRebuild)
{
    struct Case {
        Vask::CharacterEvasionPoints points;
        Vask::CharacterEvasion who;
        float yScale;
    };
    for (Case c : {Case{Vask::CharacterEvasionPoints::Four, Vask::CharacterEvasion::OnlyStationaryCharacters, 1},
                   Case{Vask::CharacterEvasionPoints::Eight, Vask::CharacterEvasion::AllCharacters, 0.5f},
                   Case{Vask::CharacterEvasionPoints::Sixteen, Vask::CharacterEvasion::AllCharacters, 1.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.points));
        NavTest::RandomRoom room = NavTest::MakeRandomRoom(7 + static_cast<uint32_t>(c.points), 64);
        Load(room.meshCollider, R"("characterEvasion": 1, )" + room.holeList, room.holeObjects);
        const PlainArea area(*Mesh().PolygonColliders()[0]);
        Load(room.meshCollider, R"("characterEvasion": 1, )" + room.holeList, room.holeObjects + Guards(area, room.innerRadius, 4));
        Mesh().characterEvasion = c.who;
        Mesh().characterEvasionPoints = c.points;
        Mesh().characterEvasionYScale = c.yScale;
        int changed = 0;
        for (int request = 0; request < 30; ++request) {
            const Vec2 a = PointOnArea(area, room.innerRadius), b = PointOnArea(area, room.innerRadius);
            // Routes that the guards bend, so the test sees the links they block and add.
            changed += EvadedAsByAFullRebuild(a, b, request) ? 1 : 0;
        }
        EXPECT_GT(changed, 0);
    }
}

TEST_F(ExactRoutes, EvasionShapesThatOverlapSitOnAVertexOrCrossTheOutlineGiveTheRoutesOfAFullRebuild)
{
    NavTest::RandomRoom room = NavTest::MakeRandomRoom(5, 64);
    Load(room.meshCollider, R"("characterEvasion": 1, )" + room.holeList, room.holeObjects);
    const PlainArea mesh(*Mesh().PolygonColliders()[0]);
    // The mesh object stands at the origin, so its paths are world points.
    const std::vector<Vec2> outline = Mesh().PolygonColliders()[0]->GetPath(0);
    const std::vector<Vec2> pillar = Mesh().PolygonColliders()[0]->GetPath(1);
    const Vec2 open = PointOnArea(mesh, room.innerRadius * 0.5f);
    struct Case {
        const char* what;
        std::vector<Vec2> guards;
        float radius;
    };
    const std::vector<Case> cases = {
        {"shapes overlapping each other", {open, open + Vec2(0.8f, 0.3f), open + Vec2(0.2f, -0.9f)}, 1},
        {"a character on a pillar's vertex", {pillar[0], pillar[4]}, 1},
        {"a character on an outline vertex", {outline[3]}, 1.5f},
        {"shapes across the outline", {outline[7] * 0.97f, outline[12] * 0.98f}, 3},
        {"a shape over a pillar", {pillar[2] + (pillar[2] - pillar[6]) * 0.3f}, 4},
    };
    int changed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(room.meshCollider, R"("characterEvasion": 1, )" + room.holeList, room.holeObjects + GuardsAt(c.guards, c.radius));
        for (int request = 0; request < 25; ++request) {
            // Ends near the guards, where their shapes change the area.
            const Vec2 a = PointOnArea(mesh, room.innerRadius);
            const Vec2 b = c.guards[static_cast<size_t>(request) % c.guards.size()] + rng.InsideUnitCircle() * (2 * c.radius + 2);
            changed += EvadedAsByAFullRebuild(a, b, request) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 10);
}

TEST_F(ExactRoutes, PillarsMovedBetweenEvasionRequestsAreEvadedAsByAFullRebuild)
{
    // Each evasion request merges the holes again from where their objects stand, so a pillar moved without a
    // hole reset is in its new place at once, as in the whole graph built for the request.
    NavTest::RandomRoom room = NavTest::MakeRandomRoom(8, 64);
    Load(room.meshCollider, R"("characterEvasion": 2, )" + room.holeList, room.holeObjects);
    const PlainArea area(*Mesh().PolygonColliders()[0]);
    Load(room.meshCollider, R"("characterEvasion": 2, )" + room.holeList, room.holeObjects + Guards(area, room.innerRadius, 3));
    std::vector<Engine::Object*> pillars;
    for (Engine::Object* o : w.world->AllObjects())
        if (o->name == "Pillar")
            pillars.push_back(o);
    ASSERT_EQ(pillars.size(), 4u);
    int moved = 0;
    for (int request = 0; request < 24; ++request) {
        const Vec2 a = PointOnArea(area, room.innerRadius), b = PointOnArea(area, room.innerRadius);
        const std::vector<Vec3> before = Route({a.x, a.y, 0}, {b.x, b.y, 0});
        // Every third request the pillars shift by up to 6 units each way.
        if (request % 3 == 0)
            for (Engine::Object* pillar : pillars)
                pillar->transform.SetPosition(pillar->transform.GetPosition() + Vec3(rng.Range(-6.0f, 6.0f), rng.Range(-6.0f, 6.0f), 0));
        EvadedAsByAFullRebuild(a, b, request);
        moved += Route({a.x, a.y, 0}, {b.x, b.y, 0}) != before ? 1 : 0;
    }
    EXPECT_GT(moved, 0);
}

TEST_F(ExactRoutes, SwitchingEvasionOffDropsTheLastCharactersHole)
{
    Load(NavTest::Polygon(NavTest::kSquare),
         R"("characterEvasion": 1)",
         R"({"id": 70, "name": "Guard", "position": [5, 5, 0], "components": [{"$type": "CircleCollider2D", "radius": 0.5}, {"$type": "Char"}]})");
    NavTest::ExpectRoute(Route({2, 5, 0}, {8, 5, 0}), {{5, 5.5f}, {8, 5}});
    // Off in the middle of the game, with no hole reset in between: the guard no longer bends routes, and the
    // cache keeps the mesh alone.
    Mesh().characterEvasion = Vask::CharacterEvasion::None;
    NavTest::ExpectRoute(Route({2, 5, 0}, {8, 5, 0}), {{8, 5}});
    NavTest::ExpectRoute(Route({2, 4, 0}, {8, 6, 0}), {{8, 6}});
    EXPECT_EQ(Mesh().PolygonColliders()[0]->GetPathCount(), 1);
    EXPECT_EQ(Engine().allCachedGraphs[0].n, 2 + 4);
}

} // namespace
