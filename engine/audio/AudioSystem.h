#pragma once
// The world's audio service: owns the mixer and the output device, advances playback each frame, runs mixer
// snapshot transitions, holds the global pause, plays clips at points and records what was played.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;
class AudioMixerAsset;
class AudioSource;

/// One recorded playback request (kept while recording is on).
struct AudioEvent {
    enum class Kind { Play = 0, Stop = 1, OneShot = 2, Pause = 3, UnPause = 4, PlayAtPoint = 5 };
    Kind kind = Kind::Play;
    std::string object; ///< name of the source's object
    std::string clip;   ///< clip name ("" for none)
    float volume = 1.0f;
    int frame = 0;
};

class AudioSystem : public WorldSystem {
public:
    AudioSystem(World& world, AudioBackendKind backend = AudioBackendKind::Simulated);
    ~AudioSystem() override;

    /// The world's audio system; a simulated one is added when the world has none.
    static AudioSystem& Of(World& world);
    /// The world's audio system on the given backend: added when missing, its device reopened when it differs.
    static AudioSystem& Install(World& world, AudioBackendKind backend);
    /// Reopens the output on another backend; voices, groups and the pause carry over.
    void SetBackend(AudioBackendKind backend);

    int Order() const override { return -100; }
    /// Advances playback by the frame's real time, mixer transitions, and the end of one-shot objects.
    void BeginFrame(World& world) override;

    /// Pauses every source that does not ignore the pause; false resumes them where they were.
    void SetPaused(bool on);
    /// In the background every source holds where it was; back in the foreground the pause is as it was before.
    void ApplicationPause(World& world, bool paused) override;
    bool IsPaused() const;
    /// Overall output volume, 0..1.
    void SetVolume(float volume);
    float GetVolume() const;

    /// Plays a clip once at a world position on a temporary object named "One shot audio" with an
    /// AudioSource, destroyed once the clip has finished. Returns its source (null without a clip);
    /// valid until that object is destroyed.
    AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vec3 position, float volume = 1.0f);
    /// Every AudioSource of the world (or of one scene), in creation order.
    std::vector<AudioSource*> Sources(const Scene* scene = nullptr, bool includeInactive = false) const;

    /// Makes a mixer's groups available to sources; adding one twice does nothing.
    void AddMixer(std::shared_ptr<AudioMixerAsset> mixer);
    /// Bus of a group by name or path, in `mixer` or (null) in the first known mixer that has it; −1 when none.
    int FindBus(std::string_view group, const AudioMixerAsset* mixer = nullptr) const;
    /// Pushes every known mixer's current group gains to the output now.
    void ApplyMixerGains();

    AudioMixer& Mixer() { return mixer; }
    /// The lock the output thread holds while mixing; take it for any direct access to Mixer().
    std::mutex& Lock() { return lock; }
    AudioDevice& Device() { return *device; }
    /// Output sample rate in frames per second.
    int SampleRate() const { return device->SampleRate(); }

    /// Recording is on by default for the simulated device.
    void SetRecording(bool on) { recording = on; }
    const std::vector<AudioEvent>& Events() const { return events; }
    void ClearEvents() { events.clear(); }
    /// Used by sources to report requests.
    void Record(AudioEvent::Kind kind, const AudioSource& source, const AudioClip* clip, float volume);
    /// Cleared when the system is destroyed, so sources never reach a dead mixer.
    const std::shared_ptr<LifeToken>& Token() const { return token; }

private:
    struct MixerBinding {
        std::shared_ptr<AudioMixerAsset> mixer;
        std::vector<int> buses; ///< per group
        uint64_t appliedVersion = 0;
    };
    World& world;
    std::shared_ptr<LifeToken> token = std::make_shared<LifeToken>();
    AudioMixer mixer;
    mutable std::mutex lock;
    std::unique_ptr<AudioDevice> device;
    std::vector<MixerBinding> mixers;
    std::vector<Ref<AudioSource>> temporary;
    std::vector<AudioEvent> events;
    bool recording = false;
    bool pausedBeforeBackground = false;
};

/// Registers the audio types and installs the world's audio system on the backend (AudioSystem::Install).
/// Every audio system registers the .wav and .ogg resource loaders of its world.
void InstallAudio(World& world, AudioBackendKind backend = AudioBackendKind::Simulated);
/// Registers AudioSource, AudioListener and AudioMixerAsset with the type registry (idempotent).
void RegisterAudioTypes();

} // namespace Engine
