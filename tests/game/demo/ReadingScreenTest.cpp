// The reading and voice screen of the demo's settings, used by taps: its choices are kept in the options
// profile and are there again when the game next starts.
#include "engine/speech/SpeechSynthesizer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Slider.h"
#include "framework/accessibility/ReadingAids.h"
#include "framework/accessibility/SelfVoicing.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuControls.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/Options.h"
#include "tests/game/demo/RanchSession.h"

#include <gtest/gtest.h>

using namespace DemoTest;

namespace {

constexpr int kReadingButton = 2310; // the settings screen's "Reading and voice" button
constexpr int kReadAloud = 2342;
constexpr int kAlwaysSubtitles = 2343;
constexpr int kTextSize = 2345;
constexpr int kLineTime = 2347;

struct ReadingScreen : Ranch {
    using Ranch::Ranch;
    bool MenuOn(const std::string& title)
    {
        Vask::Menu* m = Vask::KickStarter::playerMenus()->GetMenuWithName(title);
        return m && m->IsOn() && !m->IsFading();
    }
    /// Taps a control at a fraction of its width, at half its height.
    void TapAcross(int constantID, float fraction)
    {
        Object* control = Vask::ConstantID::FindObject(constantID);
        ASSERT_NE(control, nullptr) << constantID;
        const Rect r = control->GetComponent<UI::RectTransform>()->GetScreenRect();
        auto script = std::make_shared<InputScript>();
        ASSERT_TRUE(script->Parse("1 tap " + std::to_string(r.x + r.width * fraction) + " " + std::to_string(r.y + r.height / 2) + "\n", "tap"));
        InputSystem::Install(world).PlayScript(script);
        RunUntil([] { return false; }, 10);
    }
    std::string Shown(int constantID)
    {
        Object* control = Vask::ConstantID::FindObject(constantID);
        UI::Text* text = control ? control->GetComponentInChildren<UI::Text>() : nullptr;
        return text ? text->text : "";
    }
    void OpenReadingScreen()
    {
        // A new game's opening list plays first (its lines held by any minimum line time); the settings take
        // taps once it is over.
        ASSERT_TRUE(RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 6000))
            << Scene() << " " << static_cast<int>(Vask::KickStarter::stateHandler()->gameState());
        Object* gear = world.Find("SettingsButton");
        ASSERT_NE(gear, nullptr);
        const Rect r = gear->GetComponent<UI::RectTransform>()->GetScreenRect();
        auto script = std::make_shared<InputScript>();
        ASSERT_TRUE(script->Parse("1 tap " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2) + "\n", "tap"));
        InputSystem::Install(world).PlayScript(script);
        ASSERT_TRUE(RunUntil([&] { return MenuOn("InGameSettingsUI"); }, 120));
        TapAcross(kReadingButton, 0.5f);
        ASSERT_TRUE(RunUntil([&] { return MenuOn("ReadingUI"); }, 120));
    }
};

