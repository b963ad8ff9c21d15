// Own menus (drawn by the framework) through the real frame loop with scripted mouse input: layout, clicks on
// each element kind, the order of overlapping menus, transitions on real time while paused, speech menus.
#include "tests/framework/core/SpineTestWorld.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EngineSetup.h"
#include "engine/render/Gui.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/Char.h"
#include "framework/core/EventManager.h"
#include "framework/dialogue/ButtonDialog.h"
#include "framework/dialogue/Conversation.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/input/PlayerInput.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuButton.h"
#include "framework/menus/MenuControls.h"
#include "framework/menus/MenuLabel.h"
#include "framework/menus/MenuLink.h"
#include "framework/menus/MenuLists.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/Options.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/VariablesManager.h"
#include "framework/inventory/InvItem.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/Recipe.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/menus/MenuOtherKinds.h"

#include <gtest/gtest.h>

using namespace Vask;

namespace {

template <class Kind>
std::shared_ptr<Kind> Element(int id, const std::string& title, Engine::Vec2 slotSize = {20, 8})
{
    auto e = std::make_shared<Kind>();
    e->ID = id;
    e->title = title;
    e->slotSize = slotSize;
    return e;
}

// Wraps elements in a menu that the tests turn on by hand, because of AppearType::Manual; tests of
// speech or conversation menus replace appearType afterwards. The spacing of 1 is one percent of
// the screen width and is used vertically too, so 12.8 pixels at 1280 wide.
std::shared_ptr<Menu> OwnMenu(int id, const std::string& title, std::vector<std::shared_ptr<MenuElement>> elements)
{
    auto m = std::make_shared<Menu>();
    m->id = id;
    m->title = title;
    m->appearType = AppearType::Manual;
    m->spacing = 1.0f;
    m->elements = std::move(elements);
    return m;
}

// Fixture shared by the tests here. A test first changes settings, variables, inventory
// definitions or the renderer through w, then calls Start, and after that finds its menus by title
// with Get. ClickSlot turns a slot of the current layout into a screen point, and Click sends that
// point through the input system and runs the frames that handle it.
class OwnMenusTest : public ::testing::Test {
protected:
    SpineTest::World w;
    PlayerMenus* menus = nullptr;

    // The scenes are JSON that names components by "$type", so the types are registered before any
    // test body can load one.
    OwnMenusTest() { Engine::RegisterEngineTypes(); }
    /// Authors the menus and starts the scene (with its own camera object when given one).
    void Start(std::vector<std::shared_ptr<Menu>> authored, const std::string& objects = "", const std::string& camera = "")
    {
        Engine::InstallEngineSystems(*w.world); // input, drawing and the UI, as the player installs them
        // Nothing here looks at pixels. The GUI draw records are still filled with rasterizing
        // off, and the test of the GUI pass reads its texts from them.
        if (auto* r = w.world->GetSystem<Engine::Renderer>())
            r->rasterize = false;
        // Set before the scene is loaded, so that the menus are already authored when the scene
        // starts. The list is moved in; a test that needs a menu afterwards asks for it by title.
        w.references->menuManager->menus = std::move(authored);
        // The standard scene is used unless a test needs known camera settings. The other branch
        // joins JSON objects with commas, and adds the last comma only when there are further
        // objects, so the list stays well formed.
        if (camera.empty())
            w.LoadStandardScene(objects);
        else
            w.LoadScene(SpineTest::GameEngineObject() + "," + camera + (objects.empty() ? "" : "," + objects));
        // Four frames, 0.2 seconds in all, let the scene start before the menus are fetched and
        // looked up.
        w.Step(0.05f, 4);
        menus = KickStarter::playerMenus();
        ASSERT_NE(menus, nullptr);
    }
    // The title must be that of an authored menu, since the lookup's result is dereferenced
    // without a check.
    Menu& Get(const std::string& title) { return *menus->GetMenuWithName(title); }
    /// Screen point (origin bottom left) of a slot's centre, as laid out this frame.
    Engine::Vec2 SlotCentre(const std::string& menu, const std::string& element, int slot = 0, float alongX = 0.5f)
    {
        Menu& m = Get(menu);
        MenuElement* e = m.GetElementWithName(element);
        Engine::Rect r = e->GetSlotRectRelative(slot);
        Engine::Rect menuRect = m.GetRect();
        float x = menuRect.x + m.panOffset.x + r.x + r.width * alongX;
        float y = menuRect.y + m.panOffset.y + r.y + r.height * 0.5f;
        // Layout counts y from the top and input counts it from the bottom. On a screen 600 pixels
        // high, a layout y of 525 becomes an input y of 75.
        return {x, static_cast<float>(Engine::Screen::Height()) - y};
    }
    /// A mouse click: down in one frame, up in the next, then a frame to settle.
    void Click(Engine::Vec2 at)
    {
        auto* input = Engine::InputSystem::Current();
        // The move comes first, so the pointer is already at the target when the press is handled,
        // wherever the last click left it.
        input->Push({.kind = Engine::InputEventKind::MouseMove, .position = at});
        input->Push({.kind = Engine::InputEventKind::MouseDown, .position = at, .button = 0});
        // The press gets a frame of its own; with the release in the same frame the input would
        // never be seen as held.
        w.Step(0.02f);
        input->Push({.kind = Engine::InputEventKind::MouseUp, .position = at, .button = 0});
        w.Step(0.02f);
        w.Step(0.1f, 5); // past the input's click delay and a conversation's choosing delay
    }
    void ClickSlot(const std::string& menu, const std::string& element, int slot = 0, float alongX = 0.5f)
    {
        Click(SlotCentre(menu, element, slot, alongX));
    }
};

} // namespace

