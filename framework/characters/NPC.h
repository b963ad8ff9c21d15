#pragma once
#include "framework/characters/Char.h"

namespace Vask {

struct NPCData;

/// A character the player does not control: it can follow another character and step out of the player's way.
class NPC : public Char {
    ENGINE_TYPE(NPC)
public:
    bool moveOutOfPlayersWay = false;
    float minPlayerDistance = 1;
    Engine::Ref<Char> followTarget;
    bool followTargetIsPlayer = false;
    float followFrequency = 0;
    float followDistance = 0;
    float followDistanceMax = 0;
    bool followFaceWhenIdle = false;
    bool followRandomDirection = false;
    int LayerOn = 0;
    int LayerOff = 1;

    void _Update() override;

    /// Starts following a character (the current player when targetIsPlayer); all three distances must be positive.
    void FollowAssign(Char* target, bool targetIsPlayer, float frequency, float distance, float distanceMax, bool faceWhenIdle = false,
                      bool randomDirection = false);
    void StopFollowing();
    /// One re-plan towards the follow target.
    void FollowMove();
    /// Moves the NPC's object onto LayerOn.
    void TurnOn();
    /// Moves the NPC's object onto LayerOff.
    void TurnOff();

    /// Writes the character's own part of its record: facing, speeds, animation names, name, render locks,
    /// paths, following and sorting map (the transform and hotspot are the remember component's).
    void SaveData(NPCData& data);
    /// Applies that part of a record; objects its constant IDs no longer find are left as the halt left them.
    void LoadData(const NPCData& data);

    void VisitFields(Engine::FieldVisitor& v) override;

    ENGINE_METHODS(Char, Engine::Method("TurnOn", &NPC::TurnOn), Engine::Method("TurnOff", &NPC::TurnOff))

private:
    void FollowUpdate();
    void FollowCheckDistance();
    void StayAwayFromPlayer();
    float DistanceTo(const Char& other) const;
};

} // namespace Vask
