/*
 * Checks how a sound's volume is worked out, faded, saved and finally given up, reading the
 * results from its audio source. Volume is relative volume times the factor for the sound's type,
 * with any fade or smoothing applied on the way to the source. Time advances only through Run, in
 * frames of 0.1 s, so waits usually go slightly past a fade's end to avoid depending on its last
 * frame.
 */
#include "engine/core/Time.h"
#include "tests/framework/audio/AudioFixture.h"

#include "engine/audio/AudioMixerAsset.h"
#include "framework/save/RememberData.h"
#include "framework/scenes/SceneChanger.h"

#include <cmath>

using namespace Vask;
using AudioTest::AudioFixture;

namespace {

class SoundTest : public AudioFixture {};

TEST_F(SoundTest, TargetVolumeFollowsOptionsModeAndDucking)
{
    // Ducking while a voiced line plays is checked with the speech that causes it.
    SettingsManager& settings = *w.settings;
    // No speech plays in this test, so neither ducking factor may show up in the expected values.
    w.references->speechManager->musicDucking = 0.25f;
    w.references->speechManager->sfxDucking = 0.5f;
    Options::SetMusicVolume(0.5f);
    Options::SetSFXVolume(0.4f);

    // In source mode the relative volume 0.8 is multiplied by the type's own factor: 0.5 for
    // music, 0.4 for effects, otherVolume 0.3 for the rest, and 1 for speech from the fixture's
    // default. In mixer mode the option is left out and 0.8 remains.
    struct Case {
        SoundType type;
        VolumeControl control;
        float expected;
    } cases[] = {
        {SoundType::Music, VolumeControl::AudioSources, 0.8f * 0.5f},
        {SoundType::SFX, VolumeControl::AudioSources, 0.8f * 0.4f},
        {SoundType::Other, VolumeControl::AudioSources, 0.8f * 0.3f},
        {SoundType::Speech, VolumeControl::AudioSources, 0.8f},
        {SoundType::Music, VolumeControl::AudioMixerGroups, 0.8f},
    };
    Sound* sound = MakeSound("Speaker", SoundType::SFX);
    for (const Case& c : cases) {
        sound->soundType = c.type;
        sound->relativeVolume = 0.8f;
        sound->otherVolume = 0.3f;
        settings.volumeControl = c.control;
        // The fields are plain inputs; maxVolume is worked out again by this call, so it must
        // follow every change made above.
        sound->SetMaxVolume();
        EXPECT_NEAR(sound->maxVolume, c.expected, 1e-5f) << static_cast<int>(c.type);
    }
}

TEST_F(SoundTest, ChangedVolumeOptionReachesSourcesOrTheMixer)
{
    Sound* music = MakeSound("Tune", SoundType::Music);
    Sound* fx = MakeSound("Fx", SoundType::SFX);
    music->Play(true);
    fx->Play(true);
    Options::SetMusicVolume(0.25f);
    Run(0.1f);
    EXPECT_NEAR(music->audioSource->GetVolume(), 0.25f, 1e-5f);
    // Changing the music option must leave a sound of another type alone.
    EXPECT_NEAR(fx->audioSource->GetVolume(), 1.0f, 1e-5f);

    // Mixer-group mode: the option sets the exposed parameter in dB and leaves the sources at their relative volume.
    auto mixer = std::make_shared<Engine::AudioMixerAsset>();
    mixer->groups = {{"Master", "", 0.0f}, {"Music", "Master", 0.0f}};
    mixer->exposedParameters = {{"MusicVolume", "Music"}};
    w.settings->volumeControl = VolumeControl::AudioMixerGroups;
    w.settings->audioMixer = mixer;
    ASSERT_NE(w.State().GetMusicEngine(), nullptr);
    Options::SetMusicVolume(0.5f);
    Run(0.1f);
    float decibels = 0.0f;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", decibels));
    // Half volume is 20 × log10(0.5), about -6.02 dB.
    EXPECT_NEAR(decibels, 20.0f * std::log10(0.5f), 1e-3f);
    // The source climbs from 0.25 back to its relative volume of 1. Otherwise the option would be
    // applied twice, once here and once in the mixer.
    EXPECT_NEAR(music->audioSource->GetVolume(), 1.0f, 1e-5f);
}

TEST_F(SoundTest, FadesRampTheSourceAndAFadedOutSoundStops)
{
    Sound* sound = MakeSound("Speaker", SoundType::SFX);
    sound->relativeVolume = 0.8f;
    Engine::AudioSource* source = sound->audioSource.Get();
    sound->FadeIn(1.0f, true, 0);
    EXPECT_TRUE(sound->IsFading());
    // The source is silent as soon as the fade is requested, before any frame, so no burst at full
    // volume is heard.
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.0f);
    Run(0.5f);
    // Halfway through, the ramp is at 0.8 × 0.5 = 0.4: fades aim at the sound's own volume, not at
    // 1.
    EXPECT_NEAR(source->GetVolume(), 0.4f, 1e-4f);
    Run(0.6f);
    EXPECT_FALSE(sound->IsFading());
    EXPECT_NEAR(source->GetVolume(), 0.8f, 1e-4f);

