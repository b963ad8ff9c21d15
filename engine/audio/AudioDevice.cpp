/*
 * Gives mixed sound somewhere to go: the simulated device moves the mixer on by real time or
 * renders on request, and the factory chooses between it and SDL. Each call into the mixer is made
 * under the shared lock.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

namespace Engine {

SimulatedAudioDevice::SimulatedAudioDevice(AudioMixer& mixer, std::mutex& lock, int sampleRate)
    : AudioDevice(mixer, lock), sampleRate(sampleRate > 0 ? sampleRate : 48000)
{
}

void SimulatedAudioDevice::FrameUpdate(double realSeconds)
{
    std::lock_guard guard(lock);
    mixer.Advance(realSeconds);
}

void SimulatedAudioDevice::Render(float* out, int frames)
{
    std::lock_guard guard(lock);
    mixer.Mix(out, frames, sampleRate);
}

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioBackendKind kind, AudioMixer& mixer, std::mutex& lock)
{
    if (kind == AudioBackendKind::Sdl) {
        auto device = std::make_unique<SdlAudioDevice>(mixer, lock);
        if (device->IsOpen())
            return device;
        // Leaving this block destroys the SDL device, so it is gone before the simulated one is
        // built.
        Log::Warning("No audio device could be opened (" + device->Error() + "); sound playback is simulated.");
    }
    return std::make_unique<SimulatedAudioDevice>(mixer, lock);
}

} // namespace Engine
