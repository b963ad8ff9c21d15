// The game's screens on the shipped demo, worked by taps through the real input and menus: the title and
// intro menu, the settings, the journal book with its hints, the HUD drawer, the skip button and speed-up.
#include "../minigames/MinigameSession.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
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
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuOtherKinds.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/Options.h"
#include "framework/save/SaveSystem.h"
#include "game/actions/GameActions.h"
#include "game/ads/CustomAdsManager.h"
#include "game/ads/FakeAdService.h"
#include "game/journal/CustomJournalPageUI.h"
#include "game/journal/JournalController.h"
#include "game/journal/JournalUI.h"
#include "game/shell/ConsoleDebug.h"
#include "game/shell/CustomGameController.h"
#include "game/shell/InGameUI.h"
#include "game/shell/InventoryUI.h"
#include "game/shell/SettingsScreens.h"
#include "game/shell/TitleScreens.h"

#include <gtest/gtest.h>

using MinigameTest::Session;

namespace {

// Runs whole scenes frame by frame and checks what a player would notice after tapping. A test
// opens a Session on a scene, waits until the state it needs is reached, finds controls by their
// path in the world, taps their centres and reads the result from the menus, the game's
// singletons, the log or the fake advertisement service. Time is counted in frames, 60 to the
// second, so step counts double as durations. Tests that need free play in the Ranch must first
// wait out its opening cutscene, and menus get some frames to settle between opening and the next
// tap. The opened web addresses and the screen's safe area are set through static calls, so the
// tests that change them put them back.
Vask::Menu* MenuNamed(const std::string& title)
{
    Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus();
    return menus ? menus->GetMenuWithName(title) : nullptr;
}

// A menu that is fading out already counts as off, so a check right after closing need not wait
// for the fade. A title that matches no menu also gives false, so an expected false says nothing
// about whether the menu exists.
bool IsOn(const std::string& title)
{
    Vask::Menu* m = MenuNamed(title);
    return m && m->IsEnabled() && !m->IsFadingOut();
}

/// The screen point at the centre of a control (screen pixels, origin bottom-left).
Engine::Vec2 CentreOf(Engine::Object* control)
{
    // The expectations record a failure without stopping, so a missing control or rectangle falls
    // through to a default rectangle and the caller still gets a point back.
    EXPECT_NE(control, nullptr);
    auto* rect = control ? control->GetComponent<Engine::UI::RectTransform>() : nullptr;
    EXPECT_NE(rect, nullptr);
    Engine::Rect r = rect ? rect->GetScreenRect() : Engine::Rect{};
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The centre is worked out at the moment of the call, so a panel that is still moving is tapped
// where it stands now; callers step some frames first. The two frames afterwards let callers check
// the outcome straight away.
void TapOn(Session& s, Engine::Object* control)
{
    Engine::Vec2 at = CentreOf(control);
    s.Tap(at.x, at.y);
    s.Step(2);
}

// A path that finds nothing records a failure naming the path and returns null. Callers that use
// the result directly therefore depend on the path being right.
Engine::Object* Control(const std::string& path)
{
    Engine::World* world = Engine::World::Current();
    Engine::Object* o = world ? world->Find(path) : nullptr;
    EXPECT_NE(o, nullptr) << path;
    return o;
}

/// Reveals a page as the drawer does: the shipped list, then the journal button shown (the Ranch's
/// first visit hides it until then).
void Reveal(Session& s, int pageID)
{
    // A fatal assertion in a helper returns from the helper alone; the calling test carries on
    // with the failure recorded.
    auto list = s.world.GetResources().Load<Vask::ActionListAsset>("actionlists/RevealPage");
    ASSERT_NE(list, nullptr);
    // The page's number is handed over with the run, so the one shipped list serves whichever page
    // a test asks for.
    Vask::AdvGame::RunActionListAsset(list, 0, pageID);
    s.Step(2);
    // This second list is built in memory with a single action and then run through the same call
    // as the loaded one.
    auto show = std::make_shared<Vask::ActionListAsset>();
    auto button = std::make_shared<ChangeInventoryButtonStateAction>();
    button->uiType = ChangeInventoryButtonStateAction::UIType::JournalButton;
    button->state = true;
    show->actions.push_back(button);
    show->MarkActionsAsAssetFile();
    Vask::AdvGame::RunActionListAsset(show);
    s.Step(2);
}

/// Steps past the Ranch's own start-up cutscene.
void UntilGameplay(Session& s)
{
    // Polls for up to 2400 frames, 40 seconds of game time, and stops as soon as the state is
    // Normal. A state handler that does not exist yet counts as not ready instead of being
    // dereferenced.
    ASSERT_TRUE(s.RunUntil([] {
        Vask::StateHandler* sh = Vask::KickStarter::stateHandler();
        return sh && sh->gameState() == Vask::GameState::Normal;
    }, 60 * 40));
    s.Step(2);
}

// Reads the first text found on the control or below it. A missing control or text gives an empty
// string, which then shows up as a mismatch in the caller's comparison.
std::string LabelOf(const std::string& path)
{
    Engine::Object* o = Control(path);
    Engine::UI::Text* t = o ? o->GetComponentInChildren<Engine::UI::Text>(true) : nullptr;
    return t ? t->text : "";
}

} // namespace

// Follows the longest way in: title, intro menu, prologue, Ranch. The inventory menu must be off
// on the title and on once the Ranch is reached.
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
    // 300 frames without a touch make the prompt blink by itself. Before that it must be still,
    // which the check above pins down.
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

