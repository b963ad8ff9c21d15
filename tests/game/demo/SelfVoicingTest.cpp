// Self-voicing played through the shipped demo: what the player taps and the unvoiced subtitles are read
// aloud in the current language; headless runs keep the record of what would have been spoken.
#include "engine/speech/SpeechSynthesizer.h"
#include "framework/accessibility/SelfVoicing.h"
#include "tests/game/demo/RanchSession.h"

#include <gtest/gtest.h>

using namespace DemoTest;

namespace {

constexpr int kKeyTaken = 12;
constexpr int kOptionSlot1 = 5010; // the conversation menu's first option button

/// Files whose stored options have self-voicing on, chosen in an earlier run of the game.
std::shared_ptr<MemoryFileSystem> VoicingChosen(const std::string& language)
{
    auto files = std::make_shared<MemoryFileSystem>();
    Session earlier(files, language, false);
    Vask::SelfVoicing::SetOn(true);
    return files;
}

std::vector<std::string> Texts(World& world)
{
    std::vector<std::string> texts;
    for (const SpokenText& t : SpeechSynthesizer::Of(world).Spoken())
        texts.push_back(t.text);
    return texts;
}

TEST(SelfVoicingDemo, AWalkThroughTheRanchIsReadInEitherLanguage)
{
    struct Case {
        const char* language;
        const char* voice;
        const char* newGame;
        std::vector<std::string> walk;
    };
    const Case cases[] = {
        // The spoken lines play their own voice clips, so what is read is the hotspots and the option chosen.
        {"EN", "en", "New game", {"Drawer", "Mom", "Where is Dad?"}},
        {"KO", "ko", "새 게임", {"서랍", "엄마", "아빠는 어디 계세요?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Ranch s(c.language, VoicingChosen(c.language));
        ASSERT_TRUE(Vask::SelfVoicing::IsOn()) << "the stored choice holds in the next run";
        // On the way in: the intro menu's button that the autoplay tapped.
        ASSERT_FALSE(Texts(s.world).empty());
        EXPECT_EQ(Texts(s.world).front(), c.newGame);
        SpeechSynthesizer::Of(s.world).ClearSpoken();

        s.TapHotspot("Drawer");
        ASSERT_TRUE(s.RunUntil([&] { return BoolVariable(kKeyTaken); }, 1500));
        s.RunUntil([] { return false; }, 120);
        s.TapHotspot("Mom");
        ASSERT_TRUE(s.RunUntil([&] { return s.InConversation(); }, 1500));
        s.TapControl(kOptionSlot1);
        ASSERT_TRUE(s.RunUntil([&] { return Texts(s.world).size() >= c.walk.size() && s.InConversation(); }, 900));

        EXPECT_EQ(Texts(s.world), c.walk);
        for (const SpokenText& t : SpeechSynthesizer::Of(s.world).Spoken())
            EXPECT_EQ(t.language, c.voice) << t.text;
        EXPECT_EQ(s.log->Count(LogLevel::Error), 0u);
    }
}

TEST(SelfVoicingDemo, OffByDefaultNothingIsRead)
{
    Ranch s("EN");
    EXPECT_FALSE(Vask::SelfVoicing::IsOn());
    s.TapHotspot("Drawer");
    ASSERT_TRUE(s.RunUntil([&] { return BoolVariable(kKeyTaken); }, 1500));
    EXPECT_TRUE(SpeechSynthesizer::Of(s.world).Spoken().empty());
}

} // namespace
