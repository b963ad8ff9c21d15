// The window's drawing path (the frame's steps through SDL_Renderer) against the software frame, the pixel
// reference: the same scene drawn both ways agrees within a tolerance. SDL's software renderer stands in for
// the GPU, so no window is needed.
#include "engine/platform/SdlFrameTarget.h"
#include "engine/render/Gui.h"
#include "tests/engine/render/RenderFixture.h"


using namespace Engine;
using namespace RenderTest;

namespace {

/// A texture with a gradient and a hard-edged block, so sampling and orientation both show.
std::shared_ptr<Texture> Picture(int w, int h, std::string name)
{
    auto t = std::make_shared<Texture>(w, h, Color{0, 0, 0, 1});
    t->name = std::move(name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool block = x < w / 3 && y < h / 2;
            t->SetPixel(x, y, block ? Color{1, 1, 0, 1} : Color{x / float(w), y / float(h), 0.5f, 1});
        }
    return t;
}

} // namespace

class GpuDrawTest : public RenderFixture {};

TEST_F(GpuDrawTest, WindowDrawingMatchesTheSoftwareFrameWithinATolerance)
{
    renderer->SetScreenSize(320, 180);
    AddCamera("Main", {0, 0, -10}, 9, 0, {0.2f, 0.3f, 0.4f, 1}); // 10 px per world unit
    Camera* inset = AddCamera("Inset", {40, 0, -10}, 9, 1, {0.6f, 0.1f, 0.1f, 1});
    inset->rect = Rect{0.7f, 0.65f, 0.25f, 0.3f};

    auto picture = Picture(64, 32, "picture");
    picture->filterMode = FilterMode::Bilinear;
    auto place = [&](const std::string& name, Vec3 at, Rect texels, float angle, Vec3 scale, Color tint) {
        Object* o = world.CreateObject(name);
        o->transform.SetLocalPosition(at);
        o->transform.SetEulerAngles({0, 0, angle});
        o->transform.SetLocalScale(scale);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Create(picture, texels, {0.5f, 0.5f}, 10);
        sr->color = tint;
        return sr;
    };
    place("Whole", {-9, 3, 0}, Rect{0, 0, 64, 32}, 0, {1, 1, 1}, {1, 1, 1, 1});
    place("Turned", {4, 2, 0}, Rect{0, 0, 64, 32}, 30, {1, 1, 1}, {1, 1, 1, 1});
    place("Mirrored", {-8, -4, 0}, Rect{0, 0, 64, 32}, 0, {-1, 1, 1}, {1, 1, 1, 1});
    place("Tinted", {6, -5, 0}, Rect{0, 0, 64, 32}, 0, {1, 1, 1}, {0.3f, 1, 0.6f, 0.6f});
    place("Cut", {40, 0, 0}, Rect{0, 0, 21, 16}, 0, {2, 2, 1}, {1, 1, 1, 1}); // the block only, in the inset

    auto icon = Picture(16, 16, "icon");
    GuiProbe* gui = world.CreateObject("Gui")->AddComponent<GuiProbe>();
    gui->draw = [&] {
        Gui::DrawTexture(Rect{8, 120, 48, 48}, icon.get());
        Gui::DrawTextureWithTexCoords(Rect{64, 120, 48, 24}, icon.get(), Rect{0.5f, 0, 0.5f, 1});
        Gui::SetColor(Color{1, 1, 1, 0.5f});
        Gui::DrawRect(Rect{120, 130, 60, 30}, Color{1, 0, 1, 1});
        Gui::SetColor(Color{1, 1, 1, 1});
        Gui::BeginGroup(Rect{190, 120, 60, 40}); // clips what is drawn in it
        Gui::DrawRect(Rect{-20, -20, 200, 200}, Color{0, 1, 0, 1});
        Gui::EndGroup();
        GuiStyle style;
        style.fontSize = 20;
        style.textColor = Color{1, 1, 1, 1};
        Gui::Label(Rect{10, 10, 200, 30}, "Storyloom 목장", style);
    };
    Frame();
    const Bitmap& software = renderer->FrameImage();
    ASSERT_EQ(renderer->SpriteDraws().size(), 5u);
    ASSERT_EQ(renderer->GuiDraws().size(), 5u);

    Bitmap drawn;
    std::string error;
    ASSERT_TRUE(SdlFrameTarget::RenderToImage(*renderer, drawn, &error)) << error;
    ASSERT_EQ(drawn.Width(), 320);
    ASSERT_EQ(drawn.Height(), 180);
    const ColourDifference d = CompareColours(software, drawn);
    EXPECT_LT(d.meanPerChannel, 4.0);
    EXPECT_LT(d.farOffShare, 0.01) << "only edges of turned quads and glyph antialiasing may differ much";
    // Spot checks that mean something: the inset camera's clear, the clipped group, the cut block.
    EXPECT_TRUE(SamePixel(drawn.At(300, 40), software.At(300, 40), 8));
    EXPECT_TRUE(SamePixel(drawn.At(220, 140), Rgb(0, 255, 0), 8));
    EXPECT_TRUE(SamePixel(drawn.At(186, 140), software.At(186, 140), 8)) << "the group's clip holds";
    EXPECT_TRUE(SamePixel(drawn.At(264, 36), Rgb(255, 255, 0), 8)) << "the cut shows the yellow block";
    EXPECT_TRUE(SamePixel(software.At(264, 36), Rgb(255, 255, 0), 8));

}

