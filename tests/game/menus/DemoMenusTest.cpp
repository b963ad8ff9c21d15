// The demo's framework menus, driven by scripted taps and keys through the shipped content and start-up:
// pause, save into a slot, load it back, resume; subtitles while someone speaks; conversation options by tap.
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/KickStarter.h"
#include "framework/core/GameState.h"
#include "framework/core/StateHandler.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/Speech.h"
#include "framework/characters/Char.h"
#include "framework/interaction/Hotspot.h"
#include "framework/save/Options.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuLists.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/SaveSystem.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "tests/game/demo/DemoSession.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;
using Vask::GameState;
using Vask::KickStarter;

namespace {

using DemoTest::kFrame;

/// The product started as the player starts it, played through its own opening script to the ranch.
struct DemoSession : DemoTest::Session {
    explicit DemoSession(const std::string& language = "EN") : Session(std::make_shared<MemoryFileSystem>(), language) {}
    void Run(int frames) { RunUntil([] { return false; }, frames); }
    /// Reaches the ranch with the opening over and the game in play.
    void ToRanchInPlay()
    {
        ASSERT_TRUE(RunUntil([&] { return Scene() == "Ranch"; }, 2400)) << Scene();
        ASSERT_TRUE(RunUntil([&] { return State() == GameState::Normal; }, 1200));
        Run(10);
    }
    GameState State() { return KickStarter::stateHandler()->gameState(); }
    Vask::Menu& Menu(const std::string& title)
    {
        Vask::Menu* m = KickStarter::playerMenus()->GetMenuWithName(title);
        EXPECT_NE(m, nullptr) << title;
        return *m;
    }
    void Key(KeyCode key)
    {
        InputSystem* input = InputSystem::Current();
        input->Push(InputEvent{.kind = InputEventKind::KeyDown, .key = key});
        world.Step(kFrame);
        input->Push(InputEvent{.kind = InputEventKind::KeyUp, .key = key});
        world.Step(kFrame);
    }
    /// A finger down and up on a screen point (pixels, origin bottom left).
    void Tap(Vec2 at)
    {
        InputSystem* input = InputSystem::Current();
        input->Push(InputEvent{.kind = InputEventKind::TouchBegin, .position = at});
        world.Step(kFrame);
        input->Push(InputEvent{.kind = InputEventKind::TouchEnd, .position = at});
        world.Step(kFrame);
    }
    /// Taps the centre of the control that an element's slot is linked to.
    void TapElement(const std::string& menu, const std::string& element, int slot = 0)
    {
        Vask::MenuElement* e = Menu(menu).GetElementWithName(element);
        ASSERT_NE(e, nullptr) << element;
        Vask::UISlot* ui = e->GetUISlot(slot);
        ASSERT_NE(ui, nullptr) << element << " slot " << slot;
        ASSERT_NE(ui->GetObject(), nullptr);
        auto* rt = ui->GetObject()->GetComponent<UI::RectTransform>();
        ASSERT_NE(rt, nullptr);
        Rect r = rt->GetScreenRect();
        Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    /// The text a linked label or button shows.
    std::string Shown(const std::string& menu, const std::string& element, int slot = 0)
    {
        Vask::MenuElement* e = Menu(menu).GetElementWithName(element);
        Vask::UISlot* ui = e ? e->GetUISlot(slot) : nullptr;
        return ui && ui->uiText ? ui->uiText->text : "<no text>";
    }
};

} // namespace

TEST(DemoMenus, EscapeOpensPauseWhichPausesAndResumes)
{
    DemoSession s;
    s.ToRanchInPlay();
    s.Key(KeyCode::Escape);
    Vask::Menu& pause = s.Menu("Pause");
    EXPECT_TRUE(pause.IsEnabled());
    EXPECT_EQ(s.State(), GameState::Paused);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    s.Run(30);
    EXPECT_TRUE(pause.IsVisible());
    EXPECT_EQ(s.Shown("Pause", "SaveButton"), "Save");
    s.TapElement("Pause", "Resume");
    s.Run(30);
    EXPECT_FALSE(pause.IsEnabled());
    EXPECT_EQ(s.State(), GameState::Normal);
    EXPECT_GT(Time::TimeScale(), 0.0f);
}

TEST(DemoMenus, SaveIntoANewSlotThenLoadItBackByTapping)
{
    DemoSession s;
    s.ToRanchInPlay();
    // 1. Pause, then the Save menu through its button
    s.Key(KeyCode::Escape);
    s.Run(20);
    s.TapElement("Pause", "SaveButton");
    ASSERT_TRUE(s.RunUntil([&] { return s.Menu("Save").IsVisible(); }, 120));
    EXPECT_FALSE(s.Menu("Pause").IsEnabled());
    EXPECT_EQ(s.State(), GameState::Paused);
    auto* list = static_cast<Vask::MenuSavesList*>(s.Menu("Save").GetElementWithName("SavesList"));
    ASSERT_NE(list, nullptr);
    // The autosave is listed, and after it the offer of a new save.
    ASSERT_EQ(list->numSlots, 2);
    EXPECT_EQ(s.Shown("Save", "SavesList", 1), "New save");

    // 2. A new save; the menu closes itself when it is written
    Vask::GVar* apples = Vask::GlobalVariables::GetVariableByLabel("Ranch_ApplesPicked");
    ASSERT_NE(apples, nullptr);
    apples->SetValue(4);
    s.TapElement("Save", "SavesList", 1);
    ASSERT_TRUE(s.RunUntil([&] { return !s.Menu("Save").IsEnabled(); }, 120));
    EXPECT_EQ(s.State(), GameState::Normal);
    EXPECT_TRUE(s.fs->Exists(FileSystem::Join(s.fs->PersistentDataPath(), "Storyloom_1.savj")));

    // 3. Play on, then load the save from the Load menu
    apples->SetValue(9);
    s.Key(KeyCode::Escape);
    s.Run(20);
    s.TapElement("Pause", "LoadButton");
    ASSERT_TRUE(s.RunUntil([&] { return s.Menu("Load").IsVisible(); }, 120));
    auto* loads = static_cast<Vask::MenuSavesList*>(s.Menu("Load").GetElementWithName("SavesList"));
    ASSERT_EQ(loads->numSlots, 2);
    EXPECT_NE(s.Shown("Load", "SavesList", 1), "New save");
    s.TapElement("Load", "SavesList", 1);
    ASSERT_TRUE(s.RunUntil([&] { return !s.Menu("Load").IsEnabled() && s.State() == GameState::Normal && s.Scene() == "Ranch"; }, 600));
    s.Run(30);
    EXPECT_EQ(Vask::GlobalVariables::GetVariableByLabel("Ranch_ApplesPicked")->IntegerValue(), 4);
    EXPECT_GT(Time::TimeScale(), 0.0f);
    EXPECT_EQ(s.log->Count(LogLevel::Error), 0u);
}

TEST(DemoMenus, ASaveMadeBehindThePauseMenuLoadsBackPausedAndResumable)
{
    DemoSession s;
    s.ToRanchInPlay();
    // 1. A save written while the pause menu is open records the menu as on
    s.Key(KeyCode::Escape);
    s.Run(20);
    ASSERT_EQ(s.State(), GameState::Paused);
    KickStarter::saveSystem()->SaveGame(1);
    ASSERT_TRUE(s.fs->Exists(FileSystem::Join(s.fs->PersistentDataPath(), "Storyloom_1.savj")));
    s.TapElement("Pause", "Resume");
    ASSERT_TRUE(s.RunUntil([&] { return s.State() == GameState::Normal; }, 120));

    // 2. Loading it brings the pause back with the game stopped, and the menu takes taps again
    s.Key(KeyCode::Escape);
    s.Run(20);
    s.TapElement("Pause", "LoadButton");
    ASSERT_TRUE(s.RunUntil([&] { return s.Menu("Load").IsVisible(); }, 120));
    s.TapElement("Load", "SavesList", 1);
    ASSERT_TRUE(s.RunUntil([&] { return !s.Menu("Load").IsEnabled() && s.Menu("Pause").IsOn(); }, 600));
    ASSERT_TRUE(s.RunUntil([&] { return s.State() == GameState::Paused; }, 600)) << Vask::GameStateName(s.State());
    EXPECT_TRUE(s.Menu("Pause").IsClickable());
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    // 3. Resume returns to play
    s.TapElement("Pause", "Resume");
    ASSERT_TRUE(s.RunUntil([&] { return s.State() == GameState::Normal; }, 120)) << Vask::GameStateName(s.State());
    EXPECT_GT(Time::TimeScale(), 0.0f);
    EXPECT_EQ(s.log->Count(LogLevel::Error), 0u);
}

namespace {

/// Pixels of the last frame inside a control's rectangle whose brightness (r + g + b) passes the test.
int CountPixels(const Bitmap& frame, const Rect& screenRect, bool (*test)(int brightness))
{
    int n = 0;
    for (int y = static_cast<int>(screenRect.y); y < static_cast<int>(screenRect.y + screenRect.height); ++y)
        for (int x = static_cast<int>(screenRect.x); x < static_cast<int>(screenRect.x + screenRect.width); ++x) {
            Rgba8 p = frame.At(x, frame.Height() - 1 - y);
            if (test(p.r + p.g + p.b))
                ++n;
        }
    return n;
}
/// Glyphs on the light buttons.
bool Dark(int brightness) { return brightness < 3 * 110; }
/// The buttons' own colour.
bool Light(int brightness) { return brightness > 3 * 180; }
int DarkPixels(const Bitmap& frame, const Rect& r) { return CountPixels(frame, r, Dark); }

Rect ControlRect(DemoSession& s, const std::string& menu, const std::string& element, int slot = 0)
{
    Vask::UISlot* ui = s.Menu(menu).GetElementWithName(element)->GetUISlot(slot);
    return ui->GetObject()->GetComponent<UI::RectTransform>()->GetScreenRect();
}

} // namespace

TEST(DemoMenus, PauseAndSaveMenusAreDrawnWithTheirTextInEachLanguage)
{
    struct Case {
        const char* language;
        const char* save;
        const char* heading;
        const char* newSave;
    };
    for (const Case& c : {Case{"EN", "Save", "Paused", "New save"}, Case{"KO", "저장", "일시 정지", "새로 저장"}}) {
        SCOPED_TRACE(c.language);
        DemoSession s(c.language);
        s.ToRanchInPlay();
        Renderer* r = s.world.GetSystem<Renderer>();
        r->rasterize = true;
        s.Key(KeyCode::Escape);
        ASSERT_TRUE(s.RunUntil([&] { return s.Menu("Pause").IsVisible(); }, 60));
        s.Run(2);
        EXPECT_EQ(s.Shown("Pause", "Heading"), c.heading);
        EXPECT_EQ(s.Shown("Pause", "SaveButton"), c.save);
        // Each button shows its label: dark glyphs on the light button.
        for (const char* button : {"SaveButton", "LoadButton", "Resume", "Title"})
            EXPECT_GT(DarkPixels(r->FrameImage(), ControlRect(s, "Pause", button)), 150) << button;

        s.TapElement("Pause", "SaveButton");
        ASSERT_TRUE(s.RunUntil([&] { return s.Menu("Save").IsVisible(); }, 120));
        s.Run(2);
        EXPECT_EQ(s.Shown("Save", "SavesList", 1), c.newSave);
        EXPECT_GT(DarkPixels(r->FrameImage(), ControlRect(s, "Save", "SavesList", 0)), 150);
        EXPECT_GT(DarkPixels(r->FrameImage(), ControlRect(s, "Save", "SavesList", 1)), 150);
        // Unused slots are hidden: their place shows the panel, with no button.
        EXPECT_EQ(CountPixels(r->FrameImage(), ControlRect(s, "Save", "SavesList", 3), Light), 0);
        EXPECT_GT(CountPixels(r->FrameImage(), ControlRect(s, "Save", "SavesList", 1), Light), 1000);
    }
}

TEST(DemoMenus, SubtitlesShowTheLineWhileItPlays)
{
    DemoSession s;
    s.ToRanchInPlay();
    Vask::Dialog* dialog = KickStarter::dialog();
    ASSERT_NE(dialog, nullptr);
    auto line = dialog->StartDialog(nullptr, "The wind smells of hay.", false);
    s.Run(20);
    Vask::Menu& subtitles = s.Menu("Subtitles");
    EXPECT_TRUE(subtitles.IsVisible());
    EXPECT_EQ(s.Shown("Subtitles", "Line"), "The wind smells of hay.");
    EXPECT_EQ(s.Shown("Subtitles", "Speaker"), "");
    // Narration has no speaker to stand above.
    EXPECT_FALSE(s.Menu("CharacterAboveSubtitlesUI").IsEnabled());
    EXPECT_TRUE(KickStarter::playerMenus()->dupSpeechMenus.empty());
    ASSERT_TRUE(s.RunUntil([&] { return !line->isAlive; }, 600));
    ASSERT_TRUE(s.RunUntil([&] { return !subtitles.IsEnabled(); }, 60));
}

TEST(DemoMenus, MomSpeaksWithSubtitlesAndHerConversationIsChosenByTapping)
{
    struct Case {
        const char* language;
        const char* greeting;
        const char* first;
        const char* rope;
    };
    for (const Case& c : {Case{"EN", "Hello, sweetie. What is it?", "Where is Dad?", "Can I play skipping rope?"},
                          Case{"KO", "응, 우리 딸. 무슨 일이니?", "아빠는 어디 계세요?", "줄넘기 해도 돼요?"}}) {
        SCOPED_TRACE(c.language);
        DemoSession s(c.language);
        s.ToRanchInPlay();
        Vask::Hotspot* mom = s.world.Find("Mom")->GetComponent<Vask::Hotspot>();
        ASSERT_NE(mom, nullptr);
        Vec2 at = Vask::WorldToScreen(mom->GetIconPosition());
        ASSERT_LT(at.x, 1260.0f);
        s.Tap(at);

        // 1. Mom's greeting shows in the subtitles, with her name
        ASSERT_TRUE(s.RunUntil([&] { return s.Menu("Subtitles").IsVisible(); }, 900));
        Vask::Char* momCharacter = s.world.Find("Mom")->GetComponent<Vask::Char>();
        EXPECT_EQ(s.Shown("Subtitles", "Speaker"), momCharacter->GetName(Vask::Options::GetLanguage()));
        EXPECT_FALSE(s.Shown("Subtitles", "Speaker").empty());
        ASSERT_TRUE(s.RunUntil([&] { return s.Shown("Subtitles", "Line") == c.greeting; }, 300));
        // 2. The conversation's options, the second one still hidden
        ASSERT_TRUE(s.RunUntil([&] { return s.Menu("Conversation").IsVisible(); }, 1200));
        EXPECT_EQ(s.State(), GameState::DialogOptions);
        auto* options = s.Menu("Conversation").GetElementWithName("Options");
        ASSERT_EQ(options->GetNumSlots(), 2);
        EXPECT_EQ(s.Shown("Conversation", "Options", 0), c.first);
        s.TapElement("Conversation", "Options", 0);
        // 3. Mom answers; back in the conversation the rope question is offered
        ASSERT_TRUE(s.RunUntil([&] { return !s.Menu("Conversation").IsEnabled(); }, 120));
        ASSERT_TRUE(s.RunUntil([&] { return s.Menu("Conversation").IsVisible() && options->GetNumSlots() == 3; }, 1800));
        EXPECT_EQ(s.Shown("Conversation", "Options", 1), c.rope);
        s.TapElement("Conversation", "Options", 1);
        ASSERT_TRUE(s.RunUntil([&] { return DemoTest::BoolVariable(14); }, 600)); // Mom_AskedRope
        // 4. Bye ends it
        ASSERT_TRUE(s.RunUntil([&] { return s.Menu("Conversation").IsVisible(); }, 1800));
        s.TapElement("Conversation", "Options", 2);
        ASSERT_TRUE(s.RunUntil([&] { return s.State() == GameState::Normal && !s.Menu("Conversation").IsEnabled(); }, 1800));
        EXPECT_EQ(s.log->Count(LogLevel::Error), 0u);
    }
}
