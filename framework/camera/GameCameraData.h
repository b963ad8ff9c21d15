#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {
class Camera;
class Transform;
}

namespace Vask {

class _Camera;

/// A snapshot of one camera's view: pose, projection and lens.
struct GameCameraData {
    Engine::Vec3 position{0, 0, 0};
    Engine::Quat rotation = Engine::Quat::Identity();
    bool isOrthographic = true;
    float fieldOfView = 60;
    float orthographicSize = 5;
    float focalDistance = 10;
    bool is2D = false;
    Engine::Vec2 perspectiveOffset{0, 0};
    bool usePhysicalProperties = false;
    Engine::Vec2 sensorSize{36, 24};
    Engine::Vec2 lensShift{0, 0};

    GameCameraData() = default;
    /// The view a game camera asks for (its pointer influence included).
    explicit GameCameraData(_Camera& camera);
    /// The view of a render camera on the given transform.
    GameCameraData(const Engine::Transform& transform, const Engine::Camera* camera, float focal);

    /// This view blended towards other by w (0: this, 1: other); normalisedBlend picks the linear rotation blend.
    GameCameraData CreateMix(const GameCameraData& other, float w, bool normalisedBlend) const;
};

} // namespace Vask