TEST_F(GpuDrawTest, ATextureReadFromAnImageFileLeavesItsPixelsToTheGpuAndDecodesThemForSoftwareDrawing)
{
    renderer->SetScreenSize(160, 90);
    AddCamera("Main", {0, 0, -10}, 4.5f, 0, {0.1f, 0.1f, 0.1f, 1}); // 10 px per world unit
    std::string png;
    std::string error;
    const std::shared_ptr<Texture> made = Picture(64, 32, "picture");
    ASSERT_TRUE(made->GetImage().EncodePng(png, &error)) << error;
    const std::shared_ptr<Texture> fromFile = Texture::FromBytes(png, "art/picture", &error);
    ASSERT_TRUE(fromFile) << error;
    fromFile->filterMode = FilterMode::Point;
    made->filterMode = FilterMode::Point;
    auto place = [&](const char* name, const std::shared_ptr<Texture>& texture, Vec3 at) {
        Object* o = world.CreateObject(name);
        o->transform.SetLocalPosition(at);
        o->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(texture, Rect{0, 0, 64, 32}, {0.5f, 0.5f}, 10);
    };
    place("FromFile", fromFile, {-3.5f, 0, 0});
    place("Made", made, {3.5f, 0, 0});
    Frame();
    ASSERT_TRUE(fromFile->CanReleasePixels());
    ASSERT_FALSE(made->CanReleasePixels()) << "pixels made in code have no file to come back from";

    Bitmap drawn;
    ASSERT_TRUE(SdlFrameTarget::RenderToImage(*renderer, drawn, &error)) << error;
    EXPECT_FALSE(fromFile->HoldsPixels()) << "uploaded, the file's texture keeps no CPU copy";
    EXPECT_EQ(fromFile->Width(), 64);
    EXPECT_EQ(fromFile->Height(), 32);
    EXPECT_TRUE(made->HoldsPixels());

    // The software frame (what a capture or a screenshot reads) decodes the pixels again and shows both
    // pictures alike; the window's drawing agrees with it.
    const Bitmap& software = renderer->FrameImage();
    EXPECT_TRUE(fromFile->HoldsPixels());
    for (const auto& [x, y] : {std::pair{20, 30}, std::pair{34, 50}, std::pair{12, 58}, std::pair{50, 40}})
        EXPECT_EQ(software.At(x, y), software.At(x + 70, y)) << x << "," << y;
    EXPECT_TRUE(SamePixel(software.At(20, 55), Rgb(255, 255, 0), 0)) << "the yellow block of the picture";
    const ColourDifference d = CompareColours(software, drawn);
    EXPECT_LT(d.meanPerChannel, 4.0);
    EXPECT_LT(d.farOffShare, 0.01);

    // Every reader of the pixels gets them back the same after they were let go.
    fromFile->ReleasePixels();
    ASSERT_FALSE(fromFile->HoldsPixels());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{10, 20}, std::pair{40, 5}, std::pair{63, 31}})
        EXPECT_EQ(Bitmap::ToRgba8(fromFile->GetPixel(x, y)), Bitmap::ToRgba8(made->GetPixel(x, y))) << x << "," << y;
    // Changed in place, a texture no longer follows its file and keeps its pixels.
    fromFile->SetPixel(0, 0, Color{1, 0, 0, 1});
    EXPECT_FALSE(fromFile->CanReleasePixels());
    fromFile->ReleasePixels();
    EXPECT_TRUE(fromFile->HoldsPixels());
    EXPECT_EQ(Bitmap::ToRgba8(fromFile->GetPixel(0, 0)), (Rgba8{255, 0, 0, 255}));
}

