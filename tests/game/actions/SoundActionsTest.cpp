// The sound actions through the real runner in the demo's Ranch: waiting on a Sound, fades, skipping, music.
#include "tests/game/actions/RanchWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "framework/actions/library/SoundActions.h"
#include "framework/core/SettingsManager.h"
#include "framework/audio/Sound.h"
#include "framework/audio/Soundtrack.h"

#include <vector>

using namespace Vask;
using ActionsTest::RanchWorld;

namespace {

/// Half a second of silence at 8 kHz (30 frames of the test clock).
std::shared_ptr<Engine::AudioClip> HalfSecond(const char* name)
{
    // 4000 samples at 8000 per second on one channel last 0.5 s. The frame windows in the waiting
    // tests are worked out from this length, so changing it means changing them too.
    return Engine::AudioClip::Create(name, 8000, 1, std::vector<float>(4000, 0.0f));
}

// Gives each test one object that carries both an AudioSource and a Sound, plus the clip to play
// on it. The fixture keeps only a plain pointer to the Sound and does not delete it.
class SoundActions : public RanchWorld {
protected:
    void SetUp() override
    {
        // The base set-up goes first, because the lines below add an object to the world inherited
        // from it.
        RanchWorld::SetUp();
        clip = HalfSecond("chime");
        Engine::Object* o = world.CreateObject("Chime");
        o->AddComponent<Engine::AudioSource>();
        sound = o->AddComponent<Sound>();
    }
    // Only builds and fills in the action, and despite its name it serves FadeOut and Stop as
    // well. Nothing is heard until the caller puts the action in a list and runs it.
    std::shared_ptr<ActionSound> Play(ActionSound::SoundAction what, bool loop, bool wait, float fade = 0)
    {
        auto a = Make<ActionSound>();
        a->soundObject = sound;
        a->audioClip = clip;
        a->soundAction = what;
        a->loop = loop;
        a->willWait = wait;
        a->fadeTime = fade;
        return a;
    }
    std::shared_ptr<Engine::AudioClip> clip;
    Sound* sound = nullptr;
};

} // namespace

