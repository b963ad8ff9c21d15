/*
 * Drives menus through their life in a test world: authored menus are copied into run-time ones
 * when the scene starts, then changed by direct calls, appear rules, speech lines, script actions
 * or save data. The fixture's Start has to run before anything uses Get or the menus pointer.
 * After that a test usually changes one thing, steps the world so that rules and fades can act,
 * and reads back the menu, the game state or the log. Event lists are static and handlers capture
 * locals by reference, so a handler is removed before its test ends.
 */
#include "tests/framework/core/SpineTestWorld.h"

#include "engine/render/Texture.h"
#include "framework/accessibility/ReadingAids.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/menus/MenuManager.h"
#include "framework/core/EventManager.h"
#include "framework/characters/Char.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/Speech.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/save/Options.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuActions.h"
#include "framework/menus/MenuElement.h"
#include "framework/menus/MenuOtherKinds.h"
#include "framework/menus/MenuSystem.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/SaveData.h"

#include <gtest/gtest.h>

using namespace Vask;

namespace {

/// Stands in for a saves list element.
struct SavesListProbe : MenuElement {
    // Loading decides by this answer whether a menu is a saves menu, so a bare element is enough
    // to put one to the test.
    bool IsSavesList() const override { return true; }
    // Run-time menus are built from copies of their elements. Without this override the base class
    // would make the copy, and the answer above would be lost with the derived type. The new
    // object belongs to the caller.
    MenuElement* DuplicateSelf(bool, bool) const override { return new SavesListProbe(*this); }
};

// The defaults give a menu that neither fades nor pauses, so a test sees its state change without
// waiting. fadeSpeed is the length of the fade in seconds, not a rate: 0.5 takes half a second.
std::shared_ptr<Menu> MakeMenu(int id, const std::string& title, AppearType appear, float fadeSpeed = 0.0f, bool pauses = false)
{
    auto m = std::make_shared<Menu>();
    m->id = id;
    m->title = title;
    m->appearType = appear;
    m->fadeSpeed = fadeSpeed;
    m->pauseWhenEnabled = pauses;
    return m;
}

// Makes a plain base-class element. Save strings identify elements by ID, so IDs must differ
// within one menu.
std::shared_ptr<MenuElement> MakeElement(int id, const std::string& title)
{
    auto e = std::make_shared<MenuElement>();
    e->ID = id;
    e->title = title;
    return e;
}

class MenusTest : public ::testing::Test {
protected:
    // Owns the scene and so everything that the menus pointer refers to; each test gets a fresh
    // one.
    SpineTest::World w;

    /// Authors the menus, then starts the scene so they are copied into run-time menus.
    void Start(std::vector<std::shared_ptr<Menu>> authored, const std::string& objects = "")
    {
        // Set before the scene loads, because the run-time menus are copied from this list.
        // Changing the authored menus later does not reach those copies.
        w.references->menuManager->menus = std::move(authored);
        w.LoadStandardScene(objects);
        w.Step(0.05f, 4); // past the camera's short wait before the scene shows
        menus = KickStarter::playerMenus();
        // A fatal assertion leaves only this function, not the test that called it, and it
        // requires the function to return void.
        ASSERT_NE(menus, nullptr);
    }
    // Dereferences the result unchecked, so it is for titles the test has authored. Lookups
    // expected to fail go to GetMenuWithName directly, which gives null.
    Menu& Get(const std::string& title) { return *menus->GetMenuWithName(title); }
    GameState State() { return w.State().gameState(); }