// On a 1280 × 720 screen the gap is 12.8 pixels. A starts at 12.8 and is 72 high, so B starts at
// 12.8 + 72 + 12.8 = 97.6. The menu is then 384 + 25.6 = 409.6 wide and 146.4 high. It is never
// turned on: the layout is already there once the scene has started.
TEST_F(OwnMenusTest, ElementsStackAlongTheMenuWithSpacingAndTheMenuIsCentred)
{
    auto a = Element<MenuButton>(0, "A", {20, 10});
    auto b = Element<MenuButton>(1, "B", {30, 5});
    Start({OwnMenu(0, "Stack", {a, b})});
    Menu& m = Get("Stack");
    const float W = static_cast<float>(Engine::Screen::Width()), H = static_cast<float>(Engine::Screen::Height());
    // The gap comes from the width even where it separates elements vertically, which is why W and
    // not H appears in the expected heights.
    const float gap = 0.01f * W;
    MenuElement* ea = m.GetElementWithName("A");
    MenuElement* eb = m.GetElementWithName("B");
    EXPECT_FLOAT_EQ(ea->relativeRect.y, gap);
    EXPECT_FLOAT_EQ(eb->relativeRect.y, gap + 0.10f * H + gap);
    // Automatic size: the widest element plus spacing on both sides, the height of the stack.
    Engine::Rect r = m.GetRect();
    EXPECT_FLOAT_EQ(r.width, 0.30f * W + 2 * gap);
    EXPECT_FLOAT_EQ(r.height, gap + 0.10f * H + gap + 0.05f * H + gap);
    EXPECT_FLOAT_EQ(r.x + r.width / 2, W / 2);
    EXPECT_FLOAT_EQ(r.y + r.height / 2, H / 2);

    m.positionType = Vask_PositionType::Aligned;
    m.alignment = Engine::TextAnchor::LowerRight;
    // The position fields were changed by hand after the layout was made, so it has to be worked
    // out again before the rectangle is read. With y counted from the top, the lower right corner
    // is at (W, H).
    m.Recalculate();
    EXPECT_FLOAT_EQ(m.GetRect().x + m.GetRect().width, W);
    EXPECT_FLOAT_EQ(m.GetRect().y + m.GetRect().height, H);
}

// One menu holds a control of each kind, and every step checks the thing controlled, such as an
// option or a variable, and not just the control's own state. The steps share one click counter,
// so adding or removing a click means changing the total near the end.
TEST_F(OwnMenusTest, ClickingEachOptionControlChangesWhatItControls)
{
    auto subtitles = Element<MenuToggle>(0, "Subtitles");
    subtitles->toggleType = Vask_ToggleType::Subtitles;
    subtitles->label = "Subtitles";
    auto music = Element<MenuSlider>(1, "Music");
    music->sliderType = Vask_SliderType::Music;
    // Five steps are five positions a quarter apart: 0, 0.25, 0.5, 0.75 and 1. A click at 0.70 of
    // the width is nearest to 0.75.
    music->numberOfSteps = 5;
    auto cycle = Element<MenuCycle>(2, "Speed");
    cycle->cycleType = Vask_CycleType::Variable;
    cycle->optionsArray = {"Slow", "Normal", "Fast"};
    // Ties the cycle to the variable whose id is 0, defined below. The variable's value is the
    // index of the choice shown.
    cycle->varID = 0;
    auto name = Element<MenuInput>(3, "Name");
    name->characterLimit = 4;
    auto close = Element<MenuButton>(4, "Close");
    close->buttonClickType = Vask_ButtonClickType::TurnOffMenu;
    close->doFade = false;
    GVar speed;
    speed.id = 0;
    speed.label = "Speed";
    speed.type = VariableType::Integer;
    // The definition has to be in the manager before Start, because the test later asks for the
    // running variable by this id.
    w.references->variablesManager->vars.push_back(speed);
    Start({OwnMenu(0, "Options", {subtitles, music, cycle, name, close})});
    Menu& m = Get("Options");
    ASSERT_TRUE(m.TurnOn(false));
    w.Step();
    int clicks = 0;
    // Adds one for a click on an element of this menu and nothing for another menu, as the
    // comparison turns into 1 or 0.
    EventManager::OnMenuElementClick.Add([&](Menu* menu, MenuElement*, int, int) { clicks += menu == &m; });

    // A subtitles toggle clicked twice returns the options to their first state; its label says the state.
    bool before = Options::AreSubtitlesOn();
    ClickSlot("Options", "Subtitles");
    EXPECT_EQ(Options::AreSubtitlesOn(), !before);
    // The label is the toggle's own text followed by its new state: if subtitles were on before,
    // it now reads "Subtitles: Off".
    EXPECT_EQ(m.GetElementWithName("Subtitles")->GetLabel(0, 0), std::string("Subtitles: ") + (before ? "Off" : "On"));
    ClickSlot("Options", "Subtitles");
    EXPECT_EQ(Options::AreSubtitlesOn(), before);

    // The slider takes the value under the pointer, snapped to its five steps.
    ClickSlot("Options", "Music", 0, 0.70f);
    EXPECT_FLOAT_EQ(Options::GetMusicVolume(), 0.75f);

    // The cycle steps the variable through its choices and wraps.
    GVar* var = GlobalVariables::GetVariable(0);
    ASSERT_NE(var, nullptr);
    // The variable starts at 0, so three clicks lead through 1 and 2 and back to 0, the last one
    // proving the wrap.
    for (int expected : {1, 2, 0}) {
        ClickSlot("Options", "Speed");
        EXPECT_EQ(var->IntegerValue(), expected);
    }
    EXPECT_EQ(m.GetElementWithName("Speed")->GetLabel(0, 0), "Slow");

    // The input box takes typed characters within its rules once selected.
    ClickSlot("Options", "Name");
    // Typed text goes to the selected box, so the test stops here if the click did not select it.
    ASSERT_EQ(menus->selectedInputBox, m.GetElementWithName("Name"));
    Engine::InputSystem::Current()->Push({.kind = Engine::InputEventKind::Text, .text = "ab c-12"});
    w.Step();
    // Of "ab c-12" the space and the hyphen are refused, leaving a, b, c, 1 and 2; the limit of
    // four characters then drops the 2.
    EXPECT_EQ(static_cast<MenuInput*>(m.GetElementWithName("Name"))->GetContents(), "abc1");

    // Two clicks on the toggle, one on the slider, three on the cycle and one on the input box.
    // The click on Close comes after this check.
    EXPECT_EQ(clicks, 7);
    ClickSlot("Options", "Close");
    EXPECT_FALSE(m.IsEnabled());
    // Closing the menu must also let go of its input box, or later typing would go to a box no
    // longer on the screen.
    EXPECT_EQ(menus->selectedInputBox, nullptr);
}

