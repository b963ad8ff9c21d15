/*
 * Drives a character along node paths, turning, walking, animating and placing its speech and held
 * items. Each frame BaseUpdate runs head turn, animation, speed and path steps in that order, and
 * MoveUpdate then turns speed and direction into a velocity. That velocity is applied to the
 * transform at once or to the rigidbody in the fixed step. The state in charState links the
 * stages: path code asks for braking, speed code brings the character to rest, and animation code
 * picks the clip. Facing is kept as a yaw apart from the transform, so sprites can face a way
 * without being rotated.
 */
#include "framework/characters/Char.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/core/SettingsManager.h"
#include "framework/audio/Sound.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/AnimEngine.h"
#include "framework/characters/AnimEngine_SpritesNative.h"
#include "framework/characters/Paths.h"
#include "framework/characters/SpriteDirectionData.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/input/PlayerInput.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/navigation/NavigationEngine.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/scenes/SceneSettings.h"

#include <cmath>

namespace Vask {

namespace {

constexpr float kPi = 3.14159265358979f;
// Used in lastDist to mean that no distance has been measured yet, so the next measured one counts
// as closer.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Below this an acceleration would never move the character and would divide braking by zero.
constexpr float kMinAcceleration = 0.01f;

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The length test comes first because the unsigned subtraction would wrap round when the tail
    // is longer than the string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Yaw is zero along +z and grows towards +x, so (1, 0, 0) gives pi/2. A zero vector has no
// heading, which is why Turn and IsTurning test for one first.
float YawRadians(const Engine::Vec3& v) { return std::atan2(v.x, v.z); }

// Takes radians as YawRadians returns them and converts to the degrees that Euler expects, so pi/2
// becomes 90.
Engine::Quat YawRotation(float radians) { return Engine::Quat::Euler(0, radians * 180.0f / kPi, 0); }

bool IsSpriteEngine(AnimationEngine e)
{
    return e == AnimationEngine::Sprites2DToolkit || e == AnimationEngine::SpritesNative || e == AnimationEngine::SpritesNativeComplex;
}

} // namespace

// GetAnimEngine compares this text with the end of the engine's class name. A name that does not
// match would make it build a new engine on each call, losing any state held there.
const char* AnimationEngineName(AnimationEngine engine)
{
    switch (engine) {
    case AnimationEngine::Legacy: return "Legacy";
    case AnimationEngine::Sprites2DToolkit: return "Sprites2DToolkit";
    case AnimationEngine::SpritesNative: return "SpritesNative";
    case AnimationEngine::StateMachine: return "StateMachine";
    case AnimationEngine::SpritesNativeComplex: return "SpritesNativeComplex";
    case AnimationEngine::Custom: return "Custom";
    }
    return "";
}

Char::Char() = default;
Char::~Char() = default;

// ---- Lifecycle ----

void Char::Awake()
{
    ownPath = GetObject().GetComponent<Paths>();
    // The starting rotation becomes the logical facing, and the forward and right vectors are
    // derived from it so that the first Turn has a valid heading to start from.
    initialScale = GetTransform().LocalScale();
    actualRotation = newRotation = GetTransform().GetRotation();
    actualForward = actualRotation * Engine::Vec3{0, 0, 1};
    actualRight = actualRotation * Engine::Vec3{1, 0, 0};
    isPlayer = IsPlayer();
    rigidbody2D = GetObject().GetComponent<Engine::Rigidbody2D>();
    if (rigidbody2D.Get() && ignoreGravity)
        rigidbody2D.Get()->gravityScale = 0;
    // A sound or source that is already assigned is kept; the character's own object is searched
    // just to fill a gap.
    if (!speechSound.Get())
        speechSound = GetObject().GetComponent<Sound>();
    if (!speechAudioSource.Get())
        speechAudioSource = GetObject().GetComponent<Engine::AudioSource>();
    if (acceleration < kMinAcceleration) {
        VaskDebug::LogWarning("Character " + GetObject().name + " has an acceleration of " + std::to_string(acceleration) +
                                  " and would never move - using " + std::to_string(kMinAcceleration) + " instead.",
                              &GetObject());
        acceleration = kMinAcceleration;
    }
    // Built here so that the first frame has an engine; GetAnimEngine replaces it later if the
    // animationEngine setting changes.
    ResetAnimationEngine();
}

void Char::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}

