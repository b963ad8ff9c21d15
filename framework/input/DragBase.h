#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// Something the player can move; a draggable object stops and reports not moving until built.
class Moveable : public Engine::Component {
    ENGINE_TYPE(Moveable)
public:
    virtual void StopMoving() {}
    virtual bool IsMoving() const { return false; }
};

/// A draggable object.
class DragBase : public Moveable {
    ENGINE_TYPE(DragBase)
public:
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    virtual void UpdateMovement() {}
    /// How much a held object resists the drag, 0..1 (0: follows freely).
    virtual float GetSlowDown() const { return 0.0f; }
    /// The player lets go of the object.
    virtual void LetGo() {}
    /// Grab icon in the GUI pass.
    virtual void DrawGrabIcon() {}
};

/// On-screen arrows that run lists; draws nothing until built.
class ArrowPrompt : public Engine::Component {
    ENGINE_TYPE(ArrowPrompt)
public:
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    virtual void DrawArrows() {}
    /// The direction input pushes an arrow: 0 up, 1 down, 2 left, 3 right.
    virtual void DoButtonPress(int direction) {}
};

} // namespace Vask
