#pragma once
// Text to speech. Every utterance is recorded in order; when the world's audio plays through a real device the
// text is also synthesised into a clip and played on the source the caller gives, so the caller's mixer group,
// volume and the global pause apply to it as to any other sound. Headless worlds only record.
#include "engine/core/World.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioClip;
class AudioSource;

/// One utterance as it was asked for.
struct SpokenText {
    std::string language; ///< voice code, "en" or "ko"
    std::string text;
    bool operator==(const SpokenText&) const = default;
};

class SpeechSynthesizer : public WorldSystem {
public:
    explicit SpeechSynthesizer(World& world) : world(world) {}

    /// The world's synthesiser, added when the world has none.
    static SpeechSynthesizer& Of(World& world);

    /// Records the utterance and, on a real audio device, plays it on `output` (replacing what that source
    /// played). False when nothing could be played (no device, no voice for the language, empty text).
    bool Speak(AudioSource& output, std::string_view language, std::string_view text);
    /// Silences `output` when it is playing synthesised speech.
    void Stop(AudioSource& output);
    /// `output` is playing a clip this synthesiser made.
    bool IsSpeaking(const AudioSource& output) const;

    /// Every utterance since the world started (or the last ClearSpoken), oldest first.
    const std::vector<SpokenText>& Spoken() const { return spoken; }
    void ClearSpoken() { spoken.clear(); }

    /// Mono PCM of the text in the language's voice; null when the voice library or the voice is missing.
    static std::shared_ptr<AudioClip> Synthesize(std::string_view language, std::string_view text);
    /// The voice code for a language name or code ("English", "EN" → "en"; "Korean", "KO" → "ko"); other
    /// names are lower-cased.
    static std::string VoiceCode(std::string_view language);

private:
    World& world;
    std::vector<SpokenText> spoken;
};

} // namespace Engine