// Both menus are centred and hold one slot of the same size, so they cover each other exactly.
// Second is the later one both in the list and in being turned on.
TEST_F(OwnMenusTest, OverlappingMenusGiveTheClickToTheLaterOneOnly)
{
    auto under = Element<MenuButton>(0, "Under");
    auto over = Element<MenuButton>(0, "Over");
    Start({OwnMenu(0, "First", {under}), OwnMenu(1, "Second", {over})});
    Get("First").TurnOn(false);
    Get("Second").TurnOn(false);
    w.Step();
    std::vector<std::string> clicked;
    EventManager::OnMenuElementClick.Add([&](Menu*, MenuElement* e, int, int) { clicked.push_back(e->title); });
    ClickSlot("Second", "Over");
    // Comparing the whole list shows two things at once: the upper button was clicked exactly
    // once, and the click did not pass through to the one below.
    EXPECT_EQ(clicked, std::vector<std::string>{"Over"});
    EXPECT_TRUE(menus->IsMouseOverMenu());
}

// Runs each case through the same course: turn on, stop half-way, turn off from there, and end.
// Every menu pauses the game, so each case must leave the game in its normal state for the next
// one to start properly.
TEST_F(OwnMenusTest, TransitionsRunOnRealTimeWhilePaused)
{
    struct Case {
        MenuTransition transition;
        PanMovement movement;
        PanDirection direction;
    };
    const Case cases[] = {{MenuTransition::Fade, PanMovement::Linear, PanDirection::Up},
                          {MenuTransition::Pan, PanMovement::Linear, PanDirection::Up},
                          {MenuTransition::FadeAndPan, PanMovement::Smooth, PanDirection::Right},
                          {MenuTransition::Zoom, PanMovement::Linear, PanDirection::Up},
                          {MenuTransition::Pan, PanMovement::CustomCurve, PanDirection::Left}};
    std::vector<std::shared_ptr<Menu>> authored;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto m = OwnMenu(static_cast<int>(i), "M" + std::to_string(i), {Element<MenuButton>(0, "B")});
        m->pauseWhenEnabled = true;
        // The whole transition takes half a second, so a step of 0.25 seconds brings the progress
        // to 0.5.
        m->fadeSpeed = 0.5f;
        m->transitionType = cases[i].transition;
        m->panMovement = cases[i].movement;
        m->panDirection = cases[i].direction;
        m->panDistance = 0.5f;
        m->zoomElements = true;
        // The curve runs over a time of 2, not 1, yet the expected fade is the same as for linear
        // movement. The curve's full length is therefore fitted to the transition: at progress 0.5
        // it is read at time 1 and gives 0.5.
        m->timeCurve = Engine::Curve::Linear(0, 0, 2, 1);
        authored.push_back(m);
    }
    Start(authored);
    const float W = static_cast<float>(Engine::Screen::Width()), H = static_cast<float>(Engine::Screen::Height());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Menu& m = Get("M" + std::to_string(i));
        ASSERT_TRUE(m.TurnOn(true));
        // Pausing takes effect within TurnOn itself, before a frame has run.
        EXPECT_EQ(w.State().gameState(), GameState::Paused);
        EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
        // Half the fade in real time: the game's own clock stands still meanwhile.
        w.world->Step(0.25f, 0.25f);
        EXPECT_NEAR(m.transitionProgress, 0.5f, 1e-3f);
        float p = m.transitionProgress;
        // The fade is what still remains of the transition: 1 when it starts, 0 when the menu is
        // fully shown. The smooth formula equals (1 - p) to the fourth power, so at half progress
        // 0.0625 remains, against 0.5 for the other movements.
        float expectedFade = cases[i].movement == PanMovement::Smooth ? (1 - p) * (1 - p) * (p * p - 2 * p + 1) : 1 - p;
        EXPECT_NEAR(m.GetFadeProgress(), expectedFade, 1e-3f);
        switch (cases[i].transition) {
        case MenuTransition::Pan:
        case MenuTransition::FadeAndPan:
            // A pan starts panDistance of a screen away and shrinks with the fade. At half
            // progress on 1280 × 720, Up gives -0.5 × 0.5 × 720 = -180 pixels, negative being
            // upwards. Right, with smooth movement, gives 0.0625 × 0.5 × 1280 = 40, and Left gives
            // -320.
            if (cases[i].direction == PanDirection::Up)
                EXPECT_NEAR(m.panOffset.y, -expectedFade * 0.5f * H, 0.5f);
            else
                EXPECT_NEAR(m.panOffset.x, (cases[i].direction == PanDirection::Right ? 1 : -1) * expectedFade * 0.5f * W, 0.5f);
            break;
        case MenuTransition::Zoom:
            EXPECT_NEAR(m.GetZoom(), 1 - expectedFade, 1e-3f);
            // The offset makes up for the width lost by zooming, half of it on each side, so the
            // menu grows from its centre. At zoom 0.5 it is a quarter of the menu's width.
            EXPECT_NEAR(m.panOffset.x, (1 - m.GetZoom()) * m.GetRect().width * 0.5f, 0.5f);
            break;
        default: EXPECT_EQ(m.panOffset.x, 0.0f); break;
        }
        // Turning off half-way fades out from the progress reached.
        m.TurnOff(true);
        w.world->Step(0.1f, 0.1f);
        // 0.1 seconds is a fifth of the half-second transition, so the progress falls from 0.5 to
        // 0.3. The next step is longer than the 0.15 seconds then left, and the progress must stop
        // at exactly 0.
        EXPECT_NEAR(m.transitionProgress, 0.3f, 1e-3f);
        w.world->Step(0.5f, 0.5f);
        EXPECT_FALSE(m.IsEnabled());
        EXPECT_EQ(m.transitionProgress, 0.0f);
        EXPECT_EQ(w.State().gameState(), GameState::Normal);
    }
}

