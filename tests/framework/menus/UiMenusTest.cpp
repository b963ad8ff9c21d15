// Menus drawn by engine UI canvases made from templates: controls linked by ConstantID, taps through the UI's
// event system, the canvas shown only while the menu is on, its alpha following the fade, and per-line copies
// of a speech menu with their own canvases above their speakers.
#include "tests/framework/core/SpineTestWorld.h"

#include "engine/core/Object.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EngineSetup.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/characters/Char.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuButton.h"
#include "framework/menus/MenuLabel.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/PlayerMenus.h"

#include <gtest/gtest.h>

using namespace Vask;

namespace {

/// A canvas with a panel (ConstantID 10) holding a button (11) with a text child, and a label (12).
const char* kCanvas = R"({"name": "Canvas", "active": false, "components": [
    {"$type": "UI.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"$type": "UI.Canvas", "sortingOrder": 5}, {"$type": "UI.CanvasGroup"}],
  "children": [{"name": "Panel", "components": [
      {"$type": "UI.RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 200]},
      {"$type": "UI.Image", "color": [0, 0, 0, 0.5]}, {"$type": "ConstantID", "constantID": 10}],
    "children": [
      {"name": "Button", "components": [
          {"$type": "UI.RectTransform", "anchorMin": [0.1, 0.1], "anchorMax": [0.9, 0.4], "sizeDelta": [0, 0]},
          {"$type": "UI.Image"}, {"$type": "UI.Button"}, {"$type": "ConstantID", "constantID": 11}],
        "children": [{"name": "Text", "components": [
            {"$type": "UI.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"$type": "UI.Text"}]}]},
      {"name": "Label", "components": [
          {"$type": "UI.RectTransform", "anchorMin": [0.1, 0.6], "anchorMax": [0.9, 0.9], "sizeDelta": [0, 0]},
          {"$type": "UI.Text"}, {"$type": "ConstantID", "constantID": 12}]}]}]})";

// Runs menus on real UI objects. It builds its own scene with a camera and the engine's systems,
// because taps and screen positions have to pass through them to mean anything.
class UiMenusTest : public ::testing::Test {
protected:
    SpineTest::World w;
    PlayerMenus* menus = nullptr;

    // The engine's types must be registered before any JSON that names them is read, such as
    // UI.Canvas in the template.
    UiMenusTest() { Engine::RegisterEngineTypes(); }

    void Start(const std::string& menusJson, const std::string& objects = "")
    {
        // Installed before the scene loads, so that rendering, UI and input are there for its
        // objects from the first step.
        Engine::InstallEngineSystems(*w.world);
        // The tests need layout and input but no pixels, so drawing is switched off where there is
        // a renderer.
        if (auto* r = w.world->GetSystem<Engine::Renderer>())
            r->rasterize = false;
        // The key must match the canvas field in the menus' JSON, and the template must be known
        // before the scene makes the menus that use it.
        w.AddTemplate("menus/Card", kCanvas);
        // The argument is one or more JSON menu objects without the surrounding brackets. It is
        // read into the manager that the references already hold, before the scene copies its
        // menus.
        ASSERT_TRUE(Engine::ReadJson(R"({"$type": "MenuManager", "menus": [)" + menusJson + "]}", "Menus.asset.json", *w.references->menuManager));
        // Extra objects are passed as a comma-separated list without brackets, and the comma
        // before them is added only if there are any, since an empty one would spoil the JSON.
        w.LoadScene(SpineTest::GameEngineObject() + R"(, {"name": "MainCamera", "tag": "MainCamera", "position": [0, 0, -10],
              "components": [{"$type": "Camera", "orthographic": true, "orthographicSize": 3.6}, {"$type": "MainCamera"}]})" +
                    (objects.empty() ? "" : "," + objects));
        w.Step(0.05f, 4);
        menus = KickStarter::playerMenus();
        ASSERT_NE(menus, nullptr);
    }
    Menu& Get(const std::string& title) { return *menus->GetMenuWithName(title); }
    // Press and release are pushed in separate steps, so the UI sees the pointer go down and come
    // up again on the same control. The two steps after the release let the click take effect
    // before a test looks at the result.
    void Tap(Engine::Vec2 at)
    {
        auto* input = Engine::InputSystem::Current();
        input->Push({.kind = Engine::InputEventKind::TouchBegin, .position = at});
        w.Step(0.02f);
        input->Push({.kind = Engine::InputEventKind::TouchEnd, .position = at});
        w.Step(0.02f, 2);
    }
    // Gives the centre in screen pixels, the same space as pointer events. The object must have a
    // RectTransform.
    static Engine::Vec2 Centre(Engine::Object* o)
    {
        Engine::Rect r = o->GetComponent<Engine::UI::RectTransform>()->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

} // namespace

TEST_F(UiMenusTest, ControlsAreLinkedAndTapsReachTheirElements)
{
    Start(R"({"id": 0, "title": "Card", "menuSource": "NativeUiTemplate", "canvas": "menus/Card", "rectTransformID": 10,
              "fadeSpeed": 0.5, "uiTransitionType": "CanvasGroupFade",
              "elements": [{"$type": "MenuButton", "ID": 0, "title": "Close", "label": "Close", "linkedUiID": 11, "buttonClickType": "TurnOffMenu", "doFade": false},
                           {"$type": "MenuLabel", "ID": 1, "title": "Caption", "label": "Hello", "linkedUiID": 12},
                           {"$type": "MenuLabel", "ID": 2, "title": "Stray", "linkedUiID": 99}]})");
    // The template has the IDs 10, 11 and 12 but not 99. The element is reported once, and the
    // rest of the menu still links up.
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Menu 'Card': element 'Stray' links UI control 99, which its canvas does not have."), 1u);
    Menu& card = Get("Card");
    Engine::Object* canvas = card.GetCanvasObject();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->ActiveSelf()); // off menus keep their canvas hidden

    ASSERT_TRUE(card.TurnOn(true));
    // The canvas becomes active as the fade starts, since an inactive canvas would hide the fade
    // itself.
    EXPECT_TRUE(canvas->ActiveSelf());
    // One step of 0.25 seconds is half of the 0.5 second fade, so the canvas group's alpha should
    // be near 0.5.
    w.world->Step(0.25f, 0.25f);
    auto* group = canvas->GetComponent<Engine::UI::CanvasGroup>();
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    // This brings the total to 0.65 seconds, past the end of the fade.
    w.Step(0.1f, 4);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // The template gives its Text components no text, so both strings come from the menu elements.
    // The label has the Text on the linked object itself, while the button has it on a child.
    EXPECT_EQ(card.GetElementWithName("Caption")->GetUISlot(0)->uiText->text, "Hello");
    EXPECT_EQ(card.GetElementWithName("Close")->GetUISlot(0)->uiText->text, "Close");
    // The hit area is the named panel; the pointer over it counts as over a menu.
    EXPECT_TRUE(card.IsPointInside({static_cast<float>(Engine::Screen::Width()) / 2, static_cast<float>(Engine::Screen::Height()) / 2}));
    // This point lies on the canvas, which fills the screen, but outside its 300 by 200 panel. It
    // would count as inside if the hit area were the whole canvas.
    EXPECT_FALSE(card.IsPointInside({2, 2}));

    int clicks = 0;
    EventManager::OnMenuElementClick.Add([&](Menu*, MenuElement* e, int, int) { clicks += e->title == "Close"; });
    Tap(Centre(card.GetElementWithName("Close")->GetUISlot(0)->GetObject()));
    EXPECT_EQ(clicks, 1);
    // The button sets doFade to false. With the menu's 0.5 second fade it would still be enabled
    // after the 0.04 seconds that follow the release.
    EXPECT_FALSE(card.IsEnabled());
    EXPECT_FALSE(canvas->ActiveSelf());
}

TEST_F(UiMenusTest, EachLineGetsAUiCopyAboveItsSpeakerThatLeavesWithTheLine)
{
    Start(R"({"id": 0, "title": "Bubble", "menuSource": "NativeUiTemplate", "canvas": "menus/Card", "rectTransformID": 10,
              "appearType": "WhenSpeechPlays", "oneMenuPerSpeech": true, "forceSubtitles": true, "uiPositionType": "AboveSpeakingCharacter",
              "elements": [{"$type": "MenuLabel", "ID": 0, "title": "Line", "labelType": "DialogueLine", "linkedUiID": 12}]})",
          R"({"name": "Bob", "position": [-3, 0, 0], "components": [{"$type": "NPC"}]})");
    // Without scrolling the whole line is in the label from the start; otherwise two short steps
    // might show just the first letters.
    KickStarter::speechManager()->scrollSubtitles = false;
    Char* bob = w.world->Find("Bob")->GetComponent<Char>();
    auto line = KickStarter::dialog()->StartDialog(bob, "Over here!", true);
    w.Step(0.02f, 2);
    ASSERT_EQ(menus->dupSpeechMenus.size(), 1u);
    // The copy lives no longer than its line, so this reference must not be used once the line is
    // killed.
    Menu& copy = *menus->dupSpeechMenus[0];
    Engine::Object* canvas = copy.GetCanvasObject();
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas, Get("Bubble").GetCanvasObject()); // the template makes no canvas of its own
    EXPECT_EQ(copy.GetElementWithName("Line")->GetUISlot(0)->uiText->text, "Over here!");
    Engine::Vec3 above = bob->GetSpeechScreenPosition(true);
    Engine::Vec2 centre = Centre(canvas->FindChild("Panel"));
    // The speech position is a fraction of the screen, so it is multiplied by the screen's size to
    // compare with pixels. Its vertical axis runs opposite to the UI's, hence 1 minus y below. One
    // pixel of difference is allowed.
    EXPECT_NEAR(centre.x, above.x * Engine::Screen::Width(), 1.0f);
    EXPECT_NEAR(centre.y, (1 - above.y) * Engine::Screen::Height(), 1.0f);

