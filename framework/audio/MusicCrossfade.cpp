/*
 * Continues a soundtrack's old track on a second source and lowers it to silence in a straight
 * line. FadeOut copies the playing source's state, so it must be called before that source changes
 * clip; _Update then steps the fade until Stop ends it.
 */
#include "framework/audio/MusicCrossfade.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace Vask {

void MusicCrossfade::Awake()
{
    if (!_audioSource)
        _audioSource = GetObject().GetComponent<Engine::AudioSource>();
}

void MusicCrossfade::FadeOut(Engine::AudioSource* source, float t)
{
    Stop();
    Engine::AudioSource* own = _audioSource.Get();
    if (!own || !source || !source->GetClip() || t <= 0.0f)
        return;
    own->SetClip(source->GetClip());
    own->SetLoop(source->GetLoop());
    own->SetIgnorePause(source->GetIgnorePause());
    own->SetOutputGroup(source->GetOutputGroup(), source->GetOutputMixer());
    originalVolume = source->GetVolume();
    own->SetVolume(originalVolume);
    own->SetTimeSamples(source->GetTimeSamples());
    own->Play();
    fadeTime = originalFadeTime = t;
    isFadingOut = true;
}

void MusicCrossfade::Stop()
{
    isFadingOut = false;
    fadeTime = 0.0f;
    if (Engine::AudioSource* own = _audioSource.Get())
        own->Stop();
}

void MusicCrossfade::_Update(float step)
{
    if (!isFadingOut)
        return;
    fadeTime -= step;
    Engine::AudioSource* own = _audioSource.Get();
    // A clip that runs out before the fade does also ends it.
    if (fadeTime <= 0.0f || !own || !own->IsPlaying()) {
        Stop();
        return;
    }
    // With volume 0.8 and 0.5 of 2 seconds left this gives 0.2. FadeOut refuses t ≤ 0, so the
    // divisor is positive.
    own->SetVolume(originalVolume * fadeTime / originalFadeTime);
}

} // namespace Vask