    // IsOn rules out a menu that is fading out but not one that is still coming in, so half a
    // second passes before its button is tapped.
    s.Step(30);
    TapOn(s, Control("IntroMenuCanvas(Clone)/MenuPanel/NewGame"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Prologue"; }, 120));
    EXPECT_FALSE(IsOn("IntroMenuUI"));
    // The prologue takes about six seconds, three lines of one second and a three-second wait, so
    // the limit of 480 frames leaves roughly two seconds to spare.
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ranch"; }, 60 * 8));
    EXPECT_TRUE(IsOn("Inventory"));
}

// The session starts without a save, so Continue has nothing to load. It must then take the same
// road as New Game, through the prologue to the Ranch, within the same limits.
TEST(TitleScreens, ContinueWithNothingSavedBeginsANewGameInsteadOfLeavingTheTitleEmpty)
{
    Session s("Intro");
    s.Step(2);
    TapOn(s, Control("TitleCanvas(Clone)/Content/TapArea"));
    TapOn(s, Control("TitleCanvas(Clone)/Content/TapArea"));
    ASSERT_TRUE(IsOn("IntroMenuUI"));
    s.Step(30);
    TapOn(s, Control("IntroMenuCanvas(Clone)/MenuPanel/Continue"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Prologue"; }, 120)) << s.Scene();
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
    // What one tap on the language button must lead to. The labels are listed in the order New
    // Game, Continue, Settings, Language, which is the order they are read back below.
    struct Expected {
        int language;
        const char* logo;
        std::vector<std::string> labels;
    };
    // The rows depend on their order, since the button toggles: a fresh session is in language 0,
    // the first tap goes to 1 and the second returns to 0. The button's own label names the
    // language it would switch to, so it reads English while the game is in Korean.
    for (const Expected& e : {Expected{1, "art/logo_korean", {"새 게임", "이어하기", "설정", "English"}},
                              Expected{0, "art/logo_eng", {"New game", "Continue", "Settings", "한국어"}}}) {
        SCOPED_TRACE(e.language);
        TapOn(s, Control(panel + "Language"));
        EXPECT_EQ(Vask::Options::GetLanguage(), e.language);
        // Compares the sprite itself with the one the resources give for that path, so a different
        // picture of the same size would not pass.
        EXPECT_EQ(menu->logoImage->sprite, Engine::Sprite::Find(s.world.GetResources(), e.logo));
        EXPECT_EQ((std::vector<std::string>{LabelOf(panel + "NewGame"), LabelOf(panel + "Continue"), LabelOf(panel + "Settings"),
                                            LabelOf(panel + "Language")}),
                  e.labels);
    }
}

TEST(Settings, TheHiddenDebugButtonTurnsTheConsoleOn)
{
    Session s("Ranch");
    UntilGameplay(s);
    // The argument true lets the search reach inactive objects; the console is expected to be
    // inactive at this point.
    ConsoleDebug* debug = s.world.FindObjectOfType<ConsoleDebug>(true);
    ASSERT_NE(debug, nullptr);
    EXPECT_FALSE(debug->GetObject().ActiveInHierarchy()) << "off in play";
    TapOn(s, Control("GameShell/HUD/SafePanel/SettingsButton"));
    ASSERT_TRUE(IsOn("InGameSettingsUI"));
    s.Step(20);
    TapOn(s, Control("InGameSettingsCanvas(Clone)/Panel/DebugButton"));
    s.Step(2);
    EXPECT_TRUE(debug->GetObject().ActiveInHierarchy());
    // From then on it keeps the game's log lines.
    Engine::Log::Warning("debug console check");
    s.Step(2);
    ASSERT_FALSE(debug->lines.empty());
    // Looks at the last line kept, so nothing else may be logged in the two frames after the
    // warning. The assertion above guards back(), which must not be called on an empty list.
    EXPECT_NE(debug->lines.back().find("debug console check"), std::string::npos);
}

// Follows one value through three places: the option itself, the volume at which the test music is
// heard, and the stored record.
TEST(Settings, SlidersSetTheHeardVolumeAndAreStored)
{
    Session s("Ranch");
    UntilGameplay(s);
    TapOn(s, Control("GameShell/HUD/SafePanel/SettingsButton"));
    ASSERT_TRUE(IsOn("InGameSettingsUI"));
    s.Step(20);
    Engine::Object* slider = Control("InGameSettingsCanvas(Clone)/Panel/MusicSlider");
    auto* rect = slider->GetComponent<Engine::UI::RectTransform>();
    // Measured after the panel has had its 20 frames, because the tap below is placed from this
    // rectangle's left edge and width.
    Engine::Rect r = rect->GetScreenRect();
    // A tap at a quarter of the bar sets the music volume to a quarter, and letting go plays the test music.
    s.Tap(r.x + r.width * 0.25f, r.y + r.height / 2);
    s.Step(2);
    // The tolerance allows for the tap landing a little off the exact quarter: 0.22 to 0.28
    // passes.
    EXPECT_NEAR(Vask::Options::GetMusicVolume(), 0.25f, 0.03f);
    Engine::AudioSource* test = slider->GetComponent<Engine::AudioSource>();
    EXPECT_TRUE(test->IsPlaying());
    // Compared with the option and not with 0.25, so this checks that the test music follows the
    // setting whatever value the tap produced.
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
    // The order is deliberately not by number. Pages take their place in the book in the order
    // they are revealed, so 20 comes first and 10 second.
    for (int page : {20, 10, 30, 40, 50})
        Reveal(s, page);
    TapOn(s, Control("InventoryCanvas(Clone)/Bar/OpenJournal"));
    ASSERT_TRUE(IsOn("JournalUI"));
    // Walking is off while the book is open; the end of the test checks that closing gives it
    // back.
    EXPECT_TRUE(Vask::KickStarter::stateHandler()->MovementIsOff());
    JournalUI* book = JournalUI::instance;
    ASSERT_NE(book, nullptr);
    s.Step(20);
    // One open spread: the number printed on the left, the ids of the two pages with 0 for an
    // empty side, and whether each turn button can be pressed.
    struct Spread {
        int left;
        int leftPage;
        int rightPage;
        bool prev;
        bool next;
    };
    const std::string canvas = "JournalCanvas(Clone)/";
    // Five revealed pages fill places 1 to 5, so spreads start at 1, 3 and 5. The last has page 50
    // on the left and nothing on the right, yet the right side still prints its number, -6-.
    for (const Spread& spread : {Spread{1, 20, 10, false, true}, Spread{3, 30, 40, true, true}, Spread{5, 50, 0, true, false}}) {
        SCOPED_TRACE(spread.left);
        EXPECT_EQ(book->currentLeftPageNum, spread.left);
        EXPECT_EQ(book->left ? book->left->id : 0, spread.leftPage);
        EXPECT_EQ(book->right ? book->right->id : 0, spread.rightPage);
        EXPECT_EQ(book->leftPageNumText->text, "-" + std::to_string(spread.left) + "-");
        EXPECT_EQ(book->rightPageNumText->text, "-" + std::to_string(spread.left + 1) + "-");
        EXPECT_EQ(book->prevButton->IsInteractable(), spread.prev);
        EXPECT_EQ(book->nextbutton->IsInteractable(), spread.next);
        // A page's content object exists just when that side has a page, so an empty side must not
        // keep the content of the spread before it.
        EXPECT_EQ(static_cast<bool>(book->leftJournal), spread.leftPage != 0);
        EXPECT_EQ(static_cast<bool>(book->rightJournal), spread.rightPage != 0);
        // Turns the page after the first two spreads and stays on the third, which is where the
        // checks after the loop begin.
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

// Checks the full effect of one hint: an advertisement shown, the counter reset, the page's data
// marked, the text turned on and the button used up.
TEST(JournalBook, AHintIsRevealedAfterTheAdvertisement)
{
    Session s("Ranch");
    UntilGameplay(s);
    Reveal(s, 10);
    Reveal(s, 40);
    TapOn(s, Control("InventoryCanvas(Clone)/Bar/OpenJournal"));
    s.Step(20);
    JournalUI* book = JournalUI::instance;
    // With 10 and 40 revealed in that order, page 40 lies on the right, so the right-hand button
    // and content are the ones under test.
    ASSERT_TRUE(book && book->rightJournal);
    Engine::UI::Button* leftHint = book->leftHintButton.Get();
    Engine::UI::Button* rightHint = book->rightHintButton.Get();
    // Page 10 is a plain page, page 40 a hint page with an advertisement ready.
    EXPECT_FALSE(leftHint->GetObject().ActiveSelf());
    ASSERT_TRUE(rightHint->GetObject().ActiveSelf());
    EXPECT_TRUE(rightHint->IsInteractable());
    auto* page = book->rightJournal->GetComponentInChildren<CustomJournalPageUI>(true);
    ASSERT_TRUE(page && !page->hintTextList.empty());
    // The hint's text is already in place but disabled. Revealing it means enabling it, not
    // filling it in.
    EXPECT_FALSE(page->hintTextList[0]->IsEnabled());
    EXPECT_EQ(page->hintTextList[0]->text, "Move only between the shots.");

    // Starts from a value other than 0, so that the 0 expected after the tap proves a reset and
    // not an untouched counter.
    CustomAdsManager::instance->counter = 4;
    TapOn(s, Control("JournalCanvas(Clone)/RightHintButton"));
    EXPECT_EQ(FakeAdService::Instance().Count("show"), 1);
    EXPECT_EQ(CustomAdsManager::instance->counter, 0);
    // The flag sits in the journal's data, apart from the open page, while the enabled text below
    // is what the reader sees.
    EXPECT_TRUE(JournalController::instance->GetJournalDataById(40)->hint);
    EXPECT_TRUE(page->hintTextList[0]->IsEnabled());
    // The button turns off once the hint is out, so the same hint cannot be asked for by another
    // tap.
    EXPECT_FALSE(rightHint->IsInteractable());
}

TEST(JournalBook, NoAdvertisementMeansNoHint)
{
    // The failing outcome is passed in as a callback when the session is made. Set after start-up
    // it would come too late, since by then an advertisement is normally ready, as the test above
    // relies on.
    Session s("Ranch", {}, {}, [](Engine::World&) { FakeAdService::Instance().loadOutcome = FakeAdService::LoadOutcome::Fails; });
    UntilGameplay(s);
    Reveal(s, 20);
    TapOn(s, Control("InventoryCanvas(Clone)/Bar/OpenJournal"));
    s.Step(20);
    JournalUI* book = JournalUI::instance;
    // The button stays visible on a hint page and is merely disabled; it is not hidden as on a
    // plain page.
    ASSERT_TRUE(book->leftHintButton->GetObject().ActiveSelf());
    EXPECT_FALSE(book->leftHintButton->IsInteractable());
    // Calls the handler directly, because a tap would be stopped by the disabled button. This
    // proves that the handler refuses by itself when there is no advertisement.
    book->PressLeftHelpButton();
    EXPECT_FALSE(JournalController::instance->GetJournalDataById(20)->hint);
    EXPECT_EQ(FakeAdService::Instance().Count("show"), 0);
}

TEST(Drawer, ANewItemBadgesTheButtonAndTheDrawerOpensWithIt)
{
    Session s("Ranch");
    // Five frames leave the opening cutscene running, which the first part of the test needs.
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

    // Puts item 0 straight into the inventory, without a pickup in the scene. It is the key whose
    // picture is looked for in the first slot below.
    Vask::KickStarter::runtimeInventory()->Add(0);
    s.Step(1);
    EXPECT_TRUE(drawer->inventoryIconAnim->GetBool("IsNew"));
    EXPECT_TRUE(s.log->Contains("PlayItemAquireAnim", Engine::LogLevel::Info));

    // Pressed: the drawer opens, the badge clears, and the press takes walking and interaction away until released.
    Engine::Vec2 at = CentreOf(open);
    // Begin and end are pushed separately so the finger stays down across frames; a tap would be
    // over before the held state could be checked.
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
    // The element is looked up by name as a general menu element, so the cast doubles as a check
    // that it really is an inventory box.
    auto* box = dynamic_cast<Vask::MenuInventoryBox*>(MenuNamed("Inventory")->GetElementWithName("InventoryBox"));
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->items.empty());
    ASSERT_NE(box->items[0], nullptr);
    EXPECT_EQ(box->items[0]->id, 0);
    // The first slot shows the key's picture; the empty ones show nothing.
    auto* first = Control("InventoryCanvas(Clone)/Bar/DrawerPanel/Slot1")->GetComponent<Engine::UI::Image>();
    auto* second = Control("InventoryCanvas(Clone)/Bar/DrawerPanel/Slot2")->GetComponent<Engine::UI::Image>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->sprite, nullptr);
    ASSERT_NE(first->sprite->texture, nullptr);
    EXPECT_NE(first->sprite->texture->name.find("item_key"), std::string::npos) << first->sprite->texture->name;
    EXPECT_GT(first->color.a, 0.5f);
    EXPECT_EQ(second->color.a, 0.0f);

    // A cutscene closes the drawer by itself.
    TapOn(s, open);
    ASSERT_FALSE(drawer->state);
    TapOn(s, open);
    ASSERT_TRUE(drawer->state);
    state->StartCutscene();
    s.Step(2);
    EXPECT_FALSE(drawer->state);
}

// One button has two roles in turn. During the countdown it is not yet a skip button, afterwards
// it skips the cutscene, and once play starts it gets its settings picture back.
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
    // The countdown is one second. After 30 frames, half a second, it must still be running; after
    // 65 in total, about 1.08 seconds, it must be done.
    s.Step(30);
    EXPECT_FALSE(hud->skipButtonReady);
    s.Step(35);
    EXPECT_TRUE(hud->skipButtonReady);
    EXPECT_FALSE(hud->skipButtonRunning);
    Engine::Object* button = Control("GameShell/HUD/SafePanel/SettingsButton");
    EXPECT_EQ(button->GetComponent<Engine::UI::Image>()->sprite, hud->skipButtonSprite);
    TapOn(s, button);
    // The limit of ten frames is far shorter than waiting for the cutscene to play out, so
    // reaching Normal here shows that the tap skipped it.
    ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 10));
    // The tap must have counted as a skip alone and not also have opened the settings.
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
    // Thirty seconds is meant to outlast the rest of the cutscene, so play begins while the
    // countdown is unfinished. Both flags must then be clear, or the button would offer a skip
    // with nothing to skip.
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
    // The speed-up belongs to debug mode, so the test stops here if this session does not have it
    // on.
    ASSERT_TRUE(CustomGameController::instance->debugMode);
    // The key goes down without coming up, which keeps it held over the next frames. Releasing it
    // below must bring the time scale back from 4 to 1.
    s.input->Push(Engine::InputEvent{.kind = Engine::InputEventKind::KeyDown, .key = Engine::KeyCode::Space});
    s.Step(3);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 4.0f);
    s.input->Push(Engine::InputEvent{.kind = Engine::InputEventKind::KeyUp, .key = Engine::KeyCode::Space});
    s.Step(3);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST(Hud, TheFinderMarksEveryHotspotThatIsOnWhileHeld)
{
    Session s("Ranch");
    UntilGameplay(s);
    Vask::StateHandler* state = Vask::KickStarter::stateHandler();
    // Collected before the press and in the handler's own order, because the markers are compared
    // with it index by index.
    std::vector<Vask::Hotspot*> on;
    for (Vask::Hotspot* h : state->GetHotSpotList())
        if (h->IsOn())
            on.push_back(h);
    ASSERT_FALSE(on.empty());
    CustomGameController* controller = CustomGameController::instance;
    Engine::Vec2 at = CentreOf(Control("GameShell/HUD/SafePanel/FinderButton"));
    s.input->Push(Engine::InputEvent{.kind = Engine::InputEventKind::TouchBegin, .position = at});
    s.Step(2);
    // Stops on a mismatch, since the loop indexes both lists with the same counter.
    ASSERT_EQ(controller->cursorList.size(), on.size());
    for (size_t i = 0; i < on.size(); ++i) {
        Engine::Object* marker = controller->cursorList[i].Get();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->Parent(), &on[i]->GetObject());
        // The marker is expected to be the first child of its hotspot.
        EXPECT_EQ(marker->GetSiblingIndex(), 0);
        const Engine::Vec3 p = marker->transform.GetPosition();
        const Engine::Vec3 h = on[i]->GetTransform().GetPosition();
        EXPECT_NEAR(p.x, h.x, 1e-4);
        EXPECT_NEAR(p.y, h.y, 1e-4);
        // The marker takes x and y from its hotspot but lies at depth 0, whatever the hotspot's
        // own depth.
        EXPECT_NEAR(p.z, 0.0f, 1e-4);
        // A negative first use icon means there is no picture to show: the marker is still
        // created, but without a sprite.
        EXPECT_EQ(marker->GetComponent<Engine::SpriteRenderer>()->sprite != nullptr, on[i]->GetFirstUseIcon() >= 0);
    }
    EXPECT_TRUE(state->cursorIsOff);
    EXPECT_FALSE(state->CanInteract());
    s.input->Push(Engine::InputEvent{.kind = Engine::InputEventKind::TouchEnd, .position = at});
    s.Step(2);
    EXPECT_TRUE(controller->cursorList.empty());
    EXPECT_FALSE(state->cursorIsOff);
    EXPECT_TRUE(state->CanInteract());