    // Not owned, and null until Start has run.
    PlayerMenus* menus = nullptr;
};

TEST_F(MenusTest, RunTimeMenusAreCopiesOfTheAuthoredOnes)
{
    auto authored = MakeMenu(1, "Pause", AppearType::Manual);
    authored->elements = {MakeElement(0, "SaveButton")};
    Start({authored});
    Menu& copy = Get("Pause");
    // Addresses are compared for both the menu and its element: the copy must be deep, or hiding
    // an element during play would change the authored asset.
    EXPECT_NE(&copy, authored.get());
    EXPECT_NE(copy.elements[0].get(), authored->elements[0].get());
    EXPECT_EQ(menus->GetMenuWithName("Nope"), nullptr);
    EXPECT_EQ(menus->GetElementWithName("Pause", "SaveButton"), copy.elements[0].get());
}

TEST_F(MenusTest, SimulatedClicksReachTheNamedElementOnly)
{
    auto pause = MakeMenu(1, "Pause", AppearType::Manual);
    pause->elements = {MakeElement(0, "Resume"), MakeElement(1, "Quit")};
    Start({pause});
    std::vector<std::string> clicked;
    // Records each click that gets through, so the one comparison at the end shows both that the
    // valid click arrived and that the other two raised no event.
    int handler = EventManager::OnMenuElementClick.Add([&](Menu* m, MenuElement* e, int slot, int) {
        clicked.push_back(m->title + "/" + e->title + "/" + std::to_string(slot));
    });
    menus->SimulateClick("Pause", "Quit", 2);
    // First a missing element in an existing menu, then a missing menu. Neither may fall back to
    // another target.
    menus->SimulateClick("Pause", "Ghost", 0);
    menus->SimulateClick("Ghost", "Quit", 0);
    EventManager::OnMenuElementClick.Remove(handler);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Pause/Quit/2"}));
}

TEST_F(MenusTest, LookupsBeforeTheMenusAreBuiltReportAnError)
{
    Start({MakeMenu(1, "Pause", AppearType::Manual)});
    // A second component added by hand and not yet stepped has built no menus. Its lookup must log
    // an error besides returning null, since null alone would look like a misspelt title.
    auto* early = w.world->CreateObject("Early")->AddComponent<PlayerMenus>();
    EXPECT_EQ(early->GetMenuWithName("Pause"), nullptr);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Error, "A custom script is calling 'PlayerMenus.GetMenuWithName ()' before the Menus have been "
                                                   "initialised - consider adjusting your script's Script Execution Order."),
              1u);
    // Builds the menus at once from the same manager, so the next lookup works without a step.
    early->RebuildMenus();
    EXPECT_NE(early->GetMenuWithName("Pause"), nullptr);
}

TEST_F(MenusTest, PauseMenuFadesOnRealTimeAndPausesAtOnce)
{
    Start({MakeMenu(1, "Pause", AppearType::Manual, 0.5f, true)});
    Menu& pause = Get("Pause");
    ASSERT_EQ(State(), GameState::Normal);
    EXPECT_TRUE(pause.TurnOn(true));
    // The pause comes with the start of the fade, not its end; otherwise the game would run on
    // behind a half-visible menu.
    EXPECT_EQ(State(), GameState::Paused);
    EXPECT_TRUE(pause.IsFadingIn());
    EXPECT_TRUE(menus->ArePauseMenusOn(nullptr));

    // Two steps make 0.2 of the fade's 0.5 seconds, so the progress has to lie strictly between 0
    // and 1.
    w.Step(0.1f, 2); // the game is paused: only real time moves the fade
    float reached = pause.transitionProgress;
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 1.0f);

    // Turned off in the middle of fading in. Starting the fade-out from full progress would make
    // the menu jump to full opacity first.
    EXPECT_TRUE(pause.TurnOff(true));
    EXPECT_TRUE(pause.IsFadingOut());
    w.Step(0.1f, 1);
    EXPECT_LT(pause.transitionProgress, reached); // fades out from the progress it reached
    EXPECT_GT(pause.transitionProgress, 0.0f);
    // The pause is held until the fade-out has finished.
    EXPECT_EQ(State(), GameState::Paused);

    // Another 0.5 seconds is enough for any remaining fade-out, as the whole fade takes no longer
    // than that.
    w.Step(0.1f, 5);
    EXPECT_TRUE(pause.IsOff());
    EXPECT_FALSE(pause.IsFading());
    EXPECT_EQ(State(), GameState::Normal);

    // A full fade in reaches full opacity and stays on.
    pause.TurnOn(true);
    // 0.7 seconds goes past the end of the 0.5 second fade, so this also shows that the menu
    // settles instead of running on.
    w.Step(0.1f, 7);
    EXPECT_TRUE(pause.IsOn());
    EXPECT_TRUE(pause.IsVisible());
    EXPECT_FALSE(pause.TurnOn(true)); // already on: nothing to do
}

