#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace Vask {

class _Camera;

/// Shows an object only while the main camera is attached to (or blending from) one of the listed cameras.
class LimitVisibility : public Engine::Component {
    ENGINE_TYPE(LimitVisibility)
public:
    /// The older single-camera form; moved into the list at start.
    Engine::Ref<_Camera> limitToCamera;
    std::vector<Engine::Ref<_Camera>> limitToCameras;
    bool affectChildren = false;
    /// Kept hidden (set by the visibility action).
    bool isLockedOff = false;
    bool isVisible = false;
    Engine::Ref<_Camera> activeCamera;
    Engine::Ref<_Camera> transitionCamera;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    /// Every frame: applies the visibility the cameras call for.
    virtual void _Update();
    /// Enables or disables the object's renderers (and its children's with affectChildren).
    void SetVisibility(bool state);
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    bool InList(const _Camera* camera) const;
};

} // namespace Vask
