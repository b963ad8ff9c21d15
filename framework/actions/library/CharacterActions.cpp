/*
 * Implements the actions that move, turn and rename characters and make NPCs follow others.
 * AssignValues resolves the configured references first, then Run starts the work and, when the
 * action waits, is polled until it returns 0. The two movement actions wait for as long as the
 * character's current path is the one they gave it, while both turning actions share RunTurn and
 * differ in their StartTurn. Moves and turns also have a Skip that puts the character straight
 * into its final position or facing. Following and renaming finish in a single call.
 */
#include "framework/actions/library/CharacterActions.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "framework/actions/library/WorldSupport.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/Char.h"
#include "framework/characters/NPC.h"
#include "framework/characters/Paths.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/core/SettingsManager.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/scenes/SceneSettings.h"

namespace Vask {

using WorldSupport::ObjectOf;

namespace {

/// A character named by isPlayer, a parameter, a constant ID or the field.
Char* AssignChar(std::vector<ActionParameter>* parameters, int parameterID, int constantID, Char* field, bool isPlayer)
{
    return WorldSupport::CharacterOf(WorldSupport::Subject(parameters, parameterID, constantID, ObjectOf(field), isPlayer));
}

/// A world offset as the characters' look vector: in native 2D the screen's y becomes the look's depth.
Engine::Vec3 LookOf(const Engine::Vec3& d)
{
    // In native 2D an offset of (3, 4, 0) gives (3, 0, 4). Otherwise the height is dropped, so (3,
    // 4, 5) gives (3, 0, 5) and the look stays level.
    return SceneSettings::IsNative2D() ? Engine::Vec3{d.x, 0, d.y} : Engine::Vec3{d.x, 0, d.z};
}

/// A turn by the polling form: start it on the first call, then wait while the character is turning.
template <class StartTurn>
float RunTurn(Action& action, Char* character, bool isInstant, StartTurn&& startTurn, bool head = false)
{
    // The head flag chooses which of the two movements is watched. If the character has gone, the
    // wait ends as well.
    if (action.isRunning) {
        if (character && (head ? character->IsMovingHead() : character->IsTurning()))
            return action.defaultPauseTime();
        action.isRunning = false;
        return 0.0f;
    }
    // startTurn returns true only if a gradual turn has begun. An instant or refused turn finishes
    // here even when willWait is on.
    if (!startTurn(isInstant) || !action.willWait)
        return 0.0f;
    action.isRunning = true;
    return action.defaultPauseTime();
}

bool IsLooping(const Paths& path)
{
    // A character on one of these types never arrives at a last node, so Run must not wait for it.
    return path.pathType == Vask_PathType::Loop || path.pathType == Vask_PathType::PingPong || path.pathType == Vask_PathType::IsRandom;
}

} // namespace

// ---------------------------------------------------------------- Move along path

ActionCharMove::ActionCharMove()
{
    isDisplayed = true;
    category = ActionCategory::Character;
    title = "Move along path";
    description = "Moves the Character along a pre-determined path.";
}

void ActionCharMove::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("charToMove", charToMove);
    v.Field("charToMoveID", charToMoveID);
    v.Field("charToMoveParameterID", charToMoveParameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("movePath", movePath);
    v.Field("movePathID", movePathID);
    v.Field("movePathParameterID", movePathParameterID);
    v.Field("movePathMethod", movePathMethod);
    v.Field("doTeleport", doTeleport);
    v.Field("startRandom", startRandom);
    v.Field("stopInstantly", stopInstantly);
    v.Field("doStop", doStop);
}

void ActionCharMove::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeChar = AssignChar(parameters, charToMoveParameterID, charToMoveID, charToMove.Get(), isPlayer);
    Engine::Object* path = AssignFile(parameters, movePathParameterID, movePathID, ObjectOf(movePath.Get()));
    // The Paths component is looked up on the resolved object, so a parameter may name any object
    // that carries one.
    runtimePath = path ? path->GetComponent<Paths>() : nullptr;
}

