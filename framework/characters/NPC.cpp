/*
 * Drives a character that follows another one or steps aside for the player. Following runs on two
 * clocks: a scheduled routine re-plans the route at a set frequency, while a per-frame check stops
 * the walk on arrival or switches between walking and running. Both end when the target reference
 * is empty. Stepping aside happens only when the character is idle, has no follow target and is
 * not on a path, so the two behaviours do not compete for the path.
 */
#include "framework/characters/NPC.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/characters/Paths.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/navigation/NavigationEngine.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/scenes/SceneSettings.h"

namespace Vask {

namespace {
constexpr const char* kFollowRoutine = "FollowUpdate";

NavigationEngine* Navigation()
{
    // Null when there is no manager or no engine; callers then use the plain goal position without
    // a planned route.
    NavigationManager* manager = KickStarter::navigationManager();
    return manager ? manager->navigationEngine.get() : nullptr;
}
} // namespace

float NPC::DistanceTo(const Char& other) const
{
    Engine::Vec3 d = other.GetTransform().GetPosition() - GetTransform().GetPosition();
    // Distance is measured in the plane of movement: depth is dropped in 2D and height in 3D, so a
    // target on a ledge directly above counts as distance 0.
    if (Is2D())
        d.z = 0;
    else
        d.y = 0;
    return d.Magnitude();
}

void NPC::_Update()
{
    UpdateTurningBeforeWalking();
    if (isTurningBeforeWalking) {
        if (charState == CharState::Move)
            charState = CharState::Decelerate;
        else if (charState == CharState::Custom)
            charState = CharState::Idle;
    } else if (IsMovingAlongPath() && (charState == CharState::Idle || charState == CharState::Decelerate)) {
        charState = CharState::Move;
    }
    // Both checks can start or end a path, so they run before BaseUpdate advances the character.
    FollowCheckDistance();
    StayAwayFromPlayer();
    BaseUpdate();
}

// ---- Following ----

void NPC::FollowAssign(Char* target, bool targetIsPlayer, float frequency, float distance, float distanceMax, bool faceWhenIdle,
                       bool randomDirection)
{
    if (targetIsPlayer)
        target = KickStarter::player();
    const char* cause = nullptr;
    if (!target)
        cause = "no target was set";
    else if (frequency <= 0)
        cause = "frequency was zero";
    else if (distance <= 0)
        cause = "distance was zero";
    else if (distanceMax <= 0)
        cause = "max distance was zero";
    // A refused request also ends any following already under way, rather than leaving the old
    // target in force.
    if (cause) {
        StopFollowing();
        VaskDebug::LogWarning("NPC " + GetObject().name + " cannot follow because " + cause + ".", &GetObject());
        return;
    }
    followTarget = target;
    followTargetIsPlayer = targetIsPlayer;
    followFrequency = frequency;
    followDistance = distance;
    followDistanceMax = distanceMax;
    followFaceWhenIdle = faceWhenIdle;
    followRandomDirection = randomDirection;
    // FollowUpdate schedules its own successor, so a pending call must be cancelled first or two
    // chains would run side by side.
    CancelInvoke(kFollowRoutine);
    FollowUpdate();
}

void NPC::FollowUpdate()
{
    // Returning without scheduling ends the chain once the target is gone.
    if (!followTarget.Get())
        return;
    FollowMove();
    Schedule(kFollowRoutine, followFrequency, [this] { FollowUpdate(); });
}

void NPC::FollowMove()
{
    Char* target = followTarget.Get();
    if (!target || DistanceTo(*target) <= followDistance)
        return;
    if (Paths* own = GetOwnPath()) {
        own->pathType = Vask_PathType::ForwardOnly;
        own->affectY = true;
    }
    Engine::Vec3 goal = target->GetTransform().GetPosition();
    if (followRandomDirection)
        if (NavigationEngine* engine = Navigation())
            goal = engine->GetPointNear(goal, followDistance, followDistanceMax);
    // The pace depends on the distance to the target itself, even when the goal is a random point
    // near it.
    MoveToPoint(goal, DistanceTo(*target) > followDistanceMax, true);
}

void NPC::FollowCheckDistance()
{
    Char* target = followTarget.Get();
    if (!target)
        return;
    const float distance = DistanceTo(*target);
    // With followDistance 2 and followDistanceMax 5, a target 6 away is chased running, at 4 the
    // route is re-planned at a walk, and at 2 the path ends. A random goal is walked to its end
    // instead.
    if (GetPath()) {
        if (distance <= followDistance && !followRandomDirection)
            EndPath();
        else if ((distance > followDistanceMax) != isRunning)
            FollowMove();
    }
    // The path is read again because EndPath may just have cleared it, which lets the character
    // face its target in the same frame.
    if (!GetPath() && followFaceWhenIdle && distance <= followDistance) {
        Engine::Vec3 d = target->GetTransform().GetPosition() - GetTransform().GetPosition();
        // A look direction lies in the x-z plane, so in 2D the vertical screen offset is passed as
        // z.
        SetLookDirection(Is2D() ? Engine::Vec3{d.x, 0, d.y} : Engine::Vec3{d.x, 0, d.z}, false);
    }
}

void NPC::StopFollowing()
{
    CancelInvoke(kFollowRoutine);
    if (followTarget.Get())
        EndPath();
    followTarget.Reset();
    followTargetIsPlayer = false;
}

// ---- Evasion ----

void NPC::StayAwayFromPlayer()
{
    if (!moveOutOfPlayersWay || charState != CharState::Idle || followTarget.Get() || IsMovingAlongPath())
        return;
    Player* player = KickStarter::player();
    if (!player || DistanceTo(*player) >= minPlayerDistance)
        return;
    NavigationEngine* engine = Navigation();
    const Engine::Vec3 position = GetTransform().GetPosition();
    Engine::Vec3 away = position - player->GetTransform().GetPosition();
    const bool twoD = Is2D();
    if (twoD)
        away.z = 0;
    else
        away.y = 0;
    // Standing exactly on the player gives no direction to normalise, so a fixed axis is used.
    if (away.SqrMagnitude() == 0)
        away = twoD ? Engine::Vec3{1, 0, 0} : Engine::Vec3{0, 0, 1};
    Engine::Vec3 candidates[4];
    candidates[0] = away;
    if (twoD) {
        // The up axis is the screen's vertical, so its cross products would point into depth: use the in-plane perpendiculars.
        candidates[1] = {-away.y, away.x, 0};
        candidates[2] = {away.y, -away.x, 0};
    } else {
        // With away as (0, 0, 1) the two sides come out as (1, 0, 0) and (-1, 0, 0).
        candidates[1] = Engine::Cross(Engine::Vec3{0, 1, 0}, away);
        candidates[2] = Engine::Cross(Engine::Vec3{0, -1, 0}, away);
    }
    candidates[3] = away * -1.0f;
    for (const Engine::Vec3& direction : candidates) {
        // Directions are tried in order: straight away, the two sides, then towards the player.
        // For a minPlayerDistance of 1 the goal lies 1.2 away, a little beyond the limit.
        const Engine::Vec3 goal = position + direction.Normalized() * (minPlayerDistance * 1.2f);
        std::vector<Engine::Vec3> route = engine ? engine->GetPointsArray(position, goal, this) : std::vector<Engine::Vec3>{goal};
        if (route.empty())
            continue;
        Engine::Vec3 gap = route.back() - position;
        if (twoD)
            gap.z = 0;
        // A route may end short of its goal; one that gains less than 0.6 of the distance is
        // passed over for the next direction.
        if (gap.Magnitude() < minPlayerDistance * 0.6f)
            continue;
        MoveToPoint(route.back(), false, false);
        return;
    }
}

void NPC::TurnOn() { GetObject().layer = LayerOn; }
void NPC::TurnOff() { GetObject().layer = LayerOff; }

void NPC::VisitFields(Engine::FieldVisitor& v)
{
    Char::VisitFields(v);
    v.Field("moveOutOfPlayersWay", moveOutOfPlayersWay);
    v.Field("minPlayerDistance", minPlayerDistance);
    v.Field("LayerOn", LayerOn);
    v.Field("LayerOff", LayerOff);
}

} // namespace Vask