    // A cursor a list had switched off stays off after the finder lets go.
    state->SetCursorSystem(false);
    s.Tap(at.x, at.y);
    s.Step(2);
    // The finder has to restore the cursor state it found instead of switching the cursor on.
    // Interaction, which was allowed before the tap, does come back.
    EXPECT_TRUE(state->cursorIsOff);
    EXPECT_TRUE(state->CanInteract());
}

TEST(Hud, TheSaveIconShowsASecondAfterASaveForASecondExceptInTheIntro)
{
    struct Case {
        const char* scene;
        bool shows;
    };
    for (const Case& c : {Case{"Ranch", true}, Case{"Intro", false}}) {
        SCOPED_TRACE(c.scene);
        Session s(c.scene);
        // The Ranch's cutscene has to end first; the Intro has no such wait, and a few frames are
        // enough.
        if (std::string(c.scene) == "Ranch")
            UntilGameplay(s);
        else
            s.Step(5);
        Engine::Animator* icon = InGameUI::instance->saveAnim.Get();
        ASSERT_NE(icon, nullptr);
        Vask::KickStarter::saveSystem()->SaveGame(2);
        // Counted from the save: at frame 50, 0.83 seconds, the icon is still off; at 70, 1.17
        // seconds, it is on in the Ranch; at 130, 2.17 seconds, it is off again. In the Intro it
        // stays off at all three.
        s.Step(50);
        EXPECT_FALSE(icon->GetBool("Active"));
        s.Step(20);
        EXPECT_EQ(icon->GetBool("Active"), c.shows);
        s.Step(60);
        EXPECT_FALSE(icon->GetBool("Active"));
    }
}

