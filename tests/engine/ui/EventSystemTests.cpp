/*
 * Plays scripted touches and mouse moves against buttons, groups and canvases, and checks who
 * receives the press, click, hover, selection or drag. A script line starts with the frame it
 * happens in, counted from the call to Play, so the number of frames run before each check decides
 * how much of the script has happened. Counters fed by listeners record the callbacks, and small
 * components note what the world side is told about the pointer. RaycastAll and IsPointOverUI are
 * asked directly where only the order or the extent of hits matters.
 */
#include "UiFixture.h"

#include "engine/input/Input.h"
#include "engine/render/Gui.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <vector>

using namespace Engine;
using namespace UiTest;

namespace {

/// World-side input reader: notes, for every touch that begins, whether the UI had it.
struct WorldTapReader : Component {
    std::string_view TypeName() const override { return "WorldTapReader"; }
    // One entry for each touch that begins, in order; a test compares the whole list, so a missing
    // or additional touch shows up too.
    std::vector<bool> overUI;
    void Update() override
    {
        for (int i = 0; i < Input::TouchCount(); ++i)
            if (Input::GetTouch(i).phase == TouchPhase::Began)
                overUI.push_back(UI::EventSystem::IsPointerOverAnyUI());
    }
};

} // namespace

// The button covers x 100 to 300 and y 100 to 180. Its initialiser may use the canvas because the
// base fixture is complete before these members are built. The listeners capture this fixture, so
// the counters can be read at any point of a test.
struct ButtonFixture : UiFixture {
    UI::Button* button = MakeControl<UI::Button>("Button", canvas, {100, 100, 200, 80});
    int clicks = 0, downs = 0, ups = 0;
    ButtonFixture()
    {
        button->onClick.AddListener([this] { ++clicks; });
        button->onPointerDown.AddListener([this] { ++downs; });
        button->onPointerUp.AddListener([this] { ++ups; });
    }
};

TEST_F(ButtonFixture, ScriptedTapClicksTheButton)
{
    // The touch goes down in frame 5 and is released in frame 6, which is why the test stops
    // between the two.
    Play("5 tap 150 130\n");
    runner.Frames(5);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 0) << "the click comes with the release";
    EXPECT_TRUE(button->IsPressed());
    runner.Frames(1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    // Further frames would reveal a click that is reported twice.
    runner.Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, ClickNeedsPressAndReleaseOnTheButton)
{
    // The only press that lands on the button is the one in frame 5, so there is one down and one
    // matching up. It is released at (600, 500), so it gives no click, and the later press starts
    // outside and gives none either. The final cancel arrives after the touch was already lifted.
    Play("1 tap 500 500\n"                                          // beside it
         "5 touchdown 0 150 130\n7 touchmove 0 600 500\n8 touchup 0 600 500\n" // slide off before letting go
         "12 touchdown 0 600 500\n13 touchmove 0 150 130\n14 touchup 0 150 130\n" // slide on
         "20 touchcancel 0 150 130\n");
    runner.Frames(25);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1) << "the release goes to the pressed button even off it";
}

TEST_F(ButtonFixture, MouseClicksAndHoverHighlights)
{
    // Frame 1 brings the hover, frame 3 starts the click and frame 6 moves away; the runs of 1, 3
    // and 2 frames below stop after each of these.
    Play("1 mousemove 150 130\n3 click 150 130\n6 mousemove 700 10\n");
    runner.Frames(1);
    EXPECT_TRUE(button->IsHovered());
    EXPECT_EQ(button->CurrentState(), UI::SelectionState::Highlighted);
    EXPECT_TRUE(events->IsPointerOverUI());
    EXPECT_TRUE(events->IsPointerOverUI(-1));
    runner.Frames(3);
    EXPECT_EQ(clicks, 1);
    runner.Frames(2);
    EXPECT_FALSE(button->IsHovered());
    EXPECT_FALSE(events->IsPointerOverUI());
}