TEST_F(MenusTest, StateReturnsOnlyWhenTheLastBlockingMenuGoesOff)
{
    // All three ask to pause, but their appear types decide whether they may.
    Start({MakeMenu(1, "A", AppearType::Manual, 0.0f, true), MakeMenu(2, "B", AppearType::OnInputKey, 0.0f, true),
           MakeMenu(3, "Hud", AppearType::DuringGameplay, 0.0f, true)});
    EXPECT_FALSE(Get("Hud").IsBlocking()); // cannot pause by its appear type
    Get("A").TurnOn(false);
    Get("B").TurnOn(false);
    EXPECT_EQ(State(), GameState::Paused);
    // B still blocks, so the game must stay paused. Restoring the state whenever a menu closes
    // would resume play under B.
    Get("A").TurnOff(false);
    EXPECT_EQ(State(), GameState::Paused);
    // ForceOff has to release the pause just as TurnOff does.
    Get("B").ForceOff(false);
    EXPECT_EQ(State(), GameState::Normal);
}

TEST_F(MenusTest, LockedMenuStaysOffAgainstItsRuleAndTurnOn)
{
    auto hud = MakeMenu(1, "Hud", AppearType::DuringGameplay);
    // Set on the authored menu, so the lock has to survive the copy into the run-time menu.
    hud->isLocked = true;
    Start({hud, MakeMenu(2, "Free", AppearType::DuringGameplay)});
    w.Step(0.02f, 2);
    Menu& locked = Get("Hud");
    EXPECT_TRUE(locked.IsOff());
    // TurnOn returns true even though the lock keeps the menu off. A caller that needs to know
    // whether the menu is showing must ask IsEnabled or IsOn.
    EXPECT_TRUE(locked.TurnOn(true));
    EXPECT_FALSE(locked.IsEnabled());
    EXPECT_TRUE(Get("Free").IsOn());

    locked.isLocked = false; // the rule acts again next frame
    w.Step();
    EXPECT_TRUE(locked.IsOn());
}

TEST_F(MenusTest, AppearTypesFollowTheGameState)
{
    Start({MakeMenu(1, "Hud", AppearType::DuringGameplay), MakeMenu(2, "NotPaused", AppearType::ExceptWhenPaused),
           MakeMenu(3, "Cut", AppearType::DuringCutscene), MakeMenu(4, "Both", AppearType::DuringGameplayAndConversations),
           MakeMenu(5, "Pause", AppearType::Manual, 0.0f, true)});
    // The expected IsOn for each menu in normal play and while paused. For example, NotPaused goes
    // from true to false, while Cut is false in both.
    struct Row { const char* title; bool normal, paused; };
    w.Step();
    const Row rows[] = {{"Hud", true, false}, {"NotPaused", true, false}, {"Cut", false, false}, {"Both", true, false}};
    for (auto& r : rows)
        EXPECT_EQ(Get(r.title).IsOn(), r.normal) << r.title << " in Normal";
    // A Manual menu can be turned on directly. The rule-driven ones react to the new state when
    // the world steps, hence the step before the next loop.
    Get("Pause").TurnOn(false);
    w.Step();
    for (auto& r : rows)
        EXPECT_EQ(Get(r.title).IsOn(), r.paused) << r.title << " in Paused";
    // The pause is released first, so that the cutscene starts from normal play.
    Get("Pause").TurnOff(false);
    w.State().StartCutscene();
    w.Step();
    EXPECT_TRUE(Get("Cut").IsOn());
    EXPECT_FALSE(Get("Hud").IsOn());
}

TEST_F(MenusTest, InteractionMenusOpenOnRequestAndCloseOnPause)
{
    Start({MakeMenu(1, "Verbs", AppearType::OnInteraction), MakeMenu(2, "Pause", AppearType::Manual, 0.0f, true)});
    // This is a request to the OnInteraction rule; the result is checked after a step, when the
    // rules have acted.
    menus->SetInteractionMenus(true, nullptr, nullptr);
    w.Step();
    EXPECT_TRUE(Get("Verbs").IsOn());
    Get("Pause").TurnOn(false);
    w.Step();
    EXPECT_TRUE(Get("Verbs").IsOff());
    EXPECT_TRUE(Get("Pause").IsOn()); // rule-free menus are left alone while paused
}