TEST(Hud, TheSafeAreaPanelFollowsTheScreen)
{
    Session s("Ranch");
    s.Step(2);
    auto* panel = Control("GameShell/HUD/SafePanel")->GetComponent<Engine::UI::RectTransform>();
    // Leaves 64 pixels free on either side of the 1280-pixel screen. The anchors are shares of the
    // full size: 64 / 1280 = 0.05 and (64 + 1152) / 1280 = 0.95, while the full height gives 0 and
    // 1.
    Engine::Screen::SetSafeArea(Engine::Rect{64, 0, 1152, 720});
    s.Step(2);
    EXPECT_NEAR(panel->anchorMin.x, 0.05f, 1e-4);
    EXPECT_NEAR(panel->anchorMax.x, 0.95f, 1e-4);
    EXPECT_NEAR(panel->anchorMin.y, 0.0f, 1e-4);
    EXPECT_NEAR(panel->anchorMax.y, 1.0f, 1e-4);
    EXPECT_TRUE(s.log->Contains("New safe area applied to SafePanel: x=64, y=0, w=1152, h=720 on full extents w=1280, h=720", Engine::LogLevel::Info));
    Engine::Screen::SetSafeArea(Engine::Rect{0, 0, 1280, 720});
    s.Step(2);
    EXPECT_NEAR(panel->anchorMin.x, 0.0f, 1e-4);
}