TEST_F(ButtonFixture, NonInteractableButtonTakesNoClickButStillBlocksThePointer)
{
    button->interactable = false;
    auto* reader = world.CreateObject("reader")->AddComponent<WorldTapReader>();
    Play("1 tap 150 130\n");
    runner.Frames(3);
    // None of the counters can go below zero, so a zero sum means that no callback ran.
    EXPECT_EQ(clicks + downs + ups, 0);
    EXPECT_EQ(reader->overUI, std::vector<bool>{true});
    EXPECT_EQ(button->CurrentState(), UI::SelectionState::Disabled);
    button->interactable = true;
    // Press raises the click by itself: no script is playing and no frame runs before the check.
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, TapOverUiDoesNotReachTheWorld)
{
    auto* reader = world.CreateObject("reader")->AddComponent<WorldTapReader>();
    auto* label = world.CreateObject("Label");
    // The label stretches over the whole button as its child, so a tap in the middle also lies on
    // the text and must still click the button.
    label->SetParent(&button->GetObject(), false);
    label->AddComponent<UI::RectTransform>()->Stretch();
    label->AddComponent<UI::Text>()->text = "OK";

    Play("1 tap 150 130\n"   // on the button
         "5 tap 20 20\n"     // on empty canvas
         "9 tap 299 179\n"   // inside the last pixel
         "13 tap 300 180\n"); // just outside (max edges are exclusive)
    runner.Frames(16);
    // The third tap at (299, 179) is inside and the fourth at (300, 180) is outside, because the
    // button's far edges are 300 and 180.
    EXPECT_EQ(reader->overUI, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(clicks, 2);

    // A group that lets the pointer through, and a graphic that is no pointer target.
    auto* group = button->GetObject().AddComponent<UI::CanvasGroup>();
    group->blocksRaycasts = false;
    Play("1 tap 150 130\n");
    runner.Frames(3);
    // Blocking is restored first, so that the next tap tests the image's raycastTarget alone. The
    // label still lies under that tap, so its text must not count as a pointer target either.
    group->blocksRaycasts = true;
    button->GetObject().GetComponent<UI::Image>()->raycastTarget = false;
    Play("1 tap 150 130\n");
    runner.Frames(3);
    // The reader keeps its earlier four entries, and the last two belong to the two taps that
    // passed through.
    EXPECT_EQ(reader->overUI, (std::vector<bool>{true, false, true, false, false, false}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFixture, OverUiIsKnownBeforeTheDispatchToo)
{
    // Physics steps run before the update phase; the answer must already be this frame's.
    struct PhysicsReader : Component {
        std::string_view TypeName() const override { return "PhysicsReader"; }
        std::vector<bool> seen;
        void PhysicsStep() override
        {
            // Several physics steps may fall into the frame in which the touch begins, and each of
            // them adds an entry.
            if (Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began)
                seen.push_back(UI::EventSystem::IsPointerOverAnyUI());
        }
    };
    // Long frames let physics steps fall into the frames where the touches begin; otherwise the
    // reader could miss them.
    runner.settings.frameSeconds = 0.05f;
    auto* reader = world.CreateObject("reader")->AddComponent<PhysicsReader>();
    runner.Frames(1);
    Play("1 tap 150 130\n5 tap 10 10\n");
    runner.Frames(6);
    // The number of entries depends on the steps per frame, so only the ends are compared: the
    // first entry comes from the tap on the button, the last from the tap on empty canvas.
    ASSERT_GE(reader->seen.size(), 2u);
    EXPECT_TRUE(reader->seen.front());
    EXPECT_FALSE(reader->seen.back());
}

TEST_F(UiFixture, TopmostElementTakesThePointer)
{
    // Later siblings draw on top; a canvas with a higher sort order is above, whatever its creation order.
    int lowClicks = 0, highClicks = 0, topCanvasClicks = 0;
    // Low covers 100 to 300 and High 150 to 350 on both axes. (120, 120) is only on Low, while
    // (200, 200) is on both and must go to High alone.
    auto* low = MakeControl<UI::Button>("Low", canvas, {100, 100, 200, 200});
    auto* high = MakeControl<UI::Button>("High", canvas, {150, 150, 200, 200});
    low->onClick.AddListener([&] { ++lowClicks; });
    high->onClick.AddListener([&] { ++highClicks; });
    Play("1 tap 120 120\n5 tap 200 200\n");
    runner.Frames(8);
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(highClicks, 1);

    // The result lists every element under the point, topmost first, and not just the one that
    // would take the press.
    auto hits = events->RaycastAll({200, 200});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, &high->GetObject());
    EXPECT_EQ(hits[1].object, &low->GetObject());

    // The fixture's canvas has order 0, so the hits at (200, 200) become Top, High, Low, Under.
    Object* front = MakeCanvas("Front", 5);
    Object* back = MakeCanvas("Back", -5); // created later, but below
    auto* top = MakeControl<UI::Button>("Top", front, {180, 180, 50, 50});
    top->onClick.AddListener([&] { ++topCanvasClicks; });
    MakeControl<UI::Button>("Under", back, {0, 0, 800, 600});
    hits = events->RaycastAll({200, 200});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].object, &top->GetObject());
    EXPECT_EQ(hits[3].object->name, "Under");
    Play("1 tap 200 200\n");
    runner.Frames(3);
    EXPECT_EQ(topCanvasClicks, 1);
    EXPECT_EQ(highClicks, 1);

    // Top leaves the list with its canvas, and High, Low and Under remain.
    front->GetComponent<UI::Canvas>()->SetEnabled(false);
    EXPECT_EQ(events->RaycastAll({200, 200}).size(), 3u) << "a disabled canvas neither draws nor takes the pointer";
}

