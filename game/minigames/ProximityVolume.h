#pragma once
#include "engine/core/Component.h"

namespace Vask {
class Sound;
}

/// A sound that grows louder as the player comes near: relative volume 1 − distance² × distMultiplier.
class ProximityVolume : public Engine::Component {
    ENGINE_TYPE(ProximityVolume)
public:
    /// The sound on this object (found when the scene starts).
    Engine::Ref<Vask::Sound> AS;
    /// World units from the player, updated every frame.
    float distance = 0;
    /// Fall-off per square world unit; must be positive for the sound to fade.
    float distMultiplier = 0.2f;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};