void Char::OnDisable()
{
    // The handler is looked up again rather than remembered, since it may be gone when the
    // character is disabled during shutdown.
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

// ---- Names ----

std::string Char::GetName(int languageNumber) const
{
    // The object name stands in for an empty label. Translation needs both a label and a language
    // above 0, so language 0 gives the label as written.
    std::string name = speechLabel.empty() ? GetObject().name : speechLabel;
    if (languageNumber > 0 && !speechLabel.empty())
        if (RuntimeLanguages* languages = KickStarter::runtimeLanguages())
            return languages->GetTranslation(speechLabel, lineID, languageNumber);
    return name;
}

void Char::SetName(const std::string& name, int newLineID)
{
    speechLabel = name;
    lineID = newLineID;
}

// ---- Frame ----

void Char::_Update() { BaseUpdate(); }

// The order matters. Speed is settled before the path is examined, so a path that ends in this
// frame starts braking in the next one, and the path sets the move direction before MoveUpdate
// uses it. isMoving is taken last because the earlier steps can change the state.
void Char::BaseUpdate()
{
    HeadTurnUpdate();
    UpdateTurningBeforeWalking();
    AnimUpdate();
    SpeedUpdate();
    PathUpdate();
    if (!antiGlideMode)
        MoveUpdate();
    isMoving = charState == CharState::Move;
}

void Char::_LateUpdate()
{
    // Anti-glide movement waits until after the normal update, so that it compares the sprite
    // frame chosen for this frame. BaseUpdate skips its own move in this mode, which keeps the
    // character from moving twice.
    if (antiGlideMode)
        MoveUpdate();
}

bool Char::UsesRigidbody2D() const
{
    // Retro pathfinding steps the transform straight to its node, so the body is left out while
    // such a path is being walked. MoveUpdate tests this too, so the transform and the body are
    // not both driven by newVel.
    return useRigidbody2DForMovement && rigidbody2D.Get() && !antiGlideMode && !(retroPathfinding && IsMovingAlongPath());
}

void Char::_FixedUpdate()
{
    Engine::Rigidbody2D* body = rigidbody2D.Get();
    if (!UsesRigidbody2D() || motionControl != MotionControl::Automatic)
        return;
    const float step = Engine::Time::FixedDeltaTime();
    if (body->IsKinematic()) {
        // newVel comes from the latest MoveUpdate and may serve several fixed steps, or none,
        // before it is worked out again.
        const Engine::Vec3 p = GetTransform().GetPosition() + newVel * step;
        body->MovePosition({p.x, p.y});
    } else if (body->IsDynamic() && step > 0) {
        // The force that brings the body to this frame's velocity over one step.
        const Engine::Vec2 change{newVel.x - body->velocity.x, newVel.y - body->velocity.y};
        // Force is mass times change of velocity over time: a mass of 2 that must gain 3 units per
        // second in a 0.02 second step needs 300.
        body->AddForce(change * (body->mass / step));
    }
}

void Char::UpdateTurningBeforeWalking()
{
    // The flag holds back AccurateAcc, so it must drop once the facing is within IsTurning's
    // tolerance. A turn speed of 0 would never get there, so it clears the flag at once.
    if (isTurningBeforeWalking && !(IsTurning() && turnSpeed != 0))
        isTurningBeforeWalking = false;
}

void Char::AnimUpdate()
{
    AnimEngine* engine = GetAnimEngine();
    if (!engine)
        return;
    // Lip sync and head turning run alongside whichever body clip is picked below, and jumping
    // outranks every movement state.
    if (isTalking)
        engine->LipSync(*this);
    engine->AnimateHeadTurn(*this);
    if (isJumping) {
        engine->PlayJump(*this);
    } else {
        switch (charState) {
        // A braking character shares the idle branch, so the walk clip ends as soon as braking
        // starts and not when the speed reaches zero.
        case CharState::Idle:
        case CharState::Decelerate:
            if (IsTurning()) {
                // turnFloat takes the sign of the remaining yaw in Turn, so a negative value means
                // turning towards a smaller yaw.
                if (turnFloat < 0)
                    engine->PlayTurnLeft(*this);
                else
                    engine->PlayTurnRight(*this);
            } else if (isTalking && (talkingAnimation == TalkingAnimation::Standard || animationEngine == AnimationEngine::Custom)) {
                // A custom engine gets the talk call whatever the talking style is; other engines
                // get it just for the standard style.
                engine->PlayTalk(*this);
            } else {
                engine->PlayIdle(*this);
            }
            break;
        case CharState::Move:
            if (isRunning)
                engine->PlayRun(*this);
            else
                engine->PlayWalk(*this);
            break;
        // No body clip is played in the custom state, so whatever put the character there keeps
        // control of its animation.
        case CharState::Custom: break;
        }
    }
    engine->PlayVertical(*this);
}

// ---- Speed ----

void Char::SpeedUpdate()
{
    switch (charState) {
    case CharState::Idle:
        // Clearing lastDist here makes the next arrival start afresh instead of comparing itself
        // with the distance left from an earlier stop.
        if (moveSpeed > 0) {
            moveSpeed = 0;
            lastDist = kInfinity;
        }
        isExactLerping = false;
        break;
    case CharState::Move:
        // While moving there is no overshoot to detect, so the distance is reset each frame and
        // AccurateAcc's speed step is not held back.
        lastDist = kInfinity;
        Accelerate();
        break;
    // The custom state also bleeds off speed, but Decelerate leaves that state in place when the
    // speed reaches zero.
    case CharState::Custom:
    case CharState::Decelerate: Decelerate(); break;
    }
}

void Char::Decelerate()
{
    const float d = DecelerationRate();
    AnimEngine* engine = GetAnimEngine();
    // Linear turning style brakes at three times the rate and bypasses exact arrival.
    if (engine && engine->turningStyle == TurningStyle::Linear) {
        moveSpeed = moveSpeedLerp.Update(moveSpeed, 0, 3 * d);
    } else if (DoesExactArrivalApply() && !CanBeDirectControlled() && charState == CharState::Decelerate) {
        // The current speed is passed as the target, so AccurateAcc scales it down by the distance
        // left and finishes on the destination itself.
        AccurateAcc(moveSpeed, true);
    } else {
        // With ordinary braking the character stops wherever its speed runs out, so the stored
        // destination is dropped and cannot pull it back later.
        ResetExactDestination();
        moveSpeed = moveSpeedLerp.Update(moveSpeed, 0, d);
    }
    if (moveSpeed <= 0) {
        moveSpeed = 0;
        if (charState != CharState::Custom)
            charState = CharState::Idle;
    }
}

float Char::TargetSpeed() const
{
    // SetMoveDirection leaves a length of 1 or 0, so a character with no direction gets a target
    // of 0 and slows down even in the move state.
    float target = moveDirection.Magnitude();
    if (isRunning)
        target *= SpeedRatio();
    return target;
}

void Char::Accelerate()
{
    const float target = TargetSpeed();
    // Exact arrival takes over when the path ends at the next node; nodes passed on the way are
    // approached at full speed.
    if (DoesExactArrivalApply() && WillStopAtNextNode())
        AccurateAcc(target, false);
    else
        moveSpeed = moveSpeedLerp.Update(moveSpeed, target, acceleration);
}

bool Char::HasExactDestination() const
{
    // The default value marks that there is no destination, and it is compared exactly, since it
    // is copied and not calculated.
    return !(exactDestination.x == defaultExactDestination.x && exactDestination.y == defaultExactDestination.y &&
             exactDestination.z == defaultExactDestination.z);
}

bool Char::DoesExactArrivalApply() const
{
    if (retroPathfinding || motionControl != MotionControl::Automatic)
        return false;
    // Both settings are needed: the accuracy option switched on and a destination accuracy of at
    // least 1.
    if (!SettingsManager::InUse().experimentalAccuracy || SettingsManager::InUse().destinationAccuracy < 1)
        return false;
    // A player that moves straight to the cursor has no fixed end point to settle on, so it is
    // left out.
    if (isPlayer) {
        const SettingsManager* settings = KickStarter::settingsManager();
        if (settings && settings->movementMethod == MovementMethod::StraightToCursor)
            return false;
    }
    return HasExactDestination();
}

// Accelerate calls this with canStop false to ease the speed on the last stretch, and Decelerate
// with canStop true to land on the point. Speed falls in proportion to the distance once it is
// inside the braking distance.
void Char::AccurateAcc(float targetSpeed, bool canStop)
{
    // Until the first turn is finished, neither speed nor position may change, or the character
    // would slide sideways off its spot.
    if (isTurningBeforeWalking)
        return;
    const float d = DecelerationRate();
    const float r = isRunning ? SpeedRatio() : 1.0f;
    // Braking distance grows with running speed and shrinks with a stronger rate: walking with a
    // rate of 6 gives 3 * 1 / 6 = 0.5 units, and running at twice walking speed gives 1.
    const float brake = 3 * r / d;
    Engine::Transform& t = GetTransform();
    Engine::Vec3 position = t.GetPosition();
    const float dist = Engine::Distance(position, exactDestination);
    // The else branch is reached just when braking has brought the distance to exactly zero.
    if (dist > 0 || !canStop) {
        // Inside a quarter of the braking distance, or once the distance has started to grow,
        // speed alone would miss the point, so the position itself is eased towards it. With a
        // braking distance of 0.5 this begins under 0.125.
        if (canStop && (dist < brake * 0.25f || dist > lastDist)) {
            isExactLerping = true;
            position.x = exactXLerp.Update(position.x, exactDestination.x, d);
            position.y = exactYLerp.Update(position.y, exactDestination.y, d);
            position.z = exactZLerp.Update(position.z, exactDestination.z, d);
            t.SetPosition(position);
        }
        if (dist < lastDist) {
            // At 0.25 units with a braking distance of 0.5 the factor is 0.5, so the target speed
            // is halved.
            float factor = dist >= brake ? 1.0f : dist / brake;
            float target = targetSpeed * factor;
            // Dividing by the run ratio brings a runner down to walking speed at the start of the
            // braking distance, before the factor reduces it further.
            if (isRunning && dist < brake)
                target = targetSpeed / r * factor;
            const float rate = canStop && deceleration > 0 ? deceleration : acceleration;
            moveSpeed = moveSpeedLerp.Update(moveSpeed, target, rate);
        }
        if (canStop) {
            // The direction is aimed again from the position just written, so the remaining speed
            // carries the character towards the point and not along its old heading.
            Engine::Vec3 towards = exactDestination - t.GetPosition();
            if (Is2D())
                towards.z = 0;
            if (towards.SqrMagnitude() > 0)
                moveDirection = towards.Normalized();
            // The distance from before any easing is stored, and the next frame uses it to tell
            // approach from overshoot.
            lastDist = dist;
        }
    } else {
        t.SetPosition(exactDestination);
        moveSpeed = 0;
        charState = CharState::Idle;
        ResetExactDestination();
    }
}

// ---- Paths ----

Paths* Char::GetPath() const { return activePath.Get(); }
Paths* Char::GetLastPath() const { return lastPathActivePath.Get(); }
Paths* Char::GetOwnPath() const { return ownPath.Get(); }

// Following the character's own Paths component is what marks a path as pathfinding; any other
// Paths counts as one laid out in the scene.
bool Char::IsPathfinding() const { return activePath.Get() && activePath.Get() == ownPath.Get(); }
bool Char::IsMovingAlongPath() const { return activePath.Get() && !pausePath; }

bool Char::WillStopAtNextNode() const
{
    Paths* path = activePath.Get();
    return path && path->WillStopAtNextNode(targetNode);
}

// Works in stages: wait out a pause, refresh a pathfound route, aim at the target node, then test
// for arrival. Each stage can return early, so the later ones may rely on a running path and a
// valid node index.
void Char::PathUpdate()
{
    Paths* path = activePath.Get();
    if (!path || path->nodes.empty())
        return;

    if (pausePath) {
        // An action list started at the node decides the length of the pause, and pausePathTime is
        // ignored while one is set.
        if (nodeActionList.Get() || nodeActionAsset) {
            bool running = false;
            if (ActionList* list = nodeActionList.Get()) {
                if (ActionListManager* m = KickStarter::actionListManager())
                    running = m->IsListRunning(list);
            } else if (ActionListAssetManager* m = KickStarter::actionListAssetManager()) {
                running = m->IsListRunning(nodeActionAsset.get());
            }
            // A list whose manager is absent counts as finished, so the character walks on instead
            // of waiting forever.
            if (running)
                return;
        } else if (Engine::Time::Now() < pausePathTime) {
            return;
        }
        SetNextNodes(true);
        return;
    }

    // Counts down to a new route to the same final point. MoveToPoint sets the timer again through
    // MoveAlongPoints, which keeps the refresh repeating.
    if (pathfindUpdateTime > 0) {
        pathfindUpdateTime -= Engine::Time::DeltaTime();
        if (pathfindUpdateTime <= 0) {
            pathfindUpdateTime = 0;
            if (IsPathfinding() && !pausePath)
                MoveToPoint(path->nodes.back(), isRunning, true);
            // The refresh can rebuild the nodes or end with no usable path, so the pointer and the
            // node list are checked again before use.
            path = activePath.Get();
            if (!path || path->nodes.empty())
                return;
        }
    }

    // The index can fall outside when nodes were removed or a caller gave a bad target; a target
    // of 1 on a path with one node also ends here.
    if (targetNode < 0 || targetNode >= static_cast<int>(path->nodes.size())) {
        VaskDebug::LogWarning("Character " + GetObject().name + " cannot reach node " + std::to_string(targetNode) + " of path '" +
                                  path->GetObject().name + "', which has " + std::to_string(path->nodes.size()) + " nodes - ending the path.",
                              &GetObject());
        EndPath();
        return;
    }

    const Engine::Vec3 position = GetTransform().GetPosition();
    Engine::Vec3 delta = path->nodes[static_cast<size_t>(targetNode)] - position;
    const bool twoD = Is2D();
    if (twoD) {
        // Flat scenes move in x and y but face in x and z, so the screen's vertical distance goes
        // into z for the look direction.
        delta.z = 0;
        SetMoveDirection(delta);
        SetLookDirection({delta.x, 0, delta.y}, false);
    } else if (path->affectY) {
        SetMoveDirection(delta);
        SetLookDirection({delta.x, 0, delta.z}, false);
    } else {
        SetLookDirection({delta.x, 0, delta.z}, false);
        // Moves along the current facing and not straight at the node, so a character that is
        // still turning walks a curve.
        SetMoveDirectionAsForward();
    }

    // Height is left out when the path does not affect it, otherwise a node above or below the
    // ground could never come within reach.
    const float distance = twoD || path->affectY ? delta.Magnitude() : Engine::Vec2{delta.x, delta.z}.Magnitude();
    // A runner drops to a walk near its last node, which shortens the braking distance that
    // follows.
    if (isRunning && distance < runDistanceThreshold && WillStopAtNextNode())
        isRunning = false;

    // Higher accuracy means a smaller arrival circle: 0.8 gives a radius of about 0.3. Retro
    // pathfinding lands on the node itself and needs just a hair of tolerance.
    float radius = 1.1f - SettingsManager::InUse().destinationAccuracy;
    if (retroPathfinding) {
        radius = 0.01f;
    } else if (isRunning && motionControl == MotionControl::Automatic) {
        const float rw = SpeedRatio();
        // Running widens the circle, less so when braking is strong. With a run ratio of 2 and a
        // rate of 10 the factor is -1 / 20 * 10 + 2 = 1.5, so 0.3 becomes 0.45; at a rate of 20
        // the factor is 1.
        radius *= (1 - rw) / 20.0f * Engine::Mathf::Clamp(DecelerationRate(), 1.0f, 20.0f) + rw;
    }
    if (distance >= radius)
        return;

    // A node with a command pauses the path even when nodePause is 0, because the list's running
    // time sets the wait.
    if (path->HasCommandAt(targetNode)) {
        const NodeCommand& command = path->nodeCommands[static_cast<size_t>(targetNode)];
        if (path->commandSource == ActionListSource::InScene)
            PausePath(path->nodePause, command.cutscene.Get(), command.parameterID);
        else
            PausePath(path->nodePause, command.actionListAsset, command.parameterID);
    } else if (path->nodePause > 0) {
        PausePath(path->nodePause);
    } else {
        SetNextNodes(false);
    }
}

void Char::SetNextNodes(bool justResumedPath)
{
    // Leaving a node ends its pause and forgets its list, so the next node starts with nothing to
    // wait for.
    lastDist = kInfinity;
    pausePath = false;
    nodeActionList.Reset();
    nodeActionAsset.reset();
    Paths* path = activePath.Get();
    if (!path)
        return;
    const bool playerControlled = isPlayer && KickStarter::stateHandler() && KickStarter::stateHandler()->IsInGameplay();
    int next = path->GetNextNode(targetNode, prevNode, playerControlled);
    // A loop that is back at its first node can jump to the start instead of walking there. The
    // character is placed, faced towards node 1, and the path is asked again as if it stood on
    // node 0 having come from the last one; with 4 nodes that is index 3.
    if (next == 0 && path->pathType == Vask_PathType::Loop && path->teleportToStart && path->nodes.size() >= 2) {
        Teleport(path->GetTransform().GetPosition());
        const Engine::Vec3 d = path->nodes[1] - path->nodes[0];
        SetLookDirection(Is2D() ? Engine::Vec3{d.x, 0, d.y} : Engine::Vec3{d.x, 0, d.z}, true);
        prevNode = 0;
        targetNode = 0;
        next = path->GetNextNode(0, path->nodes.size() > 1 ? static_cast<int>(path->nodes.size()) - 1 : 0, playerControlled);
    }
    // The path answers -1 when it has no further node.
    if (next == -1) {
        EndPath();
        return;
    }
    // The old target has to be saved before it is overwritten, as GetNextNode takes the previous
    // node to work out the way being walked.
    prevNode = targetNode;
    targetNode = next;
    if (justResumedPath && turnBeforeWalking)
        TurnBeforeWalking();
}

void Char::TurnBeforeWalking()
{
    Paths* path = activePath.Get();
    if (!path || path->nodes.size() < 2)
        return;
    // Retro movement steps just in the move state, so switching to idle holds the character in
    // place while it turns.
    if (retroPathfinding && (charState == CharState::Move || charState == CharState::Decelerate))
        charState = CharState::Idle;
    // The node about to be walked to: node 1 when setting off, the next node after a pause.
    const int node = targetNode >= 1 && targetNode < static_cast<int>(path->nodes.size()) ? targetNode : 1;
    const Engine::Vec3 d = path->nodes[static_cast<size_t>(node)] - GetTransform().GetPosition();
    // Must be set before SetLookDirection, which turns at once: with retro pathfinding Turn would
    // snap on an active path unless this flag is up.
    isTurningBeforeWalking = true;
    SetLookDirection(Is2D() ? Engine::Vec3{d.x, 0, d.y} : Engine::Vec3{d.x, 0, d.z}, false);
}

void Char::MoveToPoint(const Engine::Vec3& point, bool run, bool usePathfinding)
{
    if (usePathfinding) {
        if (NavigationManager* manager = KickStarter::navigationManager()) {
            if (manager->navigationEngine) {
                MoveAlongPoints(manager->navigationEngine->GetPointsArray(GetTransform().GetPosition(), point, this), run, true);
                return;
            }
        }
    }
    // Without a navigation engine the point is approached in a straight line, and periodic route
    // refreshes are off.
    MoveAlongPoints({point}, run, false);
}

void Char::MoveAlongPoints(const std::vector<Engine::Vec3>& points, bool run, bool allowUpdating)
{
    if (points.empty())
        return;
    Paths* own = ownPath.Get();
    if (!own) {
        VaskDebug::LogWarning(GetObject().name + " cannot pathfind without a Paths component", &GetObject());
        return;
    }
    // The route is written into the character's own Paths, replacing the nodes of the previous
    // route.
    own->BuildNavPath(points);
    SetPath(own, run ? PathSpeed::Run : PathSpeed::Walk);
    // Set after SetPath, which zeroes the timer. Above 0 refreshes on a countdown, 0 allows
    // refreshes on request through RecalculateActivePathfind, and -1 refuses both.
    pathfindUpdateTime = allowUpdating ? std::max(0.0f, SettingsManager::InUse().pathfindUpdateFrequency) : -1.0f;
}

void Char::SetPath(Paths* path)
{
    if (path)
        SetPath(path, path->pathSpeed);
}

void Char::SetPath(Paths* path, PathSpeed speed)
{
    if (!path)
        return;
    // A route whose one node is where the character already stands is ignored, and any path in
    // progress carries on.
    if (path->nodes.size() == 1 && Engine::Distance(path->nodes[0], GetTransform().GetPosition()) < 0.001f)
        return;
    // The character's own route starts at node 1, its first real goal, while a scene path starts
    // with a walk to node 0.
    SetPath(path, speed, path == ownPath.Get() ? 1 : 0, 0);
}

void Char::SetPath(Paths* path, int newTarget, int newPrev)
{
    if (path)
        SetPath(path, path->pathSpeed, newTarget, newPrev);
}

void Char::SetPath(Paths* path, int newTarget, int newPrev, bool affectY)
{
    if (!path)
        return;
    // The flag is stored on the path itself, so it stays in force for later walks and for other
    // characters that use the path.
    path->affectY = affectY;
    SetPath(path, path->pathSpeed, newTarget, newPrev);
}

// The other overloads end here. It replaces the path, nodes, destination and speed together, so no
// part of the old route lingers.
void Char::SetPath(Paths* path, PathSpeed speed, int newTarget, int newPrev)
{
    if (!path)
        return;
    // Setting the same path again keeps a pause in force; a different path cancels it.
    if (path != activePath.Get()) {
        pausePath = false;
        nodeActionList.Reset();
        nodeActionAsset.reset();
    }
    activePath = path;
    targetNode = newTarget;
    prevNode = newPrev;
    // A reverse-only path finishes at the position of the path's own object, others at their last
    // node.
    if (path->pathType == Vask_PathType::ReverseOnly || path->nodes.empty())
        exactDestination = path->GetTransform().GetPosition();
    else
        exactDestination = path->nodes.back();
    isRunning = speed == PathSpeed::Run;
    if (charState == CharState::Custom)
        charState = CharState::Idle;
    pathfindUpdateTime = 0;
    if (turnBeforeWalking && path == ownPath.Get() && newTarget < 2 && path->nodes.size() >= 2)
        TurnBeforeWalking();
    // Raised last, so listeners see the new path, target and speed already in place.
    EventManager::OnCharacterSetPath.Raise(this, path);
}

void Char::EndPath() { EndPath(nullptr); }

void Char::EndPath(Paths* optionalPath)
{
    Paths* path = activePath.Get();
    // Naming a path ends it just when it is the active one, so a late request cannot stop a newer
    // path. Null ends whichever is active.
    if (optionalPath && path != optionalPath)
        return;
    StopTurning();
    if (path) {
        // The event comes before the nodes are cleared and the path is let go, so listeners can
        // still read both.
        EventManager::OnCharacterEndPath.Raise(this, path);
        // A scene path is remembered for ResumeLastPath, while the character's own route is thrown
        // away as it was made for this one trip.
        if (path != ownPath.Get())
            SetLastPath(path, targetNode, prevNode);
        else
            path->nodes.clear();
    }
    activePath.Reset();
    targetNode = 0;
    pathfindUpdateTime = 0;
    // Retro pathfinding stops dead; otherwise the character brakes, and exactDestination is kept
    // so that Decelerate can still land on it.
    if (charState == CharState::Move) {
        if (retroPathfinding)
            Halt();
        else
            charState = CharState::Decelerate;
    }
}

// Stops at once, with no braking and no end-of-path event. A scene path is remembered so it can be
// resumed, and the custom state is left as it is.
void Char::Halt(bool haltTurning)
{
    if (Paths* path = activePath.Get(); path && path != ownPath.Get())
        SetLastPath(path, targetNode, prevNode);
    activePath.Reset();
    targetNode = 0;
    moveSpeed = 0;
    if (haltTurning)
        StopTurning();
    ResetExactDestination();
    if (charState == CharState::Move || charState == CharState::Decelerate)
        charState = CharState::Idle;
}

void Char::ResumeLastPath()
{
    // Goes back to the stored target node at the speed set on the path, which may differ from the
    // speed at which it was left.
    if (Paths* last = lastPathActivePath.Get())
        SetPath(last, lastPathTargetNode, lastPathPrevNode);
}

void Char::SetLastPath(Paths* path, int newTarget, int newPrev)
{
    lastPathActivePath = path;
    lastPathTargetNode = newTarget;
    lastPathPrevNode = newPrev;
}

void Char::PausePath(float time)
{
    // Braking starts now, and the pause length counts from this moment, so the time spent slowing
    // down is part of it. A negative time counts as 0.
    if (charState == CharState::Move)
        charState = CharState::Decelerate;
    pausePath = true;
    pausePathTime = Engine::Time::Now() + std::max(0.0f, time);
    nodeActionList.Reset();
    nodeActionAsset.reset();
}

void Char::PausePath(float time, ActionList* cutscene, int parameterID)
{
    (void)parameterID;
    // The plain pause must come first because it clears both list fields; called later, it would
    // drop the list being waited for.
    PausePath(time);
    if (cutscene) {
        nodeActionList = cutscene;
        cutscene->Interact();
    }
}

void Char::PausePath(float time, const std::shared_ptr<ActionListAsset>& asset, int parameterID)
{
    (void)parameterID;
    PausePath(time);
    // With no asset the timed pause stays in force by itself. The field is set before Interact so
    // that the pause already knows its list when the list starts.
    if (asset) {
        nodeActionAsset = asset;
        asset->Interact();
    }
}

void Char::RecalculateActivePathfind()
{
    Paths* path = activePath.Get();
    // IsPathfinding is tested first because it is false without a path, which keeps the node list
    // from being read through null.
    if (IsPathfinding() && !pausePath && pathfindUpdateTime >= 0 && !path->nodes.empty())
        MoveToPoint(path->nodes.back(), isRunning, true);
}

// ---- Moving ----

void Char::MoveUpdate()
{
    if (motionControl != MotionControl::Automatic || !GetAnimEngine())
        return;
    AnimEngine* engine = GetAnimEngine();
    const bool twoD = Is2D();
    // Cleared each time, so a character that has stopped or is moved by three-dimensional root
    // motion hands no old velocity to _FixedUpdate.
    newVel = {0, 0, 0};
    if (!Engine::Mathf::Approximately(moveSpeed, 0) && engine->rootMotion != RootMotionType::ThreeD && moveSpeed > 0) {
        Engine::Vec3 v = moveDirection * (moveSpeed * walkSpeedScale * sortingMapScale);
        if (isReversing)
            v *= reverseSpeedFactor;
        if (twoD) {
            v.z = 0;
            if (v.SqrMagnitude() > 0) {
                // Measures how vertical the movement is: 0 for sideways, 1 for straight up or
                // down. With a reduction factor of 0.5, sideways speed is unchanged, vertical
                // speed is halved, and a diagonal of 0.707 is scaled by about 0.65.
                const float a = std::fabs(Engine::Dot(v.Normalized(), Engine::Vec3{0, 1, 0}));
                float factor = 1;
                if (SceneSettings* scene = KickStarter::sceneSettings())
                    factor = scene->GetVerticalReductionFactor();
                v *= (1 - a) + a * factor;
            }
        }
        if (PlayerInput* input = KickStarter::playerInput())
            v *= input->GetDragMovementSlowDown();
        // The animation supplies the movement along the facing axis, so that part is removed here
        // and just the cross movement is left. Diagonal facings lose both parts.
        if (engine->rootMotion == RootMotionType::TwoD) {
            if (spriteDirection == "L" || spriteDirection == "R")
                v.x = 0;
            else if (spriteDirection == "U" || spriteDirection == "D")
                v.y = 0;
            else
                v = {0, 0, 0};
        }
        newVel = v;
    }
    // Anti-glide moves only when the frame changes; without frame names there is nothing to wait for.
    bool frameChanged = true;
    if (antiGlideMode) {
        const std::string frame = engine->CurrentFrameName(*this);
        frameChanged = frame.empty() || frame != currentSpriteName;
        currentSpriteName = frame;
    }
    // Anti-glide uses one fixed step for each change of sprite frame, so the distance covered
    // follows the frames shown and not the time passed.
    const float step = antiGlideMode ? Engine::Time::FixedDeltaTime() : Engine::Time::DeltaTime();
    if (step > 0 && frameChanged) {
        Engine::Transform& t = GetTransform();
        Paths* path = activePath.Get();
        if (retroPathfinding && IsMovingAlongPath() && path && targetNode >= 0 && targetNode < static_cast<int>(path->nodes.size())) {
            if (charState == CharState::Move) {
                const float speed = step * (isRunning ? runSpeedScale : walkSpeedScale) * sortingMapScale;
                // MoveTowards stops at the node, so a large step cannot overshoot. The speed comes
                // straight from the scale settings, with no acceleration.
                t.SetPosition(Engine::MoveTowards(t.GetPosition(), path->nodes[static_cast<size_t>(targetNode)], speed));
            }
        } else if (!UsesRigidbody2D() && newVel.SqrMagnitude() > 0) {
            t.SetPosition(t.GetPosition() + newVel * step);
        }
    }
    // Turning goes on even when no movement took place, so a character at rest can still finish
    // facing its look direction.
    Turn(false);
}

// ---- Facing ----

bool Char::Is2D() const { return SceneSettings::IsNative2D(); }

bool Char::CanPhysicallyRotate() const
{
    // Sprite characters show facing by their choice of sprite, so their transform stays unrotated
    // unless they turn in 3D space or are moved manually.
    return !(IsSpriteEngine(animationEngine) && !turn2DCharactersIn3DSpace && motionControl != MotionControl::Manual);
}

// Stores the logical facing first and touches the transform just where that is allowed, so
// animation can read a facing from actualForward even for a sprite that stays unrotated.
void Char::ApplyRotation(const Engine::Quat& rotation)
{
    newRotation = rotation;
    actualRotation = rotation;
    actualForward = rotation * Engine::Vec3{0, 0, 1};
    actualRight = rotation * Engine::Vec3{1, 0, 0};
    if (motionControl != MotionControl::Manual && CanPhysicallyRotate())
        GetTransform().SetRotation(rotation);
}

// ---- Head turning ----

void Char::SetHeadTurnTarget(const Engine::Vec3& position, bool isInstant)
{
    // With no target object, the offset is read as a world position.
    SetHeadTurnTarget(nullptr, position, isInstant, HeadFacing::Manual);
}

void Char::SetHeadTurnTarget(Engine::Object* target, const Engine::Vec3& offset, bool isInstant, HeadFacing facing)
{
    if (facing == HeadFacing::None) {
        ClearHeadTurnTarget(isInstant);
        return;
    }
    // Compared before the fields are overwritten, otherwise nothing would ever appear to have
    // changed.
    const bool changed = facing != headFacing || target != headTurnTarget.Get() || !(offset == headTurnTargetOffset);
    headFacing = facing;
    headTurnTarget = target;
    headTurnTargetOffset = offset;
    // TargetHeadYaw reads the fields set just above, so a snap has to follow them.
    if (isInstant)
        headTurnAngles.x = TargetHeadYaw();
    // Raised when the target changes, not every frame it is asked for again.
    if (changed)
        EventManager::OnSetHeadTurnTarget.Raise(this, target, offset, isInstant);
}

void Char::ClearHeadTurnTarget(bool isInstant, HeadFacing facing)
{
    // Naming a facing kind clears just that kind, so one system cannot remove a target set by
    // another.
    if (headFacing == HeadFacing::None || (facing != HeadFacing::None && facing != headFacing))
        return;
    headFacing = HeadFacing::None;
    headTurnTarget = nullptr;
    headTurnTargetOffset = {0, 0, 0};
    // Without the snap the angle stays, and HeadTurnUpdate eases it back, because the target yaw
    // is now 0.
    if (isInstant)
        headTurnAngles = {0, 0};
    EventManager::OnClearHeadTurnTarget.Raise(this, isInstant);
}

Engine::Vec3 Char::GetHeadTurnTargetPosition() const
{
    // With a target object the offset is in that object's local space, so the point follows it as
    // it moves and turns.
    if (Engine::Object* target = headTurnTarget.Get())
        return target->transform.TransformPoint(headTurnTargetOffset);
    return headTurnTargetOffset;
}

// Gives the yaw of the target relative to the body, in radians and held within the head's limit.
// HeadTurnUpdate works it out each frame, so it follows a moving target or a turning body.
float Char::TargetHeadYaw() const
{
    if (headFacing == HeadFacing::None)
        return 0.0f;
    const Engine::Vec3 d = GetHeadTurnTargetPosition() - GetObject().transform.GetPosition();
    // Flat scenes face on the screen plane, whose y the facing keeps as z.
    const float tx = d.x, tz = Is2D() ? d.y : d.z;
    const Engine::Vec3 f = GetForward();
    // A target straight above or on the character gives no direction, so the head keeps its
    // present angle.
    if ((tx == 0.0f && tz == 0.0f) || (f.x == 0.0f && f.z == 0.0f))
        return headTurnAngles.x;
    float yaw = SpriteDirectionData::SpriteAngle(tz, tx) - SpriteDirectionData::SpriteAngle(f.z, f.x);
    // Brings the difference into the range above -180 up to 180, so the head takes the short way:
    // 340 becomes -20.
    while (yaw > 180.0f)
        yaw -= 360.0f;
    while (yaw <= -180.0f)
        yaw += 360.0f;
    // A negative limit is raised to 0 because std::clamp needs its lower bound not to exceed the
    // upper one. With a limit of 60, a target at 90 degrees gives 60, about 1.05 radians.
    const float limit = std::max(0.0f, headTurnLimit);
    return std::clamp(yaw, -limit, limit) * Engine::Mathf::Deg2Rad;
}

bool Char::IsMovingHead() const { return std::fabs(TargetHeadYaw() - headTurnAngles.x) > 1e-3f; }

void Char::HeadTurnUpdate()
{
    const float target = TargetHeadYaw();
    const float step = headTurnSpeed * Engine::Time::DeltaTime();
    // The speed is in radians per second: 5 at a frame time of 0.02 moves the head by up to 0.1. A
    // speed of 0 or less snaps to the target.
    headTurnAngles.x = headTurnSpeed <= 0 ? target : Engine::Mathf::MoveTowards(headTurnAngles.x, target, step);
}

void Char::SetLookDirection(const Engine::Vec3& direction, bool isInstant)
{
    // Height is dropped because facing is a yaw alone. In flat scenes callers put the screen's
    // vertical part into z.
    lookDirection = {direction.x, 0, direction.z};
    if (Is2D() && SettingsManager::InUse().rotationsAffectedByVerticalReduction) {
        const SettingsManager* settings = KickStarter::settingsManager();
        SceneSettings* scene = KickStarter::sceneSettings();
        const float factor = scene ? scene->GetVerticalReductionFactor() : 1.0f;
        const Engine::Vec3 forward = actualForward;
        const bool differs = !Engine::Mathf::Approximately(lookDirection.x, forward.x) || !Engine::Mathf::Approximately(lookDirection.z, forward.z);
        // Undoes the scene's vertical squeeze so the sprite faces along the unsqueezed ground:
        // with a factor of 0.5, (1, 1) becomes (1, 2) and the yaw goes from 45 to about 27
        // degrees. The test on the factor prevents a division by zero.
        if (settings && settings->movementMethod == MovementMethod::PointAndClick && differs && factor > 0)
            lookDirection.z /= factor;
    }
    Turn(isInstant);
}

void Char::Turn(bool isInstant)
{
    if (lookDirection.SqrMagnitude() == 0)
        return;
    // A negative turn speed means instant turning. Retro pathfinding also snaps while walking,
    // except during the turn before setting off.
    const bool instant = isInstant || turnSpeed < 0 || (retroPathfinding && IsMovingAlongPath() && !isTurningBeforeWalking);
    if (instant) {
        turnFloat = 0;
        ApplyRotation(YawRotation(YawRadians(lookDirection)));
        // A snap is seen in the frame it happens, not after the next animation update.
        if (AnimEngine* engine = GetAnimEngine())
            engine->RefreshSpriteChild(*this);
        GetObject().CallMethod("OnSnapRotate", {}, false, false);
        return;
    }
    float target = YawRadians(lookDirection);
    const float current = YawRadians(actualForward);
    float diff = target - current;
    // Shifts the target by a full circle to take the shorter way: from 170 to -170 degrees the
    // difference of -340 becomes 20 and the target becomes 190.
    if (diff > kPi) {
        target -= 2 * kPi;
        diff -= 2 * kPi;
    } else if (diff < -kPi) {
        target += 2 * kPi;
        diff += 2 * kPi;
    }
    // Sends a large turn from one side to the other through yaw 180, facing down the screen, and
    // not through 0. From 50 to -60 degrees the target becomes 300, a turn of 250 instead of -110.
    if (Is2D() && retroPathfinding && isTurningBeforeWalking && (current >= 0) != (target >= 0) && std::fabs(diff) > kPi / 2) {
        target += current >= 0 ? 2 * kPi : -2 * kPi;
        diff = target - current;
    }
    if (std::fabs(diff) < 1e-5f) {
        turnFloat = turnFloatLerp.Update(turnFloat, 0, turnSpeed);
        return;
    }
    // Half the remaining angle, limited to 1 either way, sets the strength: 1 radian left at a
    // turn speed of 5 aims for 2.5, and 2 radians or more give the full 5.
    turnFloat = turnFloatLerp.Update(turnFloat, Engine::Mathf::Clamp(diff * 0.5f, -1.0f, 1.0f) * turnSpeed, turnSpeed);
    AnimEngine* engine = GetAnimEngine();
    const float factor = 1.0f; // no animator drives root turning here
    const bool linear = engine && engine->turningStyle == TurningStyle::Linear;
    const float angle = linear ? newAngleLinearLerp.Update(current, target, turnSpeed * factor)
                               : angleLerp.Update(current, target, turnSpeed * factor);
    if (factor > 0)
        ApplyRotation(YawRotation(angle));
}

bool Char::IsTurning() const
{
    if (lookDirection.SqrMagnitude() == 0)
        return false;
    const float look = YawRadians(lookDirection) * 180.0f / kPi;
    const float current = YawRadians(actualForward) * 180.0f / kPi;
    // Differences under 4 degrees count as facing the right way. DeltaAngle handles the wrap, so
    // 179 and -179 are 2 degrees apart.
    return std::fabs(Engine::Mathf::DeltaAngle(current, look)) >= 4.0f;
}

void Char::StopTurning()
{
    // The present facing becomes the goal, and the instant turn also sets turnFloat to 0, so the
    // turning animation ends.
    lookDirection = actualForward;
    lookDirection.y = 0;
    Turn(true);
    StopTankTurning();
}

void Char::SetRotation(float angle) { SetRotation(Engine::Quat::Euler(0, angle, 0)); }

void Char::SetRotation(const Engine::Quat& rotation)
{
    // Applied before the look direction is set, so in flat scenes the two already agree and the
    // vertical correction is skipped. The snap then leaves just the yaw, dropping any tilt.
    ApplyRotation(rotation);
    SetLookDirection(rotation * Engine::Vec3{0, 0, 1}, true);
}

void Char::SetMoveDirection(const Engine::Vec3& direction)
{
    moveDirection = direction.SqrMagnitude() > 0 ? direction.Normalized() : Engine::Vec3{0, 0, 0};
}

void Char::SetMoveDirectionAsForward()
{
    isReversing = false;
    // Facing keeps the screen's vertical part in z, so flat scenes move it back to y for movement.
    moveDirection = Is2D() ? Engine::Vec3{actualForward.x, actualForward.z, 0} : actualForward;
}

void Char::SetMoveDirectionAsBackward()
{
    isReversing = true;
    moveDirection = Is2D() ? Engine::Vec3{-actualForward.x, -actualForward.z, 0} : actualForward * -1.0f;
}

void Char::Teleport(const Engine::Vec3& position, bool recalculateActivePathFind)
{
    GetTransform().SetPosition(position);
    // The route is rebuilt after the move so that it starts from the new position.
    if (recalculateActivePathFind)
        RecalculateActivePathfind();
    GetObject().CallMethod("OnTeleport", {}, false, false);
}

// ---- Queries ----

float Char::GetMoveSpeed(bool reduceNonFacing) const
{
    (void)reduceNonFacing;
    return moveSpeed * walkSpeedScale * sortingMapScale;
}

Engine::Vec3 Char::GetTargetPosition(bool wantFinalDestination) const
{
    Paths* path = activePath.Get();
    if (!path || path->nodes.empty())
        return GetTransform().GetPosition();
    if (wantFinalDestination)
        return path->nodes.back();
    // An index outside the node list falls through to the character's own position, as does having
    // no path.
    if (targetNode >= 0 && targetNode < static_cast<int>(path->nodes.size()))
        return path->nodes[static_cast<size_t>(targetNode)];
    return GetTransform().GetPosition();
}

Engine::Vec3 Char::GetSpeechWorldPosition() const
{
    // A placement object wins. Otherwise a sprite character uses the top centre of the first
    // renderer that has bounds, keeping its own depth, and the last resort is the transform's
    // position.
    if (Engine::Object* placement = speechMenuPlacement.Get())
        return placement->transform.GetPosition();
    if (IsSpriteEngine(animationEngine)) {
        // The sprite may sit on a child object.
        std::vector<Engine::SpriteRenderer*> renderers = GetObject().GetComponentsInChildren<Engine::SpriteRenderer>();
        for (Engine::SpriteRenderer* r : renderers) {
            Engine::Vec3 min, max;
            if (r->GetWorldBounds(min, max))
                return {(min.x + max.x) * 0.5f, max.y, GetTransform().GetPosition().z};
        }
    }
    return GetTransform().GetPosition();
}

Engine::Vec3 Char::GetSpeechScreenPosition(bool keepWithinScreen) const
{
    MainCamera* main = KickStarter::mainCamera();
    Engine::Camera* camera = main ? main->GetObject().GetComponent<Engine::Camera>() : nullptr;
    if (!camera)
        return {0.5f, 0.5f, 0};
    Engine::Vec3 p = camera->WorldToViewportPoint(GetSpeechWorldPosition());
    // Points behind the camera have a negative depth and a misleading position, so x is either
    // mirrored or set to 5, well beyond the 0 to 1 range of the screen.
    if (p.z < 0)
        p.x = keepWithinScreen ? 0.5f - p.x : 5.0f;
    // The viewport counts y from the bottom and the result counts from the top, so 0.8 becomes
    // 0.2.
    return {p.x, 1 - p.y, p.z};
}

// ---- Animation engine ----

AnimEngine* Char::GetAnimEngine()
{
    // Rebuilds the engine when the setting no longer matches the one held, so changing
    // animationEngine at run time takes effect at the next call. Pointers from earlier calls
    // should not be kept across such a change.
    if (!animEngine || !EndsWith(animEngine->ClassName(), AnimationEngineName(animationEngine)))
        ResetAnimationEngine();
    return animEngine.get();
}

void Char::ResetAnimationEngine()
{
    animEngine = CreateAnimEngine(animationEngine);
    animEngine->isSpriteBased = IsSpriteEngine(animationEngine);
}

// ---- Voice ----

void Char::SetSpeechVolume(float volume)
{
    const bool mixerGroups = Vask::SettingsManager::InUse().volumeControl == VolumeControl::AudioMixerGroups;
    if (Sound* sound = speechSound.Get()) {
        // With mixer groups the volume is set by the mixer, so 1 is used here to avoid applying it
        // twice.
        const float v = mixerGroups ? 1.0f : volume;
        sound->maxVolume = sound->relativeVolume * v;
        sound->otherVolume = v;
        Dialog* dialog = KickStarter::dialog();
        // Speech of a music or effects type is lowered while dialogue audio plays: a maximum of
        // 0.8 with ducking of 0.25 becomes 0.6. It is rebuilt from relativeVolume on each call, so
        // ducking does not pile up.
        if (dialog && dialog->AudioIsPlaying()) {
            const SpeechManager* speech = KickStarter::speechManager();
            if (speech && sound->soundType == SoundType::Music)
                sound->maxVolume *= 1 - speech->musicDucking;
            else if (speech && sound->soundType == SoundType::SFX)
                sound->maxVolume *= 1 - speech->sfxDucking;
        }
    } else if (Engine::AudioSource* source = speechAudioSource.Get()) {
        if (!mixerGroups)
            source->SetVolume(volume);
    }
}

// ---- Held objects ----

bool Char::HoldObject(Engine::Object* object, Hand hand)
{
    if (!object)
        return false;
    Engine::Object* bone = hand == Hand::Left ? leftHandBone.Get() : rightHandBone.Get();
    // The object is recorded as held before the bone is checked, so it stays recorded even when
    // the call returns false for want of a bone.
    if (hand == Hand::Left)
        leftHandHeldObject = object;
    else
        rightHandHeldObject = object;
    if (!bone) {
        VaskDebug::Log("Cannot parent object - no hand bone found.", &GetObject());
        return false;
    }
    object->SetParent(bone, true);
    // Zeroed after parenting, so that the position is measured from the bone and not from the old
    // parent.
    object->transform.SetLocalPosition({0, 0, 0});
    return true;
}

// ---- Fields ----

void Char::VisitFields(Engine::FieldVisitor& v)
{
    // These strings are the names under which a visitor sees the settings, so they are separate
    // from the member names. Running state such as the active path, speed and charState is not
    // visited.
    v.Field("animationEngine", animationEngine);
    v.Field("motionControl", motionControl);
    v.Field("walkSpeedScale", walkSpeedScale);
    v.Field("runSpeedScale", runSpeedScale);
    v.Field("reverseSpeedFactor", reverseSpeedFactor);
    v.Field("turnSpeed", turnSpeed);
    // Speed is in radians per second, while the limit below it is in degrees.
    v.Field("headTurnSpeed", headTurnSpeed);
    v.Field("headTurnLimit", headTurnLimit);
    // Awake raises values under 0.01, since a smaller one would leave the character standing.
    v.Field("acceleration", acceleration);
    v.Field("deceleration", deceleration);
    v.Field("turnBeforeWalking", turnBeforeWalking);
    v.Field("runDistanceThreshold", runDistanceThreshold);
    v.Field("antiGlideMode", antiGlideMode);
    v.Field("retroPathfinding", retroPathfinding);
    v.Field("useRigidbody2DForMovement", useRigidbody2DForMovement);
    v.Field("ignoreGravity", ignoreGravity);
    v.Field("lockScale", lockScale);
    v.Field("spriteScale", spriteScale);
    v.Field("doDirections", doDirections);
    v.Field("doDiagonals", doDiagonals);
    v.Field("idleAnimSprite", idleAnimSprite);
    v.Field("walkAnimSprite", walkAnimSprite);
    v.Field("runAnimSprite", runAnimSprite);
    v.Field("talkAnimSprite", talkAnimSprite);
    // MoveUpdate compares this with L, R, U and D to choose which axis two-dimensional root motion
    // takes over.
    v.Field("spriteDirection", spriteDirection);
    v.Field("turn2DCharactersIn3DSpace", turn2DCharactersIn3DSpace);
    v.Field("speechLabel", speechLabel);
    v.Field("lineID", lineID);
    v.Field("displayLineID", displayLineID);
    v.Field("speechColor", speechColor);
    v.Field("speechMenuPlacement", speechMenuPlacement);
    v.Field("talkingAnimation", talkingAnimation);
    v.Field("useExpressions", useExpressions);
    v.Field("expressions", expressions);
    v.Field("animCrossfadeSpeed", animCrossfadeSpeed);
    v.Field("moveSpeedParameter", moveSpeedParameter);
    v.Field("talkParameter", talkParameter);
    v.Field("directionParameter", directionParameter);
    v.Field("angleParameter", angleParameter);
    // Without a bone for the chosen hand, HoldObject cannot attach anything to it.
    v.Field("leftHandBone", leftHandBone);
    v.Field("rightHandBone", rightHandBone);
}

} // namespace Vask
