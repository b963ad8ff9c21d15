#pragma once
#include "engine/math/Vector.h"

namespace Engine {
class Camera;
}

namespace Vask {

/// Gives a perspective camera an off-centre projection: the near-plane frustum keeps its size and its centre
/// moves by offset (near-plane units).
void SetVanishingPoint(Engine::Camera& camera, const Engine::Vec2& offset);

} // namespace Vask