TEST_F(MenusTest, ClickabilityInCutscenes)
{
    auto manual = MakeMenu(1, "Manual", AppearType::Manual);
    // The same flag is set on the Manual and the DuringGameplay menu, so their different answers
    // during the cutscene come from the appear type.
    manual->canClickInCutscene = true;
    auto hud = MakeMenu(2, "Hud", AppearType::DuringGameplay);
    hud->canClickInCutscene = true;
    auto ignoring = MakeMenu(3, "Ignore", AppearType::Manual);
    ignoring->ignoreMouseClicks = true;
    Start({manual, hud, ignoring});
    EXPECT_TRUE(Get("Hud").IsClickable());
    EXPECT_FALSE(Get("Ignore").IsClickable());
    w.State().StartCutscene();
    // Asked without a step in between: clickability is worked out from the current game state when
    // it is called.
    EXPECT_TRUE(Get("Manual").IsClickable());
    EXPECT_FALSE(Get("Hud").IsClickable());
}

TEST_F(MenusTest, PauseHookShowsSaveButtonOnlyWhileSavingIsAllowed)
{
    auto pause = MakeMenu(1, "Pause", AppearType::Manual, 0.0f, true);
    pause->elements = {MakeElement(0, "SaveButton"), MakeElement(1, "Quit")};
    Start({pause});
    Menu& menu = Get("Pause");
    // Locked before the menu turns on, because turning on is when the button's visibility is
    // settled. That is also why the menu goes off and on again after the lock is lifted.
    menus->SetManualSaveLock(true);
    menu.TurnOn(false);
    EXPECT_FALSE(menu.GetElementWithName("SaveButton")->IsVisible());
    // The hidden button leaves the list of visible elements and Quit remains; with saving allowed
    // both are listed.
    EXPECT_EQ(menu.visibleElements.size(), 1u);
    menu.TurnOff(false);
    menus->SetManualSaveLock(false);
    menu.TurnOn(false);
    EXPECT_TRUE(menu.GetElementWithName("SaveButton")->IsVisible());
    EXPECT_EQ(menu.visibleElements.size(), 2u);
}

TEST_F(MenusTest, CrossFadeWaitsForTheSourceToFadeOut)
{
    Start({MakeMenu(1, "Pause", AppearType::Manual, 0.2f, true), MakeMenu(2, "Options", AppearType::Manual, 0.2f, true)});
    Menu& pause = Get("Pause");
    Menu& options = Get("Options");
    pause.TurnOn(true);
    // 0.4 seconds against a fade of 0.2, so the source is fully visible before the cross-fade
    // begins.
    w.Step(0.1f, 4);
    ASSERT_TRUE(pause.IsVisible());
    menus->CrossFade(&options);
    EXPECT_TRUE(pause.IsFadingOut());
    // The target waits while the source fades out, so the two are not shown over each other.
    EXPECT_FALSE(options.IsEnabled());
    w.Step(0.1f, 4);
    EXPECT_TRUE(pause.IsOff());
    EXPECT_TRUE(options.IsEnabled());
    // Options blocks now that Pause is off, so the game is still paused after the exchange.
    EXPECT_EQ(State(), GameState::Paused);

    // A locked target is refused before the source is touched. Otherwise Options would close and
    // nothing would take its place.
    pause.isLocked = true;
    menus->CrossFade(&pause);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Info, "Cannot crossfade to menu Pause as it is locked."), 1u);
    EXPECT_TRUE(options.IsEnabled());
}

