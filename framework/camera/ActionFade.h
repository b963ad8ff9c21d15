/*
 * Declares the fade action with its authored settings, and the function that registers the camera
 * types.
 */
#pragma once
#include "framework/actions/Action.h"
#include "framework/camera/MainCamera.h"

#include <memory>

namespace Engine {
class Texture;
}

namespace Vask {

/// Fades the screen in or out through the main camera's overlay.
class ActionFade : public Action {
    ENGINE_TYPE(ActionFade)
public:
    FadeType fadeType = FadeType::fadeIn;
    bool isInstant = false;
    /// Seconds.
    float fadeSpeed = 0.5f;
    int fadeSpeedParameterID = -1;
    // When off, tempTexture is ignored; a fade-in does not use it either way.
    bool setTexture = false;
    std::shared_ptr<Engine::Texture> tempTexture;
    int tempTextureParameterID = -1;
    bool forceCompleteTransition = true;

    ActionFade();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void DoFade(float duration);
    // Set by AssignValues; Run reads this instead of fadeSpeed.
    float runtimeSpeed = 0.5f;
};

void RegisterCameraTypes();

} // namespace Vask
