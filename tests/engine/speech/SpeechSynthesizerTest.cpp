// Text to speech: every utterance is recorded; a real output device hears the synthesised clip.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/speech/SpeechSynthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace Engine;

namespace {

// Letter case is ignored and both names and codes are accepted. A language without a known code
// comes back in lower case, so "French" gives "french".
TEST(SpeechSynthesizer, VoiceCodesFollowLanguageNamesAndCodes)
{
    struct Case {
        const char* language;
        const char* voice;
    };
    for (const Case& c : {Case{"English", "en"}, Case{"EN", "en"}, Case{"en", "en"}, Case{"Korean", "ko"}, Case{"KO", "ko"},
                          Case{"French", "french"}})
        EXPECT_EQ(SpeechSynthesizer::VoiceCode(c.language), c.voice) << c.language;
}

TEST(SpeechSynthesizer, EnglishAndKoreanVoicesMakeSound)
{
    for (const char* language : {"en", "ko"}) {
        SCOPED_TRACE(language);
        // Building a string makes this a comparison of text; two char pointers would be compared
        // by address.
        std::shared_ptr<AudioClip> clip = SpeechSynthesizer::Synthesize(language, language == std::string("en") ? "Barn door" : "헛간 문");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 1);
        // Two short words last a fraction of a second to a few seconds, and are not silence.
        EXPECT_GT(clip->Length(), 0.2f);
        EXPECT_LT(clip->Length(), 5.0f);
        // Tracks the largest absolute sample, since a waveform swings to both sides of zero and
        // its sum could cancel out.
        float peak = 0.0f;
        for (float v : clip->Data())
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.05f);
    }
    EXPECT_FALSE(SpeechSynthesizer::Synthesize("en", ""));
    // Capturing starts after the empty-text call, so the warning checked below comes from the
    // unknown voice.
    ScopedLogCapture log;
    EXPECT_FALSE(SpeechSynthesizer::Synthesize("no-such-voice", "Hello"));
    EXPECT_TRUE(log->Contains("no voice for 'no-such-voice'", LogLevel::Warning));
}

TEST(SpeechSynthesizer, HeadlessRecordsInOrderAndPlaysNothing)
{
    HeadlessRunner runner;
    World& world = runner.GetWorld();
    InstallAudio(world);
    auto* out = world.CreateObject("Out")->AddComponent<AudioSource>();
    SpeechSynthesizer& tts = SpeechSynthesizer::Of(world);
    // False means that nothing plays, not that the call was ignored: the text is still recorded.
    EXPECT_FALSE(tts.Speak(*out, "English", "Drawer"));
    EXPECT_FALSE(tts.Speak(*out, "Korean", "서랍"));
    EXPECT_FALSE(tts.Speak(*out, "English", ""));
    // Three calls leave two records, because empty text is not recorded. Entries hold the voice
    // code, "en", not the name passed in.
    const std::vector<SpokenText> expected{{"en", "Drawer"}, {"ko", "서랍"}};
    EXPECT_EQ(tts.Spoken(), expected);
    EXPECT_FALSE(out->IsPlaying());
    EXPECT_FALSE(tts.IsSpeaking(*out));
}

TEST(SpeechSynthesizer, RealOutputPlaysTheUtteranceAndANewOneCutsItOff)
{
    // The dummy driver opens a real device whose own thread mixes.
    struct DummyDriver {
        // Member initialisers run before the constructor body, so the old value is read before it
        // is overwritten. It is copied because setenv may invalidate the pointer from getenv;
        // afterwards the pointer only tells whether the variable was set.
        const char* old = std::getenv("SDL_AUDIODRIVER");
        const std::string saved = old ? old : "";
        DummyDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
        ~DummyDriver()
        {
            if (old)
                setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
            else
                unsetenv("SDL_AUDIODRIVER");
        }
    } driver;
    {
        // This inner block destroys the world and its audio device before the driver object
        // restores the environment.
        HeadlessRunner runner;
        World& world = runner.GetWorld();
        InstallAudio(world, AudioBackendKind::Sdl);
        if (AudioSystem::Of(world).Device().IsSimulated())
            GTEST_SKIP() << "no SDL dummy audio driver";
        {
            auto* out = world.CreateObject("Out")->AddComponent<AudioSource>();
            SpeechSynthesizer& tts = SpeechSynthesizer::Of(world);
            ASSERT_TRUE(tts.Speak(*out, "en", "The key fits! The barn is open."));
            EXPECT_TRUE(tts.IsSpeaking(*out));
            // Holding the first clip keeps it alive, so a new clip can't take its address and
            // compare equal.
            const std::shared_ptr<AudioClip> first = out->GetClip();
            ASSERT_TRUE(tts.Speak(*out, "en", "Mom"));
            EXPECT_NE(out->GetClip(), first) << "the stale utterance gives way";
            EXPECT_LT(out->GetClip()->Length(), first->Length());
            EXPECT_TRUE(tts.IsSpeaking(*out));
            tts.Stop(*out);
            EXPECT_FALSE(out->IsPlaying());
            EXPECT_EQ(tts.Spoken().size(), 2u);

            // Stop leaves a source alone that plays something else.
            out->SetClip(AudioClip::Create("music", 1000, 1, std::vector<float>(5000, 0.0f)));
            out->Play();
            tts.Stop(*out);
            EXPECT_TRUE(out->IsPlaying());
        }
    }
}

} // namespace
