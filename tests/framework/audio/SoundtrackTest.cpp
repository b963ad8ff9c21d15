/*
 * Plays numbered tracks through the music and ambience engines and checks the queue, the fades
 * between tracks, and saving and resuming. A plain Play with a fade runs one source down and then
 * up again, while Crossfade moves the old track to a second source so that both sound together.
 * The current track ID follows the request at once, whereas the source's clip may change later, so
 * the tests check the two separately. Frames are 0.1 s and the clips have 1000 samples per second,
 * which turns positions directly into times.
 */
#include "tests/framework/audio/AudioFixture.h"

#include "framework/core/EventManager.h"
#include "framework/save/SaveData.h"

using namespace Vask;
using AudioTest::AudioFixture;

namespace {

// Tracks 1 to 3 last 10 s each, and track 2 has a relative volume of 0.5, so a volume check can
// tell it from the others.
class SoundtrackTest : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        clip1 = AddTrack(1);
        clip2 = AddTrack(2, 10.0f, 0.5f);
        clip3 = AddTrack(3);
    }
    std::shared_ptr<Engine::AudioClip> clip1, clip2, clip3;
};

TEST_F(SoundtrackTest, ACrossfaderIsAddedWithAWarningWhenMissing)
{
    Music& music = MusicEngine();
    Run(0.1f);
    // The fixture's FaderSource() goes through this pointer without a check, so the crossfade
    // tests depend on this automatic addition.
    ASSERT_TRUE(music.crossfade);
    EXPECT_EQ(music.crossfade->GetObject().name, "Crossfader");
    EXPECT_EQ(music.crossfade->GetObject().Parent(), &music.GetObject());
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "requires a 'MusicCrossfade' component to be attached as a child component.\r\n"
                                                    "One has been added automatically, but you should update the source prefab."),
              1u);
    EXPECT_TRUE(music.surviveSceneChange);
}

TEST_F(SoundtrackTest, PlayingTheCurrentTrackAgainChangesNothing)
{
    Music& music = MusicEngine();
    EXPECT_FLOAT_EQ(music.Play(3, true, false, 0.0f), 0.0f);
    Run(1.0f);
    int position = MusicSource().GetTimeSamples();
    ASSERT_GT(position, 0);
    // Asking for the current track returns 0 in spite of the 2 s fade: no transition starts, the
    // position is kept, and the queue does not grow to two entries.
    EXPECT_FLOAT_EQ(music.Play(3, true, false, 2.0f), 0.0f);
    EXPECT_FALSE(music.IsFading());
    EXPECT_GE(MusicSource().GetTimeSamples(), position);
    EXPECT_EQ(music.queuedSoundtrack.size(), 1u);
}

TEST_F(SoundtrackTest, MissingTrackWarnsAndLeavesThePlayingTrack)
{
    // Track 9 is listed without a clip and track 42 is not listed at all. Both take the same path,
    // which gives the two warnings counted below.
    w.settings->musicStorages.push_back({9, nullptr, 1.0f});
    Music& music = MusicEngine();
    music.Play(1, true, false, 0.0f);
    for (int id : {9, 42})
        EXPECT_FLOAT_EQ(music.Play(id, true, false, 1.0f), 0.0f);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Cannot play soundtrack - no AudioClip assigned!"), 2u);
    EXPECT_EQ(music.GetCurrentTrackID(), 1);
    EXPECT_EQ(MusicSource().GetClip(), clip1);
    EXPECT_TRUE(MusicSource().IsPlaying());
}

TEST_F(SoundtrackTest, FadeOutThenInTakesTwiceTheFade)
{
    Music& music = MusicEngine();
    std::vector<std::string> events;
    EventManager::OnPlayMusic.Add([&](int id, bool loop, float fade, int start) {
        events.push_back(std::to_string(id) + (loop ? " loop " : " once ") + std::to_string(fade) + " " + std::to_string(start));
    });
    music.Play(1, true, false, 0.0f);
    Run(0.5f);
    // The return value is the length of the whole transition: 2 s out plus 2 s in.
    EXPECT_FLOAT_EQ(music.Play(2, false, false, 2.0f), 4.0f);
    // The new ID is reported at once, although track 1 is still heard until its fade-out ends.
    EXPECT_EQ(music.GetCurrentTrackID(), 2);
    Run(1.0f);
    EXPECT_EQ(MusicSource().GetClip(), clip1);
    EXPECT_TRUE(music.IsFadingOut());
    // At 2.1 s the fade-out is over and the source has switched to the new clip, taking the loop
    // setting of the new request with it.
    Run(1.1f);
    EXPECT_EQ(MusicSource().GetClip(), clip2);
    EXPECT_TRUE(MusicSource().IsPlaying());
    EXPECT_FALSE(MusicSource().GetLoop());
    Run(2.1f);
    // Track 2's own relative volume, at the music option of 1.
    EXPECT_NEAR(MusicSource().GetVolume(), 0.5f, 1e-4f);
    // The event carries the fade as requested, 2, not the doubled transition time. The six
    // decimals come from std::to_string.
    EXPECT_EQ(events, (std::vector<std::string>{"1 loop 0.000000 0", "2 once 2.000000 0"}));
}

