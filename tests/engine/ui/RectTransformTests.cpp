/*
 * Sets up rectangles through anchors, pivots, offsets, scales, cameras and safe areas, and
 * compares the resulting screen rectangles with values worked out by hand. Screen coordinates
 * start at the lower left with y going up. No frame is run here: each GetScreenRect call must
 * reflect the properties as they are at that moment, including changes made just before it on a
 * parent, a canvas or the screen. Where a test also converts in the other direction, it checks
 * that the result returns to its starting value.
 */
#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/UiTree.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Anchors and pivot are fractions, of the parent and of the rectangle itself; position and size
// are in the parent's units.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected; // screen pixels, inside a 400 × 200 parent at (100, 50)
};

} // namespace

TEST_F(UiFixture, AnchorsPivotAndOffsetsPlaceTheRectangle)
{
    Object* parent = MakeElement("Parent", canvas, {100, 50, 400, 200}, false);
    // The size is the parent's size times the anchor span, plus sizeDelta. The pivot point sits at
    // the same fraction between the anchors, moved by anchoredPosition. For the stretched case
    // with margins, the width is 400 - 20 = 380, the pivot is at 100 + 200 + 5 = 305, and the left
    // edge is 305 - 190 = 115.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 40}, {260, 110, 100, 40}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 30}, {450, 220, 50, 30}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -10}, {115, 55, 380, 190}},
        {"bottom strip", {0, 0}, {1, 0.25f}, {0.5f, 0}, {0, 0}, {0, 0}, {100, 50, 400, 50}},
    };
    for (const auto& c : cases) {
        // Every case adds another child to the same parent; siblings do not influence each other's
        // placement.
        Object* o = world.CreateObject(c.name);
        o->SetParent(parent, false);
        auto* rt = o->AddComponent<UI::RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        Rect r = rt->GetScreenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.name;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.name;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.name;
    }
}

TEST_F(UiFixture, OffsetsAndScreenPlacementRoundTrip)
{
    Object* o = MakeElement("E", canvas, {0, 0, 10, 10}, false);
    auto* rt = o->GetComponent<UI::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // An uneven pivot makes an error in converting between offsets and position visible, which a
    // centred one could hide.
    rt->pivot = {0.25f, 0.5f};
    // The lower offset counts from the parent's lower left corner and the upper one from its upper
    // right. Setting the second must leave the first as it was.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rt->OffsetMax(), (Vec2{-30, -40}));
    // The width is 800 - 10 - 30 = 760 and the height 600 - 20 - 40 = 540.
    EXPECT_EQ(rt->GetScreenRect(), (Rect{10, 20, 760, 540}));

    // Only the position may change here; the size of 760 × 540 is checked again below.
    rt->SetScreenCenter({400, 300});
    EXPECT_EQ(rt->GetScreenRect().Center(), (Vec2{400, 300}));
    EXPECT_EQ(rt->GetScreenRect().Size(), (Vec2{760, 540}));

    // The anchors remain stretched over the canvas, so reaching a width of 56 takes a sizeDelta of
    // 56 - 800 = -744.
    rt->SetScreenRect({12, 34, 56, 78});
    EXPECT_EQ(rt->GetScreenRect(), (Rect{12, 34, 56, 78}));
    // The lower and left edges belong to the rectangle. The right edge, at 12 + 56 = 68, does not.
    EXPECT_TRUE(rt->ContainsScreenPoint({12, 34}));
    EXPECT_FALSE(rt->ContainsScreenPoint({68, 50}));
}

TEST_F(UiFixture, CanvasScaleFactorAndLocalScaleApplyBelow)
{
    canvas->GetComponent<UI::Canvas>()->scaleFactor = 2; // the canvas is 400 × 300 units on an 800 × 600 screen
    Object* panel = MakeElement("Panel", canvas, {0, 0, 0, 0}, false);
    auto* prt = panel->GetComponent<UI::RectTransform>();
    prt->Stretch();
    EXPECT_EQ(prt->GetScreenRect(), (Rect{0, 0, 800, 600}));

    Object* child = MakeElement("Child", panel, {10, 10, 100, 50}, false);
    auto* crt = child->GetComponent<UI::RectTransform>();
    // Position and size are both multiplied by the canvas factor of 2: 10 becomes 20, and 100 × 50
    // becomes 200 × 100.
    EXPECT_EQ(crt->GetScreenRect(), (Rect{20, 20, 200, 100}));
    child->transform.SetLocalScale({0.5f, 0.5f, 1}); // about its pivot (lower left here)
    EXPECT_EQ(crt->GetScreenRect(), (Rect{20, 20, 100, 50}));

    Object* grandchild = MakeElement("Grandchild", child, {0, 0, 0, 0}, false);
    auto* grt = grandchild->GetComponent<UI::RectTransform>();
    grt->Stretch();
    EXPECT_EQ(grt->GetScreenRect(), (Rect{20, 20, 100, 50})) << "children follow the scaled rectangle";
    // This conversion passes through both the canvas factor and the child's local scale, and back
    // again.
    Vec2 local = grt->ScreenToLocal({70, 45});
    EXPECT_EQ(grt->LocalToScreen(local), (Vec2{70, 45}));

    Engine::Screen::SetSize(1000, 500);
    EXPECT_EQ(prt->GetScreenRect(), (Rect{0, 0, 1000, 500})) << "screen canvases follow the screen size";
}