TEST(SettingsScreens, CreditsScrollFasterWhileHeldAndHelpPagesStepThroughTheEntries)
{
    Session s("Ranch");
    UntilGameplay(s);
    TapOn(s, Control("GameShell/HUD/SafePanel/SettingsButton"));
    s.Step(20);
    TapOn(s, Control("InGameSettingsCanvas(Clone)/Panel/CreditButton"));
    ASSERT_TRUE(IsOn("CreditUI"));
    auto* credits = Control("CreditCanvas(Clone)/Viewport/CreditText")->GetComponent<Engine::UI::RectTransform>();
    // Normal: 1 pixel a frame from -500; held: 1.5.
    s.Step(10);
    // The speed is taken as the distance covered in ten frames, not as a position, so it does not
    // matter how far the text had scrolled before.
    const float y0 = credits->anchoredPosition.y;
    s.Step(10);
    EXPECT_NEAR(credits->anchoredPosition.y - y0, 10.0f, 1e-3);
    Engine::Vec2 fast = CentreOf(Control("CreditCanvas(Clone)/FastButton"));
    s.input->Push(Engine::InputEvent{.kind = Engine::InputEventKind::TouchBegin, .position = fast});
    // The press gets two frames to take effect before the second measurement starts. A frame at
    // normal speed inside it would bring the total below 15.
    s.Step(2);
    const float y1 = credits->anchoredPosition.y;
    s.Step(10);
    EXPECT_NEAR(credits->anchoredPosition.y - y1, 15.0f, 1e-3);
    s.input->Push(Engine::InputEvent{.kind = Engine::InputEventKind::TouchEnd, .position = fast});
    s.Step(2);
    TapOn(s, Control("CreditCanvas(Clone)/CloseButton"));
    s.Step(20);
    EXPECT_FALSE(IsOn("CreditUI"));

    TapOn(s, Control("InGameSettingsCanvas(Clone)/Panel/TutorialButton"));
    s.Step(20);
    ASSERT_TRUE(IsOn("TutorialUI"));
    const std::string panel = "TutorialCanvas(Clone)/Panel/";
    TapOn(s, Control(panel + "FirstPanel/Entry2"));
    Engine::Object* desc = Control(panel + "DescPanel");
    ASSERT_TRUE(desc->ActiveSelf());
    EXPECT_EQ(LabelOf(panel + "DescPanel/Title"), "Items");
    struct Step {
        const char* button;
        const char* title;
        bool prev;
        bool next;
    };
    // The entries run Moving, Items, Journal, and the second was opened above. Next reaches the
    // last, where Next is off; Prev returns to the middle, where both work; another Prev reaches
    // the first, where Prev is off.
    for (const Step& st : {Step{"Next", "Journal", true, false}, Step{"Prev", "Items", true, true}, Step{"Prev", "Moving", false, true}}) {
        SCOPED_TRACE(st.title);
        TapOn(s, Control(panel + "DescPanel/" + st.button));
        EXPECT_EQ(LabelOf(panel + "DescPanel/Title"), st.title);
        EXPECT_EQ(Control(panel + "DescPanel/Prev")->GetComponent<Engine::UI::Button>()->IsInteractable(), st.prev);
        EXPECT_EQ(Control(panel + "DescPanel/Next")->GetComponent<Engine::UI::Button>()->IsInteractable(), st.next);
    }
    TapOn(s, Control(panel + "DescPanel/Back"));
    EXPECT_FALSE(desc->ActiveSelf());
    EXPECT_TRUE(Control(panel + "FirstPanel")->ActiveSelf());
}

