// The player character's share of its save record: where it stands and faces, its speeds, animation names,
// render locks and the path it walks.
#include "engine/core/Object.h"
#include "framework/characters/CharacterRecords.h"
#include "framework/characters/Paths.h"
#include "framework/characters/Player.h"
#include "framework/save/ConstantID.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveText.h"

namespace Vask {

namespace {

// Saving and loading share this test, so the four sprite names are written and read under the same
// condition. For other engines those fields and the character's names are left untouched.
bool StoresSpriteNames(AnimationEngine engine)
{
    return engine == AnimationEngine::SpritesNative || engine == AnimationEngine::Sprites2DToolkit;
}

} // namespace

void Player::SavePlayerData(PlayerData& record) const
{
    // Place
    record.playerID = ID;
    const Engine::Vec3 position = GetTransform().GetPosition();
    record.playerLocX = position.x;
    record.playerLocY = position.y;
    record.playerLocZ = position.z;
    // Only the turn about the vertical axis is kept, which is the single angle SetRotation is
    // given on loading.
    record.playerRotY = GetRotation().EulerAngles().y;

    record.inCustomCharState = charState == CharState::Custom;
    record.playerWalkSpeed = walkSpeedScale;
    record.playerRunSpeed = runSpeedScale;
    if (StoresSpriteNames(animationEngine)) {
        record.playerIdleAnim = idleAnimSprite;
        record.playerWalkAnim = walkAnimSprite;
        record.playerTalkAnim = talkAnimSprite;
        record.playerRunAnim = runAnimSprite;
    }
    record.playerSpeechLabel = GetName(0);
    record.playerDisplayLineID = displayLineID;

    // Render locks
    record.playerLockScale = lockScale;
    // The scale is written even when it is not locked; loading looks at the lock before using it.
    record.playerSpriteScale = spriteScale;
    record.playerSpriteDirection = spriteDirection;

    // Active path
    record.playerActivePath = 0;
    // Loading tests the path data and then the ID, so both are cleared to keep an earlier path in
    // a reused record from coming back.
    record.playerPathData.clear();
    if (Paths* path = GetPath()) {
        record.playerTargetNode = targetNode;
        record.playerPrevNode = prevNode;
        record.playerIsRunning = isRunning;
        record.playerPathAffectY = path->affectY;
        // The own path is stored as points because its nodes are replaced as routes are planned.
        // It is recorded as unlocked, since the lock is kept for paths identified by an ID.
        if (path == GetOwnPath()) {
            record.playerPathData = SaveText::CreatePathData(path->nodes);
            record.playerLockedPath = false;
        } else {
            // An object without a constant ID gives 0, which loading treats as no stored path.
            record.playerActivePath = ConstantID::Of(&path->GetObject());
            record.playerLockedPath = lockedPath;
        }
    }
    if (Paths* last = GetLastPath()) {
        record.lastPlayerTargetNode = lastPathTargetNode;
        record.lastPlayerPrevNode = lastPathPrevNode;
        record.lastPlayerActivePath = ConstantID::Of(&last->GetObject());
    }

    // Player extras
    record.playerIgnoreGravity = ignoreGravity;
    record.playerLockHotspotHeadTurning = lockHotspotHeadTurning;
    // Head turning passes through the same helper as for an NPC, and the text names the character
    // it is called for.
    const CharHeadTurnData head = TakeHeadTurnData(*this, "The Player's");
    record.isHeadTurning = head.isHeadTurning;
    record.headTargetID = head.headTargetID;
    record.headTargetX = head.headTargetX;
    record.headTargetY = head.headTargetY;
    record.headTargetZ = head.headTargetZ;
}

void Player::LoadPlayerData(const PlayerData& record, bool justAnimationData)
{
    // Place, paths and head turning belong to a full load. Speeds, names, render locks and the
    // gravity setting are applied in both modes.
    if (!justAnimationData) {
        // Position and facing are set before the move direction, so that direction is settled with
        // the restored rotation in place.
        Teleport({record.playerLocX, record.playerLocY, record.playerLocZ});
        SetRotation(record.playerRotY);
        SetMoveDirectionAsForward();
        charState = record.inCustomCharState ? CharState::Custom : CharState::Idle;
    }

    walkSpeedScale = record.playerWalkSpeed;
    runSpeedScale = record.playerRunSpeed;
    if (StoresSpriteNames(animationEngine)) {
        idleAnimSprite = record.playerIdleAnim;
        walkAnimSprite = record.playerWalkAnim;
        talkAnimSprite = record.playerTalkAnim;
        runAnimSprite = record.playerRunAnim;
    }
    // An empty label skips SetName, but the assignment after it still empties speechLabel.
    if (!record.playerSpeechLabel.empty())
        SetName(record.playerSpeechLabel, record.playerDisplayLineID);
    speechLabel = record.playerSpeechLabel;

    // An unlocked scale is left at its present value rather than overwritten with the stored one.
    lockScale = record.playerLockScale;
    if (lockScale)
        spriteScale = record.playerSpriteScale;
    spriteDirection = record.playerSpriteDirection;

    if (!justAnimationData) {
        // Whatever the character was doing before the load is stopped first; done later, this
        // would also act on the path restored below.
        Halt(true);
        ForceIdle();
        Paths* own = GetOwnPath();
        // Null when no ID was stored or the lookup finds nothing. If there are no stored points
        // either, neither branch runs and the player is left without a restored path.
        Paths* stored = record.playerActivePath != 0 ? ConstantID::FindComponent<Paths>(record.playerActivePath) : nullptr;
        // Stored points win over an ID, but they need an own path to go into.
        if (!record.playerPathData.empty() && own) {
            if (std::optional<std::vector<Engine::Vec3>> nodes = SaveText::RestorePathData(record.playerPathData))
                own->nodes = *nodes;
            SetPath(own, record.playerTargetNode, record.playerPrevNode, record.playerPathAffectY);
            isRunning = record.playerIsRunning;
            // A planned route does not constrain movement, so a lock left from before the load is
            // lifted.
            lockedPath = false;
        } else if (stored) {
            lockedPath = record.playerLockedPath;
            if (lockedPath)
                SetLockedPath(stored);
            else
                SetPath(stored, record.playerTargetNode, record.playerPrevNode);
        }
        // The previous path is restored separately from the active one, and is passed over without
        // a warning if it cannot be found.
        if (record.lastPlayerActivePath != 0)
            if (Paths* last = ConstantID::FindComponent<Paths>(record.lastPlayerActivePath))
                SetLastPath(last, record.lastPlayerTargetNode, record.lastPlayerPrevNode);
    }

    ignoreGravity = record.playerIgnoreGravity;
    lockHotspotHeadTurning = record.playerLockHotspotHeadTurning;
    // Applied last, once the character has its restored place and facing.
    if (!justAnimationData)
        ApplyHeadTurnData(*this, {record.isHeadTurning, record.headTargetID, record.headTargetX, record.headTargetY, record.headTargetZ});
}

} // namespace Vask
