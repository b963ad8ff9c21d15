#pragma once
// The second audio source of a soundtrack: it takes over the old track and fades it out while the
// soundtrack's own source fades the new track in.
#include "engine/core/Component.h"

namespace Engine {
class AudioSource;
}

namespace Vask {

class MusicCrossfade : public Engine::Component {
    ENGINE_TYPE(MusicCrossfade)
public:
    Engine::Ref<Engine::AudioSource> _audioSource;
    bool isFadingOut = false;
    float fadeTime = 0.0f;
    float originalFadeTime = 0.0f;
    float originalVolume = 0.0f;

    void Awake() override;
    /// Copies the source's clip, position, loop and volume, plays it and fades it to 0 over t (≤ 0: nothing plays).
    void FadeOut(Engine::AudioSource* source, float t);
    /// Stops at once.
    void Stop();
    bool IsFadingOut() const { return isFadingOut; }
    /// One step of the fade (called by the soundtrack).
    void _Update(float step);
};

} // namespace Vask
