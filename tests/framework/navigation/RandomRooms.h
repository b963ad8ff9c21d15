#pragma once
// Random concave rooms with holes, as scene JSON for NavTest::NavWorld::Load: a star-shaped outline with a
// bumpy rim and small star-shaped pillars on a grid inside it, each pillar a hole object of the mesh.
#include "engine/math/Random.h"
#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace NavTest {

struct RandomRoom {
    /// The mesh's polygon collider (outline only).
    std::string meshCollider;
    /// Mesh fields naming the holes, without evasion fields.
    std::string holeList;
    /// The hole objects, comma-separated.
    std::string holeObjects;
    /// Outline radius range: every point within innerRadius of the centre lies inside the outline.
    float innerRadius = 0;
    int vertexCount = 0;
};

inline std::string PointList(const std::vector<Engine::Vec2>& points)
{
    std::string out;
    for (const Engine::Vec2& p : points)
        out += (out.empty() ? "[" : ",[") + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    return out;
}

/// About `vertices` vertices: half on the outline, the rest in 8-point pillars. Radius 50 around the origin.
inline RandomRoom MakeRandomRoom(uint32_t seed, int vertices, int firstHoleId = 1000)
{
    Engine::RandomGenerator rng(seed);
    const float radius = 50;
    RandomRoom room;
    const int outline = std::max(8, vertices / 2);
    std::vector<Engine::Vec2> rim;
    for (int i = 0; i < outline; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(outline);
        const float r = radius * rng.Range(0.75f, 1.0f);
        rim.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    room.meshCollider = R"({"$type": "PolygonCollider2D", "isTrigger": true, "paths": [{"points": [)" + PointList(rim) + "]}]}";
    room.innerRadius = radius * 0.75f * std::cos(3.14159265f / static_cast<float>(outline));
    room.vertexCount = outline;
    const int holes = std::max(0, (vertices - outline) / 8);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(holes))));
    // Pillars on a grid inside the square of half-side radius/2, which lies inside the outline.
    const float cell = side > 0 ? radius / static_cast<float>(side) : 0;
    std::string ids;
    for (int h = 0; h < holes; ++h) {
        const Engine::Vec2 centre(-radius / 2 + cell * (static_cast<float>(h % side) + 0.5f) + rng.Range(-0.1f, 0.1f) * cell,
                                  -radius / 2 + cell * (static_cast<float>(h / side) + 0.5f) + rng.Range(-0.1f, 0.1f) * cell);
        std::vector<Engine::Vec2> pillar;
        for (int i = 0; i < 8; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 8 + rng.Range(0.0f, 0.3f);
            const float r = cell * 0.3f * rng.Range(0.5f, 1.0f);
            pillar.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
        }
        const int id = firstHoleId + h;
        room.holeObjects += (room.holeObjects.empty() ? "" : ",") + std::string(R"({"id": )") + std::to_string(id) +
                            R"(, "name": "Pillar", "components": [{"$type": "PolygonCollider2D", "paths": [{"points": [)" +
                            PointList(pillar) + "]}]}]}";
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
        room.vertexCount += 8;
    }
    room.holeList = R"("polygonColliderHoles": [)" + ids + "]";
    return room;
}

} // namespace NavTest
