/*
 * Plays interface sounds from two triggers. ButtonUISFX listens to its button and plays its clip
 * through its own source or the scene's default one. AnimStateMachineBehavior passes its delay and
 * clip to the CustomAnimationParameters on the animator's object, whose routine waits and then
 * plays the clip through the Sound beside it.
 */
#include "game/shell/ShellSounds.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "framework/audio/Sound.h"
#include "game/shell/ShellAudio.h"

void ButtonUISFX::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("sfx", sfx);
    v.Field("audioSource", audioSource);
    v.Field("button", button);
    v.Field("notAutoAdd", notAutoAdd);
}

void ButtonUISFX::Start()
{
    // A button set beforehand is kept; otherwise the one on this object is used. With notAutoAdd
    // set, PlayClick has to be called from elsewhere.
    if (!button)
        button = GetObject().GetComponent<Engine::UI::Button>();
    if (notAutoAdd || !button)
        return;
    listener = button->onClick.AddListener([self = Engine::Ref<ButtonUISFX>(this)] {
        if (ButtonUISFX* b = self.Get())
            b->PlayClick();
    });
}

void ButtonUISFX::OnDestroy()
{
    if (Engine::UI::Button* b = button.Get())
        b->onClick.RemoveListener(listener);
}

void ButtonUISFX::PlayClick()
{
    // Without an own source the check is made on the shared default one, so other audio playing
    // there also drops the click.
    Engine::AudioSource* source = audioSource ? audioSource.Get() : DefaultSoundSource();
    if (source && !source->IsPlaying())
        PlayThrough(source, sfx);
}

void CustomAnimationParameters::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("audioSource", audioSource);
    v.Field("anim", anim);
}

void CustomAnimationParameters::PlaySound(float duration, std::shared_ptr<Engine::AudioClip> clip)
{
    StartRoutine(PlayLater(duration, std::move(clip)), "PlaySound");
}

Engine::Routine CustomAnimationParameters::PlayLater(float duration, std::shared_ptr<Engine::AudioClip> clip)
{
    co_await Engine::WaitSeconds{duration};
    // Looked up after the wait, so it is the Sound the object has when the clip is due.
    Vask::Sound* sound = GetObject().GetComponent<Vask::Sound>();
    if (!sound || !clip) {
        // Only a missing Sound is logged; a missing clip ends the routine silently.
        if (!sound)
            Engine::Log::Warning("CustomAnimationParameters on " + GetObject().name + " has no Sound to play through", &GetObject());
        co_return;
    }
    sound->Play(clip, false);
    // The routine keeps its own reference to the clip until its length has passed, then drops it.
    co_await Engine::WaitSeconds{clip->Length()};
    clip.reset();
}

void AnimStateMachineBehavior::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("animState", animState);
    v.Field("duration", duration);
    v.Field("audioClip", audioClip);
}

void AnimStateMachineBehavior::Request(Engine::Animator& animator)
{
    if (CustomAnimationParameters* p = animator.GetObject().GetComponent<CustomAnimationParameters>())
        p->PlaySound(duration, audioClip);
}

void AnimStateMachineBehavior::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int)
{
    if (animState == AnimStateEnum::Enter)
        Request(animator);
}

void AnimStateMachineBehavior::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int)
{
    if (animState == AnimStateEnum::Exit)
        Request(animator);
}