// The same kind of list is tried in two menus: one opened by hand with no conversation running,
// where a click must do nothing, and one that the conversation opens by itself.
TEST_F(OwnMenusTest, ConversationOptionsShowNumberedAndRunOnClick)
{
    auto options = Element<MenuDialogList>(0, "Options");
    options->showIndexNumbers = true;
    auto conversationMenu = OwnMenu(0, "Conversation", {options});
    conversationMenu->appearType = AppearType::DuringConversation;
    auto outside = Element<MenuDialogList>(0, "Options");
    auto keyMenu = OwnMenu(1, "Elsewhere", {outside});
    keyMenu->appearType = AppearType::OnInputKey;
    Start({conversationMenu, keyMenu});
    Conversation* chat = w.world->CreateObject("Chat")->AddComponent<Conversation>();
    // No option has the id -1, so this value means that nothing has run yet.
    int ran = -1;
    EventManager::OnClickConversation.Add([&](Conversation*, int id) { ran = id; });
    // The ids 7 and 3 differ from the slot numbers 0 and 1, so the final check can tell an
    // option's id from its place: clicking slot 1 must report 3.
    chat->options.emplace_back(7, "Hello", true, nullptr, ConversationAction::Stop);
    chat->options.emplace_back(3, "Bye", true, nullptr, ConversationAction::Stop);

    // Outside a conversation a list ignores clicks.
    Get("Elsewhere").TurnOn(false);
    w.Step();
    ClickSlot("Elsewhere", "Options");
    EXPECT_EQ(ran, -1);
    // Both menus are centred, and this one is later in the list, so left open it could take the
    // click meant for the conversation's menu.
    Get("Elsewhere").ForceOff(true);

    chat->Interact();
    w.Step(0.05f, 2);
    Menu& m = Get("Conversation");
    ASSERT_TRUE(m.IsEnabled());
    ASSERT_EQ(m.GetElementWithName("Options")->GetNumSlots(), 2);
    // Slots count from 0 but the numbers shown count from 1, so slot 1 reads "2. Bye".
    EXPECT_EQ(m.GetElementWithName("Options")->GetLabel(1, 0), "2. Bye");
    ClickSlot("Conversation", "Options", 1);

    EXPECT_EQ(ran, 3);
}

