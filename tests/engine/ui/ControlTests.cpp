/*
 * Drives the UI controls with scripted input and checks their values, their visuals and the
 * notifications they send. A script line starts with the frame it acts on, so each test hands over
 * a script, runs some frames, checks the state between two events, and runs on. The remaining
 * checks call the controls directly, to cover clamping, filtering and changes without
 * notification. One test builds its controls from scene data, so the link from a button to a
 * toggle is made by the loader.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/input/TouchKeyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <vector>

using namespace Engine;
using namespace UiTest;

TEST_F(UiFixture, SliderFollowsPressAndDrag)
{
    auto* slider = MakeControl<UI::Slider>("Slider", canvas, {100, 300, 200, 20});
    Object* fill = MakeElement("Fill", &slider->GetObject(), {0, 0, 0, 0});
    auto* fillRect = fill->GetComponent<UI::RectTransform>();
    // The fill starts with no width and full height, and the slider then stretches it to show the
    // value.
    fillRect->anchorMax = {0, 1};
    slider->fillRect = fillRect;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    // The track runs from x 100 to 300, so the press at 150 gives (150 - 100) / 200 = 0.25, or 2.5
    // of 10. The drag ends at 400, past the track, and the value is held at 10.
    Play("1 drag 150 310 400 310 5\n"); // press at a quarter, drag past the end
    runner.Frames(1);
    EXPECT_FLOAT_EQ(slider->value, 2.5f);
    runner.Frames(6);
    EXPECT_FLOAT_EQ(slider->value, 10.0f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.0f);
    EXPECT_EQ(fillRect->GetScreenRect(), (Rect{100, 300, 200, 20})) << "the fill reaches the value";
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front(), 2.5f);
    EXPECT_EQ(changes.back(), 10.0f);

    slider->wholeNumbers = true;
    changes.clear();
    // From 10, 3.6 rounds to 4 and notifies, 4.2 rounds to the same 4 and stays silent, and -7 is
    // clamped to the minimum of 0 and notifies.
    slider->SetValue(3.6f);
    slider->SetValue(4.2f); // rounds to the same 4: no second change
    slider->SetValue(-7);
    EXPECT_EQ(changes, (std::vector<float>{4, 0}));
    // Changes the value but leaves the list at two entries.
    slider->SetValueWithoutNotify(9);
    EXPECT_EQ(changes.size(), 2u);

    slider->minValue = slider->maxValue = 5; // an empty range must not divide by zero
    // With both limits at 5 any value is clamped to 5, and the normalized value is defined as 0.
    slider->SetValue(8);
    EXPECT_EQ(slider->value, 5.0f);
    EXPECT_EQ(slider->NormalizedValue(), 0.0f);
}

TEST_F(UiFixture, TogglesFlipAndGroupsStayExclusive)
{
    Object* groupObj = MakeElement("Group", canvas, {0, 0, 800, 600}, false);
    auto* group = groupObj->AddComponent<UI::ToggleGroup>();
    auto* a = MakeControl<UI::Toggle>("A", groupObj, {0, 0, 100, 100});
    auto* b = MakeControl<UI::Toggle>("B", groupObj, {200, 0, 100, 100});
    auto* check = MakeElement("Check", &b->GetObject(), {10, 10, 20, 20})->GetComponent<UI::Image>();
    b->graphic = check;
    a->group = group;
    b->group = group;
    // Written straight to the field, before the listeners exist, so this set-up leaves no entry in
    // the log.
    b->isOn = false;
    std::vector<std::string> log;
    a->onValueChanged.AddListener([&](bool on) { log.push_back(std::string("a:") + (on ? "on" : "off")); });
    b->onValueChanged.AddListener([&](bool on) { log.push_back(std::string("b:") + (on ? "on" : "off")); });

    runner.Frames(1);
    EXPECT_FALSE(check->IsEnabled()) << "the check mark shows the state from the start";
    // Both taps hit b, which covers x 200 to 300. The first turns it on, and the second, four
    // frames later, tries to turn it off again.
    Play("1 tap 250 50\n5 tap 250 50\n");
    runner.Frames(3);
    EXPECT_TRUE(b->isOn);
    EXPECT_FALSE(a->isOn);
    EXPECT_TRUE(check->IsEnabled());
    // The order matters: the toggle that was on reports off before the newly chosen one reports
    // on.
    EXPECT_EQ(log, (std::vector<std::string>{"a:off", "b:on"}));
    runner.Frames(4);
    EXPECT_TRUE(b->isOn) << "the last toggle of a group without switch-off stays on";

    group->allowSwitchOff = true;
    // The same request that the group refused above now succeeds, and the group is left with no
    // active toggle.
    b->SetIsOn(false);
    EXPECT_FALSE(b->isOn);
    EXPECT_EQ(group->FirstActive(), nullptr);

    // Data reaches the controls only through their method tables, base-class methods included.
    EXPECT_TRUE(a->CallMethod("SetIsOn", MethodArg::Int(1)));
    EXPECT_TRUE(a->isOn);
    EXPECT_TRUE(a->CallMethod("SetInteractable", MethodArg::Int(0)));
    EXPECT_FALSE(a->interactable);
    // A method that is not in the table can't be called by name; the call returns false.
    EXPECT_FALSE(a->CallMethod("OnPointerClick"));
}

TEST_F(UiFixture, DropdownOpensChoosesAndCloses)
{
    auto* dd = MakeControl<UI::Dropdown>("Language", canvas, {100, 400, 200, 30});
    Object* captionObj = MakeElement("Caption", &dd->GetObject(), {0, 0, 200, 30}, false);
    auto* caption = captionObj->AddComponent<UI::Text>();
    dd->captionText = caption;
    dd->AddOptions({"English", "한국어", "Deutsch"});
    std::vector<int> chosen;
    dd->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    runner.Frames(1);
    EXPECT_EQ(caption->text, "English");

    // Rows of 30 below the box: row 1 covers y 340..370.
    Play("1 tap 150 415\n5 tap 150 355\n");
    runner.Frames(2);
    ASSERT_TRUE(dd->IsExpanded());
    ASSERT_NE(dd->ListObject(), nullptr);
    EXPECT_EQ(dd->ListObject()->Children().size(), 3u);
    // The point is far from both the box and the list, so only something covering the whole screen
    // can make this true.
    EXPECT_TRUE(events->IsPointOverUI({600, 100})) << "the open list's blocker covers the screen";
    runner.Frames(4);
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value, 1);
    EXPECT_EQ(caption->text, "한국어");
    EXPECT_EQ(chosen, std::vector<int>{1});

    // The second tap misses the list: it closes it and leaves the choice as it was.
    Play("1 tap 150 415\n5 tap 700 50\n");
    runner.Frames(3);
    EXPECT_TRUE(dd->IsExpanded());
    runner.Frames(4);
    EXPECT_FALSE(dd->IsExpanded()) << "a tap outside closes the list";
    EXPECT_EQ(dd->value, 1);
    EXPECT_FALSE(events->IsPointOverUI({600, 100}));

    // There are three options, so the last valid index is 2.
    dd->SetValue(99);
    EXPECT_EQ(dd->value, 2) << "clamped to the options";
    dd->ClearOptions();
    EXPECT_EQ(caption->text, "");
    dd->Show();
    EXPECT_FALSE(dd->IsExpanded()) << "nothing to show";
}

// Adds a text field with a label and records its notifications. Member initialisers run in
// declaration order after the base fixture is built, so the canvas exists for the field, and the
// label must stay declared after the field it is placed under.
struct FieldFixture : UiFixture {
    UI::InputField* field = MakeControl<UI::InputField>("Name", canvas, {100, 100, 300, 40});
    UI::Text* label = MakeElement("Text", &field->GetObject(), {0, 0, 300, 40}, false)->AddComponent<UI::Text>();
    std::vector<std::string> ended;
    int changes = 0;
    FieldFixture()
    {
        field->textComponent = label;
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        field->onValueChanged.AddListener([this](const std::string&) { ++changes; });
    }
};

TEST_F(FieldFixture, TypingGoesToTheFocusedFieldUntilReturn)
{
    // Typing on frame 1 comes before the tap that gives focus, and typing on frame 7 comes after
    // Return has ended the edit, so neither may reach the field.
    Play("1 text \"ignored\"\n"
         "2 tap 150 120\n"
         "4 text \"Kim 민수\"\n"
         "5 key Backspace\n"
         "6 key Return\n"
         "7 text \"late\"\n");
    runner.Frames(3);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field->text, "");
    runner.Frames(2);
    // One Backspace removes the whole syllable "수", not a single byte of its UTF-8 form.
    EXPECT_EQ(field->text, "Kim 민");
    EXPECT_EQ(label->text, "Kim 민");
    runner.Frames(2);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Kim 민"});
    // The typed string counts as one change and the Backspace as another; Return adds none.
    EXPECT_EQ(changes, 2);
    runner.Frames(1);
    EXPECT_EQ(field->text, "Kim 민");
}

TEST_F(FieldFixture, PressElsewhereEndsTheEdit)
{
    // The second tap lies outside the field, which covers x 100 to 400 and y 100 to 140, and ends
    // the edit just as Return does.
    Play("1 tap 150 120\n3 text \"abc\"\n4 tap 600 500\n");
    runner.Frames(5);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"abc"});
}

TEST_F(FieldFixture, ContentTypesAndLimits)
{
    struct Case {
        UI::ContentType type;
        int limit;
        const char* typed;
        const char* text;
        const char* shown;
    };
    // A limit of 0 means no limit, and limits count characters, not bytes: three Hangul syllables
    // fit a limit of 3. Integers keep a minus only at the start, so "-12a-3.5" becomes "-1235";
    // decimals keep only the first point. Names lose a leading space and repeated spaces. In the
    // password row \b deletes the "ä" before it, which leaves "p ss" and four asterisks.
    const Case cases[] = {
        {UI::ContentType::Standard, 0, "a b!", "a b!", "a b!"},
        {UI::ContentType::Standard, 3, "가나다라", "가나다", "가나다"},
        {UI::ContentType::IntegerNumber, 0, "-12a-3.5", "-1235", "-1235"},
        {UI::ContentType::DecimalNumber, 0, "1.2.3-", "1.23", "1.23"},
        {UI::ContentType::Alphanumeric, 0, "ab_1 한", "ab1", "ab1"},
        {UI::ContentType::Name, 0, " Jo  an'n2", "Jo an'n", "Jo an'n"},
        {UI::ContentType::Pin, 4, "12x345", "1234", "****"},
        {UI::ContentType::Password, 0, "pä\b ss", "p ss", "****"},
    };
    for (const auto& c : cases) {
        // Clears the last case's text first, so it can't use up the new limit or affect rules that
        // look at the characters already there.
        field->SetTextWithoutNotify("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->TypeCharacters(c.typed);
        EXPECT_EQ(field->text, c.text) << c.typed;
        EXPECT_EQ(field->DisplayText(), c.shown) << c.typed;
    }
    field->contentType = UI::ContentType::IntegerNumber;
    field->characterLimit = 0;
    field->SetText("x4y2");
    EXPECT_EQ(field->text, "42") << "text set from code follows the same rules";
}

TEST_F(UiFixture, ControlsLoadFromSceneDataWithBoundCalls)
{
    // The button's binding names object 3, which comes later in the data, so the target can only
    // be resolved once that object exists.
    const char* scene = R"({"objects": [
        {"id": 1, "name": "Menu", "components": [{"$type": "UI.RectTransform"}, {"$type": "UI.Canvas", "sortingOrder": 3}],
         "children": [
           {"id": 2, "name": "Ok", "components": [
              {"$type": "UI.RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
               "anchoredPosition": [10, 10], "sizeDelta": [100, 50]},
              {"$type": "UI.Image", "color": [0, 1, 0, 1]},
              {"$type": "UI.Button", "onClick": {"bindings": [{"target": 3, "method": "SetIsOn", "argKind": 4, "boolArg": true}]}}]},
           {"id": 3, "name": "Toggle", "components": [
              {"$type": "UI.RectTransform"}, {"$type": "UI.Image"}, {"$type": "UI.Toggle", "isOn": false}]}]}]})";
    // Capturing starts before the load, so problems reported while the scene is read count against
    // it.
    ScopedLogCapture log;
    Scene* s = world.LoadSceneFromText(scene, "ui.scene.json");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
    Object* ok = world.Find("Menu/Ok");
    Object* toggleObj = world.Find("Menu/Toggle");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(toggleObj, nullptr);
    auto* toggle = toggleObj->GetComponent<UI::Toggle>();
    ASSERT_NE(toggle, nullptr);
    // With anchors and pivot at zero, the rectangle is simply the anchored position followed by
    // the size delta.
    EXPECT_EQ(ok->GetComponent<UI::RectTransform>()->GetScreenRect(), (Rect{10, 10, 100, 50}));
    EXPECT_EQ(ok->GetComponent<UI::Image>()->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(world.Find("Menu")->GetComponent<UI::Canvas>()->sortingOrder, 3);

    // The point (20, 20) lies inside the button's rectangle, 10 to 110 by 10 to 60.
    Play("1 tap 20 20\n");
    runner.Frames(3);
    EXPECT_TRUE(toggle->isOn) << "the click reached the toggle through its method table";
}

TEST_F(FieldFixture, TouchKeyboardTextFollowsTheFieldRules)
{
    field->useTouchKeyboard = true;
    field->contentType = UI::ContentType::IntegerNumber;
    field->characterLimit = 3;
    // The on-screen keyboard hands over its text as a whole, and the field filters it like typed
    // input: "4a5-67" loses the letter and the inner minus to give "4567", and the limit of 3
    // leaves "456".
    Play("1 tap 150 120\n3 keyboard \"4a5-67\"\n5 keyboarddone\n");
    runner.Frames(1);
    ASSERT_TRUE(TouchKeyboard::IsVisible());
    // The keyboard type is derived from the field's content type, so an integer field asks for the
    // number pad.
    EXPECT_EQ(TouchKeyboard::State().type, TouchKeyboardType::NumberPad);
    runner.Frames(2);
    EXPECT_EQ(field->text, "456");
    // Frame 5 delivers the keyboard's done event, which ends the edit and reports the filtered
    // text once.
    runner.Frames(2);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"456"});
}
