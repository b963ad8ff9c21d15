// Display time, pauses, voice clips and the countdown of a line.
#include "tests/framework/dialogue/SpeechFixture.h"

#include "engine/audio/AudioSource.h"
#include "framework/audio/Sound.h"
#include "framework/save/Options.h"

using namespace SpeechTest;
using Vask::Speech;

namespace {

// Checks how long a line stays, from the time set at its start to the frame in which it leaves the
// list. Tests start a line, read its endTime or step the world until it is gone, and compare that
// with 0.1 s per character. Pauses and voice clips hold the countdown back, so their length comes
// on top. Further tests cover where a voice is played from, how its file is found, and what
// happens when the line, the clip or the voice output is missing. Frame counts have some slack,
// because a line is removed in a late pass.
const std::string kThirty = "abcdefghijklmnopqrstuvwxyz1234"; // 30 characters

} // namespace

TEST_F(SpeechFixture, DisplayTimeCountsCharactersWithoutTokensAndPauses)
{
    // For example, [var:12] loses "[var:" and keeps "12]", three characters, hence 0.3 s.
    struct Case {
        std::string text;
        float endTime;
    } cases[] = {
        {kThirty, 3.0f},
        {"abcdefghijklmno[wait:1]pqrstuvwxyz1234", 2.9f}, // the pause is not display time
        {"[wait:0.5][continue]", 0.1f},                   // all tokens: the shortest time
        {"[var:12]", 0.3f},                               // only the prefix is not counted
    };
    for (const Case& c : cases) {
        auto speech = dialog->StartDialog(bob, c.text);
        ASSERT_TRUE(speech);
        // Read before any frame runs, so this is the full time, with nothing counted down yet.
        EXPECT_NEAR(speech->endTime, c.endTime, 1e-4f) << c.text;
    }
}

TEST_F(SpeechFixture, TimedPauseComesOnTopOfDisplayTime)
{
    auto plain = dialog->StartDialog(bob, kThirty);
    EXPECT_NEAR(FramesUntilGone(plain), 30, 1);

    auto paused = dialog->StartDialog(bob, "abcdefghijklmno[wait:1]pqrstuvwxyz1234");
    w.Step(0.1f);
    EXPECT_TRUE(paused->IsPaused());
    // Even without scrolling the text is cut at the pause; the rest shows once it is over.
    EXPECT_EQ(paused->displayText, "abcdefghijklmno");
    // 1 s of pause and 2.9 s of display make 3.9 s, or 39 frames.
    EXPECT_NEAR(FramesUntilGone(paused), 39, 2);
}

