// An NPC's own part of its save record (the remember component adds the hotspot and transform).
#include "engine/core/Object.h"
#include "framework/characters/CharacterRecords.h"
#include "framework/characters/NPC.h"
#include "framework/characters/Paths.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/ConstantID.h"
#include "framework/save/RememberAnimator.h"
#include "framework/save/RememberData.h"
#include "framework/save/SaveText.h"

#include "engine/animation/Animator.h"

namespace Vask {

namespace {

// SaveData and LoadData both choose their animation fields by this test, so it must stay the same
// for both. If it differed, names written for one kind of engine would be read back as another's.
bool IsSpriteEngine(AnimationEngine e)
{
    return e == AnimationEngine::Sprites2DToolkit || e == AnimationEngine::SpritesNative || e == AnimationEngine::SpritesNativeComplex;
}

/// The path's constant ID; 0 (with the warning) when it has none.
int PathID(Paths* path, const std::string& warning)
{
    int id = ConstantID::Of(&path->GetObject());
    if (id == 0)
        VaskDebug::LogWarning(warning);
    return id;
}

} // namespace

void NPC::SaveData(NPCData& d)
{
    const std::string& name = GetObject().name;
    // Place: the facing rotation, which a flat sprite character does not show on its object.
    Engine::Vec3 euler = GetRotation().EulerAngles();
    d.RotX = euler.x;
    d.RotY = euler.y;
    d.RotZ = euler.z;
    // Custom animation state, only when an animator remembers it.
    Engine::Animator* animator = GetObject().GetComponentInChildren<Engine::Animator>(true);
    // Custom counts only when the object holding the animator also carries a RememberAnimator.
    // Without one, the record says false and LoadData brings the character back as Idle.
    d.inCustomCharState = charState == CharState::Custom && animator && animator->GetObject().GetComponent<RememberAnimator>();
    d.walkSpeed = walkSpeedScale;
    d.runSpeed = runSpeedScale;
    if (IsSpriteEngine(animationEngine)) {
        d.idleAnim = idleAnimSprite;
        d.walkAnim = walkAnimSprite;
        d.talkAnim = talkAnimSprite;
        d.runAnim = runAnimSprite;
    } else if (animationEngine == AnimationEngine::StateMachine) {
        // For a state machine the walk and talk fields hold parameter names instead of sprite
        // animation names. LoadData reads them by the same rule, and for the remaining engines
        // neither side touches these fields.
        d.walkAnim = moveSpeedParameter;
        d.talkAnim = talkParameter;
    }
    d.speechLabel = GetName(0);
    // The line ID SetName gives, so a rename comes back with its translation.
    d.displayLineID = lineID;

    CharRenderData render = TakeRenderData(*this, "The NPC " + name + "'s");
    d.lockDirection = render.lockDirection;
    d.spriteDirection = render.spriteDirection;
    d.lockScale = render.lockScale;
    d.spriteScale = render.spriteScale;
    d.lockSorting = render.lockSorting;
    d.sortingOrder = render.sortingOrder;
    d.sortingLayer = render.sortingLayer;
    d.followSortingMap = render.followSortingMap;
    d.customSortingMapID = render.customSortingMapID;

    // Paths: the own path by its points, any other by its object's constant ID.
    d.pathID = 0;
    // Zero together with empty path data is how LoadData recognises that no path was active, so
    // both are cleared in case the record is being reused. The node fields need no reset, since
    // they are ignored in that case.
    d.pathData.clear();
    if (Paths* path = GetPath()) {
        d.targetNode = GetTargetNode();
        d.prevNode = GetPreviousNode();
        d.isRunning = isRunning;
        d.pathAffectY = path->affectY;
        // The own path is rewritten while the character moves about, so its points are stored.
        // Another path is expected to exist in the scene at load time, and its ID is enough.
        // Without an ID, PathID warns and stores 0, and the walk is not resumed.
        if (path == GetOwnPath())
            d.pathData = SaveText::CreatePathData(path->nodes);
        else
            d.pathID = PathID(path, "Want to save path data for " + name + " but path has no ID!");
    }
    d.lastPathID = 0;
    if (Paths* last = GetLastPath()) {
        d.lastTargetNode = GetLastTargetNode();
        d.lastPrevNode = GetLastPrevNode();
        d.lastPathID = PathID(last, "Want to save previous path data for " + name + " but path has no ID!");
    }

    // Head turning
    const CharHeadTurnData head = TakeHeadTurnData(*this, "The NPC " + name + "'s");
    d.isHeadTurning = head.isHeadTurning;
    d.headTargetID = head.headTargetID;
    d.headTargetX = head.headTargetX;
    d.headTargetY = head.headTargetY;
    d.headTargetZ = head.headTargetZ;

    // Following.
    d.followTargetID = 0;
    // These defaults stand for no following. They are written first so that the early return below
    // leaves a complete record.
    d.followTargetIsPlayer = false;
    d.followFrequency = d.followDistance = d.followDistanceMax = 0;
    d.followFaceWhenIdle = d.followRandomDirection = false;
    if (Char* target = followTarget.Get()) {
        // The player is stored as a flag rather than an ID, because LoadData asks for whoever is
        // the current player at that time.
        if (!followTargetIsPlayer) {
            d.followTargetID = ConstantID::Of(&target->GetObject());
            if (d.followTargetID == 0) {
                VaskDebug::LogWarning("Want to save follow data for " + name + " but " + target->GetObject().name + " has no ID!");
                // This leaves the whole method, so any field saved after this block would be
                // missed for a target without an ID.
                return;
            }
        }
        d.followTargetIsPlayer = followTargetIsPlayer;
        d.followFrequency = followFrequency;
        d.followDistance = followDistance;
        d.followDistanceMax = followDistanceMax;
        d.followFaceWhenIdle = followFaceWhenIdle;
        d.followRandomDirection = followRandomDirection;
    }
}

void NPC::LoadData(const NPCData& d)
{
    const std::string& name = GetObject().name;
    charState = d.inCustomCharState ? CharState::Custom : CharState::Idle;
    EndPath();
    ApplyHeadTurnData(*this, {d.isHeadTurning, d.headTargetID, d.headTargetX, d.headTargetY, d.headTargetZ});
    walkSpeedScale = d.walkSpeed;
    runSpeedScale = d.runSpeed;
    if (IsSpriteEngine(animationEngine)) {
        idleAnimSprite = d.idleAnim;
        walkAnimSprite = d.walkAnim;
        talkAnimSprite = d.talkAnim;
        runAnimSprite = d.runAnim;
    } else if (animationEngine == AnimationEngine::StateMachine) {
        moveSpeedParameter = d.walkAnim;
        talkParameter = d.talkAnim;
    }
    // An empty label means no stored name, and the character keeps the one it has.
    if (!d.speechLabel.empty())
        SetName(d.speechLabel, d.displayLineID);

    CharRenderData render;
    render.lockDirection = d.lockDirection;
    render.spriteDirection = d.spriteDirection;
    render.lockScale = d.lockScale;
    render.spriteScale = d.spriteScale;
    render.lockSorting = d.lockSorting;
    render.sortingOrder = d.sortingOrder;
    render.sortingLayer = d.sortingLayer;
    render.followSortingMap = d.followSortingMap;
    render.customSortingMapID = d.customSortingMapID;
    ApplyRenderData(*this, render);

    // Paths.
    Halt(true);
    Paths* own = GetOwnPath();
    // Stored points take precedence over a path ID, and they can be used only if the character has
    // a path of its own to hold them.
    if (!d.pathData.empty() && own) {
        bool parsed = true;
        std::optional<std::vector<Engine::Vec3>> nodes = SaveText::RestorePathData(d.pathData, &parsed);
        // Both results are tested: no list at all, or a list in which some part failed to parse.
        if (!nodes || !parsed) {
            // A damaged coordinate would send the character to the origin.
            VaskDebug::LogWarning("The stored path of " + name + " could not be read; it stays where it is.");
        } else if (d.targetNode < 0 || d.targetNode >= static_cast<int>(nodes->size()) || d.prevNode < 0 ||
                   d.prevNode >= static_cast<int>(nodes->size())) {
            // With three stored points both indices must lie in 0 to 2; an index of -1 or 3 would
            // reach outside the list.
            VaskDebug::LogWarning("The stored path nodes of " + name + " lie beyond its path; it stays where it is.");
        } else {
            // The own path is overwritten only after the checks have passed, so a rejected record
            // leaves its nodes alone.
            own->nodes = *nodes;
            own->affectY = true;
            own->pathType = Vask_PathType::ForwardOnly;
            own->nodePause = 0;
            SetPath(own, d.targetNode, d.prevNode, d.pathAffectY);
            // Set after SetPath so that the stored value is the one that remains.
            isRunning = d.isRunning;
        }
    } else if (d.pathID != 0) {
        Paths* path = ConstantID::FindComponent<Paths>(d.pathID);
        if (!path) {
            // The ID led to no path in the loaded objects; the character is left without an active
            // path and loading goes on.
            VaskDebug::LogWarning("Trying to assign a path for NPC " + name + ", but the path was not found - was it deleted?");
        } else if (d.targetNode < 0 || d.targetNode >= static_cast<int>(path->nodes.size())) {
            // The record holds no points for such a path, so the target index is checked against
            // the nodes the path has now.
            VaskDebug::LogWarning("The stored path nodes of " + name + " lie beyond its path; it stays where it is.");
        } else {
            SetPath(path, d.targetNode, d.prevNode);
            isRunning = d.isRunning;
        }
    }
    // The previous path is handed over with its own pair of nodes, independently of whether an
    // active path was restored. A missing one only costs a warning.
    if (d.lastPathID != 0) {
        if (Paths* last = ConstantID::FindComponent<Paths>(d.lastPathID))
            SetLastPath(last, d.lastTargetNode, d.lastPrevNode);
        else
            VaskDebug::LogWarning("Trying to assign the previous path for NPC " + name + ", but the path was not found - was it deleted?");
    }

    // Following.
    Char* target = nullptr;
    if (d.followTargetIsPlayer)
        target = KickStarter::player();
    else if (d.followTargetID != 0)
        if (Engine::Object* o = ConstantID::FindObject(d.followTargetID))
            target = o->GetComponent<Char>();
    // The player may be absent, the ID may find nothing, or the object found may have no Char;
    // each gives null. A character is also kept from following itself.
    if (target && target != this) {
        // FollowAssign checks the stored values again and re-plans at once when the target is too
        // far off, so it comes after the paths have been restored.
        FollowAssign(target, d.followTargetIsPlayer, d.followFrequency, d.followDistance, d.followDistanceMax, d.followFaceWhenIdle,
                     d.followRandomDirection);
    } else {
        StopFollowing();
        followTarget.Reset();
        followTargetIsPlayer = false;
        // StopFollowing leaves these three values as they were, so they are zeroed here to match a
        // record without a target.
        followFrequency = followDistance = followDistanceMax = 0;
    }
}

} // namespace Vask