TEST_F(GpuDrawTest, AScreenSizedBackgroundAndLargeArtDrawThroughTheSoftwareRendererLikeTheFrame)
{
    // The demo's rooms: a 1280 × 720 picture filling the screen, with large art over it upright, mirrored
    // (both ways), tinted and cut. SDL's software renderer is also the window's renderer where no GPU
    // renderer opens, so a picture this size must draw through it.
    renderer->SetScreenSize(1280, 720);
    AddCamera("Main", {0, 0, -10}, 3.6f, 0, {0, 0, 0, 1}); // 100 px per world unit
    auto place = [&](const char* name, const std::shared_ptr<Texture>& picture, Vec3 at, Rect texels, Vec3 scale, Color tint) {
        Object* o = world.CreateObject(name);
        o->transform.SetLocalPosition(at);
        o->transform.SetLocalScale(scale);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Create(picture, texels, {0.5f, 0.5f}, 100);
        sr->color = tint;
        sr->sortingOrder = static_cast<int>(world.FindObjectsOfType<SpriteRenderer>().size());
    };
    const auto room = Picture(1280, 720, "room");
    const auto art = Picture(800, 700, "art");
    place("Room", room, {0, 0, 0}, Rect{0, 0, 1280, 720}, {1, 1, 1}, {1, 1, 1, 1});
    place("Mirrored", art, {-3, 0, 0}, Rect{0, 0, 800, 700}, {-0.5f, 0.5f, 1}, {1, 1, 1, 1});
    place("Upside down", art, {1, 1, 0}, Rect{0, 0, 800, 700}, {0.4f, -0.4f, 1}, {1, 0.5f, 0.5f, 0.8f});
    place("Cut", art, {4, -1.5f, 0}, Rect{0, 0, 266, 350}, {1, 1, 1}, {1, 1, 1, 1}); // the yellow block
    Frame();
    ASSERT_EQ(renderer->SpriteDraws().size(), 4u);
    const Bitmap& software = renderer->FrameImage();

    Bitmap drawn;
    std::string error;
    ASSERT_TRUE(SdlFrameTarget::RenderToImage(*renderer, drawn, &error)) << error;
    const ColourDifference d = CompareColours(software, drawn);
    EXPECT_LT(d.meanPerChannel, 4.0);
    EXPECT_LT(d.farOffShare, 0.01);
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{1270, 700}, std::pair{340, 360}, std::pair{700, 300}, std::pair{1040, 500}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_TRUE(SamePixel(drawn.At(x, y), software.At(x, y), 8));
    }
    EXPECT_TRUE(SamePixel(drawn.At(1040, 500), Rgb(255, 255, 0), 8)) << "the cut shows the yellow block";
}
