#pragma once
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Component.h"

#include <string>

namespace Engine {
class Animator;
namespace UI {
class Text;
}
} // namespace Engine

/// A floating text: shows `textString`, stays `duration` seconds, then leaves and removes itself.
class CustomText : public Engine::Component {
    ENGINE_TYPE(CustomText)
public:
    std::string textString;
    Engine::Ref<Engine::UI::Text> text;
    /// Seconds the text stays before leaving.
    float duration = 1.0f;
    Engine::Ref<Engine::Animator> anim;
    /// Seconds the leave takes before the object is removed.
    float leaveSeconds = 0.5f;

    void Start() override;
    void IdleCountdown();
    void DestroyText();
    void VisitFields(Engine::FieldVisitor& v) override;
    ENGINE_METHODS(Engine::Component, Engine::Method("IdleCountdown", &CustomText::IdleCountdown),
                   Engine::Method("DestroyText", &CustomText::DestroyText))

private:
    Engine::Routine Idle();
    Engine::Routine Leave();
};

/// On the floating text's animator states: a state entered with "Destroy" set removes the text, any other
/// starts its idle countdown.
class TextStateMachine : public Engine::StateMachineBehaviour {
    ENGINE_TYPE(TextStateMachine)
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
};