    sound->FadeOut(2.0f);
    EXPECT_TRUE(sound->IsFadingOut());
    Run(1.0f);
    EXPECT_NEAR(source->GetVolume(), 0.4f, 1e-4f);
    EXPECT_TRUE(sound->IsPlaying());
    // That makes 2.1 s of a 2 s fade. The sound stops itself at the end instead of running on
    // silently.
    Run(1.1f);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(sound->IsFading());
}

TEST_F(SoundTest, FadeEdgeCases)
{
    // No clip: a fade-in does nothing.
    Engine::Object* bare = world.CreateObject("Bare");
    bare->AddComponent<Engine::AudioSource>();
    Sound* silent = bare->AddComponent<Sound>();
    silent->FadeIn(1.0f, false, 0);
    EXPECT_FALSE(silent->IsFading());
    EXPECT_FALSE(silent->IsPlaying());

    // A fade-out of no length, or of a sound not playing, stops at once.
    Sound* sound = MakeSound("Speaker", SoundType::SFX);
    sound->Play(true);
    sound->FadeOut(0.0f);
    EXPECT_FALSE(sound->IsPlaying());
    sound->FadeOut(1.0f);
    EXPECT_FALSE(sound->IsFading());

    // A fade-in of no length is a plain start at full volume.
    sound->FadeIn(0.0f, true, 100);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_NEAR(sound->audioSource->GetVolume(), 1.0f, 1e-5f);
    // No frame has run since the start, so the position is still exactly the sample passed in.
    EXPECT_EQ(sound->audioSource->GetTimeSamples(), 100);
}

TEST_F(SoundTest, RelativeVolumeChangesOverTimeAndSmoothingEases)
{
    Sound* sound = MakeSound("Speaker", SoundType::SFX);
    sound->Play(true);
    sound->ChangeRelativeVolume(0.2f, 2.0f);
    Run(1.0f);
    // Halfway from 1 to 0.2 is 0.6, and the source follows the changing value without a call to
    // SetMaxVolume.
    EXPECT_NEAR(sound->relativeVolume, 0.6f, 1e-4f);
    EXPECT_NEAR(sound->audioSource->GetVolume(), 0.6f, 1e-4f);
    Run(1.5f);
    EXPECT_FLOAT_EQ(sound->relativeVolume, 0.2f);

    // With smoothing, a new target is approached, not jumped to.
    sound->smoothUpdateSpeed = 2.0f;
    sound->relativeVolume = 1.0f;
    // relativeVolume was written directly, so this call is what turns it into a new target for the
    // smoothing.
    sound->SetMaxVolume();
    Run(0.1f);
    // One frame covers speed × time = 2 × 0.1 = 0.2 of the gap: 0.2 + 0.8 × 0.2 = 0.36. The gap
    // then shrinks by a fifth per frame, so 5 s more bring it well within the tolerance.
    EXPECT_NEAR(sound->smoothVolume, 0.2f + 0.8f * 0.2f, 1e-4f);
    Run(5.0f);
    EXPECT_NEAR(sound->audioSource->GetVolume(), 1.0f, 1e-3f);

    // A negative relative volume never reaches the source.
    sound->SetVolume(-0.5f);
    EXPECT_FLOAT_EQ(sound->audioSource->GetVolume(), 0.0f);
}

