/*
 * Checks how immediate GUI calls become pixels: their order by depth and layer, scaling, tint,
 * clipping, matrix and coordinate conversion. A test hands its calls to the probe component,
 * Frame() runs them inside the GUI pass, and the results are read from both the finished image and
 * the renderer's list of recorded draws. GUI coordinates start at the top-left, screen coordinates
 * at the bottom-left.
 */
#include "engine/render/Gui.h"
#include "engine/render/GuiPass.h"
#include "engine/render/Screen.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using namespace RenderTest;

class GuiPassTest : public RenderFixture {
protected:
    GuiProbe* probe = nullptr;
    GuiPassTest() { probe = world.CreateObject("Gui")->AddComponent<GuiProbe>(); }
    // Stores the calls in the probe and renders one frame. They run before Draw returns, so
    // callbacks may capture the test's locals by reference.
    void Draw(std::function<void()> fn)
    {
        probe->draw = std::move(fn);
        Frame();
    }
};

TEST_F(GuiPassTest, LargerDepthDrawsFirstSoTheLowestDepthIsOnTop)
{
    auto red = SolidTexture(4, 4, {1, 0, 0, 1}, "red");
    auto blue = SolidTexture(4, 4, {0, 0, 1, 1}, "blue");
    Draw([&] {
        Gui::SetDepth(-10); // a cursor drawn first in call order
        Gui::DrawTexture(Rect{10, 10, 20, 20}, blue.get());
        Gui::SetDepth(5);
        Gui::DrawTexture(Rect{10, 10, 20, 20}, red.get());
        Gui::SetDepth(0);
        {
            // The canvas scope puts its draws in layer 0, beneath immediate calls of whatever
            // depth used here; if depth alone decided, this full-screen green could cover the red
            // or blue.
            GuiCanvasScope canvas(100); // retained UI sits under every immediate call
            Gui::DrawRect(Rect{0, 0, 200, 100}, Color{0, 1, 0, 1});
        }
    });
    EXPECT_TRUE(SamePixel(Pixel(15, 15), Rgb(0, 0, 255)));
    EXPECT_TRUE(SamePixel(Pixel(50, 50), Rgb(0, 255, 0)));
    ASSERT_EQ(renderer->GuiDraws().size(), 3u);
    // The list keeps call order, not paint order: blue is entry 0 although it is painted last, and
    // the canvas rectangle is entry 2 although it is painted first.
    EXPECT_EQ(renderer->GuiDraws()[0].textureName, "blue");
    EXPECT_EQ(renderer->GuiDraws()[0].depth, -10);
    EXPECT_EQ(renderer->GuiDraws()[2].layer, 0);
}

TEST_F(GuiPassTest, ScaleModesAndTexCoordsPickTheDrawnArea)
{
    // 20 × 10 texture: left half red, right half blue (texture x grows to the right either way).
    auto tex = SolidTexture(20, 10, {1, 0, 0, 1}, "wide");
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            tex->SetPixel(x, y, {0, 0, 1, 1});
    Draw([&] {
        Gui::DrawTexture(Rect{0, 0, 40, 40}, tex.get(), ScaleMode::ScaleToFit);
        // Texture coordinates are fractions of the texture: starting at 0.5 with width 0.5 selects
        // columns 10 to 19, the blue half.
        Gui::DrawTextureWithTexCoords(Rect{100, 0, 20, 20}, tex.get(), Rect{0.5f, 0, 0.5f, 1});
    });
    const auto& d = renderer->GuiDraws();
    ASSERT_EQ(d.size(), 2u);
    // Fitting 20 × 10 into 40 × 40 scales by 2 to 40 × 20, and the 20 spare rows are split evenly,
    // so the band starts at y = 10.
    EXPECT_EQ(d[0].position, (Rect{0, 10, 40, 20})) << "a 2:1 image fits a square as a centred band";
    EXPECT_TRUE(SamePixel(Pixel(20, 5), Rgb(0, 0, 0)));
    EXPECT_TRUE(SamePixel(Pixel(5, 20), Rgb(255, 0, 0)));
    EXPECT_TRUE(SamePixel(Pixel(35, 20), Rgb(0, 0, 255)));
    EXPECT_TRUE(SamePixel(Pixel(101, 10), Rgb(0, 0, 255))) << "only the right half was asked for";
    EXPECT_TRUE(SamePixel(Pixel(118, 10), Rgb(0, 0, 255)));
}

