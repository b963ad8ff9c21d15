#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Animator;
namespace UI {
class Button;
}
} // namespace Engine

/// The legal notice: after `delay` seconds a press plays the "Skip" animation and loads "Loading".
class DisclaimerUI : public Engine::Component {
    ENGINE_TYPE(DisclaimerUI)
public:
    Engine::Ref<Engine::UI::Button> disclaimerButton;
    Engine::Ref<Engine::Animator> anim;
    /// Seconds before a press is accepted.
    float delay = 3.0f;
    bool waited = false;

    void Start() override;
    /// Does nothing until `delay` has passed; the first accepted press latches, so a second tap cannot start a second load.
    void PressDisclaimerButton();
    void VisitFields(Engine::FieldVisitor& v) override;
    ENGINE_METHODS(Engine::Component, Engine::Method("PressDisclaimerButton", &DisclaimerUI::PressDisclaimerButton))

private:
    Engine::Routine WaitForDelay();
    bool pressed = false;
    int listener = 0;
};