TEST_F(MenusTest, SaveStringsRoundTrip)
{
    auto a = MakeMenu(3, "A", AppearType::Manual);
    // IDs 0 and 4 differ from the positions 0 and 1, so the strings below show that elements are
    // saved by ID and not by index.
    a->elements = {MakeElement(0, "One"), MakeElement(4, "Two")};
    Start({a, MakeMenu(7, "Hud", AppearType::DuringGameplay)});
    Get("A").isLocked = false;
    Get("A").TurnOn(false);
    Get("A").elements[1]->SetVisible(false);
    Get("Hud").isLocked = true;
    MainData data;
    menus->SaveMainData(data);
    // Entries have the form menu ID, colon, locked, joined by a bar: menu 3 is unlocked and menu 7
    // is locked.
    EXPECT_EQ(data.menuLockData, "3:False|7:True");
    // Hud has no entry here. Its DuringGameplay rule decides whether it shows, so there is no need
    // to restore it from the save.
    EXPECT_EQ(data.menuVisibilityData, "3:True");
    // Elements are joined by plus signs within their menu's entry. Hud has no elements and so adds
    // nothing.
    EXPECT_EQ(data.menuElementVisibilityData, "3:0=True+4=False");

    // Each saved value is reversed first, so the checks after loading can pass only if the load
    // really sets it.
    Get("A").TurnOff(false);
    Get("A").elements[1]->SetVisible(true);
    Get("Hud").isLocked = false;
    menus->LoadMainData(data);
    EXPECT_TRUE(Get("A").IsOn());
    EXPECT_TRUE(Get("Hud").isLocked);
    EXPECT_FALSE(Get("A").elements[1]->IsVisible());
    // Loading must also rebuild the list of visible elements, not just set the element's flag.
    EXPECT_EQ(Get("A").visibleElements.size(), 1u);
}

TEST_F(MenusTest, LoadSkipsBadEntriesAndTurnsSavesMenusOff)
{
    auto saves = MakeMenu(1, "Load", AppearType::Manual);
    // The probe keeps its default ID, which the saved element entry for ID 0 matches.
    saves->elements = {std::make_shared<SavesListProbe>()};
    // An action list is attached because the warning below is about not running it; its name
    // appears in the message.
    saves->actionListOnTurnOff = std::make_shared<ActionListAsset>();
    saves->actionListOnTurnOff->name = "AfterLoadMenu";
    Start({saves});
    Menu& menu = Get("Load");
    menu.TurnOn(false);
    MainData data;
    // Four entries: a menu that does not exist, an ID that is not a number, a value that is
    // neither True nor False, and a good one. The first three make up the three warnings counted
    // below.
    data.menuLockData = "99:True|x:False|1:maybe|1:False";
    data.menuVisibilityData = "1:True";
    // Element 0 exists and 9 does not. Only the second part is skipped, so one bad element does
    // not discard its menu's whole entry.
    data.menuElementVisibilityData = "1:0=True+9=False";
    menus->LoadMainData(data);
    EXPECT_TRUE(menu.IsOff()); // saved on, but a saves menu leaves on loading
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "menu's 'ActionList On Turn Off' (AfterLoadMenu) was not run because the menu was "
                                                     "turned off as a result of loading.  The SavesList"),
              1u);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Skipped unreadable menu save entry"), 3u);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Skipped unreadable menu element save entry '9=False'"), 1u);
}

TEST_F(MenusTest, PauseBackgroundEasesWithTheBlockingMenus)
{
    w.references->menuManager->pauseTexture = std::make_shared<Engine::Texture>(4, 4, Engine::Color::Black());
    Start({MakeMenu(1, "Pause", AppearType::Manual, 0.0f, true)});
    ASSERT_FLOAT_EQ(menus->pauseAlpha, 0.0f);
    Get("Pause").TurnOn(false);
    w.Step(0.02f, 3);
    // Three steps of 0.02 seconds give 0.3, so the background gains 0.1 per step, or 5 per second,
    // although the menu itself turned on without a fade.
    EXPECT_NEAR(menus->pauseAlpha, 0.3f, 1e-4);
    w.Step(0.02f, 10);
    // Ten more steps would reach 1.3; the value is held at exactly 1.
    EXPECT_FLOAT_EQ(menus->pauseAlpha, 1.0f);
    Get("Pause").TurnOff(false);
    w.Step(0.02f, 2);
    // It eases out at the same rate: 1 less two steps of 0.1 is 0.8.
    EXPECT_NEAR(menus->pauseAlpha, 0.8f, 1e-4);
}

