/*
 * Captures camera views as plain values and blends between them. One constructor reads a game
 * camera and folds in its pointer offset, the other reads a transform and render camera as they
 * are, and both take the lens through CopyLens. CreateMix works on finished snapshots and changes
 * neither of them.
 */
#include "framework/camera/GameCameraData.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "framework/camera/_Camera.h"

namespace Vask {

namespace {
// With a null camera the member defaults stay, so the snapshot counts as orthographic.
void CopyLens(GameCameraData& d, const Engine::Camera* c)
{
    if (!c)
        return;
    d.isOrthographic = c->orthographic;
    d.fieldOfView = c->fieldOfView;
    d.orthographicSize = c->orthographicSize;
    d.usePhysicalProperties = c->usePhysicalProperties;
    d.sensorSize = c->sensorSize;
    d.lensShift = c->lensShift;
}

Engine::Vec2 BlendUnclamped(const Engine::Vec2& a, const Engine::Vec2& b, float t) { return a + (b - a) * t; }
} // namespace

GameCameraData::GameCameraData(_Camera& camera)
{
    const Engine::Transform& t = camera.GetTransform();
    position = t.GetPosition();
    rotation = t.GetRotation();
    is2D = camera.Is2D();
    Engine::Vec2 r = camera.CreateRotationOffset();
    Engine::Camera* render = camera.Camera();
    // Has to precede the branches below, which read isOrthographic.
    CopyLens(*this, render);
    // The pointer offset lands in one of three places: rotation in 3D, position in orthographic
    // 2D, perspectiveOffset in perspective 2D. In 3D, r (0.2, 0.1) becomes Euler(-0.5, 1, 0).
    if (!is2D)
        rotation = rotation * Engine::Quat::Euler(-r.y * 5, r.x * 5, 0);
    else if (isOrthographic)
        position += Engine::Vec3{r.x, r.y, 0};
    focalDistance = camera.focalDistance;
    if (is2D) {
        perspectiveOffset = camera.GetPerspectiveOffset();
        if (!isOrthographic)
            perspectiveOffset += r;
    }
}

GameCameraData::GameCameraData(const Engine::Transform& transform, const Engine::Camera* camera, float focal)
{
    position = transform.GetPosition();
    rotation = transform.GetRotation();
    CopyLens(*this, camera);
    focalDistance = focal;
}

GameCameraData GameCameraData::CreateMix(const GameCameraData& other, float w, bool normalisedBlend) const
{
    if (w <= 0)
        return *this;
    if (w >= 1)
        return other;
    GameCameraData mix;
    // Flags cannot be blended, so they switch to the other view as soon as w exceeds 0. The
    // perspective offset is mixed only when that view is 2D and otherwise stays zero.
    mix.is2D = other.is2D;
    mix.isOrthographic = other.isOrthographic;
    mix.usePhysicalProperties = other.usePhysicalProperties;
    if (mix.is2D)
        mix.perspectiveOffset = BlendUnclamped(perspectiveOffset, other.perspectiveOffset, w);
    // No clamping is needed, since w is strictly between 0 and 1 here: from 2 to 10 at w 0.25
    // gives 4.
    mix.position = position + (other.position - position) * w;
    mix.rotation = normalisedBlend ? Engine::Quat::Lerp(rotation, other.rotation, w) : Engine::Quat::Slerp(rotation, other.rotation, w);
    mix.fieldOfView = Engine::Mathf::Lerp(fieldOfView, other.fieldOfView, w);
    mix.orthographicSize = Engine::Mathf::Lerp(orthographicSize, other.orthographicSize, w);
    mix.focalDistance = Engine::Mathf::Lerp(focalDistance, other.focalDistance, w);
    mix.sensorSize = BlendUnclamped(sensorSize, other.sensorSize, w);
    mix.lensShift = BlendUnclamped(lensShift, other.lensShift, w);
    return mix;
}

} // namespace Vask
