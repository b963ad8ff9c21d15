/*
 * Lays out images on the fixture's canvas, runs a frame and checks what reached the screen, either
 * as rasterised pixels or as the renderer's recorded GUI draws. Elements are placed in screen
 * coordinates with y going up, while image rows and GUI rectangles count from the top, so the
 * tests convert before they compare. A frame has to run after each change, because pixels and
 * records describe the last frame drawn.
 */
#include "UiFixture.h"

#include "engine/render/Texture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace Engine;
using namespace UiTest;

TEST_F(UiFixture, CanvasesRasteriseUnderTheImmediateGui)
{
    // The fixture turns rasterising off, and without it there would be no pixels to read below.
    renderer.rasterize = true;
    Object* back = MakeElement("Back", canvas, {100, 100, 200, 80});
    back->GetComponent<UI::Image>()->color = Color{1, 0, 0, 1};
    Object* front = MakeElement("Front", canvas, {200, 100, 200, 80}); // overlaps the right half of Back
    auto tex = std::make_shared<Texture>(2, 2, Color{0, 0, 1, 1});
    front->GetComponent<UI::Image>()->sprite = tex->WholeSprite();
    auto* button = front->AddComponent<UI::Button>();
    button->colors.normalColor = Color{1, 1, 1, 1};

    struct Overlay : Component {
        std::string_view TypeName() const override { return "Overlay"; }
        // GUI rows 440 to 480 from the top are screen heights 120 to 160, so this square covers
        // the probe at (300, 130).
        void Gui() override { Engine::Gui::DrawRect(Rect{280, 440, 40, 40}, Color{0, 1, 0, 1}); }
    };
    world.CreateObject("overlay")->AddComponent<Overlay>();
    runner.Frames(1);

    const auto& frame = renderer.FrameImage();
    // Row 0 is the top of the image: screen height 140 on a 600-pixel screen is row 459.
    auto at = [&](int x, int screenY) { return frame.At(x, 600 - 1 - screenY); };
    EXPECT_EQ(at(150, 140), (Rgba8{255, 0, 0, 255})) << "the back image";
    EXPECT_EQ(at(250, 140), (Rgba8{0, 0, 255, 255})) << "the later sibling covers it";
    EXPECT_EQ(at(300, 130), (Rgba8{0, 255, 0, 255})) << "immediate GUI draws above every canvas";

    canvas->AddComponent<UI::CanvasGroup>()->alpha = 0;
    runner.Frames(1);
    EXPECT_NE(renderer.FrameImage().At(150, 600 - 1 - 140), (Rgba8{255, 0, 0, 255})) << "a transparent group hides the canvas";
}

TEST_F(UiFixture, FilledImagesShowAndTakeOnlyTheirFill)
{
    // A quarter of the 200 × 40 bar is 50 pixels wide or 10 high. Origin 1 fills from the far
    // side, so the strip starts at 100 + 200 - 50 = 250 across, or 100 + 40 - 10 = 130 up.
    auto* img = MakeElement("Bar", canvas, {100, 100, 200, 40})->GetComponent<UI::Image>();
    img->type = UI::ImageType::Filled;
    img->fillAmount = 0.25f;
    struct Case {
        UI::FillMethod method;
        int origin;
        Rect screen;
    };
    const Case cases[] = {
        {UI::FillMethod::Horizontal, 0, {100, 100, 50, 40}},
        {UI::FillMethod::Horizontal, 1, {250, 100, 50, 40}},
        {UI::FillMethod::Vertical, 0, {100, 100, 200, 10}},
        {UI::FillMethod::Vertical, 1, {100, 130, 200, 10}},
    };
    for (const auto& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        EXPECT_EQ(img->CoveredRect({100, 100, 200, 40}, false), c.screen);
        runner.Frames(1);
        bool drawn = false;
        for (const auto& r : renderer.GuiDraws())
            drawn = drawn || r.position == Screen::ScreenToGui(c.screen);
        EXPECT_TRUE(drawn) << "method " << int(c.method) << " origin " << c.origin;
        EXPECT_TRUE(events->IsPointOverUI(c.screen.Center()));
    }
    // The last case left the strip at heights 130 to 140, so this point is inside the element but
    // not in its fill.
    EXPECT_FALSE(events->IsPointOverUI({105, 105})) << "outside the fill";
}
