// Text preparation: gaps, tokens, rich text in scrolling lines and right-to-left reveal.
#include "tests/framework/dialogue/SpeechFixture.h"

using namespace SpeechTest;
using Vask::Speech;

// Checks how a line's raw text becomes what is shown. Starting a line already takes out the tokens
// and records their places as gaps, so many tests inspect the speech object without running a
// frame. The scrolling tests switch scrolling on before the start, then either ask for a portion
// of the text directly or step the world and watch the displayed text grow. Settings such as token
// keys, language and scroll speed have to be in place before the line starts.
TEST_F(SpeechFixture, GapsAreTakenOutAndSorted)
{
    dialog->speechEventTokenKeys = {"sfx"};
    // The IDs differ from the list positions, so "Happy" must give 4 and not its index 1.
    bob->expressions = {{2, "Sad"}, {4, "Happy"}};
    // Positions count characters of the stripped text: [wait:2] follows "AB" and lands at 2,
    // [sfx:bell] follows "ABCD" and lands at 4. Five tokens leave four gaps, since [continue] sets
    // continueIndex instead.
    auto speech = dialog->StartDialog(bob, "A[wait]B[wait:2]C[expression:Happy]D[sfx:bell]E[continue]F");
    ASSERT_TRUE(speech);
    EXPECT_EQ(speech->FullText(), "ABCDEF");
    ASSERT_EQ(speech->speechGaps.size(), 4u);
    // A wait without a number has no end time of its own.
    EXPECT_TRUE(speech->speechGaps[0].pauseIsIndefinite);
    EXPECT_EQ(speech->speechGaps[0].characterIndex, 1);
    EXPECT_FLOAT_EQ(speech->speechGaps[1].waitTime, 2.0f);
    EXPECT_EQ(speech->speechGaps[1].characterIndex, 2);
    EXPECT_EQ(speech->speechGaps[2].expressionID, 4);
    EXPECT_EQ(speech->speechGaps[3].tokenKey, "sfx");
    EXPECT_EQ(speech->speechGaps[3].tokenValue, "bell");
    EXPECT_EQ(speech->speechGaps[3].characterIndex, 4);
    EXPECT_EQ(speech->continueIndex, 5);
    // The line already stands at its first gap when it starts, so only "A" is shown.
    EXPECT_EQ(speech->gapIndex, 0);
    EXPECT_EQ(speech->displayText, "A");
}

TEST_F(SpeechFixture, KeptAndUnterminatedTokensStayAsWritten)
{
    struct Case {
        std::string text, fullText;
    } cases[] = {
        {"Look [expression:Sad] now", "Look [expression:Sad] now"}, // narration keeps expressions
        {"Wait [wait:3 forever", "Wait [wait:3 forever"},           // unterminated: plain text
        {"[wait:abc]x", "x"},                                       // unparsable: a zero pause
    };
    for (const Case& c : cases) {
        auto speech = dialog->StartDialog(nullptr, c.text);
        ASSERT_TRUE(speech);
        EXPECT_EQ(speech->FullText(), c.fullText);
    }
    EXPECT_TRUE(dialog->speechList.size() == 1u); // each narration line ended the previous one
}

TEST_F(SpeechFixture, SpeakerTokenAndNames)
{
    // The label is what players see: it fills [speaker] and is returned by GetSpeaker.
    bob->speechLabel = "Robert";
    auto speech = dialog->StartDialog(bob, "I am [speaker].");
    EXPECT_EQ(speech->FullText(), "I am Robert.");
    EXPECT_EQ(speech->SpeakerName(), "Bob"); // the object's name goes to the log
    EXPECT_EQ(dialog->GetSpeaker(), "Robert");
    auto narration = dialog->StartDialog(nullptr, "Meanwhile");
    EXPECT_EQ(narration->SpeakerName(), "Narrator");
    // Shows that lines are logged outside cutscenes too.
    ASSERT_FALSE(w.State().IsInCutscene());
    auto log = Vask::KickStarter::runtimeVariables()->GetSpeechLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].fullText, "Meanwhile");
}

TEST_F(SpeechFixture, ScrollingKeepsRichTextTagsIntact)
{
    sm->scrollSubtitles = true;
    auto speech = dialog->StartDialog(bob, "Say <b>bold</b> and <size=20>big</size>!");
    ASSERT_TRUE(speech);
    EXPECT_EQ(speech->FullText(), "Say bold and big!");
    EXPECT_TRUE(speech->usingRichText);
    struct Case {
        int index;
        std::string portion;
    } cases[] = {
        {0, ""},
        {3, "Say"},
        {6, "Say <b>bo</b>"},
        {8, "Say <b>bold</b>"},
        {14, "Say <b>bold</b> and <size=20>b</size>"},
        {99, "Say <b>bold</b> and <size=20>big</size>!"},
    };
    // The index counts visible characters, and tags cost nothing. Index 6 covers "Say bo", so the
    // open bold tag gets a closing tag at the cut; index 3 comes before any tag. The text has 17
    // characters, and 99 simply gives all of it.
    for (const Case& c : cases)
        EXPECT_EQ(speech->GetTextPortion(c.index), c.portion) << c.index;
}

