/*
 * Converts points between screen pixels and the world; both directions go through
 * MainRenderCamera, which prefers the framework's own camera to the engine's, and hand the
 * coordinates back unchanged when there is neither.
 */
#include "framework/interaction/InteractionSupport.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"

namespace Vask {

Engine::Camera* MainRenderCamera()
{
    // The main camera may keep its render camera switched off between shots; its projection still holds.
    Engine::Camera* camera = KickStarter::mainCamera() ? KickStarter::mainCamera()->GetCamera() : nullptr;
    return camera ? camera : Engine::Camera::Main();
}

Engine::Vec3 ScreenToWorld(Engine::Vec2 screenPoint)
{
    Engine::Camera* camera = MainRenderCamera();
    if (!camera)
        return {screenPoint.x, screenPoint.y, 0};
    float depth = 0.0f;
    // A perspective camera needs a distance to place the point at: with the player at z 0 and the
    // camera at z -10 it lies 10 units ahead, and without a player the depth stays 0.
    if (!camera->orthographic)
        if (Player* player = KickStarter::player())
            depth = player->GetTransform().GetPosition().z - camera->GetTransform().GetPosition().z;
    return camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth});
}

Engine::Vec2 WorldToScreen(const Engine::Vec3& worldPoint)
{
    Engine::Camera* camera = MainRenderCamera();
    if (!camera)
        return {worldPoint.x, worldPoint.y};
    const Engine::Vec3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

} // namespace Vask