TEST_F(SoundTest, PausedGameHoldsSoundsUnlessTheyPlayWhilePaused)
{
    Sound* held = MakeSound("Held", SoundType::SFX);
    Sound* free = MakeSound("Free", SoundType::SFX);
    free->playWhilePaused = true;
    held->FadeIn(1.0f, true, 0);
    free->FadeIn(1.0f, true, 0);
    w.State().SetGameState(GameState::Paused);
    Run(0.5f);
    // fadeTime is the time left, not the time passed. Staying at exactly 1 means the paused state
    // took nothing from it.
    EXPECT_FLOAT_EQ(held->fadeTime, 1.0f);
    EXPECT_LT(free->fadeTime, 1.0f);
    // A paused state pauses the scene (time scale 0) each menu update; unpausing restores the scale.
    w.State().SetGameState(GameState::Normal);
    Engine::Time::SetTimeScale(1.0f);
    Run(0.5f);
    EXPECT_LT(held->fadeTime, 1.0f);
}

TEST_F(SoundTest, EndOldStopsOtherSoundsOfTheTypeOnly)
{
    Sound* a = MakeSound("A", SoundType::Music);
    Sound* b = MakeSound("B", SoundType::Music);
    Sound* fx = MakeSound("Fx", SoundType::SFX);
    for (Sound* s : {a, b, fx})
        s->Play(true);
    // The second argument is the sound to spare; without it the caller would stop itself along
    // with the others of its type.
    a->EndOld(SoundType::Music, a);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_TRUE(fx->IsPlaying());
}

TEST_F(SoundTest, SaveDataRestoresClipPositionAndFade)
{
    Sound* sound = MakeSound("Speaker", SoundType::SFX);
    auto other = AudioTest::Clip("other", 5.0f);
    // At 1000 samples per second, sample 1200 is 1.2 s into the clip. A start away from zero shows
    // that the position is really saved.
    sound->Play(other, true, 1200);
    sound->relativeVolume = 0.5f;
    sound->FadeOut(2.0f);
    Run(0.5f);
    SoundData data;
    sound->GetSaveData(data);
    EXPECT_TRUE(data.isPlaying);
    // The clip is saved as the text of its asset ID, not by name, and loading finds the clip again
    // from it.
    EXPECT_EQ(data.clipID, std::to_string(other->assetID));

    Sound* copy = MakeSound("Copy", SoundType::SFX);
    copy->LoadData(data);
    EXPECT_EQ(copy->audioSource->GetClip(), other);
    // The copy began with a clip of its own, which loading replaces. No frame runs before these
    // checks, so position and volume can be compared directly.
    EXPECT_EQ(copy->audioSource->GetTimeSamples(), data.samplePoint);
    // The save was made 0.5 s into a 2 s fade-out, so the copy has to resume in mid-fade.
    EXPECT_TRUE(copy->IsFadingOut());
    EXPECT_NEAR(copy->audioSource->GetVolume(), sound->audioSource->GetVolume(), 1e-4f);

    data.isPlaying = false;
    // Loading a stopped state must also stop a sound that is already playing.
    copy->LoadData(data);
    EXPECT_FALSE(copy->IsPlaying());
}

TEST_F(SoundTest, OneShotSoundIsDestroyedOnceFinished)
{
    Sound* shot = MakeSound("Shot", SoundType::SFX, 0.5f);
    Sound* kept = MakeSound("Kept", SoundType::SFX, 0.5f);
    shot->destroyWhenFinished = true;
    shot->Play(false);
    kept->Play(false);
    // Called while the clip is still playing, so nothing may vanish yet. The object goes after the
    // 0.5 s clip has ended, and only if destroyWhenFinished is set; the other sound gets the same
    // call and stays.
    shot->TryDestroy();
    kept->TryDestroy();
    Run(0.2f);
    EXPECT_NE(world.Find("Shot"), nullptr);
    Run(1.0f);
    EXPECT_EQ(world.Find("Shot"), nullptr);
    EXPECT_NE(world.Find("Kept"), nullptr);

    // Leaving the scene tells its sounds; a finished one-shot goes at once.
    Sound* late = MakeSound("Late", SoundType::SFX, 0.5f);
    late->destroyWhenFinished = true;
    // This sound was never played, so it counts as finished when the scene is left.
    KickStarter::sceneChanger()->PrepareSceneForExit(false, false);
    Run(0.1f);
    EXPECT_EQ(world.Find("Late"), nullptr);
}

} // namespace