TEST(SettingsScreens, StoreAndSocialButtonsOpenThePagesOfThePlatform)
{
    struct Case {
        Engine::RuntimePlatform platform;
        const char* banner;
    };
    for (const Case& c : {Case{Engine::RuntimePlatform::Android, "play.google.com"}, Case{Engine::RuntimePlatform::IPhone, "apps.apple.com"}}) {
        Session s("Ranch");
        // Opened addresses outlive a session, so they are cleared before each case and the count
        // of two below covers this case alone.
        Engine::Application::Reset();
        Engine::Application::SetPlatform(c.platform);
        UntilGameplay(s);
        TapOn(s, Control("GameShell/HUD/SafePanel/SettingsButton"));
        s.Step(20);
        InGameSettingsUI* settings = s.world.FindObjectOfType<InGameSettingsUI>();
        ASSERT_NE(settings, nullptr);
        TapOn(s, Control("InGameSettingsCanvas(Clone)/Panel/InstaButton"));
        TapOn(s, Control("InGameSettingsCanvas(Clone)/Panel/BannerButton"));
        const auto& urls = Engine::Application::OpenedUrls();
        ASSERT_EQ(urls.size(), 2u);
        // The addresses come in the order of the taps. The first is the same on both platforms;
        // the second has to lead to the platform's own store.
        EXPECT_EQ(urls[0], settings->instaURL);
        EXPECT_NE(urls[1].find(c.banner), std::string::npos) << urls[1];
        Engine::Application::Reset();
    }
}

