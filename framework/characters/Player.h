#pragma once
#include "framework/characters/Char.h"

#include <memory>
#include <string>

namespace Vask {

class DetectHotspots;
class NPC;
struct PlayerData;

/// The character the player controls.
class Player : public Char {
    ENGINE_TYPE(Player)
public:
    /// Player ID (in-scene players: -2 - scene number).
    int ID = 0;
    Engine::Ref<DetectHotspots> hotspotDetector;
    /// Template of the NPC that stands in for this player when another is controlled.
    std::string associatedNPCTemplate;
    bool lockedPath = false;
    std::string jumpAnim;
    std::string jumpParameter = "Jump";
    bool lockHotspotHeadTurning = false;

    bool IsPlayer() const override { return true; }
    /// Prepares the player for play; justLoaded after a replacement.
    virtual void Initialise(bool alsoReset) { (void)alsoReset; initialised = true; }
    /// Lets go of anything held.
    virtual void ReleaseHeldObjects() {}
    bool IsInitialised() const { return initialised; }

    void _Update() override;
    void _LateUpdate() override { Char::_LateUpdate(); }
    void _FixedUpdate() override { Char::_FixedUpdate(); }
    void Accelerate() override { Char::Accelerate(); }
    void StopTankTurning() override {}
    using Char::SetHeadTurnTarget;
    void SetHeadTurnTarget(const Engine::Vec3& position, bool isInstant) override { Char::SetHeadTurnTarget(position, isInstant); }
    bool CanBeDirectControlled() const override;
    float GetTurnFloat() const override { return turnFloat; }

    /// Constrains direct movement to a path (direct movement only).
    void SetLockedPath(Paths* path);
    bool IsLockedToPath() const { return lockedPath && GetPath(); }
    /// Stops a pathfinding route from being re-planned.
    void CancelPathfindRecalculations() { pathfindUpdateTime = -1; }
    void SetHotspotHeadTurnLock(bool state) { lockHotspotHeadTurning = state; }

    /// Fills the character's share of its save record: place, speeds, animation names, render locks, path.
    void SavePlayerData(PlayerData& record) const;
    /// Applies a save record (justAnimationData: speeds, names and locks only, the player stays where it is).
    void LoadPlayerData(const PlayerData& record, bool justAnimationData);

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    bool initialised = false;
};

} // namespace Vask