TEST_F(SpeechFixture, NestedTagsCloseInnermostFirst)
{
    sm->scrollSubtitles = true;
    auto speech = dialog->StartDialog(bob, "<b><i>abc</i></b>d");
    // The cut falls inside both tags, so the italic one is closed before the bold one that
    // encloses it.
    EXPECT_EQ(speech->GetTextPortion(2), "<b><i>ab</i></b>");
    // With the whole text shown the tags close where they were written, and no second closing is
    // added.
    EXPECT_EQ(speech->GetTextPortion(4), "<b><i>abc</i></b>d");
}

TEST_F(SpeechFixture, ScrollingRevealsAndPausesAtGaps)
{
    sm->scrollSubtitles = true;
    sm->textScrollSpeed = 20.0f; // 10 characters a second: one per frame
    int clicks = 0, completes = 0;
    Vask::EventManager::OnCompleteSpeechScroll.Add([&](Vask::Char*, const std::string&, int) { ++completes; });
    sm->textScrollCLip = Clip("click", 1.0f);
    (void)clicks;
    Engine::AudioSource* clicker = w.world->CreateObject("Default")->AddComponent<Engine::AudioSource>();
    // The click sound plays from this source, so it is set before the line starts to scroll.
    dialog->defaultAudioSource = clicker;
    auto speech = dialog->StartDialog(bob, "abcd[wait:0.3]efgh");
    w.Step(0.1f, 2);
    EXPECT_EQ(speech->displayText, "ab");
    EXPECT_TRUE(clicker->IsPlaying());
    // Four frames reveal four characters and reach the gap at index 4, where the reveal stops.
    w.Step(0.1f, 2);
    EXPECT_EQ(speech->displayText, "abcd");
    EXPECT_TRUE(speech->IsPaused());
    w.Step(0.1f, 2);
    EXPECT_TRUE(speech->IsPaused()); // 0.3 s
    w.Step(0.1f, 2);
    EXPECT_FALSE(speech->IsPaused());
    // Four characters are left; eight frames leave room for the end of the scroll to be reported.
    w.Step(0.1f, 8);
    EXPECT_EQ(speech->displayText, "abcdefgh");
    // Reported once at the end of the text, not at the pause.
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Cannot play text scroll audio clip"), 0u);
    // Without a source the next line still scrolls, but logs a warning instead of clicking.
    dialog->defaultAudioSource = nullptr;
    dialog->StartDialog(bob, "xy");
    w.Step(0.1f);
    EXPECT_GE(w.CountLog(Engine::LogLevel::Warning, "Cannot play text scroll audio clip as no 'Default' sound prefab has been defined in the Scene Manager"), 1u);
}

TEST_F(SpeechFixture, RightToLeftRevealsFromTheEnd)
{
    sm->languages = {"Original", "Hebrew"};
    // Runs parallel to languages: entry 1 marks the language at index 1, which is selected next.
    sm->languageIsRightToLeft = {false, true};
    Vask::Options::SetLanguage(1);
    sm->scrollSubtitles = true;
    sm->textScrollSpeed = 20.0f;
    auto speech = dialog->StartDialog(bob, "abcdef");
    ASSERT_TRUE(speech->isRTL);
    w.Step(0.1f, 2);
    const std::string shown = speech->displayText;
    EXPECT_FALSE(shown.empty());
    // The shown part must be neither empty nor whole, or the comparison with the end of the text
    // would prove nothing. Two characters would have to be "ef".
    EXPECT_LT(shown.size(), 6u);
    EXPECT_EQ(std::string("abcdef").substr(6 - shown.size()), shown); // the end of the text shows first
    w.Step(0.1f, 10);
    EXPECT_EQ(speech->displayText, "abcdef");
}

TEST_F(SpeechFixture, NonPositiveScrollSpeedShowsTheLineWhole)
{
    sm->scrollSubtitles = true;
    sm->textScrollSpeed = 0.0f;
    auto speech = dialog->StartDialog(bob, "Hello");
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Text Scroll Speed must be greater than zero - please amend your Speech Manager"), 1u);
    EXPECT_EQ(speech->displayText, "Hello");
    EXPECT_GT(FramesUntilGone(speech), 0); // it still ends

    auto empty = dialog->StartDialog(ann, "");
    // A positive speed again, so the next line takes the scrolling path with no characters to
    // reveal, only a pause.
    sm->textScrollSpeed = 10.0f;
    auto emptyScrolling = dialog->StartDialog(bob, "[wait:0.2]");
    // Both lines are in the list during these frames, so the empty one has had time to leave as
    // well.
    EXPECT_GT(FramesUntilGone(emptyScrolling), 0);
    EXPECT_FALSE(InList(empty));
}