float ActionCharMove::Run()
{
    Char* character = runtimeChar.Get();
    Paths* path = runtimePath.Get();
    if (isRunning) {
        // The wait lasts only while this very path is the current one. It ends just the same if
        // something else gives the character another path in the meantime.
        if (character && path && character->GetPath() == path)
            return defaultPauseTime();
        isRunning = false;
        return 0.0f;
    }
    if (!character)
        return 0.0f;
    // A path on a character's object is the kind that "Move to point" rewrites for its own walks,
    // so it is refused as a fixed route.
    if (path && path->GetObject().GetComponent<Char>()) {
        VaskDebug::LogWarning("Can't follow a Path attached to a Character!");
        return 0.0f;
    }
    // Following is ended before any of the three methods, so that it does not compete with the new
    // order.
    if (NPC* npc = dynamic_cast<NPC*>(character))
        npc->StopFollowing();

    switch (movePathMethod) {
    case MovePathMethod::StopMoving:
        character->EndPath();
        // A player may be on the way to a hotspot, and that walk is called off along with the
        // path.
        if (dynamic_cast<Player*>(character))
            if (PlayerInteraction* interaction = KickStarter::playerInteraction())
                interaction->StopMovingToHotspot();
        // EndPath alone can leave the character to slow down; Halt is added when it has to stop on
        // the spot.
        if (stopInstantly)
            character->Halt();
        return 0.0f;
    case MovePathMethod::ResumeLastSetPath:
        character->ResumeLastPath();
        return 0.0f;
    case MovePathMethod::MoveOnNewPath:
        break;
    }
    if (!path || path->nodes.empty())
        return 0.0f;
    int startNode = 0;
    // A path with a single node has nothing to choose from and keeps node 0.
    if (path->pathType == Vask_PathType::IsRandom && startRandom && path->nodes.size() > 1)
        startNode = Engine::Random::Range(0, static_cast<int>(path->nodes.size()));
    // The starting place depends on the type. A random path with startRandom uses the node picked
    // above, so that the teleport and the walk agree; a ReverseOnly path uses its last node; the
    // rest use the path object's own position.
    if (doTeleport) {
        Engine::Vec3 at = path->GetObject().transform.GetPosition();
        if (path->pathType == Vask_PathType::IsRandom && startRandom)
            at = path->nodes[static_cast<size_t>(startNode)];
        else if (path->pathType == Vask_PathType::ReverseOnly)
            at = path->nodes.back();
        character->Teleport(at);
    }
    bool wait = willWait;
    // The character still sets out, but the list goes on at once, since the wait would have no
    // end.
    if (wait && IsLooping(*path)) {
        VaskDebug::LogWarning("Cannot pause while character moves along a linear path, as this will create an indefinite cutscene.");
        wait = false;
    }
    // Only a random pick above 0 needs its node spelled out; everything else takes the plain form.
    if (startNode > 0)
        character->SetPath(path, startNode, 0);
    else
        character->SetPath(path);
    if (!wait)
        return 0.0f;
    isRunning = true;
    return defaultPauseTime();
}

// Whatever the method, the current path is ended first. The final position below is worked out
// only for a new path that has nodes and does not have doStop set.
void ActionCharMove::Skip()
{
    Char* character = runtimeChar.Get();
    Paths* path = runtimePath.Get();
    isRunning = false;
    if (!character)
        return;
    character->EndPath();
    if (movePathMethod != MovePathMethod::MoveOnNewPath || doStop || !path || path->nodes.empty())
        return;
    // The end state is exact: no deceleration carries the character past it.
    character->Halt();
    const auto& nodes = path->nodes;
    const size_t n = nodes.size();
    // The character lands on the node where the walk would end and faces along the last leg. With
    // nodes at x = 0, 2 and 5, ForwardOnly ends at 5 facing 5 - 2, towards positive x, and
    // ReverseOnly ends at 0 facing 0 - 2, towards negative x. A single node has no leg, so the
    // facing is left alone.
    if (path->pathType == Vask_PathType::ForwardOnly) {
        character->Teleport(nodes.back());
        if (n >= 2)
            character->SetLookDirection(LookOf(nodes[n - 1] - nodes[n - 2]), true);
    } else if (path->pathType == Vask_PathType::ReverseOnly) {
        character->Teleport(nodes.front());
        if (n >= 2)
            character->SetLookDirection(LookOf(nodes[0] - nodes[1]), true);
    } else if (dynamic_cast<NPC*>(character)) {
        // A looping path never ends, so a skipped NPC simply carries on walking it.
        character->SetPath(path);
    }
}

// ---------------------------------------------------------------- Move to point

ActionCharPathFind::ActionCharPathFind()
{
    isDisplayed = true;
    category = ActionCategory::Character;
    title = "Move to point";
    description = "Moves a character to a given Marker object.";
}

