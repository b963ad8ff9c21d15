#pragma once
// The pluggable route finder of a scene: turns a start and a goal into way points.
#include "engine/core/Asset.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Vask {

class Char;
class NavMeshBase;

/// How the last route request ended, for callers that must tell a real route from a fallback.
enum class NavRouteStatus { Found = 0, Direct = 1, NoMesh = 2, Unreachable = 3 };

/// Base engine: the route is the target alone and nothing else happens.
class NavigationEngine : public Engine::Asset {
    ENGINE_TYPE(NavigationEngine)
public:
    bool is2D = false;
    /// Kept for other engines; the polygon engine does not read it.
    std::vector<Engine::Vec2> vertexData;
    /// Outcome of the last GetPointsArray call.
    NavRouteStatus lastStatus = NavRouteStatus::Direct;

    /// Prepares the engine for the scene's active mesh.
    virtual void OnReset(NavMeshBase* navMesh) { (void)navMesh; }
    /// Way points from just after the origin to the target.
    virtual std::vector<Engine::Vec3> GetPointsArray(const Engine::Vec3& originPos, const Engine::Vec3& targetPos, Char* character = nullptr);
    /// A reachable point between minDistance and maxDistance from point.
    virtual Engine::Vec3 GetPointNear(const Engine::Vec3& point, float minDistance, float maxDistance);
    /// Makes the mesh the walkable area.
    virtual void TurnOn(NavMeshBase* navMesh) { (void)navMesh; }
    virtual void SetVisibility(bool visible) { (void)visible; }
    /// Re-applies the mesh's holes.
    virtual void ResetHoles(NavMeshBase* navMesh) { (void)navMesh; }
};

/// Engine for 3D mesh colliders; 2D scenes never use it, so it keeps the base answers.
class NavigationEngine_meshCollider : public NavigationEngine {
    ENGINE_TYPE(NavigationEngine_meshCollider)
};

/// Engine asking the host's own navigation mesh; 2D scenes never use it, so it keeps the base answers.
class NavigationEngine_EngineNavigation : public NavigationEngine {
    ENGINE_TYPE(NavigationEngine_EngineNavigation)
};

} // namespace Vask
