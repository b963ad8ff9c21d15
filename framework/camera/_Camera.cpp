/*
 * Tracks what a game camera looks at and gives its subclasses shared axis, clamping and
 * pointer-lean helpers. Awake and Start switch off the render camera on the same object when it is
 * the one in use and a main camera exists. The target is either the stored object or the current
 * player, looked up on demand. Registration with the state handler is also defined here for three
 * neighbouring components.
 */
#include "framework/camera/_Camera.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "framework/camera/GameCamera2D.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/Char.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/input/PlayerInput.h"

#include <algorithm>

namespace Vask {

// Both halves do nothing without a state handler, so a component enabled before one exists stays
// unregistered until OnEnable runs again.
#define VASK_REGISTER_WITH_STATE_HANDLER(Type)                     \
    void Type::OnEnable()                                          \
    {                                                              \
        if (StateHandler* s = KickStarter::stateHandler())         \
            s->Register(this);                                     \
    }                                                              \
    void Type::OnDisable()                                         \
    {                                                              \
        if (StateHandler* s = KickStarter::stateHandler())         \
            s->Unregister(this);                                   \
    }

VASK_REGISTER_WITH_STATE_HANDLER(_Camera)
VASK_REGISTER_WITH_STATE_HANDLER(BackgroundCamera)
VASK_REGISTER_WITH_STATE_HANDLER(Parallax2D)
VASK_REGISTER_WITH_STATE_HANDLER(LimitVisibility)

// ---- _Camera ----

void _Camera::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("_camera", _camera);
    v.Field("targetIsPlayer", targetIsPlayer);
    v.Field("target", target);
    v.Field("isDragControlled", isDragControlled);
    v.Field("focalDistance", focalDistance);
    v.Field("isFor2D", is2D);
}

void _Camera::Awake()
{
    Engine::Camera* own = GetObject().GetComponent<Engine::Camera>();
    if (!_camera)
        _camera = own;
    // Only the main camera renders; a game camera's own render camera just carries the projection data.
    if (own && own == _camera.Get() && KickStarter::mainCamera())
        own->SetEnabled(false);
    // targetChar is not among the visited fields, so it is derived here from the stored target.
    SwitchTarget(target.Get());
}

void _Camera::Start()
{
    // Registers with a state handler that did not exist yet when the component was enabled.
    OnEnable();
    // A main camera created after this one woke still has to be the only one rendering.
    Engine::Camera* own = GetObject().GetComponent<Engine::Camera>();
    if (own && own == _camera.Get() && own->IsEnabled() && KickStarter::mainCamera())
        own->SetEnabled(false);
}

void _Camera::SwitchTarget(Engine::Object* newTarget)
{
    target = newTarget;
    targetChar = newTarget ? newTarget->GetComponent<Char>() : nullptr;
}

void _Camera::ResetTarget()
{
    if (!targetIsPlayer)
        return;
    if (Player* p = KickStarter::player())
        SwitchTarget(&p->GetObject());
}

Engine::Object* _Camera::Target() const
{
    // The player is looked up on each call, so a change of player shows here at once, while target
    // and targetChar keep their old values until ResetTarget.
    if (targetIsPlayer) {
        Player* p = KickStarter::player();
        return p ? &p->GetObject() : nullptr;
    }
    return target.Get();
}

Engine::Vec3 _Camera::TargetForward() const
{
    // A character's facing is its object's forward vector.
    Engine::Object* t = Target();
    return t ? t->transform.Forward() : Engine::Vec3{0, 0, 0};
}

bool _Camera::IsActive() const
{
    MainCamera* main = KickStarter::mainCamera();
    return main && main->attachedCamera.Get() == this;
}

float _Camera::ConstrainAxis(float desired, const Engine::Vec2& range)
{
    if (range.x < range.y)
        return Engine::Mathf::Clamp(desired, range.x, range.y);
    if (range.x > range.y)
        return Engine::Mathf::Clamp(desired, range.y, range.x);
    return range.x;
}

Engine::Vec3 _Camera::PositionRelativeToCamera(const Engine::Vec3& worldPosition) const
{
    return GetTransform().InverseTransformPoint(worldPosition);
}

Engine::Vec3 _Camera::ForwardVector() const
{
    Engine::Vec3 f = GetTransform().Forward();
    // Flattened but not rescaled: a camera pitched 60 degrees down returns a vector of length 0.5.
    f.y = 0;
    return f;
}

Engine::Vec3 _Camera::RightVector() const { return GetTransform().Right(); }

// While _camera is unset, this const overload repeats the lookup on each call; the other one
// stores what it finds.
Engine::Camera* _Camera::Camera() const { return _camera ? _camera.Get() : GetObject().GetComponent<Engine::Camera>(); }

Engine::Camera* _Camera::Camera()
{
    if (!_camera)
        _camera = GetObject().GetComponent<Engine::Camera>();
    return _camera.Get();
}

// ---- CursorInfluenceCamera ----

void CursorInfluenceCamera::VisitFields(Engine::FieldVisitor& v)
{
    _Camera::VisitFields(v);
    v.Field("followCursor", followCursor);
    v.Field("cursorInfluence", cursorInfluence);
    v.Field("constrainCursorInfluenceX", constrainCursorInfluenceX);
    v.Field("limitCursorInfluenceX", limitCursorInfluenceX);
    v.Field("constrainCursorInfluenceY", constrainCursorInfluenceY);
    v.Field("limitCursorInfluenceY", limitCursorInfluenceY);
    v.Field("followCursorSpeed", followCursorSpeed);
}

Engine::Vec2 CursorInfluenceCamera::CreateRotationOffset()
{
    if (!followCursor)
        return {0, 0};
    StateHandler* state = KickStarter::stateHandler();
    PlayerInput* input = KickStarter::playerInput();
    // Outside gameplay the last offset is held, so the lean freezes instead of snapping back to
    // zero.
    if (!state || !input || !state->IsInGameplay())
        return actualCursorOffset;
    // At least 1, since a screen size of 0 or 1 would halve to zero and become the divisor below.
    int halfW = std::max(1, Engine::Screen::Width() / 2);
    int halfH = std::max(1, Engine::Screen::Height() / 2);
    Engine::Vec2 pointer = input->GetMousePosition();
    // The centre becomes 0 and the edges -1 and 1: at width 1920, x 1440 gives 1440 / 960 - 1 =
    // 0.5.
    Engine::Vec2 p{pointer.x / static_cast<float>(halfW) - 1, pointer.y / static_cast<float>(halfH) - 1};
    if (p.x * p.x + p.y * p.y < 1.96f) {
        // The limits act before the influence: 0.5 under a limit of -0.1 to 0.1 becomes 0.1, and
        // an influence of 0.3 then makes it 0.03.
        if (constrainCursorInfluenceX)
            p.x = ConstrainAxis(p.x, limitCursorInfluenceX);
        if (constrainCursorInfluenceY)
            p.y = ConstrainAxis(p.y, limitCursorInfluenceY);
    }
    Engine::Vec2 wanted{p.x * cursorInfluence.x, p.y * cursorInfluence.y};
    // Each call closes a share of the remaining gap: 0.02 s at speed 3 closes 6 percent. The clamp
    // stops a long frame from overshooting, as 0.5 s would give 1.5.
    float t = Engine::Mathf::Clamp01(Engine::Time::DeltaTime() * followCursorSpeed);
    actualCursorOffset = actualCursorOffset + (wanted - actualCursorOffset) * t;
    return actualCursorOffset;
}

} // namespace Vask
