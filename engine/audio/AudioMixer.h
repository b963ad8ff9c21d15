#pragma once
// The software mixer both backends share: voices (one per source) with their own clip, position, volume,
// pitch, loop and pause, summed into float stereo at the device rate with linear resampling.
// Not thread-safe by itself: the device calls Mix under its lock and the main thread takes the same lock.
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class AudioClip;

/// Names a voice; 0 is none. A destroyed voice's id is not handed out again until its slot has been reused 65536 times.
using VoiceId = uint32_t;

/// A clip played once over a voice, alongside its own clip.
struct OneShotPlayback {
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0; ///< sample frames into the clip
    float volumeScale = 1.0f; ///< 0..1, times the voice's volume, so fades of the source reach it too
};

/// The playback state of one source.
struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0; ///< sample frames into the clip, fractional while resampling
    float volume = 1.0f;   ///< 0..1
    float pitch = 1.0f;    ///< playback speed factor, 0..3
    bool loop = false;
    bool mute = false;
    bool playing = false;     ///< the voice's own clip is running (even while paused)
    bool paused = false;      ///< held by Pause until UnPause or Play
    bool ignorePause = false; ///< keeps running through the global pause
    bool seeked = false;      ///< position set since the voice last advanced, so Play starts there
    int bus = 0;              ///< output group bus; 0 is the master bus
    std::vector<OneShotPlayback> oneShots;
};

class AudioMixer {
public:
    AudioMixer();

    /// A new stopped voice with no clip.
    VoiceId CreateVoice();
    void DestroyVoice(VoiceId id);
    /// The voice's record, or null for none; valid until the voice is destroyed. Hold the device lock.
    AudioVoice* Voice(VoiceId id);
    const AudioVoice* Voice(VoiceId id) const;
    size_t VoiceCount() const { return liveVoices; }

    /// Starts the voice's clip: from a position set since it last played, else from the start.
    void Play(VoiceId id);
    /// Stops the clip and every one-shot; the position returns to 0.
    void Stop(VoiceId id);
    /// Holds a playing voice (clip and one-shots) where it is.
    void Pause(VoiceId id);
    void UnPause(VoiceId id);
    /// Plays a clip once over the voice at its volume × volumeScale (0..1), without touching its own clip.
    void PlayOneShot(VoiceId id, std::shared_ptr<const AudioClip> clip, float volumeScale);
    /// Moves the voice's clip to a sample frame, clamped into the clip.
    void Seek(VoiceId id, double frame);
    /// The voice's clip or a one-shot runs and the voice is not paused (the global pause does not count).
    bool IsPlaying(VoiceId id) const;

    /// A new output bus (mixer group), gain 1.
    int CreateBus();
    /// Final linear gain of a bus, parents' gains already applied (clamped to 0..16).
    void SetBusGain(int bus, float gain);
    float BusGain(int bus) const;
    /// Linear gain applied to everything (the listener volume).
    void SetMasterGain(float gain);
    float MasterGain() const { return masterGain; }

    /// Holds every voice that does not ignore the pause.
    void SetPaused(bool on) { paused = on; }
    bool IsPaused() const { return paused; }

    /// Writes `frames` stereo frames (interleaved L, R) at `deviceRate` and advances the voices by that time.
    void Mix(float* out, int frames, int deviceRate);
    /// Advances the voices by seconds of playback without producing sound (the simulated device).
    void Advance(double seconds);
    /// Linear gain the voice's clip is heard at now: volume, mute, bus and master, 0 while held.
    float EffectiveGain(VoiceId id) const;

private:
    struct Slot {
        AudioVoice voice;
        uint32_t generation = 0;
        bool used = false;
    };
    bool Runs(const AudioVoice& v) const;
    float BaseGain(const AudioVoice& v) const;
    Slot* Find(VoiceId id);
    const Slot* Find(VoiceId id) const;

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<float> busGains;
    size_t liveVoices = 0;
    float masterGain = 1.0f;
    bool paused = false;
};

/// Linear gain of a volume in decibels (0 dB → 1).
float DecibelsToLinear(float decibels);
/// Decibels of a linear volume: 20·log10(max(v, 0.0001)), so silence is −80 dB.
float LinearToDecibels(float linear);

} // namespace Engine