// Three lines are spoken at once through one authored menu, which must give one copy for each line
// it accepts. The speakers stand apart in both x and y, so a copy placed over the wrong speaker
// fails the position checks.
TEST_F(OwnMenusTest, PerLineSpeechMenusStandAboveTheirSpeakers)
{
    auto line = Element<MenuLabel>(0, "Line", {30, 6});
    line->labelType = Vask_LabelType::DialogueLine;
    auto bubble = OwnMenu(0, "Bubble", {line});
    bubble->appearType = AppearType::WhenSpeechPlays;
    bubble->oneMenuPerSpeech = true;
    bubble->positionType = Vask_PositionType::AboveSpeakingCharacter;
    bubble->speechMenuType = SpeechMenuType::CharactersOnly;
    Start({bubble}, R"({"name": "Bob", "position": [-2, 0, 0], "components": [{"$type": "NPC"}]},
                      {"name": "Ann", "position": [2, 1, 0], "components": [{"$type": "NPC"}]})",
          R"({"name": "MainCamera", "tag": "MainCamera", "position": [0, 0, -10],
              "components": [{"$type": "Camera", "orthographic": true, "orthographicSize": 3.6}, {"$type": "MainCamera"}]})");
    // With scrolling on, a label could hold just part of its line after these few frames; the
    // checks compare the full text.
    KickStarter::speechManager()->scrollSubtitles = false;
    Char* bob = w.world->Find("Bob")->GetComponent<Char>();
    Char* ann = w.world->Find("Ann")->GetComponent<Char>();
    KickStarter::dialog()->StartDialog(bob, "Left", true);
    KickStarter::dialog()->StartDialog(ann, "Right", true);
    KickStarter::dialog()->StartDialog(nullptr, "Narrated", true); // not for a characters-only menu
    w.Step(0.02f, 3);
    // Two copies for three lines, as the narrated one has no speaker. The copies follow the order
    // in which the lines were started, which the indices below rely on.
    ASSERT_EQ(menus->dupSpeechMenus.size(), 2u);
    for (auto& [copy, speaker, text] : {std::tuple{menus->dupSpeechMenus[0], bob, "Left"}, std::tuple{menus->dupSpeechMenus[1], ann, "Right"}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(copy->elements[0]->GetLabel(0, 0), text);
        Engine::Vec3 above = speaker->GetSpeechScreenPosition(true);
        Engine::Rect r = copy->GetRect();
        // The speech position is a fraction of the screen, so it is multiplied by the screen's
        // size to get pixels. It is the centre of the copy that lies on that point, within one
        // pixel.
        EXPECT_NEAR(r.x + r.width / 2, above.x * Engine::Screen::Width(), 1.0f);
        EXPECT_NEAR(r.y + r.height / 2, above.y * Engine::Screen::Height(), 1.0f);
    }
    EXPECT_LT(menus->dupSpeechMenus[0]->GetRect().x, menus->dupSpeechMenus[1]->GetRect().x);
}

// Reads the text of what was drawn in the last frame, first with everything off and then with the
// menu and the debug window on. The first half matters because a text that was always drawn would
// pass the second.
TEST_F(OwnMenusTest, OpenMenusAndTheDebugWindowDrawInTheGuiPass)
{
    auto hello = Element<MenuLabel>(0, "Hello");
    hello->label = "Hello there";
    Start({OwnMenu(0, "Greeting", {hello})});
    Engine::Renderer* renderer = w.world->GetSystem<Engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    // Collects the texts anew at each call, so it must be called after the Step whose drawing is
    // meant.
    auto labels = [&] {
        std::vector<std::string> texts;
        for (const Engine::GuiDrawRecord& r : renderer->GuiDraws())
            if (r.kind == Engine::GuiDrawKind::Label)
                texts.push_back(r.text);
        return texts;
    };
    auto has = [](const std::vector<std::string>& texts, const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    w.Step();
    EXPECT_FALSE(has(labels(), "Hello there"));
    EXPECT_FALSE(has(labels(), "Storyloom: running action lists"));

    Get("Greeting").TurnOn(false);
    // Changed while the game runs; the next frame must already take it up.
    w.settings->showActiveActionLists = true;
    w.Step();
    std::vector<std::string> shown = labels();
    EXPECT_TRUE(has(shown, "Hello there"));
    EXPECT_TRUE(has(shown, "Storyloom: running action lists"));
    // No action list is running in this scene, and the window says so instead of staying blank.
    EXPECT_TRUE(has(shown, "(none)"));
}

// Covers a touch held for long and the scene objects that stand in for a menu element. Both act on
// the same subtitles option, so each step depends on the state left by the one before.
TEST_F(OwnMenusTest, ALongTouchClicksOnceAndLinksActForTheirElement)
{
    // Set before Start, so the systems come up with touch input already chosen.
    w.settings->inputMethod = InputMethod::TouchScreen;
    auto subtitles = Element<MenuToggle>(0, "Subtitles");
    subtitles->toggleType = Vask_ToggleType::Subtitles;
    subtitles->label = "Subtitles";
    auto caption = Element<MenuLabel>(1, "Caption");
    caption->label = "Words";
    // A link to this label can still read its text, but interacting through the link is refused
    // with a log message.
    caption->isClickable = false;
    Start({OwnMenu(0, "Options", {subtitles, caption})},
          R"({"name": "Sign", "components": [{"$type": "MenuLink", "menuName": "Options", "elementName": "Subtitles"}]},
             {"name": "Plaque", "components": [{"$type": "MenuLink", "menuName": "Options", "elementName": "Caption"}]},
             {"name": "Broken", "components": [{"$type": "MenuLink", "menuName": "Options", "elementName": "Nothing"}]})");
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Cannot find Menu Element with name: Nothing on Menu: Options"), 1u);
    Get("Options").TurnOn(false);
    w.Step();
    bool before = Options::AreSubtitlesOn();

    // Held well past the click delay: the press clicks, the lift does not click again.
    auto* input = Engine::InputSystem::Current();
    Engine::Vec2 at = SlotCentre("Options", "Subtitles");
    input->Push({.kind = Engine::InputEventKind::TouchBegin, .position = at});
    w.Step(0.02f);
    // Forty frames of 0.02 seconds hold the finger down for 0.8 seconds, with a move to the same
    // point in each frame.
    for (int i = 0; i < 40; ++i) {
        input->Push({.kind = Engine::InputEventKind::TouchMove, .position = at});
        w.Step(0.02f);
    }
    input->Push({.kind = Engine::InputEventKind::TouchEnd, .position = at});
    w.Step(0.02f, 5);
    // A second click on the lift would switch the option back, and this check would then see the
    // first value.
    EXPECT_EQ(Options::AreSubtitlesOn(), !before);

    auto* sign = w.world->Find("Sign")->GetComponent<MenuLink>();
    auto* plaque = w.world->Find("Plaque")->GetComponent<MenuLink>();
    EXPECT_TRUE(sign->IsVisible());
    EXPECT_EQ(plaque->GetLabel(0), "Words");
    sign->Interact();
    // The link does what a click on its element does, so the option returns to where it started.
    EXPECT_EQ(Options::AreSubtitlesOn(), before);
    plaque->Interact();
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Info, "Cannot click on Caption"), 1u);
    Get("Options").ForceOff(true);
    // A link is visible just as long as its element is: the sign was visible while the menu was on
    // and goes with it.
    EXPECT_FALSE(sign->IsVisible());
}