void ActionCharPathFind::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("charToMove", charToMove);
    v.Field("charToMoveID", charToMoveID);
    v.Field("charToMoveParameterID", charToMoveParameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("marker", marker);
    v.Field("markerID", markerID);
    v.Field("markerParameterID", markerParameterID);
    v.Field("speed", speed);
    v.Field("pathFind", pathFind);
    v.Field("doFloat", doFloat);
    v.Field("doTimeLimit", doTimeLimit);
    v.Field("maxTime", maxTime);
    v.Field("onReachTimeLimit", onReachTimeLimit);
}

void ActionCharPathFind::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeChar = AssignChar(parameters, charToMoveParameterID, charToMoveID, charToMove.Get(), isPlayer);
    runtimeMarker = AssignFile(parameters, markerParameterID, markerID, marker.Get());
}

// The walk uses the character's own Paths component, not one from the scene. Later calls keep
// waiting while that component is still the character's current path.
float ActionCharPathFind::Run()
{
    Char* character = runtimeChar.Get();
    if (isRunning) {
        Paths* own = character ? character->GetOwnPath() : nullptr;
        if (character && own && character->GetPath() == own) {
            // The limit is tested only during polling, so maxTime has no effect when willWait is
            // off. On timeout, Skip places the character at the marker, while the other choice
            // ends the walk wherever the character has got to.
            if (doTimeLimit && Engine::Time::Now() - startTime >= maxTime) {
                if (onReachTimeLimit == OnReachTimeLimit::TeleportToDestination)
                    Skip();
                else
                    character->EndPath();
                isRunning = false;
                return 0.0f;
            }
            return defaultPauseTime();
        }
        isRunning = false;
        return 0.0f;
    }
    Engine::Object* goal = runtimeMarker.Get();
    if (!character || !goal)
        return 0.0f;
    Paths* own = character->GetOwnPath();
    if (!own) {
        VaskDebug::LogWarning("Cannot move a character with no Paths component");
        return 0.0f;
    }
    if (NPC* npc = dynamic_cast<NPC*>(character))
        npc->StopFollowing();
    // These settings are written to the shared component before MoveToPoint uses it, and nothing
    // here restores them afterwards.
    own->pathType = Vask_PathType::ForwardOnly;
    own->pathSpeed = speed;
    own->affectY = doFloat;
    Engine::Vec3 target = goal->transform.GetPosition();
    // A character already within the threshold does not set out, so there is no path to wait for.
    if (Engine::Distance(character->GetObject().transform.GetPosition(), target) <= SettingsManager::InUse().GetDestinationThreshold())
        return 0.0f;
    character->MoveToPoint(target, speed == PathSpeed::Run, pathFind);
    if (!willWait)
        return 0.0f;
    // The clock starts only once the walk has been ordered, so the time limit covers the walk
    // alone.
    isRunning = true;
    startTime = Engine::Time::Now();
    return defaultPauseTime();
}

void ActionCharPathFind::Skip()
{
    Char* character = runtimeChar.Get();
    Engine::Object* goal = runtimeMarker.Get();
    isRunning = false;
    if (!character || !goal)
        return;
    Paths* own = character->GetOwnPath();
    Engine::Vec3 target = goal->transform.GetPosition();
    // Face along the last leg the character would have walked.
    Engine::Vec3 from = character->GetObject().transform.GetPosition();
    // The second to last node is where the final leg begins, but it counts only while the
    // character is on its own path. Otherwise the straight line from the present position is used.
    // This must come before the teleport, after which the position would equal the target and give
    // no direction.
    if (own && character->GetPath() == own && own->nodes.size() >= 2)
        from = own->nodes[own->nodes.size() - 2];
    character->EndPath();
    character->Halt();
    character->Teleport(target);
    // A character already standing on the target has no direction to take and keeps its facing.
    if ((target - from).SqrMagnitude() > 0)
        character->SetLookDirection(LookOf(target - from), true);
}

// ---------------------------------------------------------------- Face object

ActionCharFace::ActionCharFace()
{
    isDisplayed = true;
    category = ActionCategory::Character;
    title = "Face object";
    description = "Makes a Character turn, either instantly or over time, to face another object.";
}

void ActionCharFace::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("charToMove", charToMove);
    v.Field("charToMoveID", charToMoveID);
    v.Field("charToMoveParameterID", charToMoveParameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("faceObject", faceObject);
    v.Field("faceObjectID", faceObjectID);
    v.Field("faceObjectParameterID", faceObjectParameterID);
    v.Field("facePlayer", facePlayer);
    v.Field("faceType", faceType);
    v.Field("isInstant", isInstant);
    v.Field("copyRotation", copyRotation);
    v.Field("lookUpDown", lookUpDown);
    v.Field("stopLooking", stopLooking);
    v.Field("lookAtHead", lookAtHead);
}

