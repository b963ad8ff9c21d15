#pragma once
#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <string>

namespace Engine {

/// The system's audio output through SDL: float stereo at the device's rate, mixed in SDL's callback.
class SdlAudioDevice : public AudioDevice {
public:
    /// Opens the default output; on failure IsOpen() is false and Error() tells why.
    SdlAudioDevice(AudioMixer& mixer, std::mutex& lock);
    ~SdlAudioDevice() override;
    bool IsOpen() const { return device != 0; }
    const std::string& Error() const { return error; }
    int SampleRate() const override { return sampleRate; }
    bool IsSimulated() const override { return false; }

private:
    static void Callback(void* self, uint8_t* stream, int length);
    uint32_t device = 0;
    int sampleRate = 48000;
    bool ownsSubsystem = false;
    std::string error;
};

} // namespace Engine
