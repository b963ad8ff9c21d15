/*
 * Renders voices into a buffer, or advances them by time alone, and checks samples and positions
 * against values worked out by hand. The fixture creates voices and keeps the last output; voices
 * are addressed by id, and their settings are changed through the pointer the mixer returns. Ramp
 * clips make positions visible in the output, while constant clips expose gains. Position is
 * counted in clip samples, not in output frames.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

constexpr double Pi = 3.14159265358979323846;

std::shared_ptr<AudioClip> Sine(float frequencyHz, float amplitude, int rate, int frames)
{
    std::vector<float> data(frames);
    for (int i = 0; i < frames; ++i)
        data[i] = amplitude * static_cast<float>(std::sin(2 * Pi * frequencyHz * i / rate));
    return AudioClip::Create("sine", rate, 1, std::move(data));
}

/// Sample i holds i / 1000, so output values tell the playback position.
std::shared_ptr<AudioClip> Ramp(int rate, int frames)
{
    std::vector<float> data(frames);
    for (int i = 0; i < frames; ++i)
        data[i] = i / 1000.0f;
    return AudioClip::Create("ramp", rate, 1, std::move(data));
}

// googletest makes a new fixture for each test, so every test starts with a mixer without voices.
struct MixerFixture : ::testing::Test {
    AudioMixer mixer;
    std::vector<float> out;

    // Sets up a voice without starting it, so a test can change pause, bus or position before
    // Play.
    VoiceId Voice(std::shared_ptr<AudioClip> clip, float volume = 1.0f, bool loop = false)
    {
        VoiceId id = mixer.CreateVoice();
        AudioVoice* v = mixer.Voice(id);
        v->clip = std::move(clip);
        v->volume = volume;
        v->loop = loop;
        return id;
    }
    // Output is interleaved stereo, two floats per frame. The returned reference is to the shared
    // buffer, which the next call overwrites.
    const std::vector<float>& Mix(int frames, int rate)
    {
        out.assign(static_cast<size_t>(frames) * 2, 99.0f); // garbage: Mix must overwrite
        mixer.Mix(out.data(), frames, rate);
        return out;
    }
    float Left(int frame) const { return out[2 * frame]; }
    float Right(int frame) const { return out[2 * frame + 1]; }
};

} // namespace

TEST_F(MixerFixture, TwoSourcesSumWithTheirVolumes)
{
    auto a = Sine(440, 0.5f, 48000, 4800);
    auto b = Sine(660, 0.5f, 48000, 4800);
    mixer.Play(Voice(a, 1.0f));
    mixer.Play(Voice(b, 0.5f));
    Mix(256, 48000);
    for (int i = 0; i < 256; ++i) {
        // Clip and output share one rate, so frame i is sample i without interpolation.
        float expect = a->Data()[i] + 0.5f * b->Data()[i];
        ASSERT_NEAR(Left(i), expect, 1e-6f) << i;
        ASSERT_NEAR(Right(i), expect, 1e-6f) << i; // mono goes to both sides
    }
}

TEST_F(MixerFixture, StereoClipKeepsItsSides)
{
    // Opposite signs and different sizes make swapped or blended sides show up.
    auto clip = AudioClip::Create("lr", 48000, 2, {0.25f, -0.5f, 0.25f, -0.5f});
    mixer.Play(Voice(clip));
    Mix(2, 48000);
    EXPECT_FLOAT_EQ(Left(0), 0.25f);
    EXPECT_FLOAT_EQ(Right(0), -0.5f);
}

TEST_F(MixerFixture, GroupMuteAndMasterGainsScaleTheOutput)
{
    auto tone = AudioClip::Create("dc", 48000, 1, std::vector<float>(100, 0.5f));
    VoiceId id = Voice(tone, 0.8f);
    int bus = mixer.CreateBus();
    mixer.Voice(id)->bus = bus;
    mixer.SetBusGain(bus, DecibelsToLinear(-6.0206f)); // half
    mixer.SetMasterGain(0.5f);
    mixer.Play(id);
    Mix(4, 48000);
    // Sample 0.5 × volume 0.8 × bus 0.5 × master 0.5 = 0.1. The effective gain below leaves out
    // the sample: 0.2.
    EXPECT_NEAR(Left(0), 0.5f * 0.8f * 0.5f * 0.5f, 1e-5f);
    EXPECT_NEAR(mixer.EffectiveGain(id), 0.2f, 1e-5f);
    mixer.Voice(id)->mute = true;
    Mix(4, 48000);
    EXPECT_FLOAT_EQ(Left(0), 0.0f);
    EXPECT_EQ(mixer.Voice(id)->position, 8.0); // muted voices still advance
}

TEST(AudioDecibels, ConversionBothWays)
{
    struct Case {
        float linear, decibels;
    };
    for (Case c : {Case{1.0f, 0.0f}, Case{0.1f, -20.0f}, Case{0.5f, -6.0206f}, Case{0.0001f, -80.0f}, Case{0.0f, -80.0f}, Case{-3.0f, -80.0f}}) {
        EXPECT_NEAR(LinearToDecibels(c.linear), c.decibels, 1e-3f) << c.linear;
        // Zero and negative input is floored at -80 dB, which converts back to 0.0001 rather than
        // to the input, so the way back is checked for positive values alone.
        if (c.linear > 0) {
            EXPECT_NEAR(DecibelsToLinear(c.decibels), c.linear, 1e-4f) << c.decibels;
        }
    }
    EXPECT_NEAR(DecibelsToLinear(-80.0f), 0.0001f, 1e-7f);
}

TEST_F(MixerFixture, LoopingSourceWrapsAndNonLoopingStopsInsideTheBlock)
{
    auto ramp = Ramp(48000, 10);
    VoiceId looping = Voice(ramp, 1.0f, true);
    mixer.Play(looping);
    Mix(25, 48000);
    for (int i = 0; i < 25; ++i)
        ASSERT_NEAR(Left(i), (i % 10) / 1000.0f, 1e-6f) << i;
    EXPECT_TRUE(mixer.IsPlaying(looping));
    // 25 frames through a 10-sample clip are two passes and 5 samples.
    EXPECT_DOUBLE_EQ(mixer.Voice(looping)->position, 5.0);

    mixer.Voice(looping)->loop = false;
    Mix(8, 48000); // plays frames 5..9 then stops; the rest of the block is silent
    EXPECT_NEAR(Left(4), 9 / 1000.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Left(5), 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(looping));
    // Reaching the end rewinds the voice, as Stop does.
    EXPECT_EQ(mixer.Voice(looping)->position, 0.0);
}

TEST_F(MixerFixture, SeekThenPlayStartsAtThatSample)
{
    auto ramp = Ramp(48000, 1000);
    VoiceId id = Voice(ramp);
    // The seek comes before Play and is honoured by it once; a later Play without a seek starts at
    // 0.
    mixer.Seek(id, 300);
    mixer.Play(id);
    Mix(3, 48000);
    EXPECT_NEAR(Left(0), 0.300f, 1e-6f);
    EXPECT_NEAR(Left(2), 0.302f, 1e-6f);

    // Play again without a seek restarts from the start; a seek past the end is clamped to the last frame.
    mixer.Play(id);
    Mix(1, 48000);
    EXPECT_NEAR(Left(0), 0.0f, 1e-6f);
    mixer.Seek(id, 5000);
    // The last valid index of 1000 samples.
    EXPECT_EQ(mixer.Voice(id)->position, 999.0);
    mixer.Seek(id, -4);
    EXPECT_EQ(mixer.Voice(id)->position, 0.0);
}

TEST_F(MixerFixture, ResamplesToTheDeviceRateAndAppliesPitch)
{
    auto ramp = Ramp(24000, 1000); // half the device rate: each output frame moves half a sample
    VoiceId id = Voice(ramp);
    mixer.Play(id);
    Mix(4, 48000);
    EXPECT_NEAR(Left(1), 0.0005f, 1e-6f); // halfway between samples 0 and 1
    EXPECT_NEAR(Left(3), 0.0015f, 1e-6f);
    // Four output frames at 24000 / 48000 = 0.5 sample each.
    EXPECT_DOUBLE_EQ(mixer.Voice(id)->position, 2.0);

    mixer.Voice(id)->pitch = 2.0f; // double speed: one clip sample per output frame
    Mix(2, 48000);
    // Pitch 2 × 0.5 is one sample per frame, so from position 2 the second frame plays sample 3,
    // which is 0.003.
    EXPECT_NEAR(Left(1), 0.003f, 1e-6f);

    // A looping clip interpolates across its wrap, from the last sample towards the first.
    VoiceId looping = Voice(Ramp(24000, 4), 1.0f, true);
    // Silences the first voice, whose ramp would otherwise add to the samples checked below.
    mixer.Stop(id);
    mixer.Play(looping);
    Mix(9, 48000);
    // Halfway between sample 3 (0.003) and sample 0 (0) is 0.0015.
    EXPECT_NEAR(Left(7), 0.0015f, 1e-6f); // position 3.5
    EXPECT_NEAR(Left(8), 0.0f, 1e-6f);    // wrapped to 0
}

TEST_F(MixerFixture, GlobalPauseHoldsAllButThoseThatIgnoreIt)
{
    auto ramp = Ramp(48000, 1000);
    VoiceId held = Voice(ramp);
    VoiceId free = Voice(ramp);
    mixer.Voice(free)->ignorePause = true;
    mixer.Play(held);
    mixer.Play(free);
    mixer.SetPaused(true);
    Mix(10, 48000);
    // The global pause holds position but leaves the voice marked as playing, unlike Pause on a
    // single voice.
    EXPECT_EQ(mixer.Voice(held)->position, 0.0);
    EXPECT_EQ(mixer.Voice(free)->position, 10.0);
    EXPECT_TRUE(mixer.IsPlaying(held)); // held, not stopped
    mixer.SetPaused(false);
    // Advance moves voices by seconds without producing output: 10 / 48000 s is 10 samples of this
    // clip.
    mixer.Advance(10 / 48000.0);
    EXPECT_NEAR(mixer.Voice(held)->position, 10.0, 1e-9);
}

TEST_F(MixerFixture, PauseAndOneShotsBelongToTheVoice)
{
    auto ramp = Ramp(48000, 1000);
    auto click = AudioClip::Create("click", 48000, 1, std::vector<float>(4, 0.5f));
    VoiceId id = Voice(ramp);
    mixer.PlayOneShot(id, click, 0.5f);
    EXPECT_TRUE(mixer.IsPlaying(id)); // a one-shot alone counts as playing
    Mix(6, 48000);
    // Sample 0.5 × one-shot scale 0.5. The click is 4 samples long, so frame 4 is silent and the
    // voice has finished by the end of the block.
    EXPECT_FLOAT_EQ(Left(0), 0.25f);
    EXPECT_FLOAT_EQ(Left(4), 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(id));

    mixer.Play(id);
    mixer.Pause(id);
    EXPECT_FALSE(mixer.IsPlaying(id));
    // A whole second passes without effect, since a paused voice does not move.
    mixer.Advance(1.0);
    EXPECT_EQ(mixer.Voice(id)->position, 0.0);
    mixer.UnPause(id);
    mixer.Advance(100 / 48000.0);
    EXPECT_NEAR(mixer.Voice(id)->position, 100.0, 1e-9);
    mixer.Stop(id);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.Voice(id)->position, 0.0);
}

// Game-sized steps of 0.1 s must end a 1 s clip on the tenth, not one step late through rounding.
TEST_F(MixerFixture, AdvanceEndsAClipOnTime)
{
    auto second = AudioClip::Create("1s", 22050, 1, std::vector<float>(22050, 0.1f));
    VoiceId id = Voice(second);
    mixer.Play(id);
    for (int frame = 0; frame < 9; ++frame)
        mixer.Advance(0.1);
    EXPECT_TRUE(mixer.IsPlaying(id));
    // Nine steps of 2205 samples; the tolerance allows for rounding in the sum.
    EXPECT_NEAR(mixer.Voice(id)->position, 0.9 * 22050, 1e-6);
    mixer.Advance(0.1);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST_F(MixerFixture, DestroyedVoiceIdsStayDead)
{
    VoiceId a = mixer.CreateVoice();
    mixer.DestroyVoice(a);
    VoiceId b = mixer.CreateVoice(); // reuses the slot
    // The slot is reused but the id differs, so a stale id cannot reach the new voice.
    EXPECT_NE(a, b);
    EXPECT_EQ(mixer.Voice(a), nullptr);
    EXPECT_NE(mixer.Voice(b), nullptr);
    mixer.Play(a); // harmless
    // The new voice is the one counted; playing the dead id neither revived the old one nor added
    // another.
    EXPECT_EQ(mixer.VoiceCount(), 1u);
}
