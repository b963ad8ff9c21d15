#include "framework/camera/VanishingPoint.h"

#include "engine/render/Camera.h"

#include <cmath>

namespace Vask {

void SetVanishingPoint(Engine::Camera& camera, const Engine::Vec2& offset)
{
    constexpr float degToRad = 3.14159265358979f / 180.0f;
    float near = camera.nearClipPlane;
    float tanHalf = std::tan(camera.fieldOfView * 0.5f * degToRad);
    float aspect = camera.Aspect();
    // Frustum size at the near plane: 2 × near ÷ the projection's x and y scale.
    float width = 2 * near * aspect * tanHalf;
    float height = 2 * near * tanHalf;
    camera.lensShift = Engine::Vec2{width > 0 ? offset.x / width : 0, height > 0 ? offset.y / height : 0};
}

} // namespace Vask
