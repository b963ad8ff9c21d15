#pragma once
// A framework-controlled audio source: its volume follows its relative volume, the player's volume option
// for its type, speech ducking, fades and smoothing. The state handler updates every enabled Sound each frame.
#include "engine/core/Component.h"
#include "framework/audio/SoundType.h"
#include "framework/camera/FadeType.h"

#include <memory>
#include <string>

namespace Engine {
class AudioClip;
class AudioSource;
class World;
}

namespace Vask {

struct SoundData;

class Sound : public Engine::Component {
    ENGINE_TYPE(Sound)
public:
    SoundType soundType = SoundType::SFX;
    /// Keep playing and fading while the game is paused.
    bool playWhilePaused = false;
    /// 0..1, scaled by the volume option of the type.
    float relativeVolume = 1.0f;
    bool surviveSceneChange = false;
    /// The target volume (SetMaxVolume).
    float maxVolume = 1.0f;
    /// The volume applied when not fading.
    float smoothVolume = 1.0f;
    /// 0 or less: the applied volume jumps to the target.
    float smoothUpdateSpeed = 0.0f;
    /// Seconds of fade left, and the length of the current fade.
    float fadeTime = 0.0f;
    float originalFadeTime = 0.0f;
    FadeType fadeType = FadeType::fadeIn;
    Engine::Ref<Engine::AudioSource> audioSource;
    /// The option volume used for sounds of type Other.
    float otherVolume = 1.0f;
    // A timed change of relativeVolume.
    float originalRelativeVolume = 0.0f;
    float targetRelativeVolume = 0.0f;
    float relativeChangeTime = 0.0f;
    float originalRelativeChangeTime = 0.0f;
    /// Made only to play one clip: TryDestroy removes the object once the clip has finished.
    bool destroyWhenFinished = false;

    /// Loop flag and playing flag used when there is no audio source.
    bool loop = false;
    bool isPlaying = false;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;

    /// Plays the source's clip with its own loop flag.
    void Play();
    void Play(bool loop);
    /// Plays `clip` from `timeSamples`.
    void Play(const std::shared_ptr<Engine::AudioClip>& clip, bool loop, int timeSamples = 0);
    void PlayAtPoint(bool loop, int samplePoint);
    /// Stops at once, cancelling any fade.
    virtual void Stop();
    /// Fades the source's clip in from silence; nothing without a clip; t ≤ 0 plays at once.
    void FadeIn(float fadeTime, bool loop, int timeSamples = 0);
    /// t ≤ 0, or not playing: stops at once.
    void FadeOut(float fadeTime);
    bool IsFading() const;
    bool IsFadingOut() const;
    virtual bool IsPlaying() const;
    bool IsPlaying(const std::shared_ptr<Engine::AudioClip>& clip) const;
    virtual bool IsLooping() const;
    /// Sets relativeVolume now and applies it.
    void SetVolume(float volume);
    /// Moves relativeVolume to the new value over changeTime seconds (≤ 0: at once).
    void ChangeRelativeVolume(float newRelativeVolume, float changeTime);
    /// Recomputes maxVolume from relativeVolume, the options and ducking.
    virtual void SetMaxVolume();
    /// One smoothing step of smoothVolume towards maxVolume (the last frame's step).
    void SetSmoothVolume();
    void SnapSmoothVolume();
    /// Applies smoothVolume to the source, clamped to 0..1.
    void SetFinalVolume();
    /// Stops every enabled Sound of `type` except `ignoreSound`.
    void EndOld(SoundType type, const Sound* ignoreSound);
    void TurnOn();
    void TurnOff();
    void Kill();
    /// One-shot sounds destroy their object once finished.
    void TryDestroy();
    /// Volumes re-applied after a load.
    void AfterLoad();
    void GetSaveData(SoundData& soundData) const;
    void LoadData(const SoundData& soundData);

    virtual void _Update();
    /// A new object of that name under "_Sounds" with a flat (2D) audio source on the "Speech" mixer group
    /// (when the game's mixers have one) and a speech-type Sound, for voices that have no speaker of their
    /// own. Owned by the current scene.
    static Sound* CreateVoiceOutput(Engine::World& world, const std::string& name);

protected:
    /// True when the game is paused.
    static bool GamePaused();
    /// Relative change, fade and smoothing for one step.
    void UpdateVolume(float step);
    Engine::AudioSource* Source() const;
    /// Finds the source on this object when not yet known.
    Engine::AudioSource* FindSource();

private:
    float lastStep = 0.0f;
    int volumeHandler = -1;
    bool destroyPending = false;
};

} // namespace Vask
