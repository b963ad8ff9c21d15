/*
 * Turns text into float samples with espeak-ng, which is started on the first request and kept for
 * later ones. Each call selects the voice if it changed, then the library hands 16-bit chunks to
 * Collect, which appends them to the caller's vector passed along as user data.
 */
#include "engine/speech/EspeakVoice.h"

#include "engine/core/Log.h"

#include <espeak-ng/speak_lib.h>

#include <string>

namespace Engine::Espeak {

namespace {

/// Output rate once the library started; 0 before, −1 when it cannot start.
int rate = 0;
std::string currentVoice;

int Collect(short* wav, int count, espeak_EVENT* events)
{
    auto* out = events ? static_cast<std::vector<float>*>(events->user_data) : nullptr;
    // The library marks the end of synthesis with a null wav. Dividing by 32768 maps -32768 to -1
    // and 16384 to 0.5.
    if (wav && out)
        for (int i = 0; i < count; ++i)
            out->push_back(static_cast<float>(wav[i]) / 32768.0f);
    return 0;
}

bool Start()
{
    // A failed start leaves -1, so later calls return false without trying again or repeating the
    // warning.
    if (rate == 0) {
        // Synchronous: the whole utterance is made inside espeak_Synth, on the caller's thread.
        rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) {
            rate = -1;
            Log::Warning("Text to speech is not available: the espeak-ng library could not start (is espeak-ng-data installed?)");
        } else {
            espeak_SetSynthCallback(Collect);
        }
    }
    return rate > 0;
}

} // namespace

bool Synthesize(std::string_view voice, std::string_view text, std::vector<float>& samples, int& sampleRate)
{
    samples.clear();
    if (!Start())
        return false;
    const std::string name(voice);
    if (name != currentVoice) {
        if (espeak_SetVoiceByName(name.c_str()) != EE_OK) {
            Log::Warning("Text to speech has no voice for '" + name + "'");
            currentVoice.clear();
            return false;
        }
        currentVoice = name;
    }
    const std::string utf8(text);
    // The size counts the closing zero, which the copy into a string guarantees.
    if (espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples) != EE_OK)
        return false;
    espeak_Synchronize();
    sampleRate = rate;
    return !samples.empty();
}

} // namespace Engine::Espeak