TEST_F(MenusTest, SpeechMenuShowsLinesOnlyWhenSubtitlesAreWanted)
{
    auto forced = MakeMenu(2, "Forced", AppearType::WhenSpeechPlays);
    forced->forceSubtitles = true;
    Start({MakeMenu(1, "Subtitles", AppearType::WhenSpeechPlays), forced});
    // With this setting and the player's option both off, the one remaining reason to show a line
    // is the menu's own forceSubtitles.
    KickStarter::speechManager()->forceSubtitles = false;
    Options::SetSubtitles(false);
    w.Step();
    EXPECT_FALSE(Get("Forced").IsEnabled()); // no line yet
    ASSERT_NE(KickStarter::dialog()->StartDialog(nullptr, "Hello there", true), nullptr);
    w.Step();
    EXPECT_FALSE(Get("Subtitles").IsEnabled());
    EXPECT_TRUE(Get("Forced").IsOn());
    KickStarter::speechManager()->forceSubtitles = true; // forced by the settings while no line has voice audio
    w.Step();
    EXPECT_TRUE(Get("Subtitles").IsOn());
}

TEST_F(MenusTest, AlwaysShowSubtitlesOverridesTheSubtitlesOption)
{
    Start({MakeMenu(1, "Subtitles", AppearType::WhenSpeechPlays)});
    KickStarter::speechManager()->forceSubtitles = false;
    Options::SetSubtitles(false);
    // The option was switched off just before, so the menu can appear only through the reading
    // aid.
    ReadingAids::SetAlwaysShowSubtitles(true);
    ASSERT_NE(KickStarter::dialog()->StartDialog(nullptr, "Hello there", true), nullptr);
    w.Step();
    EXPECT_TRUE(Get("Subtitles").IsOn());
    EXPECT_FALSE(Options::AreSubtitlesOn()) << "the player's subtitles choice itself is kept";

    ReadingAids::SetAlwaysShowSubtitles(false);
    // The first line is ended and given 0.6 seconds to clear. Otherwise its menu could still be on
    // and be mistaken for the second line's.
    KickStarter::dialog()->KillDialog(true, true, SpeechMenuLimit::All, SpeechMenuType::All, "");
    w.Step(0.02f, 30);
    ASSERT_NE(KickStarter::dialog()->StartDialog(nullptr, "Hello again", true), nullptr);
    w.Step(0.02f, 3);
    EXPECT_FALSE(Get("Subtitles").IsEnabled());
}

TEST_F(MenusTest, EachLineGetsItsOwnCopyOfAPerLineSpeechMenu)
{
    auto bubble = MakeMenu(1, "Bubble", AppearType::WhenSpeechPlays);
    bubble->oneMenuPerSpeech = true;
    bubble->forceSubtitles = true;
    // Two speakers, so that both lines can be alive together, each with its own copy of the menu.
    Start({bubble}, R"({"name": "Bob", "components": [{"$type": "NPC"}]}, {"name": "Ann", "components": [{"$type": "NPC"}]})");
    auto first = KickStarter::dialog()->StartDialog(w.world->Find("Bob")->GetComponent<Char>(), "One", true);
    // Starting a line hands it to the speech menus.
    auto second = KickStarter::dialog()->StartDialog(w.world->Find("Ann")->GetComponent<Char>(), "Two", true);
    w.Step();
    // One copy for each living line, kept apart from the menus that are found by title.
    ASSERT_EQ(menus->dupSpeechMenus.size(), 2u);
    EXPECT_FALSE(Get("Bubble").IsEnabled()); // the template itself never shows
    ASSERT_EQ(menus->GetMenusAssignedToSpeech(second.get()).size(), 1u);
    EXPECT_TRUE(menus->GetMenusAssignedToSpeech(second.get())[0]->IsOn());

    KickStarter::dialog()->KillDialog(first);
    w.Step();
    ASSERT_EQ(menus->dupSpeechMenus.size(), 1u);
    // Checking which line is left matters as much as the count: removing the wrong copy would also
    // leave one.
    EXPECT_EQ(menus->dupSpeechMenus[0]->speech, second);

    // Ends the line by its own flag rather than through KillDialog. A copy must go in either case,
    // or it would stay on screen after its line.
    second->isAlive = false; // the line has ended
    w.Step();
    EXPECT_TRUE(menus->dupSpeechMenus.empty());

    // Get returns the template, which is what new copies are made from. With no reason left to
    // show subtitles, starting a line makes no copy at all, so the check needs no step.
    Get("Bubble").forceSubtitles = false;
    KickStarter::speechManager()->forceSubtitles = false;
    Options::SetSubtitles(false);
    KickStarter::dialog()->StartDialog(nullptr, "Three", true);
    EXPECT_TRUE(menus->dupSpeechMenus.empty());
}