TEST_F(UiFixture, CameraAndWorldCanvasesFollowTheirCamera)
{
    Object* camObj = world.CreateObject("Camera");
    // The sign below is given no camera of its own, yet its rectangle must come out as seen by
    // this one.
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3; // 6 world units over 600 pixels: 100 px per unit
    // The camera draws into the right half of the screen, so a stretched element on its canvas
    // starts at x 400 and is 400 wide.
    cam->rect = Rect{0.5f, 0, 0.5f, 1};

    canvas->GetComponent<UI::Canvas>()->renderMode = UI::RenderMode::ScreenSpaceCamera;
    canvas->GetComponent<UI::Canvas>()->worldCamera = camObj;
    Object* full = MakeElement("Full", canvas, {0, 0, 0, 0}, false);
    full->GetComponent<UI::RectTransform>()->Stretch();
    EXPECT_EQ(full->GetComponent<UI::RectTransform>()->GetScreenRect(), (Rect{400, 0, 400, 600}));

    Object* sign = MakeCanvas("Sign");
    sign->GetComponent<UI::Canvas>()->renderMode = UI::RenderMode::WorldSpace;
    sign->transform.SetLocalPosition({1, 0, 0});
    auto* srt = sign->GetComponent<UI::RectTransform>();
    // At 100 pixels per unit, 2 × 1 units become 200 × 100 pixels.
    srt->sizeDelta = {2, 1}; // world units, centred on the object
    Rect r = srt->GetScreenRect();
    // The expected centre is taken from the camera itself, so the canvas and the camera must agree
    // on the projection.
    Vec3 centre = cam->WorldToScreenPoint({1, 0, 0});
    EXPECT_NEAR(r.Center().x, centre.x, 1e-3);
    EXPECT_NEAR(r.Center().y, centre.y, 1e-3);
    EXPECT_NEAR(r.width, 200, 1e-3);
    EXPECT_NEAR(r.height, 100, 1e-3);
    // Going back from the screen must give the sign's own position; only x and y are compared.
    Vec3 back = srt->ScreenToWorld(r.Center());
    EXPECT_NEAR(back.x, 1, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

TEST_F(UiFixture, ACanvasThatFitsTheSafeAreaLaysOutInsideItAndABackdropStillFillsTheScreen)
{
    // The 800 × 600 screen keeps 40 pixels clear on the left and 30 at the top.
    renderer.SetSafeArea({40, 0, 760, 570});
    // Makes a stretched image on the canvas. Two of them differ only in ignoreSafeArea, so any
    // difference between their rectangles comes from that flag.
    auto fill = [&](const std::string& name) {
        Object* o = world.CreateObject(name);
        o->SetParent(canvas, false);
        auto* rt = o->AddComponent<UI::RectTransform>();
        rt->Stretch();
        o->AddComponent<UI::Image>();
        return rt;
    };
    UI::RectTransform* panel = fill("Panel");
    UI::RectTransform* shade = fill("Shade");
    shade->ignoreSafeArea = true;
    EXPECT_EQ(panel->GetScreenRect(), (Rect{0, 0, 800, 600})) << "off by default";

    // The flag is switched on after both elements exist, and their rectangles follow without a
    // frame.
    canvas->GetComponent<UI::Canvas>()->fitSafeArea = true;
    EXPECT_EQ(panel->GetScreenRect(), (Rect{40, 0, 760, 570}));
    EXPECT_EQ(shade->GetScreenRect(), (Rect{0, 0, 800, 600}));
    // Drawing and hit tests place them the same way.
    for (const UI::UiGraphicEntry& e : UI::CollectUiGraphics(world))
        EXPECT_EQ(e.screenRect, (e.graphic->GetObject().name == "Shade" ? Rect{0, 0, 800, 600} : Rect{40, 0, 760, 570}))
            << e.graphic->GetObject().name;
    // x 20 is in the strip that is kept clear on the left, where only the backdrop reaches.
    ASSERT_EQ(events->RaycastAll({20, 300}).size(), 1u);
    EXPECT_EQ(events->RaycastAll({20, 300}).front().object->name, "Shade");
}
