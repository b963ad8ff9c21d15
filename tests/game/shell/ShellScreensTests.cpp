// The game's screens on the shipped demo, worked by taps through the real input and menus: the title and
// intro menu, the settings, the journal book with its hints, the HUD drawer, the skip button and speed-up.
#include "../minigames/MinigameSession.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/AdvGame.h"
#include "framework/audio/Sound.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuOtherKinds.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/Options.h"
#include "game/ads/CustomAdsManager.h"
#include "game/ads/FakeAdService.h"
#include "game/journal/CustomJournalPageUI.h"
#include "game/journal/JournalController.h"
#include "game/journal/JournalUI.h"
#include "game/shell/CustomGameController.h"
#include "game/shell/InGameUI.h"
#include "game/shell/InventoryUI.h"
#include "game/shell/TitleScreens.h"

#include <gtest/gtest.h>

using MinigameTest::Session;

namespace {

Vask::Menu* MenuNamed(const std::string& title)
{
    Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus();
    return menus ? menus->GetMenuWithName(title) : nullptr;
}

bool IsOn(const std::string& title)
{
    Vask::Menu* m = MenuNamed(title);
    return m && m->IsEnabled() && !m->IsFadingOut();
}

/// The screen point at the centre of a control (screen pixels, origin bottom-left).
Engine::Vec2 CentreOf(Engine::Object* control)
{
    EXPECT_NE(control, nullptr);
    auto* rect = control ? control->GetComponent<Engine::UI::RectTransform>() : nullptr;
    EXPECT_NE(rect, nullptr);
    Engine::Rect r = rect ? rect->GetScreenRect() : Engine::Rect{};
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void TapOn(Session& s, Engine::Object* control)
{
    Engine::Vec2 at = CentreOf(control);
    s.Tap(at.x, at.y);
    s.Step(2);
}

Engine::Object* Control(const std::string& path)
{
    Engine::World* world = Engine::World::Current();
    Engine::Object* o = world ? world->Find(path) : nullptr;
    EXPECT_NE(o, nullptr) << path;
    return o;
}

void Reveal(Session& s, int pageID)
{
    auto list = s.world.GetResources().Load<Vask::ActionListAsset>("actionlists/RevealPage");
    ASSERT_NE(list, nullptr);
    Vask::AdvGame::RunActionListAsset(list, 0, pageID);
    s.Step(2);
}

/// Steps past the Ranch's own start-up cutscene.
void UntilGameplay(Session& s)
{
    ASSERT_TRUE(s.RunUntil([] {
        Vask::StateHandler* sh = Vask::KickStarter::stateHandler();
        return sh && sh->gameState() == Vask::GameState::Normal;
    }, 60 * 10));
    s.Step(2);
}

std::string LabelOf(const std::string& path)
{
    Engine::Object* o = Control(path);
    Engine::UI::Text* t = o ? o->GetComponentInChildren<Engine::UI::Text>(true) : nullptr;
    return t ? t->text : "";
}

} // namespace

TEST(TitleScreens, TwoTapsOpenTheIntroMenuAndNewGameLeadsToTheRanch)
{
    Session s("Intro");
    s.Step(2);
    ASSERT_TRUE(IsOn("TitleUI"));
    EXPECT_FALSE(IsOn("IntroMenuUI"));
    EXPECT_FALSE(IsOn("Inventory"));
    Engine::AudioSource* music = Control("TitleMusic")->GetComponent<Engine::AudioSource>();
    EXPECT_TRUE(music->IsPlaying());
    Engine::Animator* prompt = Control("TitleCanvas(Clone)/Content/Prompt")->GetComponent<Engine::Animator>();
    EXPECT_FALSE(prompt->GetBool("Blink"));
    s.Step(60 * 5);
    EXPECT_TRUE(prompt->GetBool("Blink"));

    // First tap: the title restarts, its music stops and the prompt blinks; the menu waits for the second.
    TapOn(s, Control("TitleCanvas(Clone)/Content/TapArea"));
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(prompt->GetBool("Blink"));
    EXPECT_FALSE(IsOn("IntroMenuUI"));
    TapOn(s, Control("TitleCanvas(Clone)/Content/TapArea"));
    EXPECT_TRUE(IsOn("IntroMenuUI"));
    EXPECT_FALSE(IsOn("TitleUI"));
    EXPECT_FALSE(prompt->GetBool("Blink"));

    s.Step(30);
    TapOn(s, Control("IntroMenuCanvas(Clone)/MenuPanel/NewGame"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Prologue"; }, 120));
    EXPECT_FALSE(IsOn("IntroMenuUI"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ranch"; }, 60 * 8));
    EXPECT_TRUE(IsOn("Inventory"));
}

TEST(TitleScreens, TheLanguageButtonSwitchesEveryTextAndTheLogo)
{
    Session s("Intro");
    s.Step(2);
    TapOn(s, Control("TitleCanvas(Clone)/Content/TapArea"));
    TapOn(s, Control("TitleCanvas(Clone)/Content/TapArea"));
    s.Step(30);
    IntroMenuUI* menu = s.world.FindObjectOfType<IntroMenuUI>();
    ASSERT_NE(menu, nullptr);
    const std::string panel = "IntroMenuCanvas(Clone)/MenuPanel/";
    struct Expected {
        int language;
        const char* logo;
        std::vector<std::string> labels;
    };
    for (const Expected& e : {Expected{1, "art/logo_korean", {"새 게임", "이어하기", "설정", "English"}},
                              Expected{0, "art/logo_eng", {"New game", "Continue", "Settings", "한국어"}}}) {
        SCOPED_TRACE(e.language);
        TapOn(s, Control(panel + "Language"));
        EXPECT_EQ(Vask::Options::GetLanguage(), e.language);
        EXPECT_EQ(menu->logoImage->sprite, Engine::Sprite::Find(s.world.GetResources(), e.logo));
        EXPECT_EQ((std::vector<std::string>{LabelOf(panel + "NewGame"), LabelOf(panel + "Continue"), LabelOf(panel + "Settings"),
                                            LabelOf(panel + "Language")}),
                  e.labels);
    }
}

TEST(Settings, SlidersSetTheHeardVolumeAndAreStored)
{
    Session s("Ranch");
    UntilGameplay(s);
    TapOn(s, Control("GameShell/HUD/SafePanel/SettingsButton"));
    ASSERT_TRUE(IsOn("InGameSettingsUI"));
    s.Step(20);
    Engine::Object* slider = Control("InGameSettingsCanvas(Clone)/Panel/MusicSlider");
    auto* rect = slider->GetComponent<Engine::UI::RectTransform>();
    Engine::Rect r = rect->GetScreenRect();
    // A tap at a quarter of the bar sets the music volume to a quarter, and letting go plays the test music.
    s.Tap(r.x + r.width * 0.25f, r.y + r.height / 2);
    s.Step(2);
    EXPECT_NEAR(Vask::Options::GetMusicVolume(), 0.25f, 0.03f);
    Engine::AudioSource* test = slider->GetComponent<Engine::AudioSource>();
    EXPECT_TRUE(test->IsPlaying());
    EXPECT_NEAR(test->GetHeardVolume(), Vask::Options::GetMusicVolume(), 0.03f);
    EXPECT_TRUE(s.log->Contains("BGMTEST", Engine::LogLevel::Info));
    // Stored: the options record read back from the key-value store holds the new volume.
    EXPECT_FLOAT_EQ(Vask::Options::LoadPrefsFromID(Vask::Options::GetActiveProfileID(), false, false).musicVolume, Vask::Options::GetMusicVolume());

    TapOn(s, Control("InGameSettingsCanvas(Clone)/Panel/CloseButton"));
    s.Step(20);
    EXPECT_FALSE(IsOn("InGameSettingsUI"));
}

TEST(JournalBook, SpreadsTurnByTwoWithinTheirLimits)
{
    Session s("Ranch");
    UntilGameplay(s);
    for (int page : {20, 10, 30, 40, 50})
        Reveal(s, page);
    TapOn(s, Control("InventoryCanvas(Clone)/Bar/OpenJournal"));
    ASSERT_TRUE(IsOn("JournalUI"));
    EXPECT_TRUE(Vask::KickStarter::stateHandler()->MovementIsOff());
    JournalUI* book = JournalUI::instance;
    ASSERT_NE(book, nullptr);
    s.Step(20);
    struct Spread {
        int left;
        int leftPage;
        int rightPage;
        bool prev;
        bool next;
    };
    const std::string canvas = "JournalCanvas(Clone)/";
    for (const Spread& spread : {Spread{1, 20, 10, false, true}, Spread{3, 30, 40, true, true}, Spread{5, 50, 0, true, false}}) {
        SCOPED_TRACE(spread.left);
        EXPECT_EQ(book->currentLeftPageNum, spread.left);
        EXPECT_EQ(book->left ? book->left->id : 0, spread.leftPage);
        EXPECT_EQ(book->right ? book->right->id : 0, spread.rightPage);
        EXPECT_EQ(book->leftPageNumText->text, "-" + std::to_string(spread.left) + "-");
        EXPECT_EQ(book->rightPageNumText->text, "-" + std::to_string(spread.left + 1) + "-");
        EXPECT_EQ(book->prevButton->IsInteractable(), spread.prev);
        EXPECT_EQ(book->nextbutton->IsInteractable(), spread.next);
        EXPECT_EQ(static_cast<bool>(book->leftJournal), spread.leftPage != 0);
        EXPECT_EQ(static_cast<bool>(book->rightJournal), spread.rightPage != 0);
        if (spread.next)
            TapOn(s, Control(canvas + "NextButton"));
    }
    // Next is off at the last spread: a tap changes nothing.
    TapOn(s, Control(canvas + "NextButton"));
    EXPECT_EQ(book->currentLeftPageNum, 5);
    TapOn(s, Control(canvas + "PrevButton"));
    EXPECT_EQ(book->currentLeftPageNum, 3);

    // Closing the book hands movement back.
    TapOn(s, Control(canvas + "CloseButton"));
    s.Step(30);
    EXPECT_FALSE(IsOn("JournalUI"));
    EXPECT_FALSE(Vask::KickStarter::stateHandler()->MovementIsOff());
}

TEST(JournalBook, AHintIsRevealedAfterTheAdvertisement)
{
    Session s("Ranch");
    UntilGameplay(s);
    Reveal(s, 10);
    Reveal(s, 40);
    TapOn(s, Control("InventoryCanvas(Clone)/Bar/OpenJournal"));
    s.Step(20);
    JournalUI* book = JournalUI::instance;
    ASSERT_TRUE(book && book->rightJournal);
    Engine::UI::Button* leftHint = book->leftHintButton.Get();
    Engine::UI::Button* rightHint = book->rightHintButton.Get();
    // Page 10 is a plain page, page 40 a hint page with an advertisement ready.
    EXPECT_FALSE(leftHint->GetObject().ActiveSelf());
    ASSERT_TRUE(rightHint->GetObject().ActiveSelf());
    EXPECT_TRUE(rightHint->IsInteractable());
    auto* page = book->rightJournal->GetComponentInChildren<CustomJournalPageUI>(true);
    ASSERT_TRUE(page && !page->hintTextList.empty());
    EXPECT_FALSE(page->hintTextList[0]->IsEnabled());
    EXPECT_EQ(page->hintTextList[0]->text, "Move only between the shots.");

    CustomAdsManager::instance->counter = 4;
    TapOn(s, Control("JournalCanvas(Clone)/RightHintButton"));
    EXPECT_EQ(FakeAdService::Instance().Count("show"), 1);
    EXPECT_EQ(CustomAdsManager::instance->counter, 0);
    EXPECT_TRUE(JournalController::instance->GetJournalDataById(40)->hint);
    EXPECT_TRUE(page->hintTextList[0]->IsEnabled());
    EXPECT_FALSE(rightHint->IsInteractable());
}

TEST(JournalBook, NoAdvertisementMeansNoHint)
{
    Session s("Ranch", {}, {}, [](Engine::World&) { FakeAdService::Instance().loadOutcome = FakeAdService::LoadOutcome::Fails; });
    UntilGameplay(s);
    Reveal(s, 20);
    TapOn(s, Control("InventoryCanvas(Clone)/Bar/OpenJournal"));
    s.Step(20);
    JournalUI* book = JournalUI::instance;
    ASSERT_TRUE(book->leftHintButton->GetObject().ActiveSelf());
    EXPECT_FALSE(book->leftHintButton->IsInteractable());
    book->PressLeftHelpButton();
    EXPECT_FALSE(JournalController::instance->GetJournalDataById(20)->hint);
    EXPECT_EQ(FakeAdService::Instance().Count("show"), 0);
}

TEST(Drawer, ANewItemBadgesTheButtonAndTheDrawerOpensWithIt)
{
    Session s("Ranch");
    s.Step(5);
    Vask::StateHandler* state = Vask::KickStarter::stateHandler();
    InventoryUI* drawer = InventoryUI::instance;
    ASSERT_NE(drawer, nullptr);
    Engine::Object* open = Control("InventoryCanvas(Clone)/Bar/Open");
    // During the Ranch's opening cutscene the button does nothing.
    ASSERT_EQ(state->gameState(), Vask::GameState::Cutscene);
    TapOn(s, open);
    EXPECT_FALSE(drawer->state);
    UntilGameplay(s);

    Vask::KickStarter::runtimeInventory()->Add(0);
    s.Step(1);
    EXPECT_TRUE(drawer->inventoryIconAnim->GetBool("IsNew"));
    EXPECT_TRUE(s.log->Contains("PlayItemAquireAnim", Engine::LogLevel::Info));

    // Pressed: the drawer opens, the badge clears, and the press takes walking and interaction away until released.
    Engine::Vec2 at = CentreOf(open);
    s.input->Push(Engine::InputEvent{.kind = Engine::InputEventKind::TouchBegin, .position = at});
    s.Step(2);
    EXPECT_TRUE(drawer->state);
    EXPECT_TRUE(drawer->anim->GetBool("Open"));
    EXPECT_FALSE(drawer->inventoryIconAnim->GetBool("IsNew"));
    EXPECT_TRUE(state->MovementIsOff());
    EXPECT_FALSE(state->CanInteract());
    s.input->Push(Engine::InputEvent{.kind = Engine::InputEventKind::TouchEnd, .position = at});
    s.Step(2);
    EXPECT_FALSE(state->MovementIsOff());
    EXPECT_TRUE(state->CanInteract());
    auto* box = dynamic_cast<Vask::MenuInventoryBox*>(MenuNamed("Inventory")->GetElementWithName("InventoryBox"));
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->items.empty());
    ASSERT_NE(box->items[0], nullptr);
    EXPECT_EQ(box->items[0]->id, 0);

    // A cutscene closes the drawer by itself.
    TapOn(s, open);
    ASSERT_FALSE(drawer->state);
    TapOn(s, open);
    ASSERT_TRUE(drawer->state);
    state->StartCutscene();
    s.Step(2);
    EXPECT_FALSE(drawer->state);
}

TEST(Hud, TheSettingsButtonBecomesASkipButtonAfterTheCountdown)
{
    Session s("Ranch");
    s.Step(2);
    InGameUI* hud = InGameUI::instance;
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(Vask::KickStarter::stateHandler()->gameState(), Vask::GameState::Cutscene);
    // The Ranch's opening list sends this message to the HUD.
    Control("GameShell/HUD")->CallMethod("SkipCountdown", Engine::MethodArg::Float(1.0f));
    EXPECT_TRUE(hud->skipButtonRunning);
    s.Step(30);
    EXPECT_FALSE(hud->skipButtonReady);
    s.Step(35);
    EXPECT_TRUE(hud->skipButtonReady);
    EXPECT_FALSE(hud->skipButtonRunning);
    Engine::Object* button = Control("GameShell/HUD/SafePanel/SettingsButton");
    EXPECT_EQ(button->GetComponent<Engine::UI::Image>()->sprite, hud->skipButtonSprite);
    TapOn(s, button);
    ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 10));
    EXPECT_FALSE(IsOn("InGameSettingsUI"));
    s.Step(2);
    EXPECT_FALSE(hud->skipButtonReady);
    EXPECT_EQ(button->GetComponent<Engine::UI::Image>()->sprite, hud->settingButtonSprite);
}

TEST(Hud, ACutsceneEndingEarlyLeavesTheSettingsButton)
{
    Session s("Ranch");
    s.Step(2);
    InGameUI* hud = InGameUI::instance;
    Control("GameShell/HUD")->CallMethod("SkipCountdown", Engine::MethodArg::Float(30.0f));
    UntilGameplay(s);
    EXPECT_FALSE(hud->skipButtonRunning);
    EXPECT_FALSE(hud->skipButtonReady);
    EXPECT_TRUE(s.log->Contains("걸림", Engine::LogLevel::Info));
}

TEST(Hud, SpaceHeldRunsTimeFourTimesFasterInDebugMode)
{
    Session s("Ranch", {"TestProfile"});
    UntilGameplay(s);
    ASSERT_TRUE(CustomGameController::instance->debugMode);
    s.input->Push(Engine::InputEvent{.kind = Engine::InputEventKind::KeyDown, .key = Engine::KeyCode::Space});
    s.Step(3);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 4.0f);
    s.input->Push(Engine::InputEvent{.kind = Engine::InputEventKind::KeyUp, .key = Engine::KeyCode::Space});
    s.Step(3);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}
