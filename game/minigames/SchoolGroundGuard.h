#pragma once
#include "engine/core/Component.h"

#include <string>

namespace Engine {
class Animator;
}
namespace Vask {
class Cutscene;
class GVar;
} // namespace Vask

/// The guard in the school grounds: after `startDelay` he turns from his friend ("TalkingReady"), and when
/// `interval` has passed the player is caught if exposed while he is ready (his animation calls Ready and
/// UnReady). Once either is false he turns back and the loop starts again.
class SchoolGroundGuard : public Engine::Component {
    ENGINE_TYPE(SchoolGroundGuard)
public:
    /// Seconds from "TalkingReady" to the check.
    float interval = 2.0f;
    /// Seconds from the start of a loop to "TalkingReady".
    float startDelay = 1.0f;
    /// Label of the local boolean: the guard is ready to see.
    std::string varName;
    /// Label of the local boolean: the player is exposed.
    std::string exposedName;
    /// Flag "TalkingReady".
    Engine::Ref<Engine::Animator> anim;
    bool onLoop = false;
    bool cutsceneRunning = false;
    bool isExposed = false;
    Engine::Ref<Vask::Cutscene> bustedCutscene;

    Vask::GVar* guardVar = nullptr;
    Vask::GVar* exposedVar = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    /// Called by the guard's animation.
    void Ready();
    void UnReady();

    ENGINE_METHODS(Engine::Component, Engine::Method("Ready", &SchoolGroundGuard::Ready), Engine::Method("UnReady", &SchoolGroundGuard::UnReady))

private:
    Engine::Routine Loop();
};