TEST_F(UiFixture, CanvasGroupAlphaMultipliesIntoTheDraws)
{
    // The panel has no image, so it contributes only its group's alpha and no draw of its own.
    Object* panel = MakeElement("Panel", canvas, {0, 0, 800, 600}, false);
    panel->AddComponent<UI::CanvasGroup>()->alpha = 0.5f;
    Object* inner = MakeElement("Inner", panel, {100, 100, 200, 80});
    inner->GetComponent<UI::Image>()->color = Color{1, 0, 0, 0.8f};
    auto* innerGroup = inner->AddComponent<UI::CanvasGroup>();
    innerGroup->alpha = 0.5f;

    // Looks the inner image up by its GUI rectangle: 600 - 100 - 80 gives the top edge at 420. The
    // pointer refers into the renderer's records, so it is fetched again after each frame.
    auto drawOf = [&]() -> const GuiDrawRecord* {
        for (const auto& r : renderer.GuiDraws())
            if (r.position == Rect{100, 420, 200, 80})
                return &r;
        return nullptr;
    };
    runner.Frames(1);
    const GuiDrawRecord* d = drawOf();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->layer, 0) << "retained UI draws below immediate GUI calls";
    // The image's 0.8 is multiplied by both groups: 0.8 × 0.5 × 0.5 = 0.2. The colour channels are
    // not dimmed.
    EXPECT_NEAR(d->color.a, 0.8f * 0.25f, 1e-5);
    EXPECT_NEAR(d->color.r, 1.0f, 1e-5);

    // The panel's 0.5 drops out and only the inner group's counts: 0.8 × 0.5 = 0.4.
    innerGroup->ignoreParentGroups = true;
    runner.Frames(1);
    ASSERT_NE(drawOf(), nullptr);
    EXPECT_NEAR(drawOf()->color.a, 0.8f * 0.5f, 1e-5);

    innerGroup->alpha = 0;
    runner.Frames(1);
    EXPECT_EQ(drawOf(), nullptr) << "nothing is drawn at alpha 0";
    EXPECT_TRUE(events->IsPointOverUI({150, 130})) << "but it still takes the pointer";
    // Resolve gives the combined alpha that applies to the object, here the inner group's own
    // zero.
    EXPECT_EQ(UI::CanvasGroup::Resolve(*inner).alpha, 0.0f);
}