// Three menus cover the choices: a named element goes before the first visible one, the first
// visible one is taken when none is named, and nothing is selected when the menu does not ask for
// it. No frame runs between turning on and checking, so the selection has to be made inside
// TurnOn.
TEST_F(OwnMenusTest, TurningOnSelectsTheChosenOrFirstShownElement)
{
    auto hidden = Element<MenuButton>(0, "Hidden");
    hidden->isVisible = false;
    auto first = Element<MenuButton>(1, "First");
    auto second = Element<MenuButton>(2, "Second");
    auto chosen = OwnMenu(0, "Chosen", {hidden, first, second});
    chosen->autoSelectFirstVisibleElement = true;
    chosen->firstSelectedElement = "Second";
    auto plain = OwnMenu(1, "Plain", {Element<MenuButton>(0, "Only")});
    plain->autoSelectFirstVisibleElement = true;
    // autoSelectFirstVisibleElement is left as it is by default, and the menu is expected to open
    // with no selection.
    auto none = OwnMenu(2, "None", {Element<MenuButton>(0, "Only")});
    Start({chosen, plain, none});
    struct Case {
        const char* menu;
        const char* selected;
    };
    for (const Case& c : {Case{"Chosen", "Second"}, Case{"Plain", "Only"}, Case{"None", nullptr}}) {
        Menu& m = Get(c.menu);
        ASSERT_TRUE(m.TurnOn(false));
        if (c.selected) {
            ASSERT_NE(m.selected_element, nullptr) << c.menu;
            EXPECT_EQ(m.selected_element->title, c.selected);
        } else {
            EXPECT_EQ(m.selected_element, nullptr);
        }
        EXPECT_EQ(m.selected_slot, 0);
    }
}

