#pragma once
#include "framework/characters/Char.h"

namespace Vask {

class DetectHotspots;

/// The character the player controls.
class Player : public Char {
    ENGINE_TYPE(Player)
public:
    /// Player ID (in-scene players: -2 - scene number).
    int ID = 0;
    Engine::Ref<DetectHotspots> hotspotDetector;

    bool IsPlayer() const override { return true; }
    /// Prepares the player for play; justLoaded after a replacement.
    virtual void Initialise(bool alsoReset) { initialised = true; }
    /// Lets go of anything held.
    virtual void ReleaseHeldObjects() {}
    bool IsInitialised() const { return initialised; }

    void VisitFields(Engine::FieldVisitor& v) override
    {
        Char::VisitFields(v);
        v.Field("ID", ID);
    }

private:
    bool initialised = false;
};

} // namespace Vask
