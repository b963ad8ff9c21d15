// The play, wait-for and stop speech actions, run directly.
#include "framework/dialogue/SpeechActions.h"
#include "tests/framework/dialogue/SpeechFixture.h"

using namespace SpeechTest;

namespace {

/// Runs an action as a list would: again while it asks, stepping the world between calls.
int RunToEnd(SpineTest::World& w, Vask::Action& action, int maxFrames = 500)
{
    // Values are assigned once, before the first Run; the same action object is then run again, so
    // it keeps its state between calls.
    action.AssignValues(nullptr);
    for (int frame = 0; frame < maxFrames; ++frame) {
        float wait = action.Run();
        // Zero means the action is done. The result counts the calls that asked to wait, not the
        // frames stepped.
        if (wait == 0.0f)
            return frame;
        // A positive wait becomes whole 0.1 s frames, rounded: 0.5 gives 5. A negative one asks
        // for a single frame.
        w.Step(0.1f, wait > 0.0f ? static_cast<int>(wait / 0.1f + 0.5f) : 1);
    }
    // Still waiting after maxFrames calls; -1 lets callers tell this from an action that ended at
    // once, which gives 0.
    return -1;
}

} // namespace

TEST_F(SpeechFixture, PlaySpeechWaitsForABlockingLine)
{
    w.State().StartCutscene();
    Vask::ActionSpeech action;
    action.speaker = bob;
    action.messageText = "Twelve chars";
    int frames = RunToEnd(w, action);
    // Twelve characters at 0.1 s each take 1.2 s, or 12 frames, with two frames of slack for
    // noticing the end.
    EXPECT_NEAR(frames, 12, 2);
    EXPECT_TRUE(dialog->speechList.empty());

    Vask::ActionSpeech background;
    background.speaker = bob;
    background.messageText = "Muttering";
    background.isBackground = true;
    // A background line ends the action on its first Run, while the line itself goes on.
    EXPECT_EQ(RunToEnd(w, background), 0);
    EXPECT_TRUE(dialog->CharacterIsSpeaking(bob));
}

TEST_F(SpeechFixture, PlaySpeechGoesOnOnceAHeldLineIsComplete)
{
    w.State().StartCutscene();
    Vask::ActionSpeech action;
    action.messageText = "Look[hold]";
    // Only the ending matters here: a held line that blocked the action would give -1.
    EXPECT_GE(RunToEnd(w, action), 0);
    ASSERT_EQ(dialog->speechList.size(), 1u);
    EXPECT_EQ(dialog->speechList[0]->displayText, "Look");
}

TEST_F(SpeechFixture, PlaySpeechSeparatesLines)
{
    w.State().StartCutscene();
    sm->separateLines = true;
    sm->separateLinePause = 0.0f;
    std::vector<std::string> started;
    Vask::EventManager::OnStartSpeech.Add([&](Vask::Char*, const std::string& t, int id) { started.push_back(t + "#" + std::to_string(id)); });
    Vask::ActionSpeech action;
    action.speaker = ann;
    // The text holds a backslash followed by n, not a line break; that pair is where the lines are
    // split.
    action.messageText = "First\\nSecond";
    action.lineID = 10;
    // The first part takes lineID and the later ones take these in order, so "Second" gets 11.
    action.multiLineIDs = {11};
    EXPECT_GT(RunToEnd(w, action), 0);
    std::vector<std::string> expected = {"First#10", "Second#11"};
    // Compared before the background action runs, because the handler goes on appending each line
    // that starts.
    EXPECT_EQ(started, expected);

    Vask::ActionSpeech bg;
    bg.messageText = "One\\nTwo";
    bg.isBackground = true;
    RunToEnd(w, bg);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Cannot separate multiple speech lines when 'Is Background?' is checked - will only play 'One'"), 1u);
}

TEST_F(SpeechFixture, SkippingPlaySpeechEndsSpeechAndLogsTheLine)
{
    w.State().StartCutscene();
    Vask::ActionSpeech action;
    action.speaker = bob;
    action.messageText = "Skipped line";
    action.lineID = 5;
    action.AssignValues(nullptr);
    // One Run by hand starts the line and leaves it under way, so that Skip has something to cut
    // short.
    action.Run();
    dialog->StartDialog(ann, "also going");
    action.Skip();
    EXPECT_TRUE(dialog->speechList.empty());
    auto log = Vask::KickStarter::runtimeVariables()->GetSpeechLog();
    ASSERT_EQ(log.size(), 2u); // the line's own record is replaced by the one for the skip
    EXPECT_EQ(log[0].fullText, "also going");
    EXPECT_EQ(log[1].fullText, "Skipped line");
    EXPECT_EQ(log[1].speakerName, "Bob");
    EXPECT_EQ(log[1].lineID, 5);
}

TEST_F(SpeechFixture, WaitForSpeechAndStopSpeech)
{
    Vask::ActionSpeechWait noSpeaker;
    EXPECT_EQ(RunToEnd(w, noSpeaker), 0);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "No speaker set."), 1u);

    auto speech = dialog->StartDialog(bob, "Twenty characters ab");
    Vask::ActionSpeechWait wait;
    wait.speaker = bob;
    // No frame ran since the line started, so the wait covers all of its 20 characters, 2 s.
    EXPECT_NEAR(RunToEnd(w, wait), 20, 2);

    dialog->StartDialog(bob, "Bob speaks");
    dialog->StartDialog(nullptr, "Narration");
    Vask::ActionSpeechStop stop;
    // The narration has no speaker, so this choice must leave it in the list.
    stop.speechMenuType = Vask::SpeechMenuType::CharactersOnly;
    EXPECT_EQ(RunToEnd(w, stop), 0);
    ASSERT_EQ(dialog->speechList.size(), 1u);
    EXPECT_TRUE(dialog->speechList[0]->IsNarration());
}

TEST_F(SpeechFixture, NoSpeechManagerEndsPlaySpeech)
{
    Vask::KickStarter::SetSpeechManager(nullptr);
    // The manager is removed from the references and the cache as well, so it can't be found
    // again. The fixture's sm came from this reference and must not be used afterwards.
    w.references->speechManager.reset();
    Vask::KickStarter::ClearManagerCache();
    Vask::ActionSpeech action;
    action.messageText = "x";
    EXPECT_EQ(RunToEnd(w, action), 0);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "No Speech Manager present"), 1u);
}