// The same point is clicked before and after the screen is described as a finger screen, so the
// difference comes from the two renderer settings alone.
TEST_F(OwnMenusTest, OnAFingerScreenSmallSlotsTakeTapsBesideThemAndTheNearestWins)
{
    // Slots of 2% × 2% of a 1280 × 720 screen (25.6 × 14.4 pixels), one above the other with a 12.8-pixel gap.
    auto a = Element<MenuButton>(0, "A", {2, 2});
    auto b = Element<MenuButton>(1, "B", {2, 2});
    a->buttonClickType = b->buttonClickType = Vask_ButtonClickType::CustomScript; // the menu stays on
    Start({OwnMenu(0, "Small", {a, b})});
    Menu& m = Get("Small");
    ASSERT_TRUE(m.TurnOn(false));
    w.Step();
    std::vector<std::string> clicked;
    EventManager::OnMenuElementClick.Add([&](Menu*, MenuElement* e, int, int) { clicked.push_back(e->title); });
    // Unlike GetRect, these rectangles count y from the bottom, as input does. That is why A,
    // drawn higher, has the greater y, and why they can be used for clicks without turning them
    // over.
    const Engine::Rect ra = m.SlotScreenRect(*m.GetElementWithName("A"), 0);
    const Engine::Rect rb = m.SlotScreenRect(*m.GetElementWithName("B"), 0);
    ASSERT_GT(ra.y, rb.y) << "A is drawn above B";
    // B covers y from 339.2 to 353.6 and the menu ends at 326.4, so this point at 319.2 is outside
    // both.
    const Engine::Vec2 belowB{rb.Center().x, rb.y - 20}; // outside the menu's own rectangle
    // At y 363.4 the point is 3 pixels from A and 9.8 from B. Once the slots are enlarged it is in
    // reach of both, and the distance has to decide.
    const Engine::Vec2 gapNearA{ra.Center().x, ra.y - 3};

    Click(belowB);
    EXPECT_TRUE(clicked.empty()) << "controls keep their own rectangles on a desktop screen";

    // 7 mm at 254 pixels per inch: 70 pixels.
    auto* renderer = w.world->GetSystem<Engine::Renderer>();
    renderer->dpi = 254;
    renderer->minTapTargetMm = 7;
    // Enlarged about its centre to 70 pixels, a slot 14.4 high reaches 27.8 pixels further on each
    // side, enough for the 20 pixels below B. A's reach ends at 338.6, well above this point.
    Click(belowB);
    Click(gapNearA);
    Click(ra.Center());
    EXPECT_EQ(clicked, (std::vector<std::string>{"B", "A", "A"}));
}

// ---- Crafting ----

namespace {

// An item's definition for the manager's list. The count belongs to the definition; how many the
// player holds is given to Add, as with the nails: 5 here, but 3 carried.
InvItem Definition(int id, const std::string& label, bool counted = false, int count = 1)
{
    InvItem item;
    item.id = id;
    item.label = label;
    item.canCarryMultiple = counted;
    item.count = count;
    return item;
}

} // namespace

// Follows items from the inventory into the crafting slots and back. The parts build on each
// other: the axe made in the second part is the item left in a slot in the last one, and the
// carried items are checked after each move.
TEST_F(OwnMenusTest, CraftingSlotsTakeTheSelectedItemsAndTheResultSlotMakesTheRecipe)
{
    auto& manager = *w.references->inventoryManager;
    manager.items = {Definition(1, "Stick"), Definition(2, "Stone"), Definition(3, "Axe"), Definition(4, "Nail", true, 5)};
    Recipe axe;
    axe.id = 0;
    axe.label = "Axe";
    // Each ingredient gives an item id, an amount and a slot: one stick in slot 0 and one stone in
    // slot 1. With useSpecificSlots the same two items the other way round make nothing.
    axe.ingredients = {{1, 1, 0}, {2, 1, 1}};
    axe.resultID = 3;
    axe.useSpecificSlots = true;
    manager.recipes = {axe};
    auto ingredients = Element<MenuCrafting>(0, "Ingredients", {10, 8});
    ingredients->numSlots = 2;
    auto output = Element<MenuCrafting>(1, "Result", {10, 8});
    output->craftingType = CraftingElementType::Output;
    Start({OwnMenu(0, "Workbench", {ingredients, output})});
    Get("Workbench").TurnOn(false);
    RuntimeInventory& inventory = *KickStarter::runtimeInventory();
    inventory.Add(1);
    inventory.Add(2);
    inventory.Add(4, 3);
    std::vector<int> made;
    // The token is kept so the handler can be removed at the end; it writes to a list that lives
    // no longer than this test.
    const int token = EventManager::OnCraftingSucceed.Add([&](Recipe* r) { made.push_back(r->id); });
    // A cast to a reference throws if the element is of another kind, so no null check is needed.
    auto& result = dynamic_cast<MenuCrafting&>(*Get("Workbench").GetElementWithName("Result"));
    auto& slots = dynamic_cast<MenuCrafting&>(*Get("Workbench").GetElementWithName("Ingredients"));

    // The stone in the first slot and the stick in the second: the slots do not fit the recipe.
    inventory.SelectItemByID(2, SelectItemMode::Use);
    ClickSlot("Workbench", "Ingredients", 0);
    EXPECT_FALSE(inventory.IsCarryingItem(2)) << "the stone sits in the slot now";
    EXPECT_EQ(inventory.SelectedItem(), nullptr);
    EXPECT_EQ(slots.GetLabel(0, 0), "Stone");
    inventory.SelectItemByID(1, SelectItemMode::Use);
    ClickSlot("Workbench", "Ingredients", 1);
    EXPECT_EQ(inventory.CalculateRecipe(), nullptr);
    EXPECT_EQ(result.GetLabel(0, 0), "");
    // Clicking an empty result must not make anything or use up what lies in the slots.
    ClickSlot("Workbench", "Result");
    EXPECT_TRUE(made.empty());

    // Taken back (a click without an item) and put in their own slots, they make the axe.
    ClickSlot("Workbench", "Ingredients", 0);
    // Nothing is selected at this point, so each click takes an item out instead of putting one
    // in.
    ClickSlot("Workbench", "Ingredients", 1);
    EXPECT_TRUE(inventory.IsCarryingItem(1) && inventory.IsCarryingItem(2));
    inventory.SelectItemByID(1, SelectItemMode::Use);
    ClickSlot("Workbench", "Ingredients", 0);
    inventory.SelectItemByID(2, SelectItemMode::Use);
    ClickSlot("Workbench", "Ingredients", 1);
    EXPECT_EQ(result.GetLabel(0, 0), "Axe") << "the result slot shows what the slots make";
    EXPECT_FALSE(inventory.IsCarryingItem(3)) << "not made before the result is clicked";
    ClickSlot("Workbench", "Result");
    EXPECT_EQ(made, (std::vector<int>{0}));
    EXPECT_TRUE(inventory.IsCarryingItem(3));
    // The ingredients are used up when the result is taken, not when the recipe first fits.
    EXPECT_FALSE(inventory.IsCarryingItem(1) || inventory.IsCarryingItem(2));
    EXPECT_TRUE(inventory.craftingItems.empty());

    // An extra item spoils a recipe; units a recipe does not use, and items left in the slots, come back.
    manager.recipes = {Recipe{1, "Two nails make a stick", {{4, 2, 0}}, 1, false, true}};
    inventory.SelectItemByID(4, SelectItemMode::Use);
    ClickSlot("Workbench", "Ingredients", 0);
    EXPECT_EQ(made, (std::vector<int>{0, 1})) << "made at once, as soon as the nails lie there";
    EXPECT_EQ(inventory.GetCount(4), 1) << "three nails, two used";
    EXPECT_TRUE(inventory.IsCarryingItem(1));
    inventory.SelectItemByID(3, SelectItemMode::Use);
    ClickSlot("Workbench", "Ingredients", 1);
    // The axe still lies in the second slot and is not being carried, so it has to come from there
    // to be found in the inventory again.
    inventory.RemoveRecipes();
    EXPECT_TRUE(inventory.IsCarryingItem(3)) << "clearing the slots gives their items back";
    EventManager::OnCraftingSucceed.Remove(token);
}

