// Self-voicing of subtitles: unvoiced lines are read once, voice clips always win, and the option stops it.
#include "engine/audio/AudioMixerAsset.h"
#include "engine/speech/SpeechSynthesizer.h"
#include "framework/accessibility/SelfVoicing.h"
#include "framework/audio/Sound.h"
#include "tests/framework/dialogue/SpeechFixture.h"

#include <gtest/gtest.h>

using namespace SpeechTest;

namespace {

// Checks what the world's speech synthesizer is given while subtitles run. The fixture switches
// self-voicing on once the base scene is built, and its helpers register lines that have a clip
// and collect the texts spoken so far. Tests start lines through the dialog and then step the
// world, because unvoiced lines are picked up as frames run. The other tests look at the sound
// object that the reading plays through.
class SelfVoicingFixture : public SpeechFixture {
protected:
    void SetUp() override
    {
        // The base SetUp comes first: it builds the audio, the scene and the dialog that the tests
        // use.
        SpeechFixture::SetUp();
        Vask::SelfVoicing::SetOn(true);
    }
    std::vector<std::string> Read()
    {
        std::vector<std::string> texts;
        for (const Engine::SpokenText& t : Engine::SpeechSynthesizer::Of(*w.world).Spoken())
            texts.push_back(t.text);
        return texts;
    }
    void AddVoicedLine(int id, const std::string& owner, const std::string& text, float seconds)
    {
        Vask::SpeechLine line;
        line.lineID = id;
        line.owner = owner;
        line.text = text;
        // The clip is named owner plus ID, such as "Bob7", and is silent; 2 s gives 2000 samples.
        line.customAudioClip = Clip(owner + std::to_string(id), seconds);
        sm->lines.push_back(line);
    }
};

TEST_F(SelfVoicingFixture, UnvoicedLinesAreReadOnceInTheOrderTheyStart)
{
    dialog->StartDialog(bob, "Good morning.");
    w.Step(0.1f);
    dialog->StartDialog(ann, "Morning, Bob.");
    // Each line has 13 characters and lasts 1.3 s, so a second reading within this second would
    // add an entry.
    w.Step(0.1f, 10);
    EXPECT_EQ(Read(), (std::vector<std::string>{"Good morning.", "Morning, Bob."}));
}

TEST_F(SelfVoicingFixture, LinesStartedTogetherReadOnlyTheNewest)
{
    // No frame runs between the two starts, so both lines are new to the same frame.
    dialog->StartDialog(bob, "One.");
    dialog->StartDialog(ann, "Two.");
    w.Step(0.1f, 5);
    EXPECT_EQ(Read(), (std::vector<std::string>{"Two."}));
}

TEST_F(SelfVoicingFixture, AVoiceClipIsNeverReadAndUnvoicedLinesWaitForItsEnd)
{
    AddVoicedLine(7, "Bob", "Hi there.", 2.0f);
    auto voiced = dialog->StartDialog(bob, 7);
    ASSERT_TRUE(voiced && voiced->hasAudio);
    // Ann speaks for 3 s without a clip while Bob's 2 s clip plays.
    auto unvoiced = dialog->StartDialog(ann, "abcdefghijklmnopqrstuvwxyz1234");
    w.Step(0.1f, 5);
    EXPECT_TRUE(dialog->AudioIsPlaying());
    EXPECT_TRUE(Read().empty()) << Read().front();
    // A direct Speak during the clip is dropped, while Ann's line waits: the last list in this
    // test has no "Drawer".
    Vask::SelfVoicing::Speak("Drawer");
    EXPECT_TRUE(Read().empty()) << "nothing is read over a voice clip";

    ASSERT_TRUE(InList(unvoiced));
    // About 1.5 s of the clip is left, some 15 frames; the limit of 30 keeps a clip that never
    // ends from hanging the test.
    for (int i = 0; i < 30 && dialog->AudioIsPlaying(); ++i)
        w.Step(0.1f);
    ASSERT_FALSE(dialog->AudioIsPlaying());
    // The waiting line needs a frame after the clip's end to be read.
    w.Step(0.1f);
    EXPECT_EQ(Read(), (std::vector<std::string>{"abcdefghijklmnopqrstuvwxyz1234"}));
}

TEST_F(SelfVoicingFixture, SwitchedOffNothingIsReadUntilItIsOnAgain)
{
    Vask::SelfVoicing::SetOn(false);
    EXPECT_FALSE(Vask::Options::optionsData->selfVoicing);
    dialog->StartDialog(bob, "Not read.");
    w.Step(0.1f, 3);
    Vask::SelfVoicing::Speak("Drawer");
    EXPECT_TRUE(Read().empty());

    Vask::SelfVoicing::SetOn(true);
    // This frame lets Bob's line be read alone. Without it Ann's line would be new together with
    // his, and only the newest would be read.
    w.Step(0.1f);
    dialog->StartDialog(ann, "Read.");
    w.Step(0.1f, 3);
    // Bob's line was still showing when the option came back; it is read then, once.
    EXPECT_EQ(Read(), (std::vector<std::string>{"Not read.", "Read."}));
}

TEST_F(SelfVoicingFixture, ItsOutputIsASpeechSoundThatFollowsTheSpeechVolume)
{
    Vask::SelfVoicing::Speak("Drawer");
    Engine::Object* voice = w.world->Find("SelfVoice");
    ASSERT_NE(voice, nullptr);
    auto* sound = voice->GetComponent<Vask::Sound>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->soundType, Vask::SoundType::Speech);
    EXPECT_TRUE(sound->playWhilePaused) << "menus of a paused game are read too";
    for (float volume : {0.25f, 0.8f}) {
        Vask::Options::SetSpeechVolume(volume);
        // The step carries the changed option through to the audio source.
        w.Step(0.1f);
        EXPECT_NEAR(voice->GetComponent<Engine::AudioSource>()->GetVolume(), volume, 1e-4f);
    }
}

TEST_F(SelfVoicingFixture, VoiceOutputsTakeTheSpeechGroupWhereTheGameHasOne)
{
    // No mixer with a speech group: the master output, and no warning.
    Vask::Sound* plain = Vask::Sound::CreateVoiceOutput(*w.world, "Plain");
    EXPECT_EQ(plain->audioSource->GetOutputGroup(), "");
    auto mixer = std::make_shared<Engine::AudioMixerAsset>();
    mixer->groups = {{"Master", "", 0.0f}, {"Speech", "Master", 0.0f}};
    // The mixer is added between the two creations, so only the second output finds a "Speech"
    // group when it is made.
    Engine::AudioSystem::Of(*w.world).AddMixer(mixer);
    Vask::Sound* grouped = Vask::Sound::CreateVoiceOutput(*w.world, "Grouped");
    EXPECT_EQ(grouped->audioSource->GetOutputGroup(), "Speech");
    EXPECT_EQ(grouped->soundType, Vask::SoundType::Speech);
}

} // namespace