TEST_F(SoundtrackTest, TheOldTrackFadesOutFromItsOwnVolume)
{
    // Track 2 plays at 0.5; a louder track 3 fades it out and then in over 1 second each.
    Music& music = MusicEngine();
    music.Play(2, true, false, 0.0f);
    Run(0.5f);
    ASSERT_NEAR(MusicSource().GetVolume(), 0.5f, 1e-4f);
    music.Play(3, true, false, 1.0f);
    float last = MusicSource().GetVolume();
    // Stops at frame 9 because the clip is due to change at frame 10, the end of the one-second
    // fade-out.
    for (int frame = 1; frame < 10; ++frame) {
        Run(0.1f);
        SCOPED_TRACE(frame);
        ASSERT_EQ(MusicSource().GetClip(), clip2);
        // Falls in a straight line from track 2's 0.5: frame 4 gives 0.5 × 0.6 = 0.3. Starting
        // from the louder new track's volume would make a jump here.
        EXPECT_NEAR(MusicSource().GetVolume(), 0.5f * (1.0f - 0.1f * frame), 1e-3f);
        EXPECT_LE(MusicSource().GetVolume(), last);
        last = MusicSource().GetVolume();
    }
    Run(0.2f);
    EXPECT_EQ(MusicSource().GetClip(), clip3);
    Run(1.1f);
    EXPECT_NEAR(MusicSource().GetVolume(), 1.0f, 1e-4f);
}

TEST_F(SoundtrackTest, CrossfadeTakesTheFadeAndTheFaderCarriesTheOldTrack)
{
    Music& music = MusicEngine();
    music.Play(1, true, false, 0.0f);
    Run(1.0f);
    // Both halves overlap, so the total is the fade itself, not twice its length as with Play.
    EXPECT_FLOAT_EQ(music.Crossfade(2, true, false, 2.0f), 2.0f);
    EXPECT_EQ(MusicSource().GetClip(), clip2);
    EXPECT_EQ(FaderSource().GetClip(), clip1);
    EXPECT_TRUE(FaderSource().IsPlaying());
    Run(1.0f);
    // Halfway, the old track is at 1 × 0.5 and the new one at 0.5 × 0.5 = 0.25. One frame moves
    // them by 0.05 and 0.025, and the tolerances are just above that.
    EXPECT_NEAR(FaderSource().GetVolume(), 0.5f, 0.06f);
    EXPECT_NEAR(MusicSource().GetVolume(), 0.25f, 0.03f);
    Run(1.2f);
    EXPECT_FALSE(FaderSource().IsPlaying());
    EXPECT_NEAR(MusicSource().GetVolume(), 0.5f, 1e-4f);
}

TEST_F(SoundtrackTest, QueuedCrossfadeStartsItsFadeTimeBeforeTheEnd)
{
    Music& music = MusicEngine();
    music.Play(1, false, false, 0.0f);
    // Queueing returns 0 since nothing starts now. With a 10 s track and a 3 s fade, the switch is
    // due at 7 s; the checks at 6.7 s and 7.2 s lie on either side of it.
    EXPECT_FLOAT_EQ(music.Crossfade(2, false, true, 3.0f), 0.0f);
    EXPECT_EQ(music.queuedSoundtrack.size(), 2u);
    Run(6.7f);
    EXPECT_EQ(music.GetCurrentTrackID(), 1);
    EXPECT_EQ(MusicSource().GetClip(), clip1);
    Run(0.5f);
    EXPECT_EQ(music.GetCurrentTrackID(), 2);
    EXPECT_EQ(MusicSource().GetClip(), clip2);
    EXPECT_TRUE(music.IsFading());
    EXPECT_EQ(FaderSource().GetClip(), clip1);
    EXPECT_TRUE(FaderSource().IsPlaying());
}

