// Self-voicing played through the shipped demo: what the player taps and the unvoiced subtitles are read
// aloud in the current language; headless runs keep the record of what would have been spoken.
#include "engine/speech/SpeechSynthesizer.h"
#include "framework/accessibility/SelfVoicing.h"
#include "tests/game/demo/RanchSession.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "framework/interaction/InteractionSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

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

TEST(SelfVoicingDemo, HoldingTheFinderReadsTheRevealedNamesFromLeftToRight)
{
    // The Ranch's hotspot names (the speech asset's lines 201 to 207).
    const std::map<std::string, std::pair<std::string, std::string>> names = {
        {"Drawer", {"Drawer", "서랍"}},          {"BarnDoor", {"Barn door", "헛간 문"}},  {"Frame", {"Picture frame", "액자"}},
        {"AppleTree", {"Apple tree", "사과나무"}}, {"Mom", {"Mom", "엄마"}},               {"Girls", {"Girls", "여자아이들"}},
        {"PathToReeds", {"Path to the reeds", "갈대밭 가는 길"}},
    };
    for (const char* language : {"EN", "KO"}) {
        SCOPED_TRACE(language);
        const bool korean = std::string(language) == "KO";
        Ranch s(language, VoicingChosen(language));
        ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 2400));
        s.RunUntil([] { return false; }, 30);

        // What the reveal names: the hotspots in view, in the order they stand across the screen.
        std::vector<std::pair<float, std::string>> inView;
        for (const auto& [object, name] : names) {
            const Vec2 at = Vask::WorldToScreen(s.world.Find(object)->transform.GetPosition());
            if (at.x >= 0 && at.y >= 0 && at.x <= Screen::Width() && at.y <= Screen::Height())
                inView.emplace_back(at.x, korean ? name.second : name.first);
        }
        std::sort(inView.begin(), inView.end());
        ASSERT_GE(inView.size(), 3u);
        std::string sentence;
        for (const auto& [x, name] : inView)
            sentence += (sentence.empty() ? "" : ", ") + name;

        SpeechSynthesizer::Of(s.world).ClearSpoken();
        Object* finder = s.world.Find("GameShell/HUD/SafePanel/FinderButton");
        ASSERT_NE(finder, nullptr);
        const Rect r = finder->GetComponent<UI::RectTransform>()->GetScreenRect();
        auto script = std::make_shared<InputScript>();
        ASSERT_TRUE(script->Parse("1 touchdown 0 " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2) + "\n", "finder"));
        InputSystem::Install(s.world).PlayScript(script);
        s.RunUntil([] { return false; }, 5);
        EXPECT_EQ(Texts(s.world), std::vector<std::string>{sentence});
        for (const SpokenText& t : SpeechSynthesizer::Of(s.world).Spoken())
            EXPECT_EQ(t.language, korean ? "ko" : "en");
    }
}

} // namespace