TEST_F(GuiPassTest, ColourAlphaGroupsAndMatrixApplyToLaterCalls)
{
    auto white = SolidTexture(2, 2, {1, 1, 1, 1}, "white");
    Draw([&] {
        Gui::SetColor(Color{1, 1, 1, 0.5f});
        Gui::DrawTexture(Rect{0, 0, 10, 10}, white.get());
        Gui::SetColor(Color{1, 1, 1, 1});
        Gui::BeginGroup(Rect{50, 20, 10, 10});
        // Positions are relative to the group, so this starts at (55, 25) and is cut at the
        // group's edge at (60, 30), leaving 5 × 5 = 25 pixels.
        Gui::DrawTexture(Rect{5, 5, 100, 100}, white.get()); // clipped to the group
        Gui::EndGroup();
        // Points move away from the pivot by the factor: 145 becomes 150 + (145 - 150) × 2 = 140,
        // and the 10 × 10 square covers 20 × 20 = 400 pixels.
        Gui::ScaleAroundPivot(Vec2{2, 2}, Vec2{150, 50});
        Gui::DrawTexture(Rect{145, 45, 10, 10}, white.get());
        Gui::ResetMatrix();
    });
    EXPECT_TRUE(SamePixel(Pixel(5, 5), Rgb(128, 128, 128), 2));
    EXPECT_EQ(InkPixels(renderer->FrameImage(), Rgb(0, 0, 0), 40, 10, 80, 40), 25);
    EXPECT_EQ(renderer->GuiDraws()[2].position, (Rect{140, 40, 20, 20}));
    EXPECT_EQ(InkPixels(renderer->FrameImage(), Rgb(0, 0, 0), 130, 30, 170, 70), 400);
}

TEST_F(GuiPassTest, CallsOutsideThePassDoNothing)
{
    auto white = SolidTexture(2, 2, {1, 1, 1, 1});
    // No GUI pass is running here, so the call is dropped and not queued for the Frame that
    // follows.
    Gui::DrawTexture(Rect{0, 0, 10, 10}, white.get());
    Frame();
    EXPECT_TRUE(renderer->GuiDraws().empty());
    EXPECT_EQ(InkPixels(renderer->FrameImage(), Rgb(0, 0, 0)), 0);
}

TEST_F(GuiPassTest, ScreenAndGuiSpacesAreMirroredVertically)
{
    EXPECT_EQ(Screen::ScreenToGui(Vec2{10, 0}), (Vec2{10, 100}));
    EXPECT_EQ(Screen::GuiToScreen(Vec2{10, 30}), (Vec2{10, 70}));
    // A point flips to 100 - y, but a rectangle is named by its top edge in GUI space, so its
    // height counts as well: 100 - 0 - 10 = 90.
    EXPECT_EQ(Screen::ScreenToGui(Rect{0, 0, 20, 10}), (Rect{0, 90, 20, 10}));
    // A screen-space rectangle drawn through the conversion lands at the bottom of the frame.
    Draw([&] { Gui::DrawRect(Screen::ScreenToGui(Rect{0, 0, 20, 10}), Color{1, 1, 1, 1}); });
    EXPECT_TRUE(SamePixel(ScreenPixel(5, 5), Rgb(255, 255, 255)));
    EXPECT_TRUE(SamePixel(ScreenPixel(5, 15), Rgb(0, 0, 0)));
}
