#pragma once
// Where mixed sound goes. The SDL device pulls blocks from its own audio thread; the simulated device
// (headless, or when no device opens) advances playback by the frame's real time and makes no sound.
#include <memory>
#include <mutex>
#include <string>

namespace Engine {

class AudioMixer;

class AudioDevice {
public:
    /// The mixer is read under `lock` by whichever thread plays it; both outlive the device.
    AudioDevice(AudioMixer& mixer, std::mutex& lock) : mixer(mixer), lock(lock) {}
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Output sample frames per second.
    virtual int SampleRate() const = 0;
    /// True when no real output is attached and playback is advanced by FrameUpdate.
    virtual bool IsSimulated() const = 0;
    /// Called once per frame on the main thread with the frame's real seconds.
    virtual void FrameUpdate(double realSeconds) {}

protected:
    AudioMixer& mixer;
    std::mutex& lock;
};

/// Advances every voice by real seconds × its clip's frequency each frame.
class SimulatedAudioDevice : public AudioDevice {
public:
    SimulatedAudioDevice(AudioMixer& mixer, std::mutex& lock, int sampleRate = 48000);
    int SampleRate() const override { return sampleRate; }
    bool IsSimulated() const override { return true; }
    void FrameUpdate(double realSeconds) override;
    /// Renders stereo frames (interleaved) as a real device would, advancing playback; for tests.
    void Render(float* out, int frames);

private:
    int sampleRate;
};

enum class AudioBackendKind { Simulated = 0, Sdl = 1 };

/// Opens the requested backend. An SDL device that cannot open falls back to the simulated one with a warning.
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioBackendKind kind, AudioMixer& mixer, std::mutex& lock);

} // namespace Engine
