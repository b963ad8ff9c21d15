/*
 * Drives audio sources inside a headless world in which each frame adds 0.1 s, so a playback
 * position can be predicted from the number of frames run. Most tests share a fixture that
 * installs audio, keeps a pointer to the audio system and makes sources; a test then starts a
 * source, runs frames and compares time, samples, volume or events. Clips are made in memory or
 * read from WAV text registered as resources. The last test stands apart: it builds its own
 * runners and changes an environment variable before installing the SDL backend.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

using namespace Engine;

namespace {

// The sample count is seconds times rate, cut to a whole number: 0.25 s at 22050 gives 5512. The
// samples hold a constant 0.1 rather than zero, and there is one channel, so a sample index is
// also a frame index.
std::shared_ptr<AudioClip> Silence(const char* name, float seconds, int rate = 22050)
{
    return AudioClip::Create(name, rate, 1, std::vector<float>(static_cast<size_t>(seconds * rate), 0.1f));
}

/// A mono 16-bit WAV file of silence.
std::string SilentWav(int rate, int frames)
{
    std::string wav = "RIFF";
    // WAV numbers are little-endian, so both helpers append the lowest byte first, whatever the
    // byte order of the host.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += char((v >> (8 * i)) & 0xFF); };
    auto put16 = [&](uint16_t v) { wav += char(v & 0xFF); wav += char(v >> 8); };
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the whole format chunk, 8
    // for the data header and 2 per frame. Four frames give 44.
    put32(4 + 24 + 8 + 2 * frames);
    wav += "WAVEfmt ";
    put32(16);
    // In order: PCM format, one channel, sample rate, bytes per second, bytes per frame, bits per
    // sample. The comma operator runs the calls from left to right, which the layout depends on.
    put16(1), put16(1), put32(rate), put32(rate * 2), put16(2), put16(16);
    wav += "data";
    put32(2 * frames);
    wav += std::string(2 * frames, '\0');
    return wav;
}

/// A world stepped at 0.1 s of scaled and real time per frame, with simulated audio.
struct AudioWorld : ::testing::Test {
    HeadlessRunner runner{HeadlessSettings{.frameSeconds = 0.1f, .realSecondsPerFrame = 0.1f}};
    // Bound to the runner's world, so it must stay declared after the runner, as members are
    // initialised in declaration order.
    World& world = runner.GetWorld();
    AudioSystem* audio = nullptr;

    // Audio has to be installed before the system can be looked up; the pointer is null until
    // then.
    void SetUp() override
    {
        InstallAudio(world);
        audio = world.GetSystem<AudioSystem>();
        runner.Frames(1);
    }
    // Gives a source on an object of its own, not yet playing. The pointer does not own it: it
    // dangles once the object is destroyed.
    AudioSource* Source(const char* name, std::shared_ptr<AudioClip> clip)
    {
        auto* s = world.CreateObject(name)->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }
};

} // namespace

TEST_F(AudioWorld, HeadlessPlaybackEndsAClipOnTimeWhateverTheTimeScale)
{
    // The frame counts below hold only if the device advances with the frames instead of on a
    // thread of its own.
    ASSERT_TRUE(audio->Device().IsSimulated());
    AudioSource* voice = Source("Voice", Silence("line", 1.0f));
    voice->Play();
    const double startedAt = world.time.realtimeSinceStartup;
    runner.Frames(5);
    EXPECT_NEAR(voice->GetTime(), 0.5f, 1e-4f);
    // 0.5 s at 22050 samples per second is 11025.
    EXPECT_EQ(voice->GetTimeSamples(), 11025);
    world.time.timeScale = 0.0f; // playback runs on real time
    runner.Frames(4);
    EXPECT_TRUE(voice->IsPlaying());
    // The tenth frame brings the total to 1.0 s, the length of the clip; after nine it was still
    // playing.
    runner.Frames(1);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_NEAR(world.time.realtimeSinceStartup - startedAt, 1.0, 1e-6);
    EXPECT_EQ(voice->GetTimeSamples(), 0);

    // Looping wraps instead of ending.
    voice->SetLoop(true);
    voice->Play();
    // 1.3 s into a 1 s loop leaves 0.3 s. The time scale is still 0 here, so looping runs on real
    // time as well.
    runner.Frames(13);
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_NEAR(voice->GetTime(), 0.3f, 1e-3f);
}

TEST_F(AudioWorld, SeekPauseAndClipChangesOnASource)
{
    AudioSource* music = Source("Music", Silence("track", 10.0f));
    // 4410 samples are 0.2 s. The position set before Play is where playback starts, so two frames
    // later it reads 0.4 s.
    music->SetTimeSamples(4410);
    music->Play();
    EXPECT_EQ(music->GetTimeSamples(), 4410);
    runner.Frames(2);
    EXPECT_NEAR(music->GetTime(), 0.4f, 1e-4f);

    music->Pause();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->IsPaused());
    runner.Frames(3);
    EXPECT_NEAR(music->GetTime(), 0.4f, 1e-4f);
    music->UnPause();
    runner.Frames(1);
    EXPECT_NEAR(music->GetTime(), 0.5f, 1e-4f);

    music->SetTime(99.0f); // clamped into the clip
    EXPECT_LT(music->GetTime(), 10.0f);
    music->SetClip(Silence("other", 2.0f)); // a new clip stops and rewinds
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->GetTimeSamples(), 0);

    // Volume is limited to at most 1.
    music->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(music->GetVolume(), 1.0f);
    music->Play();
    music->GetObject().SetActive(false); // a disabled source stops
    EXPECT_FALSE(music->IsPlaying());
    music->Play(); // and does not start while disabled
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioWorld, GlobalPauseHoldsSourcesExceptThoseThatIgnoreIt)
{
    AudioSource* sfx = Source("Sfx", Silence("a", 5.0f));
    AudioSource* menu = Source("Menu", Silence("b", 5.0f));
    menu->SetIgnorePause(true);
    sfx->Play();
    menu->Play();
    audio->SetPaused(true);
    // The same three frames move only the source that ignores the pause: 0.3 s for one, no samples
    // for the other.
    runner.Frames(3);
    EXPECT_EQ(sfx->GetTimeSamples(), 0);
    EXPECT_NEAR(menu->GetTime(), 0.3f, 1e-4f);
    EXPECT_TRUE(sfx->IsPlaying()); // held, so a track queue does not move on
    EXPECT_FLOAT_EQ(sfx->GetHeardVolume(), 0.0f);
    audio->SetPaused(false);
    runner.Frames(1);
    EXPECT_NEAR(sfx->GetTime(), 0.1f, 1e-4f);
}

TEST_F(AudioWorld, OneShotsAndClipsPlayedAtAPoint)
{
    auto click = Silence("click", 0.25f);
    AudioSource* speaker = Source("Speaker", Silence("voice", 5.0f));
    speaker->SetVolume(0.5f);
    speaker->PlayOneShot(click, 0.5f);
    // A source counts as playing while one of its one-shots sounds, even though its own clip was
    // never started.
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_EQ(speaker->GetTimeSamples(), 0); // the source's own clip is untouched
    // 0.3 s is enough to outlast the 0.25 s click.
    runner.Frames(3);
    EXPECT_FALSE(speaker->IsPlaying());
    ASSERT_FALSE(audio->Events().empty());
    EXPECT_EQ(audio->Events().back().kind, AudioEvent::Kind::OneShot);
    // The event carries the source volume times the one-shot's own scale: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(audio->Events().back().volume, 0.25f);

    auto bang = Silence("bang", 0.35f);
    // Held through a Ref because the object destroys itself when the clip ends; the Ref then tests
    // false, where a raw pointer would dangle.
    Ref<AudioSource> shot = audio->PlayClipAtPoint(bang, Vec3{2, 3, 0}, 0.7f);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->GetObject().name, "One shot audio");
    EXPECT_FLOAT_EQ(shot->GetObject().transform.GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(shot->GetVolume(), 0.7f);
    // Findable among the sources by its clip while it plays.
    bool found = false;
    for (AudioSource* s : audio->Sources())
        found |= s->GetClip() == bang && s->IsPlaying();
    EXPECT_TRUE(found);
    audio->SetPaused(true); // held one-shots are kept
    // One second would be well past the 0.35 s clip if the pause did not hold it.
    runner.Frames(10);
    EXPECT_TRUE(shot);
    audio->SetPaused(false);
    // Three frames after the pause reach 0.3 s, short of 0.35 s; the next one passes the end.
    runner.Frames(3);
    EXPECT_TRUE(shot);
    runner.Frames(1);
    EXPECT_FALSE(shot); // ended after 0.4 s and destroyed at the end of that frame
}

TEST_F(AudioWorld, ClipsLoadFromResourcesByName)
{
    const std::string wav = SilentWav(8000, 4);
    world.GetResources().AddFile("Speech/Narrator1", ".wav", wav);
    // Begins with the Ogg signature but holds no audio, so the loader finds the file and then
    // fails to decode it.
    world.GetResources().AddFile("Speech/Broken", ".ogg", "OggS not really");

    ScopedLogCapture log;
    auto clip = world.GetResources().Load<AudioClip>("Speech/Narrator1");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Samples(), 4);
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_EQ(clip->Name(), "Speech/Narrator1");
    EXPECT_EQ(world.GetResources().Load<AudioClip>("Speech/Narrator1"), clip); // shared
    EXPECT_FALSE(world.GetResources().Load<AudioClip>("Speech/Missing"));
    EXPECT_FALSE(world.GetResources().Load<AudioClip>("Speech/Broken"));
    // One warning for the missing name and one for the undecodable file; the good loads add none.
    EXPECT_EQ(log->Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log->Contains("Speech/Broken"));
}

TEST_F(AudioWorld, ScenesWireSourcesToClipsAndMixerGroups)
{
    world.GetResources().AddFile("Music/Theme", ".wav", SilentWav(8000, 80000));
    world.GetResources().AddFile("Mixers/Main", ".asset.json", R"({"$type": "AudioMixerAsset",
        "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -20}],
        "exposedParameters": [{"name": "MusicVolume", "group": "Music"}],
        "snapshots": [{"name": "Start"}, {"name": "Muffled", "volumes": [{"group": "Music", "volume": -40}]}]})");
    ScopedLogCapture log;
    world.LoadSceneFromText(R"({"objects": [{"name": "Music", "components": [{"$type": "AudioSource",
        "clip": "Music/Theme", "volume": 0.5, "loop": true, "playOnAwake": true,
        "outputAudioMixer": "Mixers/Main", "outputAudioMixerGroup": "Music"}]}]})",
                            "test.scene.json");
    // No message at all means that the clip, mixer and group names in the scene text were all
    // resolved.
    EXPECT_EQ(log->Count(LogLevel::Warning) + log->Count(LogLevel::Error), 0u);
    runner.Frames(1); // Start plays it
    auto* music = world.FindObjectOfType<AudioSource>();
    ASSERT_TRUE(music);
    ASSERT_TRUE(music->GetClip());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->GetLoop());
    // The group's -20 dB is a factor of 0.1, applied to the source volume of 0.5.
    EXPECT_NEAR(music->GetHeardVolume(), 0.05f, 1e-5f);

    auto mixer = world.GetResources().Load<AudioMixerAsset>("Mixers/Main");
    ASSERT_TRUE(mixer);
    mixer->TransitionTo("Muffled", 1.0f);
    runner.Frames(5); // half way over real time: −30 dB
    EXPECT_NEAR(music->GetHeardVolume(), 0.5f * DecibelsToLinear(-30.0f), 1e-5f);
    // 1.1 s in total, past the end of the transition, so the group rests at -40 dB: 0.5 * 0.01 =
    // 0.005.
    runner.Frames(6);
    EXPECT_NEAR(music->GetHeardVolume(), 0.005f, 1e-6f);
    // Options in mixer-group mode set an exposed parameter from a linear volume.
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", LinearToDecibels(0.5f)));
    runner.Frames(1);
    // The exposed parameter replaces the -40 dB of the snapshot: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(music->GetHeardVolume(), 0.25f, 1e-5f);

    AudioSource* lost = Source("Lost", Silence("x", 1.0f));
    lost->SetOutputGroup("NoSuchGroup");
    EXPECT_TRUE(log->Contains("NoSuchGroup", LogLevel::Warning));
}

TEST_F(AudioWorld, DestroyedSourcesReleaseTheirVoices)
{
    AudioSource* a = Source("A", Silence("a", 1.0f));
    a->Play();
    // Counted after Play so that it includes this source's voice. No frame runs between the
    // destruction and the second count, so the release has to be immediate.
    const size_t before = audio->Mixer().VoiceCount();
    world.DestroyImmediate(&a->GetObject());
    EXPECT_EQ(audio->Mixer().VoiceCount(), before - 1);
}

TEST(AudioDevices, SdlBackendPlaysOrFallsBackToSimulation)
{
    // With no usable driver the SDL backend must fall back, with a warning, and playback still advances.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        HeadlessRunner runner{HeadlessSettings{.frameSeconds = 0.1f}};
        ScopedLogCapture log;
        InstallAudio(runner.GetWorld(), AudioBackendKind::Sdl);
        AudioSystem& audio = AudioSystem::Of(runner.GetWorld());
        EXPECT_TRUE(audio.Device().IsSimulated());
        EXPECT_TRUE(log->Contains("simulated", LogLevel::Warning));
    }
    // The dummy driver opens a real device whose own thread mixes.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        HeadlessRunner runner{HeadlessSettings{.frameSeconds = 0.1f}};
        InstallAudio(runner.GetWorld(), AudioBackendKind::Sdl);
        AudioSystem& audio = AudioSystem::Of(runner.GetWorld());
        if (!audio.Device().IsSimulated()) {
            auto* s = runner.GetWorld().CreateObject("S")->AddComponent<AudioSource>();
            // 30 s is longer than the longest wait below, 500 * 10 ms = 5 s, so the clip cannot
            // end and put the position back to 0 first.
            s->SetClip(Silence("long", 30.0f));
            s->Play();
            // Bounded wait for the device thread; this checks that it mixes, not how fast.
            for (int i = 0; i < 500 && s->GetTimeSamples() == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_GT(s->GetTimeSamples(), 0);
        }
    }
    // The variable belongs to the whole process, so it is put back for later tests, or removed if
    // it was not set before.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
