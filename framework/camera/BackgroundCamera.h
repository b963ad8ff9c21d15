#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Camera;
}

namespace Vask {

/// The camera that draws a 2.5D scene's background layer under the main camera.
class BackgroundCamera : public Engine::Component {
    ENGINE_TYPE(BackgroundCamera)
public:
    Engine::Ref<Engine::Camera> _camera;

    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    /// Copies the main camera's viewport.
    virtual void UpdateRect();
    Engine::Camera* Camera();
    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