TEST(ReadingScreenDemo, TapsSetEachChoiceAndTheNextStartRestoresThem)
{
    struct Case {
        const char* language;
        const char* readAloudOff;
        const char* readAloudOn;
        const char* subtitlesOn;
        const char* textSizeRead, *lineTimeRead; ///< the sliders as read out after the taps set them
    };
    for (const Case& c : {Case{"EN", "Read aloud: Off", "Read aloud: On", "Always show subtitles: On", "Text size 200", "Line time 3"},
                          Case{"KO", "소리 내어 읽기: 꺼짐", "소리 내어 읽기: 켜짐", "자막 항상 보기: 켜짐", "글자 크기 200", "대사 최소 시간 3"}}) {
        SCOPED_TRACE(c.language);
        auto files = std::make_shared<MemoryFileSystem>();
        {
            ReadingScreen s(c.language, files);
            s.OpenReadingScreen();
            EXPECT_EQ(s.Shown(kReadAloud), c.readAloudOff);
            s.TapAcross(kReadAloud, 0.5f);
            EXPECT_TRUE(Vask::SelfVoicing::IsOn());
            EXPECT_EQ(s.Shown(kReadAloud), c.readAloudOn);
            s.TapAcross(kAlwaysSubtitles, 0.5f);
            EXPECT_TRUE(Vask::ReadingAids::AlwaysShowSubtitles());
            EXPECT_EQ(s.Shown(kAlwaysSubtitles), c.subtitlesOn);
            // Sliders snap to their steps: text size 100..200 in fives of 25, line time 0..5 s by seconds.
            s.TapAcross(kTextSize, 0.97f);
            EXPECT_EQ(Vask::ReadingAids::TextSize(), 200);
            s.TapAcross(kLineTime, 0.62f);
            EXPECT_FLOAT_EQ(Vask::ReadingAids::MinLineTime(), 3.0f);
            // With reading aloud on, the controls tapped after it were read out.
            std::vector<std::string> read;
            for (const SpokenText& t : SpeechSynthesizer::Of(s.world).Spoken())
                read.push_back(t.text);
            EXPECT_NE(std::find(read.begin(), read.end(), c.subtitlesOn), read.end());
            // A slider is read with the value it was set to.
            EXPECT_NE(std::find(read.begin(), read.end(), c.textSizeRead), read.end());
            EXPECT_NE(std::find(read.begin(), read.end(), c.lineTimeRead), read.end());
        }
        // The next start, from the same stored options.
        ReadingScreen again(c.language, files);
        EXPECT_TRUE(Vask::SelfVoicing::IsOn());
        EXPECT_TRUE(Vask::ReadingAids::AlwaysShowSubtitles());
        EXPECT_EQ(Vask::ReadingAids::TextSize(), 200);
        EXPECT_FLOAT_EQ(Vask::ReadingAids::MinLineTime(), 3.0f);
        again.OpenReadingScreen();
        EXPECT_EQ(again.Shown(kReadAloud), c.readAloudOn);
        // Back to the settings screen.
        again.TapAcross(2348, 0.5f);
        EXPECT_TRUE(again.RunUntil([&] { return again.MenuOn("InGameSettingsUI"); }, 120));
    }
}

TEST(ReadingScreenDemo, ADraggedSliderIsReadWhenTouchedAndWhenLetGoNotInBetween)
{
    constexpr int kMusicSlider = 2301;
    for (const char* language : {"EN", "KO"}) {
        SCOPED_TRACE(language);
        const std::string name = std::string(language) == "KO" ? "음악" : "Music";
        ReadingScreen s(language);
        s.OpenReadingScreen();
        s.TapAcross(kReadAloud, 0.5f);
        ASSERT_TRUE(Vask::SelfVoicing::IsOn());
        s.TapAcross(2348, 0.5f); // back to the settings screen
        ASSERT_TRUE(s.RunUntil([&] { return s.MenuOn("InGameSettingsUI"); }, 120));
        s.RunUntil([] { return false; }, 10);
        SpeechSynthesizer::Of(s.world).ClearSpoken();

        // A finger down near the slider's left end, drawn to 80 % of it over twenty frames, then lifted.
        Object* slider = Vask::ConstantID::FindObject(kMusicSlider);
        ASSERT_NE(slider, nullptr);
        const Rect r = slider->GetComponent<UI::RectTransform>()->GetScreenRect();
        const float y = r.y + r.height / 2;
        std::string drag = "1 touchdown 0 " + std::to_string(r.x + r.width * 0.2f) + " " + std::to_string(y) + "\n";
        for (int i = 1; i <= 20; ++i)
            drag += std::to_string(1 + i) + " touchmove 0 " + std::to_string(r.x + r.width * (0.2f + 0.03f * i)) + " " + std::to_string(y) + "\n";
        drag += "23 touchup 0 " + std::to_string(r.x + r.width * 0.8f) + " " + std::to_string(y) + "\n";
        auto script = std::make_shared<InputScript>();
        ASSERT_TRUE(script->Parse(drag, "drag"));
        InputSystem::Install(s.world).PlayScript(script);
        s.RunUntil([] { return false; }, 40);

        std::vector<std::string> read;
        for (const SpokenText& t : SpeechSynthesizer::Of(s.world).Spoken())
            read.push_back(t.text);
        const int volume = static_cast<int>(std::lround(Vask::Options::GetMusicVolume() * 100));
        EXPECT_NEAR(volume, 80, 2) << "the slider follows the finger";
        ASSERT_EQ(read.size(), 2u) << "the touch and the let-go, nothing for the values passed";
        EXPECT_EQ(read.front().rfind(name + " ", 0), 0u) << read.front();
        EXPECT_EQ(read.back(), name + " " + std::to_string(volume) + "%");
    }
}

} // namespace
