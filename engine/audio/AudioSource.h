#pragma once
// A playing point of sound on an object. Each source owns one voice in the world's audio mixer, so any
// number play, pause and seek independently (music, ambience, a cross-fader, effects and speech at once).
// Playback runs on real time: the time scale does not slow it; only Pause and the global pause hold it.
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace Engine {

class AudioClip;
class AudioMixerAsset;
class AudioSystem;

class AudioSource : public Component {
    ENGINE_TYPE(AudioSource)
public:
    AudioSource();
    ~AudioSource() override;

    ENGINE_METHODS(Component, Method("Play", &AudioSource::Play), Method("Stop", &AudioSource::Stop),
                   Method("Pause", &AudioSource::Pause), Method("UnPause", &AudioSource::UnPause))

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Settings (serialized). Each takes effect at once.
    const std::shared_ptr<AudioClip>& GetClip() const { return clip; }
    /// A different clip stops the source and rewinds it.
    void SetClip(std::shared_ptr<AudioClip> newClip);
    float GetVolume() const { return volume; }
    /// 0..1 (clamped).
    void SetVolume(float value);
    float GetPitch() const { return pitch; }
    /// Playback speed factor, 0..3 (clamped); 1 is the clip's own speed.
    void SetPitch(float value);
    bool GetLoop() const { return loop; }
    void SetLoop(bool on);
    bool GetMute() const { return mute; }
    void SetMute(bool on);
    /// Keep playing through the global pause (AudioSystem::SetPaused).
    bool GetIgnorePause() const { return ignorePause; }
    void SetIgnorePause(bool on);
    /// Output mixer group by name or path ("Music", "Master/Music"); "" for the master output.
    const std::string& GetOutputGroup() const { return outputGroup; }
    /// `mixer` limits the search to one mixer; null searches every mixer the audio system knows.
    void SetOutputGroup(std::string groupName, std::shared_ptr<AudioMixerAsset> mixer = nullptr);
    const std::shared_ptr<AudioMixerAsset>& GetOutputMixer() const { return outputMixer; }

    /// Starts the clip when the component starts.
    bool playOnAwake = false;
    /// 0 = flat 2D, 1 = fully positioned; stored only (the game is 2D).
    float spatialBlend = 0.0f;

    // Playback.
    /// Plays the clip: from a position set since it last played, else from the start. Nothing happens
    /// without a clip or while the source is disabled.
    void Play();
    /// Stops the clip and one-shots; the position returns to 0.
    void Stop();
    /// Holds playback where it is (IsPlaying reads false until UnPause or Play).
    void Pause();
    void UnPause();
    /// Plays a clip once over this source at volume × volumeScale, leaving the source's own clip alone.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    /// The clip or a one-shot is running and the source is not paused. The global pause does not make it false.
    bool IsPlaying() const;
    bool IsPaused() const;
    /// Playback position of the clip in seconds.
    float GetTime() const;
    /// Moves the clip's position, clamped into the clip.
    void SetTime(float seconds);
    /// Playback position of the clip in sample frames.
    int GetTimeSamples() const;
    void SetTimeSamples(int samples);
    /// Linear gain the clip is heard at now: volume, mute, mixer group and overall volume; 0 while not
    /// playing or held by a pause.
    float GetHeardVolume() const;

    /// The source's voice in the mixer (0 before Awake or after destruction).
    VoiceId GetVoice() const { return Bound() ? voice : 0; }

private:
    AudioSystem* System();
    /// The system holding this source's voice, or null when there is no voice or the system is gone.
    AudioSystem* Bound() const;
    bool EnsureVoice();
    void PushSettings();
    void ResolveBus();

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool ignorePause = false;
    std::string outputGroup;
    std::shared_ptr<AudioMixerAsset> outputMixer;

    AudioSystem* system = nullptr;
    std::shared_ptr<LifeToken> systemToken;
    VoiceId voice = 0;
    int bus = 0;
};

} // namespace Engine
