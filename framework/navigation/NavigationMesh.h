#pragma once
// The 2D walkable area: the polygon colliders of its object, extra hole shapes and character evasion settings.
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "framework/navigation/NavMeshBase.h"

#include <vector>

namespace Engine {
class PolygonCollider2D;
}

namespace Vask {

enum class CharacterEvasion { None = 0, OnlyStationaryCharacters = 1, AllCharacters = 2 };
enum class CharacterEvasionPoints { Four = 0, Eight = 1, Sixteen = 2 };

/// A walkable area made of 2D polygon colliders.
class NavigationMesh : public NavMeshBase {
    ENGINE_TYPE(NavigationMesh)
public:
    /// Extra hole shapes merged into the first polygon.
    std::vector<Engine::Ref<Engine::PolygonCollider2D>> polygonColliderHoles;
    CharacterEvasion characterEvasion = CharacterEvasion::OnlyStationaryCharacters;
    CharacterEvasionPoints characterEvasionPoints = CharacterEvasionPoints::Four;
    /// Vertical squash of evasion polygons.
    float characterEvasionYScale = 1;
    /// 0..1; higher is a finer line-of-sight test.
    float accuracy = 1;
    bool showInEditor = true;
    Engine::Color gizmoColour = Engine::Color::White();

    void VisitFields(Engine::FieldVisitor& v) override;
    /// The scene's engine prepares during the spine's wake, before this object's colliders join the physics, so the
    /// active mesh rebuilds its vertices and graphs once it starts.
    void Start() override;

    /// Makes this the walkable area through the scene's engine.
    void TurnOn();
    /// Moves the mesh object to the deactivated layer.
    void TurnOff();
    /// Adds a hole (ignored when already listed) and re-applies the holes.
    void AddHole(Engine::PolygonCollider2D* newHole);
    /// Removes a listed hole and re-applies the holes.
    void RemoveHole(Engine::PolygonCollider2D* oldHole);
    /// Re-applies the holes through the scene's engine.
    void ResetHoles();
    /// All polygon colliders on the mesh object, fetched once.
    const std::vector<Engine::PolygonCollider2D*>& PolygonColliders();

private:
    std::vector<Engine::Ref<Engine::PolygonCollider2D>> cachedPolygons;
    std::vector<Engine::PolygonCollider2D*> polygonScratch;
    bool polygonsFetched = false;
};

} // namespace Vask
