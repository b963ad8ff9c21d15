#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace Engine {

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer, std::mutex& lock) : AudioDevice(mixer, lock)
{
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return;
        }
        ownsSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The rate may differ (we resample); the format and layout stay ours so the callback can write directly.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = SDL_GetError();
        // Shutting the subsystem down now would wait for its device-watching thread (about 0.1 s, on the
        // way to the first frame); it stays up for the next attempt and ends with the process.
        ownsSubsystem = false;
        return;
    }
    sampleRate = have.freq > 0 ? have.freq : 48000;
    SDL_PauseAudioDevice(device, 0);
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (device != 0)
        SDL_CloseAudioDevice(device); // waits for a running callback, so the mixer is not touched after this
    if (ownsSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* userdata, uint8_t* stream, int length)
{
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    const int frameBytes = static_cast<int>(sizeof(float) * 2);
    const int frames = length / frameBytes;
    {
        std::lock_guard guard(self->lock);
        self->mixer.Mix(reinterpret_cast<float*>(stream), frames, self->sampleRate);
    }
    if (length > frames * frameBytes)
        std::memset(stream + frames * frameBytes, 0, static_cast<size_t>(length - frames * frameBytes));
}

} // namespace Engine
