#pragma once
// Sounds of the game's interface: button clicks, and clips that animator states play as they are entered or left.
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Component.h"

#include <memory>

namespace Engine {
class Animator;
class AudioClip;
class AudioSource;
namespace UI {
class Button;
}
} // namespace Engine

/// Plays a click sound when its button is clicked, unless the source is already playing.
class ButtonUISFX : public Engine::Component {
    ENGINE_TYPE(ButtonUISFX)
public:
    std::shared_ptr<Engine::AudioClip> sfx;
    /// Null plays through the scene's default sound.
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::Ref<Engine::UI::Button> button;
    /// The click is played by other means.
    bool notAutoAdd = false;

    void Start() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    void PlayClick();

private:
    int listener = 0;
};

/// Plays clips for the animator states of its object, through the object's Sound.
class CustomAnimationParameters : public Engine::Component {
    ENGINE_TYPE(CustomAnimationParameters)
public:
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::Ref<Engine::Animator> anim;

    void VisitFields(Engine::FieldVisitor& v) override;
    /// Plays `clip` once after `duration` seconds.
    void PlaySound(float duration, std::shared_ptr<Engine::AudioClip> clip);

private:
    Engine::Routine PlayLater(float duration, std::shared_ptr<Engine::AudioClip> clip);
};

enum class AnimStateEnum { Enter = 0, Exit = 1 };

/// On an animator state: asks the object's CustomAnimationParameters to play a clip on entering or leaving it.
class AnimStateMachineBehavior : public Engine::StateMachineBehaviour {
    ENGINE_TYPE(AnimStateMachineBehavior)
public:
    AnimStateEnum animState = AnimStateEnum::Enter;
    /// Seconds before the clip plays.
    float duration = 0;
    std::shared_ptr<Engine::AudioClip> audioClip;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void Request(Engine::Animator& animator);
};