TEST_F(SoundtrackTest, QueuedTrackFollowsWhenTheFirstEnds)
{
    AddTrack(4, 1.0f);
    Music& music = MusicEngine();
    music.Play(4, false, false, 0.0f);
    music.Play(3, true, true, 0.0f);
    // Track 4 lasts 1 s, so by 1.5 s the queued track must have started, with its own loop
    // setting.
    Run(1.5f);
    EXPECT_EQ(music.GetCurrentTrackID(), 3);
    EXPECT_EQ(MusicSource().GetClip(), clip3);
    EXPECT_TRUE(MusicSource().GetLoop());
    EXPECT_TRUE(MusicSource().IsPlaying());
}

TEST_F(SoundtrackTest, ANewPlayCancelsAPendingDelayedStart)
{
    Music& music = MusicEngine();
    music.Play(1, true, false, 0.0f);
    Run(0.5f);
    music.Play(2, true, false, 1.0f);
    // Track 1 is still fading out here, and the start of track 2 is waiting for that to end.
    Run(0.3f);
    music.Play(3, true, false, 0.0f);
    // Runs well past the moment when track 2 would have started, so a delayed start that was not
    // cancelled would replace track 3 by now.
    Run(3.0f);
    EXPECT_EQ(music.GetCurrentTrackID(), 3);
    EXPECT_EQ(MusicSource().GetClip(), clip3);
    EXPECT_TRUE(MusicSource().IsPlaying());
    // The value -1 means that no start is pending.
    EXPECT_EQ(music.delayAudioID, -1);
    // Track 1's position was stored against track 1, not the pending track 2.
    ASSERT_EQ(music.oldSoundtrackSamples.size(), 1u);
    EXPECT_EQ(music.oldSoundtrackSamples[0].trackID, 1);
}

TEST_F(SoundtrackTest, StopAllThenResumeContinuesWhereItStopped)
{
    Music& music = MusicEngine();
    // With nothing stopped earlier there is nothing to resume, and the call returns 0.
    EXPECT_FLOAT_EQ(music.ResumeLastQueue(0.0f, false), 0.0f);
    std::vector<float> stops;
    EventManager::OnStopMusic.Add([&](float fade) { stops.push_back(fade); });
    music.Play(1, true, false, 0.0f);
    music.Play(2, true, true, 0.0f);
    Run(2.0f);
    // Read before the stop on purpose: playback must resume from where StopAll was called, not
    // from where the half-second fade-out ended some 500 samples later.
    int position = MusicSource().GetTimeSamples();
    EXPECT_FLOAT_EQ(music.StopAll(0.5f), 0.5f);
    // No track is current from the moment of the call, even while the old one is still fading.
    EXPECT_EQ(music.GetCurrentTrackID(), -1);
    Run(1.0f);
    EXPECT_FALSE(MusicSource().IsPlaying());
    EXPECT_EQ(stops, std::vector<float>{0.5f});

    music.ResumeLastQueue(0.0f, false);
    EXPECT_EQ(music.GetCurrentTrackID(), 1);
    // The whole queue comes back, including the track that had not started yet.
    EXPECT_EQ(music.queuedSoundtrack.size(), 2u);
    EXPECT_NEAR(MusicSource().GetTimeSamples(), position, 10);

    music.StopAll(0.0f);
    // Passing true starts the track from its beginning instead of the stored position.
    music.ResumeLastQueue(0.0f, true);
    EXPECT_LT(MusicSource().GetTimeSamples(), 10);
}

TEST_F(SoundtrackTest, QueueTextsUseTheShortFloatForm)
{
    Music& music = MusicEngine();
    music.queuedSoundtrack = {{1, true, 0.0f, false}, {2, false, 1.5f, true}};
    // The fields are track, loop, fade time and a last flag, with entries split by a bar. The fade
    // must read "1.5", not "1.500000", as these strings go into saves.
    EXPECT_EQ(music.CreateTimesampleString(), "1:1:0:0|2:0:1.5:1");
    music.oldSoundtrackSamples = {{1, 400}, {3, 25}};
    EXPECT_EQ(music.CreateOldTimesampleString(), "1:400|3:25");
    // Broken entries are skipped and the good ones around them kept: a word with no fields, a
    // letter where a number belongs, and an entry one field short.
    EXPECT_EQ(Soundtrack::ParseQueueString("1:1:0:0|junk|2:0:1.5:1|3:x:1:0|4:1:2"),
              (std::vector<QueuedSoundtrack>{{1, true, 0.0f, false}, {2, false, 1.5f, true}}));
    // A negative position also makes an entry invalid.
    EXPECT_EQ(Soundtrack::ParseSampleString("1:400|bad|2:-5|3:7"), (std::vector<SoundtrackSample>{{1, 400}, {3, 7}}));
}