TEST_F(UiFixture, SelectionFollowsPressesAndIsSettable)
{
    auto* a = MakeControl<UI::Button>("A", canvas, {0, 0, 100, 100});
    auto* b = MakeControl<UI::Button>("B", canvas, {200, 0, 100, 100});
    // The taps begin in frames 1, 5 and 9, and the checks follow after frames 2, 6 and 10.
    // Selection changes with the press, whether or not a click follows.
    Play("1 tap 50 50\n5 tap 250 50\n9 tap 600 500\n");
    runner.Frames(2);
    EXPECT_EQ(events->GetSelectedObject(), &a->GetObject());
    runner.Frames(4);
    EXPECT_EQ(events->GetSelectedObject(), &b->GetObject());
    runner.Frames(4);
    EXPECT_EQ(events->GetSelectedObject(), nullptr) << "a press on nothing deselects";
    // Selecting from code takes effect at once, without a frame in between.
    events->SetSelectedObject(&a->GetObject());
    EXPECT_EQ(a->CurrentState(), UI::SelectionState::Selected);
    // The event system must not hand out a destroyed object, so the selection is empty right after
    // the destruction.
    world.DestroyImmediate(&a->GetObject());
    EXPECT_EQ(events->GetSelectedObject(), nullptr);
}

TEST_F(ButtonFixture, DestroyingTheButtonInItsClickIsSafe)
{
    // The fixture's counting listener was added first, so the click is counted before the button
    // goes. The button pointer must not be used after that. The event system, which is still
    // dispatching the click, has to cope with its target disappearing.
    button->onClick.AddListener([this] { world.DestroyImmediate(&button->GetObject()); });
    // The second tap lands where the button used to be and must find nothing there.
    Play("1 tap 150 130\n3 tap 150 130\n");
    runner.Frames(5);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events->IsPointOverUI({150, 130}));
}

namespace {
/// A scroll-area stand-in: takes drags that start on its children.
struct DragArea : Component, UI::IBeginDragHandler, UI::IDragHandler, UI::IEndDragHandler {
    std::string_view TypeName() const override { return "DragArea"; }
    int begins = 0, ends = 0;
    // Sum of the deltas of all drag events, to be compared with the finger's whole path.
    Vec2 moved{0, 0};
    void OnBeginDrag(UI::PointerEventData&) override { ++begins; }
    void OnDrag(UI::PointerEventData& d) override { moved += d.delta; }
    void OnEndDrag(UI::PointerEventData&) override { ++ends; }
};
} // namespace

TEST_F(UiFixture, DragPastTheThresholdGoesToTheDragHandlerAndCancelsTheClick)
{
    // The area keeps its image and fills the canvas; the button is its child, so a drag that
    // starts on the button has to pass up to the area.
    Object* area = MakeElement("Area", canvas, {0, 0, 800, 600});
    auto* drag = area->AddComponent<DragArea>();
    auto* button = MakeControl<UI::Button>("Item", area, {100, 100, 200, 80});
    int clicks = 0, ups = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->onPointerUp.AddListener([&] { ++ups; });
    events->dragThreshold = 10;

    // A move of 5 pixels stays below the threshold of 10, so the press remains a click.
    Play("1 touchdown 0 150 130\n2 touchmove 0 155 130\n3 touchup 0 155 130\n"); // a small wobble still clicks
    runner.Frames(4);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drag->begins, 0);

    // The first move of 20 pixels passes the threshold, and the drag begins in frame 2 while the
    // finger is still down.
    Play("1 touchdown 0 150 130\n2 touchmove 0 170 130\n3 touchmove 0 180 140\n4 touchup 0 180 140\n");
    runner.Frames(2);
    EXPECT_EQ(drag->begins, 1);
    // One up comes from the earlier tap and the second from the drag taking over, before the touch
    // is lifted.
    EXPECT_EQ(ups, 2) << "the button's press ends when the area takes the drag";
    EXPECT_FALSE(button->IsPressed());
    runner.Frames(3);
    EXPECT_EQ(clicks, 1) << "no click after a drag";
    EXPECT_EQ(drag->ends, 1);
    // From (150, 130) to (180, 140) is (30, 10): the part of the path before the threshold was
    // passed is included.
    EXPECT_EQ(drag->moved, (Vec2{30, 10}));
}