TEST(MenuElementTest, ShiftKeepsTheOffsetInRange)
{
    struct Case { ShiftType type; int start, maxSlots, arraySize, amount, expected; };
    // In order: 2 - 5 would be -3 and stops at 0; 5 + 4 would be 9 and stops at 7, the last offset
    // that fills 3 slots from 10 items; 0 + 1 is 1; and with 5 slots for 3 items there is nothing
    // to scroll, so the offset stays 0.
    const Case cases[] = {{ShiftType::ShiftPrevious, 2, 3, 10, 5, 0}, {ShiftType::ShiftNext, 5, 3, 10, 4, 7},
                          {ShiftType::ShiftNext, 0, 3, 10, 1, 1}, {ShiftType::ShiftNext, 0, 5, 3, 1, 0}};
    int shifts = 0;
    int sub = EventManager::OnMenuElementShift.Add([&](MenuElement*, ShiftType) { ++shifts; });
    for (auto& c : cases) {
        // A new element for each case, so no offset carries over.
        MenuElement e;
        e.offset = c.start;
        e.Shift(c.type, c.maxSlots, c.arraySize, c.amount);
        EXPECT_EQ(e.offset, c.expected);
    }
    // One event for each call, including the last case, where the offset did not change.
    EXPECT_EQ(shifts, 4);
    EventManager::OnMenuElementShift.Remove(sub);
}

} // namespace

namespace {

// Adds nothing to the fixture; the separate name groups the action tests into a suite of their
// own.
class MenuActionsTest : public MenusTest {};

TEST_F(MenuActionsTest, ChangeStateRefusesRuleDrivenMenusAndLocks)
{
    auto pause = MakeMenu(1, "Pause", AppearType::Manual);
    pause->elements = {MakeElement(0, "Quit")};
    // Label appears by its OnHotspot rule. If an action turned it on, the rule would work against
    // it, so the action refuses with a warning.
    Start({MakeMenu(2, "Label", AppearType::OnHotspot), pause});

    ActionMenuState turnOn;
    turnOn.changeType = ActionMenuState::MenuChangeType::TurnOnMenu;
    turnOn.menuToChange = "Label";
    EXPECT_EQ(turnOn.Run(), 0.0f);
    EXPECT_FALSE(Get("Label").IsEnabled());
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Can only turn on Menus with an Appear Type of Manual"), 1u);

    ActionMenuState missing;
    missing.menuToChange = "Ghost";
    missing.Run();
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Could not find menu of name 'Ghost'"), 1u);

    // changeType is left alone here: turning a menu on is the action's default.
    ActionMenuState on;
    on.menuToChange = "Pause";
    on.Run();
    EXPECT_TRUE(Get("Pause").IsOn());

    ActionMenuState hide;
    hide.changeType = ActionMenuState::MenuChangeType::HideMenuElement;
    hide.menuToChange = "Pause";
    hide.elementToChange = "Quit";
    hide.Run();
    // Hiding the element leaves its menu on, which the two checks below tell apart: the element is
    // not visible but the menu is.
    EXPECT_TRUE(Get("Pause").visibleElements.empty());

    ActionMenuCheck check;
    check.menuToCheck = "Pause";
    check.checkType = ActionMenuCheck::MenuCheckType::ElementIsVisible;
    check.elementToCheck = "Quit";
    EXPECT_FALSE(check.CheckCondition());
    check.checkType = ActionMenuCheck::MenuCheckType::MenuIsVisible;
    EXPECT_TRUE(check.CheckCondition());

    ActionMenuState lock;
    lock.changeType = ActionMenuState::MenuChangeType::LockMenu;
    lock.menuToChange = "Pause";
    lock.Run();
    // Locking a menu that is showing also turns it off; no separate action is needed.
    EXPECT_TRUE(Get("Pause").IsOff());
    check.checkType = ActionMenuCheck::MenuCheckType::MenuIsLocked;
    EXPECT_TRUE(check.CheckCondition());
    // A missing menu makes the condition false, so the action list can still go on.
    ActionMenuCheck ghost;
    ghost.menuToCheck = "Ghost";
    EXPECT_FALSE(ghost.CheckCondition());
}

} // namespace