// Checks three ways of placing a menu against the picture instead of the whole screen. At 16:9 a
// width of 800 gives a height of 450, which leaves 150 of the 600 pixels, 75 for each bar.
TEST_F(OwnMenusTest, WithBarsShownMenusArePlacedBetweenThemAndClickedThere)
{
    // An 800 × 600 screen showing a 16:9 picture: bars of 75 pixels above and below it.
    Engine::Renderer::Install(*w.world, 800, 600);
    w.settings->forceAspectRatio = true;
    w.settings->wantedAspectRatio = 16.0f / 9.0f;
    auto corner = OwnMenu(0, "Corner", {Element<MenuButton>(0, "Close", {20, 10})});
    corner->positionType = Vask_PositionType::Aligned;
    corner->alignment = Engine::TextAnchor::LowerRight;
    auto manual = OwnMenu(1, "Manual", {Element<MenuButton>(0, "Close", {20, 10})});
    manual->positionType = Vask_PositionType::Manual;
    manual->manualPosition = {50, 10};
    auto follow = OwnMenu(2, "Follow", {Element<MenuLabel>(0, "Tip", {20, 10})});
    follow->positionType = Vask_PositionType::FollowCursor;
    // This menu is the last in the list and sits at the pointer, so it would otherwise be in the
    // way of the click on the corner's button.
    follow->ignoreMouseClicks = true;
    Start({corner, manual, follow}, "",
          R"({"name": "MainCamera", "tag": "MainCamera", "position": [0, 0, -10],
              "components": [{"$type": "Camera", "orthographic": true, "orthographicSize": 3.6}, {"$type": "MainCamera"}]})");
    // The border is a fraction of the screen: 75 / 600 = 0.125. The positions below follow from
    // it, so the test stops here if it is wrong.
    ASSERT_NEAR(KickStarter::mainCamera()->borderWidth, 0.125f, 1e-5f);
    for (const char* title : {"Corner", "Manual", "Follow"})
        Get(title).TurnOn(false);
    // The pointer rests in the upper bar.
    Engine::InputSystem::Current()->Push({.kind = Engine::InputEventKind::MouseMove, .position = {400, 590}});
    w.Step(0.02f, 2);

    // GUI pixels from the top: the picture runs from 75 to 525.
    const Engine::Rect c = Get("Corner").GetRect();
    EXPECT_FLOAT_EQ(c.x + c.width, 800);
    EXPECT_FLOAT_EQ(c.y + c.height, 525);
    const Engine::Rect m = Get("Manual").GetRect();
    EXPECT_FLOAT_EQ(m.x + m.width / 2, 400);
    // The manual position is in percent of the picture: 10 percent of 450 is 45, and with the bar
    // above it the centre is at 120. Measured on the whole screen it would be 60, inside the bar.
    EXPECT_FLOAT_EQ(m.y + m.height / 2, 75 + 0.1f * 450);
    const Engine::Rect f = Get("Follow").GetRect();
    EXPECT_GE(f.y, 75 - 0.01f) << "a menu at the pointer stays out of the bar";

    // A click on the corner's button, just above the lower bar, reaches it.
    ClickSlot("Corner", "Close");
    // Both menus have a button titled Close, and the element is looked up within its own menu, so
    // only Corner may turn off.
    EXPECT_FALSE(Get("Corner").IsEnabled());
    EXPECT_TRUE(Get("Manual").IsEnabled());
}