TEST_F(SoundtrackTest, MainDataRoundTripRestoresQueueAndPositions)
{
    Music& music = MusicEngine();
    music.Play(2, true, false, 0.0f);
    music.Play(3, false, true, 1.5f);
    Run(1.0f);
    MainData data;
    music.SaveMainData(data);
    EXPECT_EQ(data.musicQueueData, "2:1:0:0|3:0:1.5:0");
    // One second of play is about 1000 samples; the limit leaves room for small timing
    // differences.
    EXPECT_GT(data.musicTimeSamples, 800);
    EXPECT_TRUE(data.ambienceQueueData.empty());

    // Replaces the track first, so that the load has to undo something to pass.
    music.Play(1, true, false, 0.0f);
    music.LoadMainData(data);
    EXPECT_EQ(music.GetCurrentTrackID(), 2);
    EXPECT_EQ(music.queuedSoundtrack.size(), 2u);
    EXPECT_EQ(MusicSource().GetClip(), clip2);
    // An exact match is possible because no frame runs after loading.
    EXPECT_EQ(MusicSource().GetTimeSamples(), data.musicTimeSamples);
    EXPECT_TRUE(MusicSource().IsPlaying());

    // Unknown tracks are dropped and a position past the clip's end is clamped.
    data.musicQueueData = "77:1:0:0|1:1:0:0";
    // The clip has 10 × 1000 = 10000 samples, so this is far beyond its end. With track 77
    // dropped, the position applies to track 1.
    data.musicTimeSamples = 999999;
    music.LoadMainData(data);
    EXPECT_EQ(music.GetCurrentTrackID(), 1);
    EXPECT_EQ(music.queuedSoundtrack.size(), 1u);
    EXPECT_LT(MusicSource().GetTimeSamples(), clip1->Samples());

    data.musicQueueData.clear();
    // An empty queue is a state of its own: loading it stops the music that is playing.
    music.LoadMainData(data);
    EXPECT_FALSE(MusicSource().IsPlaying());
}

TEST_F(SoundtrackTest, AmbienceUsesItsOwnTracksAndFields)
{
    // The last argument puts the track in the ambience list instead of the music list.
    auto birds = AddTrack(5, 10.0f, 1.0f, false);
    Ambience& ambience = *w.State().GetAmbienceEngine();
    Music& music = MusicEngine();
    music.Play(1, true, false, 0.0f);
    // Track 1 exists only in the music list, so the ambience engine does not find it and returns
    // 0.
    EXPECT_FLOAT_EQ(ambience.Play(1, true, false, 0.0f), 0.0f);
    ambience.Play(5, true, false, 0.0f);
    EXPECT_EQ(ambience.audioSource->GetClip(), birds);
    EXPECT_TRUE(MusicSource().IsPlaying());
    MainData data;
    ambience.SaveMainData(data);
    EXPECT_EQ(data.ambienceQueueData, "5:1:0:0");
    // An engine writes just its own fields, so both can save into the same data in turn.
    EXPECT_TRUE(data.musicQueueData.empty());
}

TEST_F(SoundtrackTest, MusicPlaysWhilePausedOnlyWhenAllowed)
{
    Music& music = MusicEngine();
    music.Play(1, true, false, 2.0f);
    w.State().SetGameState(GameState::Paused);
    Run(0.5f);
    // fadeTime counts down, so the full 2 s left means that the pause held the fade.
    EXPECT_FLOAT_EQ(music.fadeTime, 2.0f);
    // Changed while the game is still paused, to show that the setting is read as frames run and
    // not just when a track starts.
    w.settings->playMusicWhilePaused = true;
    Run(0.5f);
    EXPECT_LT(music.fadeTime, 2.0f);
    EXPECT_TRUE(MusicSource().GetIgnorePause());
}

} // namespace
