// Retained UI drawn through the GUI pass lands in the frame's pixels, with canvas-group alpha blended.
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using namespace RenderTest;

class PlatformUiPixels : public RenderFixture {};

TEST_F(PlatformUiPixels, CanvasGroupAlphaBlendsTheImageOverTheScene)
{
    // The UI system goes into the world before the canvas and panel are created and before the
    // first Frame.
    UI::UiSystem::Install(world);
    AddCamera("Camera", {0, 0, -10}, 5, 0, {0, 0, 1, 1});
    Object* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<UI::RectTransform>();
    canvas->AddComponent<UI::Canvas>();
    Object* panel = world.CreateObject("Panel");
    panel->SetParent(canvas, false);
    auto* rt = panel->AddComponent<UI::RectTransform>();
    // With anchors and pivot all at the lower-left corner, sizeDelta is the plain size and
    // anchoredPosition the offset from that corner.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {100, 50}; // the lower-left quarter of the 200 × 100 screen
    panel->AddComponent<UI::Image>()->color = Color{1, 0, 0, 1};
    auto* group = panel->AddComponent<UI::CanvasGroup>();

    Frame();
    // ScreenPixel counts from the bottom-left, so (50, 25) is the middle of the panel and (150,
    // 75) lies beyond it on both axes.
    EXPECT_TRUE(SamePixel(ScreenPixel(50, 25), Rgb(255, 0, 0)));
    EXPECT_TRUE(SamePixel(ScreenPixel(150, 75), Rgb(0, 0, 255))) << "outside the panel the camera's clear shows";

    // Half of red over blue is 127.5 in both channels; the tolerance of 2 absorbs the rounding.
    group->alpha = 0.5f;
    Frame();
    EXPECT_TRUE(SamePixel(ScreenPixel(50, 25), Rgb(128, 0, 128), 2));

    group->alpha = 0;
    Frame();
    EXPECT_TRUE(SamePixel(ScreenPixel(50, 25), Rgb(0, 0, 255)));
}
