#pragma once
// Base of the walkable-area components: registration with the state handler and renderer visibility.
#include "engine/core/Component.h"

#include <vector>

namespace Engine {
class Collider2D;
class RendererComponent;
} // namespace Engine

namespace Vask {

/// A walkable mesh.
class NavMeshBase : public Engine::Component {
    ENGINE_TYPE(NavMeshBase)
public:
    /// Hide the mesh's renderer when created.
    bool disableRenderer = true;
    /// Other colliders stop colliding with a 3D mesh's own collider.
    bool ignoreCollisions = true;

    void Awake() override;
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// Set-up when registered with the state handler.
    virtual void OnRegister() {}
    /// Switches the mesh's renderer off.
    void Hide();
    /// Switches the mesh's renderer on.
    void Show();
    /// Applies to 3D mesh colliders only; a 2D mesh has none, so nothing changes.
    virtual void IgnoreNavMeshCollisions() {}
    virtual void IgnoreNavMeshCollisions(const std::vector<Engine::Collider2D*>& allColliders) { (void)allColliders; }

protected:
    Engine::RendererComponent* Renderer() const;
};

} // namespace Vask