// At 254 pixels per inch a 7 mm minimum is 70 pixels; the buttons below are drawn 20 pixels square.
struct TapTargetFixture : UiFixture {
    UI::Button* left = MakeControl<UI::Button>("Left", canvas, {100, 100, 20, 20});
    UI::Button* right = MakeControl<UI::Button>("Right", canvas, {150, 100, 20, 20});
    // A plain image with no control on it, for comparison: it must not gain a larger hit area.
    UI::Image* label = MakeElement("Label", canvas, {300, 100, 20, 20})->GetComponent<UI::Image>();
    TapTargetFixture()
    {
        renderer.dpi = 254;
        renderer.minTapTargetMm = 7;
    }
    // Names the element that would take the pointer at a point, or gives an empty string when
    // nothing is hit.
    std::string Top(float x, float y)
    {
        auto hits = events->RaycastAll({x, y});
        return hits.empty() ? "" : hits.front().object->name;
    }
};

TEST_F(TapTargetFixture, SmallControlsAnswerWithinAFingertipAndTheNearestWins)
{
    struct Case {
        float x, y;
        const char* hit;
    };
    for (const Case& c : {
             // The two grown boxes reach from 75 to 145 and from 125 to 195, so they overlap
             // between the pictures. At 131 the left picture is 11 pixels away and the right one
             // 19; at 142 it is 22 against 8.
             Case{110, 110, "Left"},  // on the picture
             Case{82, 110, "Left"},   // left of it, inside its 70-pixel box (75..145)
             Case{110, 141, "Left"},  // above it
             Case{131, 110, "Left"},  // between the two, nearer the left one
             Case{142, 110, "Right"}, // between the two, nearer the right one
             Case{150, 110, "Right"}, // on the right picture, also inside the left box: the picture wins
             Case{72, 110, ""},       // outside every box
             Case{290, 110, ""},      // beside a picture that is not a control: no growth
         }) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(Top(c.x, c.y), c.hit);
    }
    // Both sides grow from 20 to 70 about the centre (110, 110), which puts the lower left corner
    // at 75.
    EXPECT_EQ(Screen::TapTarget({100, 100, 20, 20}), (Rect{75, 75, 70, 70}));

    // Off, controls keep their own rectangles.
    renderer.minTapTargetMm = 0;
    // The setting is read at the time of the hit test, so controls that already exist follow it
    // immediately.
    EXPECT_EQ(Top(82, 110), "");
    EXPECT_EQ(Screen::TapTarget({100, 100, 20, 20}), (Rect{100, 100, 20, 20}));
}

TEST_F(TapTargetFixture, AGrownBoxStaysInsideTheSafeAreaAndClicks)
{
    // The screen is 800 × 600; its safe area starts 40 pixels in from the left.
    renderer.SetSafeArea({40, 0, 760, 600});
    UI::Button* corner = MakeControl<UI::Button>("Corner", canvas, {45, 5, 20, 20});
    // Centred on (55, 15), the box would start at (20, -20). It is shifted into the safe area and
    // keeps its full 70 pixels instead of being cut.
    EXPECT_EQ(Screen::TapTarget({45, 5, 20, 20}), (Rect{40, 0, 70, 70}));
    int clicks = 0;
    corner->onClick.AddListener([&clicks] { ++clicks; });
    // The point is inside the shifted box, which ends at (110, 70), but outside the unshifted one,
    // which would end at (90, 50).
    Play("1 tap 100 60\n");
    runner.Frames(3);
    EXPECT_EQ(clicks, 1) << "a tap in the grown box, well beside the picture, clicks";
}
