// The dialogue component: starting, replacing, stopping and querying lines; skipping; events.
#include "tests/framework/dialogue/SpeechFixture.h"

using namespace SpeechTest;
using Vask::SpeechMenuLimit;
using Vask::SpeechMenuType;

TEST_F(SpeechFixture, LineStartedDuringGameplayIsBackground)
{
    // The third argument asks for a line that is not background, yet during gameplay it is marked
    // as background anyway. The same argument is honoured once a cutscene is running.
    auto free = dialog->StartDialog(bob, "Hmm", false);
    EXPECT_TRUE(free->isBackground);
    w.State().StartCutscene();
    auto scripted = dialog->StartDialog(ann, "Now then", false);
    EXPECT_FALSE(scripted->isBackground);
    EXPECT_TRUE(dialog->IsAnySpeechPlaying(true));

    w.State().EndCutscene();
    w.Step(0.1f);
    ASSERT_TRUE(w.State().IsInGameplay());
    // Passing true leaves background speech out of the answer, so nothing counts here, while the
    // query with false still finds a line.
    EXPECT_FALSE(dialog->IsAnySpeechPlaying(true));
    EXPECT_TRUE(dialog->IsAnySpeechPlaying(false));
}

TEST_F(SpeechFixture, NewLineEndsEveryPreviousLineOfTheSameSpeaker)
{
    int stops = 0;
    Vask::EventManager::OnStopSpeech.Add([&](Vask::Char*) { ++stops; });
    auto b1 = dialog->StartDialog(bob, "one");
    auto a1 = dialog->StartDialog(ann, "two");
    auto n1 = dialog->StartDialog(nullptr, "three");
    // Two lines of one speaker can only come together by hand; both must go.
    dialog->speechList.insert(dialog->speechList.begin(), dialog->speechList.front());
    // Bob now has two entries in the list, the first line and its hand-made duplicate. Each
    // removal raises the stop event, which gives the count of 2, while the other speakers are left
    // alone.
    auto b2 = dialog->StartDialog(bob, "four");
    EXPECT_FALSE(InList(b1));
    EXPECT_TRUE(InList(a1));
    EXPECT_TRUE(InList(n1));
    EXPECT_EQ(stops, 2);
    // Lines without a speaker replace one another too, so "five" ends "three". Ann's line, Bob's
    // "four" and "five" make up the remaining three.
    auto n2 = dialog->StartDialog(nullptr, "five");
    EXPECT_FALSE(InList(n1));
    EXPECT_EQ(dialog->speechList.size(), 3u);
    EXPECT_EQ(dialog->GetLatestSpeech(), n2);
    EXPECT_TRUE(dialog->CharacterIsSpeaking(bob));
    // A null character is not reported as speaking, even though a narration line is in the list.
    EXPECT_FALSE(dialog->CharacterIsSpeaking(nullptr));
}

TEST_F(SpeechFixture, StoppingWithAFilterEndsEveryMatchingLine)
{
    w.State().StartCutscene();
    auto blocking = dialog->StartDialog(bob, "blocking");
    auto bg1 = dialog->StartDialog(ann, "bg one", true);
    auto bg2 = dialog->StartDialog(nullptr, "bg two", true);
    // The two background lines sit next to each other, so a removal loop that stepped past an
    // entry after erasing would leave the second one behind.
    dialog->KillDialog(true, false, SpeechMenuLimit::BackgroundOnly);
    ASSERT_EQ(dialog->speechList.size(), 1u);
    EXPECT_EQ(dialog->speechList[0], blocking);

    auto a = dialog->StartDialog(ann, "ann");
    auto n = dialog->StartDialog(nullptr, "narr");
    // The cases run in order on one shrinking list of three: narration goes first, then Ann, and
    // Bob last, because he is not among the excepted names. Reordering them changes the expected
    // counts.
    struct Case {
        SpeechMenuType type;
        std::string names;
        size_t left;
    } cases[] = {
        {SpeechMenuType::NarrationOnly, "", 2u},
        {SpeechMenuType::SpecificCharactersOnly, ";Ann;", 1u},
        {SpeechMenuType::AllExceptSpecificCharacters, ";Zed;", 0u},
    };
    for (const Case& c : cases) {
        dialog->KillDialog(true, false, SpeechMenuLimit::All, c.type, c.names);
        EXPECT_EQ(dialog->speechList.size(), c.left) << static_cast<int>(c.type);
    }
}

TEST_F(SpeechFixture, KillingALineNotInTheListIsAnError)
{
    auto speech = dialog->StartDialog(bob, "gone");
    dialog->KillDialog(speech);
    EXPECT_TRUE(dialog->speechList.empty());
    // The second call finds nothing to remove and logs an error that quotes the text of the line.
    dialog->KillDialog(speech);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Error, "Cannot kill dialog 'gone' because it is not in the speech list."), 1u);
}

TEST_F(SpeechFixture, SkipEndsABlockingLineWhenAllowed)
{
    w.State().StartCutscene();
    auto speech = dialog->StartDialog(bob, "A long line that stays a while");
    Skip();
    EXPECT_TRUE(InList(speech)); // skipping is off
    sm->allowSpeechSkipping = true;
    Skip();
    EXPECT_FALSE(InList(speech));

    // The last argument forbids skipping for this one line, and it wins over the
    // allowSpeechSkipping setting that is on by now.
    auto locked = dialog->StartDialog(bob, "No skipping here at all", false, -1, false, true);
    Skip();
    EXPECT_TRUE(InList(locked));
}

