#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// The scene's pathfinding (per scene).
class NavigationManager : public Engine::Component {
    ENGINE_TYPE(NavigationManager)
public:
    virtual void OnAwake() {}
};

/// A walkable mesh.
class NavMeshBase : public Engine::Component {
    ENGINE_TYPE(NavMeshBase)
public:
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    /// Set-up when registered with the state handler.
    virtual void OnRegister() {}
    virtual void IgnoreNavMeshCollisions() {}
};

} // namespace Vask