TEST_F(SoundActions, WaitingFormsOfPlayAndFade)
{
    using SA = ActionSound::SoundAction;
    struct Case {
        const char* name;
        bool startPlaying;
        std::shared_ptr<ActionSound> action;
        int minFrames, maxFrames; ///< the list ends within these frames of its start
        bool playingAfterStart;
    };
    // The windows follow from the test clock: the 0.5 s clip is 30 frames, so 28 to 33 leaves a
    // little room, and the 0.25 s fade is 15 frames, hence 14 to 16. A window of 0 to 1 means the
    // list did not wait.
    const std::vector<Case> cases = {
        {"non-looping play holds the list until the sound stops", false, Play(SA::Play, false, true), 28, 33, true},
        {"looping play does not wait", false, Play(SA::Play, true, true), 0, 1, true},
        {"play without waiting", false, Play(SA::Play, false, false), 0, 1, true},
        {"fade-out waits exactly its fade time", true, Play(SA::FadeOut, false, true, 0.25f), 14, 16, true},
        {"fade-out of zero stops at once", true, Play(SA::FadeOut, false, true, 0), 0, 1, false},
        {"stop", true, Play(SA::Stop, false, true), 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one Sound, and some leave it playing, such as the looping play. Without
        // this stop the next case could pass or fail on the sound of the one before.
        sound->Stop();
        // The starting sound loops, so it cannot run out by itself while a fade or stop is being
        // measured.
        if (c.startPlaying)
            sound->Play(clip, true);
        ActionList* list = NewList({c.action});
        list->Interact();
        // Checked before the world is stepped, so the action has to take effect within Interact
        // itself.
        EXPECT_EQ(sound->IsPlaying(), c.playingAfterStart);
        int frames = 0;
        // The cap keeps a list that never ends from hanging the test. It then stops at 120 frames,
        // above every maxFrames in the table, and the case fails.
        while (Running(list) && frames < 120) {
            world.Step(ActionsTest::kFrame);
            ++frames;
        }
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
    }
}

TEST_F(SoundActions, IgnoreIfPlayingAndSkipping)
{
    sound->Play(clip, true);
    auto again = Play(ActionSound::SoundAction::Play, false, true);
    // The action asks for a non-looping play while the sound already loops, so IsLooping staying
    // true shows that the action did not restart it.
    again->ignoreIfPlaying = true;
    ActionList* list = NewList({again});
    EXPECT_LE(FramesToEnd(list), 1) << "already playing that clip: the action ends at once";
    EXPECT_TRUE(sound->IsLooping()) << "and the playing sound is left alone";

    // A skipped list never starts a sound that would only have played through the skipped part.
    sound->Stop();
    ActionList* skipped = NewList({Play(ActionSound::SoundAction::Play, false, true)});
    skipped->Skip();
    Frames(1);
    EXPECT_FALSE(sound->IsPlaying());
    // A looping one is started, since it would still be heard after the list.
    ActionList* looping = NewList({Play(ActionSound::SoundAction::Play, true, true)});
    looping->Skip();
    Frames(1);
    EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(SoundActions, OneShotWaitsForItsClipAndASkipStopsIt)
{
    auto shot = Make<ActionSoundShot>();
    shot->audioClip = clip;
    shot->willWait = true;
    int frames = FramesToEnd(NewList({shot}));
    // The 30 frames of the clip, give or take two.
    EXPECT_GE(frames, 28);
    EXPECT_LE(frames, 32);

    auto skippedShot = Make<ActionSoundShot>();
    skippedShot->audioClip = clip;
    skippedShot->willWait = true;
    ActionList* list = NewList({skippedShot});
    list->Interact();
    // Two frames are far short of the clip's 30, so the shot cannot have ended by itself yet.
    Frames(2);
    // Finds the source that plays the one-shot. Sources on an object with a Sound are passed over,
    // which rules out the fixture's own Chime.
    auto playing = [&] {
        for (Engine::AudioSource* s : world.FindObjectsOfType<Engine::AudioSource>())
            if (s->GetClip() == clip && s->IsPlaying() && !s->GetObject().GetComponent<Sound>())
                return true;
        return false;
    };
    // Without this check, the one after the skip would also pass if the shot had never started.
    ASSERT_TRUE(playing());
    // The skip goes to the action rather than the list, and no frame is stepped before the next
    // check, so the sound must stop within this call.
    skippedShot->Skip();
    EXPECT_FALSE(playing());
}

TEST_F(SoundActions, MusicWaitsForItsFadeUnlessQueued)
{
    KickStarter::settingsManager()->musicStorages = {MusicStorage{.ID = 7, .audioClip = HalfSecond("tune")}};
    auto play = Make<ActionMusic>();
    play->trackID = 7;
    play->fadeTime = 0.2f;
    play->willWait = true;
    // A fade of 0.2 s is 12 frames, inside the window of 11 to 14.
    int frames = FramesToEnd(NewList({play}));
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 14);
    Music* music = KickStarter::stateHandler()->GetMusicEngine();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetCurrentTrackID(), 7);

    auto queued = Make<ActionMusic>();
    queued->trackID = 7;
    queued->fadeTime = 1.0f;
    queued->isQueued = true;
    queued->willWait = true;
    // Had the list waited for the 1 s fade, it would have taken about 60 frames, so ending within
    // one shows that isQueued overrides willWait.
    EXPECT_LE(FramesToEnd(NewList({queued})), 1) << "a queued track never holds the list";

    auto stop = Make<ActionMusic>();
    stop->musicAction = MusicAction::Stop;
    stop->fadeTime = 0.25f;
    stop->willWait = true;
    frames = FramesToEnd(NewList({stop}));
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 17);
    KickStarter::settingsManager()->musicStorages.clear();
}
