#pragma once
// Large walkable maps for the navigation benchmarks: a rectangular yard with a jagged rim and a jittered grid
// of buildings inside it (convex blocks, L-shaped blocks and small pillars, 4 to 12 corners each), never
// touching each other or the rim, so corridors of every width wind between them. Deterministic per seed.
#include "engine/math/Random.h"
#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace NavMap {

struct Map {
    /// Counter-clockwise outline, then the holes, world units.
    std::vector<Engine::Vec2> outline;
    std::vector<std::vector<Engine::Vec2>> holes;
    /// The yard's half-size: the outline encloses the square of this half-size about the origin.
    float halfSize = 0;
    int VertexCount() const
    {
        int n = static_cast<int>(outline.size());
        for (const auto& h : holes)
            n += static_cast<int>(h.size());
        return n;
    }
};

/// A map of about `vertices` corners: a tenth on the rim, the rest in buildings.
inline Map Generate(uint32_t seed, int vertices)
{
    Engine::RandomGenerator rng(seed);
    Map map;
    const int buildings = std::max(1, vertices * 9 / 10 / 8);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(buildings))));
    const float cell = 10;
    map.halfSize = cell * static_cast<float>(side) / 2 + cell;
    // The rim: each side of the square pushed out by a random bump per step.
    const int perSide = std::max(2, vertices / 10 / 4);
    const float h = map.halfSize;
    const Engine::Vec2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    for (int s = 0; s < 4; ++s) {
        const Engine::Vec2 a = corners[s], b = corners[(s + 1) % 4];
        const Engine::Vec2 out((b - a).y / (2 * h), -(b - a).x / (2 * h));
        for (int i = 0; i < perSide; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(perSide);
            const float bump = i == 0 ? 0 : rng.Range(0.0f, cell * 0.8f);
            map.outline.push_back(a + (b - a) * f + out * bump);
        }
    }
    int made = 0;
    for (int gy = 0; gy < side && made < buildings; ++gy)
        for (int gx = 0; gx < side && made < buildings; ++gx, ++made) {
            const Engine::Vec2 centre(-h + cell * (static_cast<float>(gx) + 1.5f) + rng.Range(-0.5f, 0.5f),
                                      -h + cell * (static_cast<float>(gy) + 1.5f) + rng.Range(-0.5f, 0.5f));
            std::vector<Engine::Vec2> b;
            const int kind = rng.Range(0, 3);
            if (kind == 0) {
                // An L-shaped block, turned a random quarter.
                const float w = rng.Range(3.0f, 5.5f), d = rng.Range(3.0f, 5.5f), t = rng.Range(1.2f, 2.5f);
                const Engine::Vec2 l[6] = {{0, 0}, {w, 0}, {w, t}, {t, t}, {t, d}, {0, d}};
                const int turn = rng.Range(0, 4);
                for (const Engine::Vec2& p : l) {
                    Engine::Vec2 q(p.x - w / 2, p.y - d / 2);
                    for (int k = 0; k < turn; ++k)
                        q = Engine::Vec2(-q.y, q.x);
                    b.push_back(centre + q);
                }
                // The outer corner chamfered into two.
                const Engine::Vec2 c0 = b[0] + (b[1] - b[0]) * 0.85f, c1 = b[1] + (b[2] - b[1]) * 0.3f;
                b[1] = c1;
                b.insert(b.begin() + 1, c0);
            } else {
                // A star-shaped block of 6 to 12 corners.
                const int n = kind == 1 ? 6 + rng.Range(0, 7) : 8;
                const float radius = kind == 1 ? rng.Range(2.0f, 3.8f) : rng.Range(1.0f, 2.0f);
                const float spin = rng.Range(0.0f, 6.2831853f);
                for (int i = 0; i < n; ++i) {
                    const float a = spin + 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
                    const float r = radius * rng.Range(0.55f, 1.0f);
                    b.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
                }
            }
            map.holes.push_back(std::move(b));
        }
    return map;
}

inline std::string PointList(const std::vector<Engine::Vec2>& points)
{
    std::string out;
    for (const Engine::Vec2& p : points)
        out += (out.empty() ? "[" : ",[") + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    return out;
}

/// The map as scene objects: the walkable mesh (id `meshId`, on layer `layer`, with the given engine fields)
/// and one object per building (ids from `firstHoleId`), listed as the mesh's holes.
inline std::string SceneObjects(const Map& map, int meshId, int layer, const std::string& meshFields, int firstHoleId)
{
    std::string holes, ids;
    for (size_t i = 0; i < map.holes.size(); ++i) {
        const std::string id = std::to_string(firstHoleId + static_cast<int>(i));
        holes += R"(,{"id": )" + id + R"(, "name": "Building", "components": [{"$type": "PolygonCollider2D", "paths": [{"points": [)" +
                 PointList(map.holes[i]) + "]}]}]}";
        ids += (ids.empty() ? "" : ",") + id;
    }
    return R"({"id": )" + std::to_string(meshId) + R"(, "name": "Yard", "layer": )" + std::to_string(layer) +
           R"(, "components": [{"$type": "PolygonCollider2D", "isTrigger": true, "paths": [{"points": [)" + PointList(map.outline) +
           R"(]}]}, {"$type": "NavigationMesh", )" + meshFields + R"("polygonColliderHoles": [)" + ids + "]}]}" + holes;
}

} // namespace NavMap