void ActionCharFace::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeChar = AssignChar(parameters, charToMoveParameterID, charToMoveID, charToMove.Get(), isPlayer);
    // With facePlayer on, the parameter, ID and field are ignored and the current player is the
    // target.
    runtimeFaceObject = facePlayer ? ObjectOf(KickStarter::player()) : AssignFile(parameters, faceObjectParameterID, faceObjectID, faceObject.Get());
}

// Returns true only when a gradual turn has begun, which is what RunTurn waits for. Instant turns
// and refused ones return false.
bool ActionCharFace::StartTurn(bool instant)
{
    Char* character = runtimeChar.Get();
    Engine::Object* target = runtimeFaceObject.Get();
    // Clearing the head target needs no object to look at, so it has to come before the check for
    // a missing target.
    if (character && faceType == CharFaceType::Head && stopLooking) {
        character->ClearHeadTurnTarget(instant);
        return !instant;
    }
    if (!character || !target || target == &character->GetObject())
        return false;
    if (faceType == CharFaceType::Head) {
        character->SetHeadTurnTarget(target, {0, 0, 0}, instant, HeadFacing::Manual);
        return !instant;
    }
    // A gradual turn ends the character's path first, while an instant one leaves the path alone.
    if (!instant)
        character->EndPath();
    Engine::Vec3 look;
    // Copying takes a character's facing from GetForward; only a target that is not a character
    // uses its transform.
    if (copyRotation) {
        Char* other = WorldSupport::CharacterOf(target);
        look = other ? other->GetForward() : target->transform.Forward();
    } else {
        look = LookOf(target->transform.GetPosition() - character->GetObject().transform.GetPosition());
    }
    // Two objects in the same place give no direction. In 3D this also covers a target straight
    // above or below, as LookOf drops the height.
    if (look.SqrMagnitude() == 0)
        return false;
    character->SetLookDirection(look, instant);
    return !instant;
}

float ActionCharFace::Run()
{
    // The last argument makes the wait watch the head instead of the body for head turns.
    return RunTurn(*this, runtimeChar.Get(), isInstant, [this](bool instant) { return StartTurn(instant); }, faceType == CharFaceType::Head);
}

// The turn is made again in its instant form, so it ends correctly whether Run had begun it or
// not.
void ActionCharFace::Skip()
{
    isRunning = false;
    StartTurn(true);
}

// ---------------------------------------------------------------- Face direction

ActionCharFaceDirection::ActionCharFaceDirection()
{
    isDisplayed = true;
    category = ActionCategory::Character;
    title = "Face direction";
    description = "Makes a Character turn, either instantly or over time, to face a direction relative to the camera.";
}

void ActionCharFaceDirection::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("charToMove", charToMove);
    v.Field("charToMoveID", charToMoveID);
    v.Field("charToMoveParameterID", charToMoveParameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("direction", direction);
    v.Field("isInstant", isInstant);
}

void ActionCharFaceDirection::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeChar = AssignChar(parameters, charToMoveParameterID, charToMoveID, charToMove.Get(), isPlayer);
}

// Combines the camera's up and right axes into a screen direction, then stores the x and y of the
// result as the look's x and z. Without a main camera the world axes are used.
Engine::Vec3 ActionCharFaceDirection::LookVector(CharDirection direction)
{
    Engine::Vec3 up{0, 1, 0}, right{1, 0, 0};
    if (MainCamera* main = KickStarter::mainCamera()) {
        const Engine::Transform& t = main->GetObject().transform;
        // A top-down camera looking straight down has forward (0, -1, 0), so its reverse, (0, 1,
        // 0), serves as up and the result is (0, 0, 1). The camera's own up would have no y there
        // for the return line to use.
        up = SceneSettings::IsTopDown() ? t.Forward() * -1.0f : t.Up();
        right = t.Right();
    }
    // This tips the sideways axis slightly down. With the world axes, Right becomes (1, 0, -0.01)
    // and Left becomes (-1, 0, 0.01).
    right.y -= 0.01f;
    Engine::Vec3 v;
    switch (direction) {
    case CharDirection::Up: v = up; break;
    case CharDirection::Down: v = up * -1.0f; break;
    case CharDirection::Left: v = right * -1.0f; break;
    case CharDirection::Right: v = right; break;
    // Adding two axes gives a length of about 1.41, so the diagonals are scaled back to 1.
    case CharDirection::UpLeft: v = (up - right).Normalized(); break;
    case CharDirection::DownLeft: v = (up * -1.0f - right).Normalized(); break;
    case CharDirection::UpRight: v = (up + right).Normalized(); break;
    case CharDirection::DownRight: v = (right - up).Normalized(); break;
    }
    return {v.x, 0, v.y};
}

