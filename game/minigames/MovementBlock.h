#pragma once
#include "engine/core/Component.h"

/// Keeps taps on on-screen buttons from also walking the player: while the pointer is over the UI, movement
/// and interaction are off. It switches back on only what it switched off itself, so locks set by action
/// lists in the meantime stay.
class MovementBlock : public Engine::Component {
    ENGINE_TYPE(MovementBlock)
public:
    /// The pointer is over the UI this frame.
    bool isHit = false;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Update() override;
    /// Logs the pointer position of a new press and whether a ray from the camera hits a collider there.
    void CheckHit();
    /// Runs after the game scripts, so the frame's pointer state is settled.
    int ExecutionOrder() const override { return 1000; }

    ENGINE_METHODS(Engine::Component, Engine::Method("CheckHit", &MovementBlock::CheckHit))

private:
    bool movementOffByUs = false;
    bool interactionOffByUs = false;
};
