#pragma once
// Screen and world conversions through the framework's main camera, shared by hotspot detection and labels.
#include "engine/math/Vector.h"

namespace Engine {
class Camera;
}

namespace Vask {

/// The render camera of the main camera, else the engine's main camera; null when there is none.
Engine::Camera* MainRenderCamera();
/// World point under a screen point (pixels, y up); at the player's depth for a perspective camera.
Engine::Vec3 ScreenToWorld(Engine::Vec2 screenPoint);
/// Screen pixels (y up) of a world point.
Engine::Vec2 WorldToScreen(const Engine::Vec3& worldPoint);

} // namespace Vask