    KickStarter::dialog()->KillDialog(line);
    w.Step(0.02f, 3);
    EXPECT_TRUE(menus->dupSpeechMenus.empty());
}

TEST_F(UiMenusTest, ThePointerOverAControlRaisesMouseOverAndLightsItsTextUntilItLeaves)
{
    Start(R"({"id": 0, "title": "Card", "menuSource": "NativeUiTemplate", "canvas": "menus/Card", "rectTransformID": 10,
              "elements": [{"$type": "MenuButton", "ID": 0, "title": "Close", "label": "Close", "linkedUiID": 11,
                            "buttonClickType": "TurnOffMenu", "fontHighlightColor": [1, 0, 0, 1]}]})");
    Menu& card = Get("Card");
    // Turned on without a fade, so the control can be hovered straight away.
    ASSERT_TRUE(card.TurnOn(false));
    w.Step(0.02f, 2);
    MenuElement* close = card.GetElementWithName("Close");
    Engine::UI::Text* text = close->GetUISlot(0)->uiText.Get();
    ASSERT_NE(text, nullptr);
    // Taken before the pointer reaches the button, as the colour that must return when it leaves.
    const Engine::Color normal = text->color;
    ASSERT_FALSE(normal == Engine::Color(1, 0, 0, 1)) << "the fixture's premise";

    std::vector<std::string> overs;
    // The element is null when the pointer is over the menu but not over one of its elements; it
    // is recorded as a dash so the order of enter and leave can be read from the list.
    const int token = EventManager::OnMouseOverMenu.Add(
        [&](Menu* m, MenuElement* e, int slot) { overs.push_back(m->title + "/" + (e ? e->title : "-") + "/" + std::to_string(slot)); });
    auto moveTo = [&](Engine::Vec2 at) {
        Engine::InputSystem::Current()->Push({.kind = Engine::InputEventKind::MouseMove, .position = at});
        w.Step(0.02f, 2);
    };
    const Engine::Vec2 onButton = Centre(close->GetUISlot(0)->GetObject());
    // Measured within the 200 high panel, the button runs from 20 to 80 with its centre at 50, so
    // 110 further is 160. That lies over the template's label, but this menu links no element to
    // it, so it counts as bare panel.
    const Engine::Vec2 onPanelOnly{onButton.x, onButton.y + 110}; // above the button, inside the panel
    moveTo(onButton);
    // The pointer stays for two steps and yet there is one entry: the event marks a change of what
    // is under the pointer, not each frame spent there.
    EXPECT_EQ(overs, (std::vector<std::string>{"Card/Close/0"}));
    EXPECT_EQ(close->hoverSlot, 0);
    EXPECT_TRUE(text->color == Engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(menus->IsMouseOverMenu());

    moveTo(onPanelOnly);
    // -1 means that no slot of the element is hovered.
    EXPECT_EQ(close->hoverSlot, -1);
    EXPECT_TRUE(text->color == normal) << "its own colour is back";
    moveTo(onButton);
    // Leaving the control for the bare panel is told (no element), and so is entering it again.
    ASSERT_EQ(overs.size(), 3u);
    // Only the beginning is compared, because the slot number has no meaning without an element.
    EXPECT_EQ(overs[1].rfind("Card/-/", 0), 0u) << overs[1];
    EXPECT_EQ(overs[2], "Card/Close/0");
    EventManager::OnMouseOverMenu.Remove(token);
}
