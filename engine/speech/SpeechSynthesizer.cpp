/*
 * Speaks text on a caller's audio source and keeps a log of what was asked for. Speak logs the
 * utterance, silences earlier speech on that source, and only then, on a real device, has the clip
 * synthesised and played. No list of speaking sources is kept: Stop and IsSpeaking recognise
 * speech by the clip's name.
 */
#include "engine/speech/SpeechSynthesizer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/speech/EspeakVoice.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {
/// Clips made here carry this name, so a source can tell them from its other clips.
constexpr const char* SynthClipName = "Synthesised speech";
// Past this many entries utterances are still spoken but no longer recorded, until ClearSpoken.
constexpr size_t MaxRecorded = 20000;
} // namespace

SpeechSynthesizer& SpeechSynthesizer::Of(World& world)
{
    if (auto* existing = world.GetSystem<SpeechSynthesizer>())
        return *existing;
    return *world.AddSystem(std::make_unique<SpeechSynthesizer>(world));
}

std::string SpeechSynthesizer::VoiceCode(std::string_view language)
{
    std::string lower(language);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which UTF-8 bytes can give as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "english" || lower == "en")
        return "en";
    if (lower == "korean" || lower == "ko" || lower == "한국어")
        return "ko";
    return lower;
}

std::shared_ptr<AudioClip> SpeechSynthesizer::Synthesize(std::string_view language, std::string_view text)
{
    std::vector<float> samples;
    int sampleRate = 0;
    if (text.empty() || !Espeak::Synthesize(VoiceCode(language), text, samples, sampleRate))
        return nullptr;
    return AudioClip::Create(SynthClipName, sampleRate, 1, std::move(samples));
}

bool SpeechSynthesizer::Speak(AudioSource& output, std::string_view language, std::string_view text)
{
    if (text.empty())
        return false;
    if (spoken.size() < MaxRecorded)
        spoken.push_back({VoiceCode(language), std::string(text)});
    // Comes before the device check and the synthesis, so old speech falls silent even when the
    // new text cannot be played.
    Stop(output);
    // A simulated device makes no sound, so there is nothing to synthesise for.
    if (AudioSystem::Of(world).Device().IsSimulated())
        return false;
    std::shared_ptr<AudioClip> clip = Synthesize(language, text);
    if (!clip)
        return false;
    output.SetClip(std::move(clip));
    // The source may have been looping its previous clip.
    output.SetLoop(false);
    output.Play();
    return true;
}

void SpeechSynthesizer::Stop(AudioSource& output)
{
    if (IsSpeaking(output))
        output.Stop();
}

bool SpeechSynthesizer::IsSpeaking(const AudioSource& output) const
{
    const std::shared_ptr<AudioClip>& clip = output.GetClip();
    return clip && clip->Name() == SynthClipName && output.IsPlaying();
}

} // namespace Engine