// Keeps the same contract as the version for facing an object: true means a gradual turn is under
// way. The camera is read at this moment, so a camera that moves later does not change the turn.
bool ActionCharFaceDirection::StartTurn(bool instant)
{
    Char* character = runtimeChar.Get();
    if (!character)
        return false;
    if (!instant)
        character->EndPath();
    character->SetLookDirection(LookVector(direction), instant);
    return !instant;
}

float ActionCharFaceDirection::Run()
{
    return RunTurn(*this, runtimeChar.Get(), isInstant, [this](bool instant) { return StartTurn(instant); });
}

// Clears the wait and applies the facing at once, using the camera as it is now.
void ActionCharFaceDirection::Skip()
{
    isRunning = false;
    StartTurn(true);
}

// ---------------------------------------------------------------- NPC follow

ActionCharFollow::ActionCharFollow()
{
    isDisplayed = true;
    category = ActionCategory::Character;
    title = "NPC follow";
    description = "Makes an NPC follow another Character.";
}

void ActionCharFollow::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("npcToMove", npcToMove);
    v.Field("npcToMoveID", npcToMoveID);
    v.Field("npcToMoveParameterID", npcToMoveParameterID);
    v.Field("charToFollow", charToFollow);
    v.Field("charToFollowID", charToFollowID);
    v.Field("charToFollowParameterID", charToFollowParameterID);
    v.Field("followPlayer", followPlayer);
    v.Field("followType", followType);
    v.Field("updateFrequency", updateFrequency);
    v.Field("followDistance", followDistance);
    v.Field("followDistanceMax", followDistanceMax);
    v.Field("faceWhenIdle", faceWhenIdle);
    v.Field("randomDirection", randomDirection);
}

void ActionCharFollow::AssignValues(std::vector<ActionParameter>* parameters)
{
    Engine::Object* npc = AssignFile(parameters, npcToMoveParameterID, npcToMoveID, ObjectOf(npcToMove.Get()));
    runtimeNPC = npc ? npc->GetComponent<NPC>() : nullptr;
    // The player flag is passed as false because followPlayer is dealt with in Run.
    runtimeTarget = AssignChar(parameters, charToFollowParameterID, charToFollowID, charToFollow.Get(), false);
}

float ActionCharFollow::Run()
{
    NPC* npc = runtimeNPC.Get();
    if (!npc)
        return 0.0f;
    if (followType == FollowType::StopFollowing) {
        npc->StopFollowing();
        return 0.0f;
    }
    // The player is looked up when the action runs, not when its values are assigned.
    Char* target = followPlayer ? KickStarter::player() : runtimeTarget.Get();
    // An NPC told to follow itself keeps whatever it was doing.
    if (target == npc)
        return 0.0f;
    npc->FollowAssign(target, followPlayer, updateFrequency, followDistance, followDistanceMax, faceWhenIdle, randomDirection);
    return 0.0f;
}

// ---------------------------------------------------------------- Rename

ActionCharRename::ActionCharRename()
{
    isDisplayed = true;
    category = ActionCategory::Character;
    title = "Rename";
    description = "Changes the display name of a Character when subtitles are used.";
}

void ActionCharRename::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("_char", _char);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("newName", newName);
    v.Field("lineID", lineID);
}

void ActionCharRename::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeChar = AssignChar(parameters, parameterID, constantID, _char.Get(), isPlayer);
}

float ActionCharRename::Run()
{
    // An empty new name leaves the character's present name in place.
    if (Char* character = runtimeChar.Get(); character && !newName.empty())
        character->SetName(newName, lineID);
    return 0.0f;
}

void RegisterCharacterActions()
{
    // Later calls return here, so the types are registered only once.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAction<ActionCharMove>();
    RegisterAction<ActionCharPathFind>();
    RegisterAction<ActionCharFace>();
    RegisterAction<ActionCharFaceDirection>();
    RegisterAction<ActionCharFollow>();
    RegisterAction<ActionCharRename>();
}

} // namespace Vask
