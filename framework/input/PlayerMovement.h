#pragma once
// Turns the input state into player motion: point-and-click walking with its click marker, and direct control.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"

#include <optional>
#include <vector>

namespace Engine {
class Object;
}

namespace Vask {

class PlayerMovement : public Engine::Component {
    ENGINE_TYPE(PlayerMovement)
public:
    float moveStraightToCursorUpdateTime = 0.0f;
    float moveStraightToCursorHoldTime = 0.0f;
    bool movingFromHold = false;
    /// The click marker shown last, while it lives.
    Engine::Ref<Engine::Object> clickTemplateInstance;

    /// First-person movement is not offered; nothing to look up.
    virtual void OnStart() {}
    /// Per frame in gameplay: dispatches on the movement method.
    virtual void UpdatePlayerMovement();
    virtual void UpdateFPCamera() {}
    virtual void AssignFPCamera() {}

    /// World point under a screen position (against the walkable layer when onNavMesh, else every layer); empty
    /// when nothing is hit.
    std::optional<Engine::Vec3> ClickPoint(Engine::Vec2 screenPosition, bool onNavMesh) const;

    /// Point-and-click: a click on (or near) the walkable area sends the player there.
    void PointControlPlayer();
    /// A ground hit: walks (or runs) the player to point; false when object is not on the walkable layer.
    bool ProcessHit(const Engine::Vec3& point, Engine::Object* object, bool run);
    /// Raises OnPointAndClick, then sets the player's own path through the points.
    void PointMovePlayer(const std::vector<Engine::Vec3>& points, bool run);
    /// A 2D cast from the pointer's world point along direction; a hit goes to ProcessHit.
    bool SearchForNavMesh2D(Engine::Vec2 screenPoint, Engine::Vec2 direction, bool run);
    /// A point cast at the screen point's world point (false off the screen); a hit goes to ProcessHit.
    bool RaycastNavMesh(Engine::Vec2 screenPoint, bool run);
    /// Shows the click marker at point, replacing the previous one.
    void ShowClick(const Engine::Vec3& point);
    void UpdateMoveStraightToCursorTime();
    /// Direct control by the move keys, relative to the camera (screen right and up in 2D).
    void DirectControlPlayer(bool isFirstPerson, Engine::Vec2 moveKeys);

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Vec3 ScreenToWorld(Engine::Vec2 screenPoint) const;
};

} // namespace Vask
