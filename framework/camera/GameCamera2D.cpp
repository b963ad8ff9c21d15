/*
 * Follows a target by turning its position into a 2D offset and applying that offset to the view.
 * MoveCamera and MoveCameraInstant share one path: SetDesired works out desiredOffset, the
 * unlocked axes of perspectiveOffset take it over, and SetProjection applies the snapped result.
 * An orthographic camera is moved relative to originalPosition, while a perspective one stays in
 * place and has its vanishing point shifted. originalPosition must therefore be recorded before
 * the first move.
 */
#include "framework/camera/GameCamera2D.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "framework/camera/VanishingPoint.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"

#include <cmath>

namespace Vask {

// Expects the returned value to come back as `current` on the next call. Progress grows by half
// the speed per second, so a speed of 0.9 reaches a steady target in about 2.2 seconds. A changed
// target or speed restarts the run from the current value with progress at 0.
float CameraAxisLerp::Update(float current, float target, float speed)
{
    if (Engine::Mathf::Approximately(current, target)) {
        if (isRunning) {
            isRunning = false;
            return targetValue;
        }
        return current;
    }
    if (!isRunning || !Engine::Mathf::Approximately(target, targetValue) || !Engine::Mathf::Approximately(speed, moveSpeed)) {
        isRunning = true;
        startValue = current;
        targetValue = target;
        moveSpeed = speed;
        percentageComplete = 0;
    }
    percentageComplete += Engine::Time::DeltaTime() * moveSpeed * 0.5f;
    if (percentageComplete >= 1) {
        isRunning = false;
        return targetValue;
    }
    float p = percentageComplete;
    // Fast at first, then slowing: at half the time, 1 - 0.25 gives 0.75 of the distance.
    if (!linearMotion)
        p = 1 - (p - 1) * (p - 1);
    return Engine::Mathf::Lerp(startValue, targetValue, p);
}

void GameCamera2D::VisitFields(Engine::FieldVisitor& v)
{
    CursorInfluenceCamera::VisitFields(v);
    v.Field("lockHorizontal", lockHorizontal);
    v.Field("lockVertical", lockVertical);
    v.Field("limitHorizontal", limitHorizontal);
    v.Field("limitVertical", limitVertical);
    v.Field("constrainHorizontal", constrainHorizontal);
    v.Field("constrainVertical", constrainVertical);
    v.Field("freedom", freedom);
    v.Field("dampSpeed", dampSpeed);
    v.Field("directionInfluence", directionInfluence);
    v.Field("afterOffset", afterOffset);
    v.Field("doSnapping", doSnapping);
    v.Field("unitSnap", unitSnap);
    v.Field("perspectiveOffset", perspectiveOffset);
}

void GameCamera2D::SetOriginalPosition()
{
    // A second reading would include the offset already applied to an orthographic camera and so
    // shift its base.
    if (haveSetOriginalPosition)
        return;
    originalPosition = GetTransform().GetPosition();
    haveSetOriginalPosition = true;
}

void GameCamera2D::Awake()
{
    SetOriginalPosition();
    _Camera::Awake();
}

void GameCamera2D::Start()
{
    _Camera::Start();
    ResetTarget();
    // The first view jumps to the target instead of easing in from where the camera was placed.
    if (Target())
        MoveCameraInstant();
}

void GameCamera2D::SetPerspectiveOffset(const Engine::Vec2& offset)
{
    // Stored unsnapped and applied at once, on locked axes too; snapping happens only when the
    // offset is read through GetSnapOffset.
    perspectiveOffset = offset;
    SetProjection();
}

Engine::Vec2 GameCamera2D::GetSnapOffset() const
{
    if (!doSnapping || unitSnap <= 0)
        return perspectiveOffset;
    // With a unitSnap of 0.5, an offset of 0.75 is 1.5 units and 1.25 is 2.5 units; both round to
    // 2 units, giving 1.0.
    auto snap = [this](float v) { return Engine::Mathf::RoundHalfToEven(v / unitSnap) * unitSnap; };
    return {snap(perspectiveOffset.x), snap(perspectiveOffset.y)};
}

Engine::Vec2 GameCamera2D::GetOffsetForPosition(const Engine::Vec3& p) const
{
    Engine::Camera* cam = Camera();
    const Engine::Transform& t = GetTransform();
    if (!cam || cam->orthographic) {
        Engine::Vec3 w = t.TransformVector(Engine::Vec3{p.x, p.y, -p.z});
        return {w.x, w.y};
    }
    Engine::Vec3 d = p - t.GetPosition();
    float k = 93 - 299 * cam->nearClipPlane;
    // The same sideways distance gives a smaller offset the further the target is in front of the
    // camera.
    float depth = Engine::Dot(t.Forward(), d) * k;
    // Returning the current offset also puts the target in the middle of the dead zone, so
    // SetDesired sees no reason to follow it.
    if (std::fabs(depth) < 1e-6f)
        return perspectiveOffset; // a target level with the camera has no projected offset
    return {Engine::Dot(t.Right(), d) / depth, Engine::Dot(t.Up(), d) / depth};
}

void GameCamera2D::SetDesired()
{
    Engine::Object* target = Target();
    if (!target)
        return;
    Engine::Vec2 o = GetOffsetForPosition(target->transform.GetPosition());
    Engine::Vec3 forward = TargetForward();

    // The dead zone is centred on the current offset. With offset 0 and freedom 1, a target at 3
    // asks for 2, just enough to bring it to the zone's edge.
    if (o.x < perspectiveOffset.x - freedom.x)
        desiredOffset.x = o.x + freedom.x;
    else if (o.x > perspectiveOffset.x + freedom.x)
        desiredOffset.x = o.x - freedom.x;
    desiredOffset.x += afterOffset.x;
    if (!Engine::Mathf::Approximately(directionInfluence.x, 0))
        desiredOffset.x += Engine::Dot(forward, GetTransform().Right()) * directionInfluence.x;
    // Limited last, so that neither afterOffset nor the direction influence can push the result
    // past the limits.
    if (limitHorizontal)
        desiredOffset.x = ConstrainAxis(desiredOffset.x, constrainHorizontal);

    if (o.y < perspectiveOffset.y - freedom.y)
        desiredOffset.y = o.y + freedom.y;
    else if (o.y > perspectiveOffset.y + freedom.y)
        desiredOffset.y = o.y - freedom.y;
    desiredOffset.y += afterOffset.y;
    if (!Engine::Mathf::Approximately(directionInfluence.y, 0))
        desiredOffset.y += Engine::Dot(forward, GetTransform().Forward()) * directionInfluence.y;
    if (limitVertical)
        desiredOffset.y = ConstrainAxis(desiredOffset.y, constrainVertical);
}

void GameCamera2D::SetProjection()
{
    Engine::Camera* cam = Camera();
    Engine::Vec2 s = GetSnapOffset();
    if (!cam || cam->orthographic) {
        Engine::Transform& t = GetTransform();
        // Built from originalPosition rather than the current position, so repeated calls do not
        // add up.
        t.SetPosition(originalPosition + t.Right() * s.x + t.Up() * s.y);
    } else {
        SetVanishingPoint(*cam, s);
    }
}

void GameCamera2D::MoveCamera()
{
    // Fetched on every call, so a change of player is picked up; with no player the previous
    // target stays.
    if (targetIsPlayer)
        if (Player* p = KickStarter::player())
            target = &p->GetObject();
    // With nothing to follow, a perspective camera still gets its vanishing point set from the
    // current offset, while an orthographic one is left where it is.
    if (!Target() || AllLocked()) {
        if (Engine::Camera* cam = Camera(); cam && !cam->orthographic)
            SetVanishingPoint(*cam, GetSnapOffset());
        return;
    }
    SetDesired();
    // Damping works on the unsnapped offset. If the snapped value were fed back, a step of 0.02
    // with a unitSnap of 0.1 would round away and the camera would never move.
    if (!lockHorizontal)
        perspectiveOffset.x = dampSpeed <= 0 ? desiredOffset.x : xLerp.Update(perspectiveOffset.x, desiredOffset.x, dampSpeed);
    if (!lockVertical)
        perspectiveOffset.y = dampSpeed <= 0 ? desiredOffset.y : yLerp.Update(perspectiveOffset.y, desiredOffset.y, dampSpeed);
    SetProjection();
}

void GameCamera2D::MoveCameraInstant()
{
    // Covers a call that arrives before Awake, which would otherwise place an orthographic camera
    // relative to the zero default.
    SetOriginalPosition();
    if (targetIsPlayer)
        if (Player* p = KickStarter::player())
            target = &p->GetObject();
    if (!Target() || AllLocked()) {
        if (Engine::Camera* cam = Camera(); cam && !cam->orthographic)
            SetVanishingPoint(*cam, GetSnapOffset());
        return;
    }
    SetDesired();
    if (!lockHorizontal)
        perspectiveOffset.x = desiredOffset.x;
    if (!lockVertical)
        perspectiveOffset.y = desiredOffset.y;
    SetProjection();
}

} // namespace Vask