TEST_F(MenuActionsTest, JournalPagesAddedByScriptAndTheShownPageComeBackFromASave)
{
    // This line is where the text of page 7 comes from on loading. The save string holds IDs and
    // no text, so a page added by script must have its line registered here.
    SpeechLine dayTwo;
    dayTwo.lineID = 7;
    dayTwo.text = "Day two";
    w.references->speechManager->lines = {dayTwo};
    auto diary = std::make_shared<MenuJournal>();
    diary->ID = 3;
    diary->title = "Diary";
    JournalPage first;
    first.lineID = 5;
    first.text = "Day one";
    diary->pages = {first};
    auto book = MakeMenu(1, "Book", AppearType::Manual);
    book->elements = {diary};
    Start({book});
    // The cast is made on the run-time copy, not on the authored diary, and throws if the copy
    // lost its type. The reference stays in use across both loads, which refill this same journal.
    auto& journal = dynamic_cast<MenuJournal&>(*Get("Book").GetElementWithName("Diary"));

    auto change = [&](ActionMenuState::MenuChangeType type, const std::string& text, int lineID, bool onlyNew = false) {
        ActionMenuState a;
        a.changeType = type;
        a.menuToChange = "Book";
        a.elementToChange = "Diary";
        a.journalText = text;
        a.lineID = lineID;
        a.onlyAddNewJournal = onlyNew;
        a.Run();
    };
    change(ActionMenuState::MenuChangeType::AddJournalPage, "Day two", 7);
    change(ActionMenuState::MenuChangeType::AddJournalPage, "Day two", 7, true); // already there
    // -1 means that the page has no ID. It is still added to the journal, with a warning that it
    // cannot be saved.
    change(ActionMenuState::MenuChangeType::AddJournalPage, "Scribbles", -1);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "The new Journal page has no ID number, and will not be included in save game files"), 1u);
    change(ActionMenuState::MenuChangeType::AddJournalPage, "", 8);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "No journal text to add!"), 1u);
    // The authored page, Day two and Scribbles. The repeated page and the one with empty text were
    // not added.
    ASSERT_EQ(journal.pages.size(), 3u);
    EXPECT_EQ(journal.pages[1].text, "Day two");
    journal.TurnPage(ShiftType::ShiftNext, 1, false);

    MainData data;
    menus->SaveMainData(data);
    // Menu 1, element 3, pages 5 and 7, and then the index of the shown page, which is 1 after the
    // turn above.
    EXPECT_EQ(data.menuJournalData, "1:3:5~7:1") << "the page without an ID is left out";

    change(ActionMenuState::MenuChangeType::RemoveJournalPage, "", -1);
    ActionMenuState clear;
    clear.changeType = ActionMenuState::MenuChangeType::RemoveJournalPage;
    clear.removeJournalPageMethod = ActionMenuState::RemoveJournalPageMethod::RemoveAllPages;
    clear.menuToChange = "Book";
    clear.elementToChange = "Diary";
    clear.Run();
    ASSERT_TRUE(journal.pages.empty());
    // With no pages left the shown page goes back to 0, so it does not point past the end once
    // pages are added again.
    EXPECT_EQ(journal.showPage, 0);

    // The pages come back by line ID: from the speech settings' lines, the shown page with them.
    menus->LoadMainData(data);
    ASSERT_EQ(journal.pages.size(), 2u);
    EXPECT_EQ(journal.pages[0].text, "Day one") << "from the authored journal";
    EXPECT_EQ(journal.pages[1].lineID, 7);
    EXPECT_EQ(journal.pages[1].text, "Day two");
    EXPECT_EQ(journal.showPage, 1);
    // The label gives the text of the shown page, so this confirms the restored index and the
    // restored text together.
    EXPECT_EQ(journal.GetLabel(0, 0), "Day two");

    // An ID no text has is left out with a warning, and the shown page stays inside the journal.
    data.menuJournalData = "1:3:7~99:4|1:9:7:0";
    menus->LoadMainData(data);
    ASSERT_EQ(journal.pages.size(), 1u);
    EXPECT_EQ(journal.showPage, 0);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "The journal 'Diary' lost a saved page: no text has line ID 99."), 1u);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Skipped unreadable journal save entry '1:9:7:0'."), 1u);
}