TEST(SettingsScreens, AfterTheEndingTheIntroAsksForARating)
{
    Session s("Ending");
    Engine::Application::Reset();
    // Starting on the ending marks the game as finished, which is what makes the intro ask. Its
    // two lines and the three-second wait take about five seconds, within the limit of eight.
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Intro"; }, 60 * 8));
    s.Step(30);
    ASSERT_TRUE(IsOn("RateUs"));
    RateusUI* rate = s.world.FindObjectOfType<RateusUI>();
    ASSERT_NE(rate, nullptr);
    TapOn(s, Control("RateUsCanvas(Clone)/Panel/RateButton"));
    ASSERT_EQ(Engine::Application::OpenedUrls().size(), 1u);
    // No platform is chosen after the reset, and in that state the Android address is the one
    // expected.
    EXPECT_EQ(Engine::Application::OpenedUrls()[0], rate->androidURL);
    s.Step(20);
    EXPECT_FALSE(IsOn("RateUs"));
    Engine::Application::Reset();
}

TEST(JournalBook, TheDrawerWritesTheArrivalPageAndBadgesTheJournalButton)
{
    Session s("Ranch");
    UntilGameplay(s);
    Vask::Hotspot* drawer = Control("Drawer")->GetComponent<Vask::Hotspot>();
    ASSERT_NE(drawer, nullptr);
    // This drawer is a hotspot in the scene, not the inventory's drawer. It has a place in the
    // world instead of a screen rectangle, so its icon's position is converted to screen pixels
    // for the tap.
    const Engine::Vec2 at = Vask::WorldToScreen(drawer->GetIconPosition());
    s.Tap(at.x, at.y);
    CustomJournalData* page = JournalController::instance->GetJournalDataById(10);
    ASSERT_TRUE(s.RunUntil([&] { return page->active; }, 60 * 20));
    // The first page revealed gets place 1, which is why it appears on the left of the first
    // spread below.
    EXPECT_EQ(page->index, 1);
    EXPECT_TRUE(InventoryUI::instance->journalIconAnim->GetBool("IsNew"));
    EXPECT_TRUE(JournalController::instance->IsWriting());
    // Opening the journal clears the badge and shows the page on the left.
    ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 60 * 10));
    // Tapped after the cutscene has ended, as the inventory's buttons may do nothing during one.
    TapOn(s, Control("InventoryCanvas(Clone)/Bar/OpenJournal"));
    ASSERT_TRUE(IsOn("JournalUI"));
    EXPECT_FALSE(InventoryUI::instance->journalIconAnim->GetBool("IsNew"));
    ASSERT_TRUE(JournalUI::instance->leftJournal);
    EXPECT_EQ(JournalUI::instance->left->id, 10);
}
