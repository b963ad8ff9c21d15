#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// A game camera the main camera can follow.
class _Camera : public Engine::Component {
    ENGINE_TYPE(_Camera)
public:
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    virtual void _Update() {}
    virtual void ResetTarget() {}
};

/// A camera that renders the background.
class BackgroundCamera : public Engine::Component {
    ENGINE_TYPE(BackgroundCamera)
public:
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    /// Set-up when registered.
    virtual void UpdateRect() {}
};

/// Scrolls a layer against the camera.
class Parallax2D : public Engine::Component {
    ENGINE_TYPE(Parallax2D)
public:
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    virtual void UpdateOffset() {}
};

/// Shows an object only to some cameras.
class LimitVisibility : public Engine::Component {
    ENGINE_TYPE(LimitVisibility)
public:
    bool isLockedOff = false;
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    virtual void _Update() {}
};

} // namespace Vask
