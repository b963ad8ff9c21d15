#pragma once
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

/// The game's persistent controller: one instance survives scene loads; later copies remove themselves.
class CustomGameController : public Engine::Component {
    ENGINE_TYPE(CustomGameController)
public:
    static CustomGameController* instance;

    /// Template of the floating text shown by TextPopupAnimation.
    std::shared_ptr<Engine::ObjectTemplate> textAnimationTemplate;
    /// Template of a hotspot finder marker.
    std::shared_ptr<Engine::ObjectTemplate> cursorTemplate;
    /// Debug keys (Q skips a cutscene, Space speeds up). Off in shipped data.
    bool debugMode = false;
    /// Number of saves reported by the save system (read by tests and the save icon).
    int savesSeen = 0;

    void Awake() override;
    void OnDestroy() override;
    void PhysicsStep() override;
    /// Called by the save system after each save: shows the save icon a second later, except in "Intro" and "Loading".
    void Save();
    /// Skips every running list while the game is in a cutscene.
    void SkipCutscene();
    void SpeedUPandDown();
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Routine SaveIconAfterDelay();
    bool spaceHeld = false;
};