TEST_F(SpeechFixture, FirstSkipCompletesScrollingSecondEnds)
{
    w.State().StartCutscene();
    sm->allowSpeechSkipping = true;
    sm->endScrollBeforeSkip = true;
    sm->scrollSubtitles = true;
    // The slow speed keeps the ten letters from being fully shown after one 0.1 s frame; otherwise
    // the first skip would have no scrolling to complete.
    sm->textScrollSpeed = 2.0f;
    auto speech = dialog->StartDialog(bob, "abcdefghij");
    w.Step(0.1f);
    EXPECT_LT(speech->scrollAmount, 1.0f);
    Skip();
    EXPECT_TRUE(InList(speech));
    EXPECT_EQ(speech->displayText, "abcdefghij");
    Skip();
    EXPECT_FALSE(InList(speech));

    // A skip completes the text only as far as the next wait token. The line then stands paused at
    // "abc" instead of showing everything.
    auto waiting = dialog->StartDialog(bob, "abc[wait]defghij");
    Skip();
    EXPECT_TRUE(waiting->IsPaused());
    EXPECT_EQ(waiting->displayText, "abc");
}

TEST_F(SpeechFixture, KeptForeverLineOutsideACutsceneWarnsAndStays)
{
    sm->displayForever = true;
    sm->allowSpeechSkipping = true;
    w.State().StartCutscene();
    auto speech = dialog->StartDialog(bob, "Forever");
    // Three seconds pass without the line running out, so from here on only a skip can remove it.
    w.Step(0.1f, 30);
    EXPECT_TRUE(InList(speech));
    // The same skip is refused in this state with a warning, and accepted once the state is
    // Cutscene again.
    w.State().SetGameState(Vask::GameState::DialogOptions);
    Skip();
    EXPECT_TRUE(InList(speech));
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Cannot skip the line Forever because it is not background speech"), 1u);
    w.State().SetGameState(Vask::GameState::Cutscene);
    Skip();
    EXPECT_FALSE(InList(speech));
}

TEST_F(SpeechFixture, EventsAroundALine)
{
    dialog->speechEventTokenKeys = {"", "cue"};
    std::vector<std::string> seen;
    Vask::EventManager::OnStartSpeech.Add([&](Vask::Char* c, const std::string& t, int id) { seen.push_back("start " + t + " " + std::to_string(id)); });
    Vask::EventManager::OnSpeechToken.Add([&](Vask::Char*, int, const std::string& k, const std::string& v) { seen.push_back("token " + k + "=" + v); });
    Vask::EventManager::OnStopSpeech.Add([&](Vask::Char* c) { seen.push_back(c ? "stop " + c->GetName() : "stop narrator"); });
    auto speech = dialog->StartDialog(bob, "Hi[cue:door] there");
    FramesUntilGone(speech);
    // The token is cut out of the text, so the start event already carries "Hi there". The token
    // event comes later, between start and stop, and -1 is the id of a line started without one.
    std::vector<std::string> expected = {"start Hi there -1", "token cue=door", "stop Bob"};
    EXPECT_EQ(seen, expected);
}

TEST_F(SpeechFixture, TheSpeakerTalksForTheLineAndItsExpressionIsResetEachLine)
{
    bob->expressions = {{3, "Happy"}};
    bob->SetExpression(3);
    ASSERT_EQ(bob->currentExpressionID, 3);
    sm->resetExpressionsEachLine = true;
    auto speech = dialog->StartDialog(bob, "Hi");
    EXPECT_TRUE(bob->isTalking);
    EXPECT_EQ(bob->currentExpressionID, -1) << "cleared at the start of the line";
    FramesUntilGone(speech);
    EXPECT_FALSE(bob->isTalking);
    // Set by hand so that the check below proves the new line cleared it; a flag that was false
    // all along would prove nothing.
    ann->isTalking = true;
    dialog->StartDialog(ann, "thinking", false, -1, true);
    EXPECT_FALSE(ann->isTalking) << "a line without animation does not talk";
}

TEST_F(SpeechFixture, LipSyncFromTextFollowsPhonemeGroups)
{
    sm->lipSyncMode = Vask::LipSyncMode::FromSpeechText;
    sm->phonemes = {"", "A/E/I", "B/M/P"};
    auto speech = dialog->StartDialog(bob, "mAx");
    // Held by reference, so the checks at the end of the test see what later lines do to Bob's
    // frames.
    const std::vector<Vask::CharLipSyncFrame>& got = bob->lipSyncFrames;
    EXPECT_TRUE(bob->isLipSyncing);
    ASSERT_EQ(got.size(), 3u);
    // The frame is the index of the phoneme group, matched without regard to case: "m" is in group
    // 2 and "A" in group 1. "x" is in neither and falls back to 0.
    EXPECT_EQ(got[0].frame, 2);
    EXPECT_EQ(got[1].frame, 1);
    EXPECT_EQ(got[2].frame, 0);
    EXPECT_LT(got[0].timeIndex, got[1].timeIndex);
    FramesUntilGone(speech);
    EXPECT_FALSE(bob->isLipSyncing) << "the line's end stops lip sync";

    dialog->StartDialog(bob, "quiet", false, -1, true);
    EXPECT_TRUE(got.empty()); // no animation, no lip sync
}