TEST_F(SpeechFixture, ALineOfTokensLastsItsPausesPlusATenthWhateverTheFrameLength)
{
    // Half a second of pause, then the shortest display time: 0.6 seconds, in long frames and in short ones.
    struct Case {
        float frame;
    } cases[] = {{0.1f}, {0.05f}, {0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        auto speech = dialog->StartDialog(bob, "[wait:0.5]");
        ASSERT_TRUE(speech);
        float lived = 0.0f;
        // The 5 s limit ends the loop if the line never leaves.
        while (InList(speech) && lived < 5.0f) {
            w.Step(c.frame);
            lived += c.frame;
        }
        // Removal happens in the late pass of the frame after the line ends.
        EXPECT_GE(lived, 0.6f - 1e-3f);
        // The slack grows with the frame: up to 0.8 s with 0.1 s frames, but 0.64 s with 0.02 s
        // frames. The extra thousandth absorbs rounding in the summed time.
        EXPECT_LE(lived, 0.6f + 2.0f * c.frame + 1e-3f);
    }
}

TEST_F(SpeechFixture, VoicedLineCountsItsTimeOnlyAfterTheClip)
{
    Vask::SpeechLine line;
    line.lineID = 7;
    line.owner = "Bob";
    line.text = "Hi";
    line.customAudioClip = Clip("hi", 2.0f);
    sm->lines.push_back(line);

    auto speech = dialog->StartDialog(bob, 7);
    ASSERT_TRUE(speech);
    EXPECT_TRUE(speech->hasAudio);
    EXPECT_NEAR(speech->endTime, 0.5f, 1e-4f); // 5 x 0.1
    EXPECT_TRUE(dialog->AudioIsPlaying());
    // Music and effects duck while the voice plays.
    w.references->speechManager->musicDucking = 0.25f;
    // A ducking value is the share taken away: 0.25 leaves 0.75 of the music volume, and 0.5
    // leaves half of the effects volume.
    w.references->speechManager->sfxDucking = 0.5f;
    Engine::Object* tuneObject = w.world->CreateObject("Tune");
    tuneObject->AddComponent<Engine::AudioSource>();
    auto* tune = tuneObject->AddComponent<Vask::Sound>();
    tune->soundType = Vask::SoundType::Music;
    tune->SetMaxVolume();
    EXPECT_NEAR(tune->maxVolume, Vask::Options::GetMusicVolume() * 0.75f, 1e-5f);
    tune->soundType = Vask::SoundType::SFX;
    // The volume is worked out again here because the sound type has just changed.
    tune->SetMaxVolume();
    EXPECT_NEAR(tune->maxVolume, Vask::Options::GetSFXVolume() * 0.5f, 1e-5f);

    w.Step(0.1f, 15);
    EXPECT_TRUE(InList(speech)); // the clip still plays
    // After 1.5 s of the 2 s clip the line's own time is still untouched.
    EXPECT_NEAR(speech->endTime, 0.5f, 1e-4f);
    int frames = FramesUntilGone(speech);
    // Five frames of clip remain, then 0.5 s of the line's own time, so about ten in all.
    EXPECT_GE(frames, 5 + 4);
    EXPECT_LE(frames, 5 + 7);
    tune->SetMaxVolume();
    EXPECT_NEAR(tune->maxVolume, Vask::Options::GetSFXVolume(), 1e-5f) << "no ducking once the voice has ended";
}

TEST_F(SpeechFixture, NarrationVoicePlaysFromACreatedNarratorOutput)
{
    Vask::SpeechLine line;
    line.lineID = 3;
    line.text = "Once upon a time";
    line.customAudioClip = Clip("once", 1.0f);
    sm->lines.push_back(line);

    auto speech = dialog->StartDialog(nullptr, 3);
    ASSERT_TRUE(speech);
    EXPECT_TRUE(speech->hasAudio);
    // No speaker and no owner: the voice gets an object of its own under "_Sounds".
    Engine::Object* narrator = w.world->Find("_Sounds/Narrator");
    ASSERT_NE(narrator, nullptr);
    EXPECT_TRUE(narrator->GetComponent<Engine::AudioSource>()->IsPlaying());
    EXPECT_EQ(dialog->GetNarratorAudioSource(), narrator->GetComponent<Engine::AudioSource>()); // made once
}

TEST_F(SpeechFixture, SpeakerWithoutVoiceOutputShowsTheLineSilently)
{
    Vask::SpeechLine line;
    line.lineID = 4;
    line.owner = "Ann";
    line.text = "Hello";
    line.customAudioClip = Clip("hello", 1.0f);
    sm->lines.push_back(line);

    // Ann has no audio source in the fixture's scene, unlike Bob, so her clip can't play.
    auto speech = dialog->StartDialog(ann, 4);
    ASSERT_TRUE(speech);
    EXPECT_FALSE(speech->hasAudio);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Ann has no audio source component!"), 1u);
    // Five characters at 0.1 s; the 1 s clip adds nothing.
    EXPECT_NEAR(speech->endTime, 0.5f, 1e-4f);
}

TEST_F(SpeechFixture, MissingLineIDStartsNothing)
{
    // An unknown ID gives null, so callers must check the result before using it.
    EXPECT_EQ(dialog->StartDialog(bob, 99), nullptr);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Cannot start dialog because the line ID 99 was not found in the Speech Manager."), 1u);
    EXPECT_TRUE(dialog->speechList.empty());
}

TEST_F(SpeechFixture, HeldLineStaysUntilTheSpeakerTalksAgain)
{
    w.State().StartCutscene();
    auto held = dialog->StartDialog(bob, "Stay[hold]");
    // 3 s is far beyond the 0.4 s that "Stay" would last without the token.
    w.Step(0.1f, 30);
    EXPECT_TRUE(InList(held));
    EXPECT_TRUE(held->continueFromSpeech);
    EXPECT_EQ(held->displayText, "Stay");

    auto next = dialog->StartDialog(bob, "Next");
    // The held line goes as soon as the same speaker starts a new one, before any frame runs.
    EXPECT_FALSE(InList(held));
    EXPECT_TRUE(InList(next));

    auto again = dialog->StartDialog(ann, "Also[hold]");
    // The list holds Bob's ordinary line and Ann's held one; both go at once.
    dialog->KillDialog(true, false);
    EXPECT_TRUE(dialog->speechList.empty());
}

TEST_F(SpeechFixture, AutomaticVoiceNamesComeFromTheOwner)
{
    sm->autoNameSpeechFiles = true;
    sm->autoSpeechFolder = "Speech";
    // The name is the owner plus the line ID: "Dr. Who" and 8 give "Dr_ Who8", with the dot
    // replaced and the space kept.
    w.world->GetResources().AddAsset("Speech/Dr_ Who8", Clip("who", 1.0f));
    Vask::SpeechLine who;
    who.lineID = 8;
    who.owner = "Dr. Who";
    who.text = "Doctor";
    sm->lines.push_back(who);
    Vask::SpeechLine lost = who;
    lost.lineID = 9;
    sm->lines.push_back(lost);

    // Bob speaks the line, yet the file is looked up by the line's owner.
    EXPECT_TRUE(dialog->StartDialog(bob, 8)->hasAudio);
    EXPECT_FALSE(dialog->StartDialog(bob, 9)->hasAudio);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Audio file 'Resources/Speech/Dr_ Who9' not found in Resources folder."), 1u);
}
