/*
 * Checks that scene text, sprite assets, object copies and the sorting layer table lead to the
 * right sprites and draw order. Pictures are encoded to PNG bytes and registered as in-memory
 * resources, then looked up by name. Results are read from draw records, frame pixels and the
 * captured log.
 */
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SortingLayers.h"
#include "tests/engine/render/RenderFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Engine;
using namespace RenderTest;

namespace {

std::string PngBytes(const Bitmap& img)
{
    // The process id keeps test processes that run side by side from overwriting each other's
    // file.
    const auto path = std::filesystem::temp_directory_path() / ("storyloom_render_png_" + std::to_string(::getpid()) + ".png");
    std::string error;
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void.
    EXPECT_TRUE(img.SavePng(path.string(), &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

} // namespace

class RenderSceneData : public RenderFixture {};

TEST_F(RenderSceneData, SceneJsonDrawsSpritesNamedByTextureResource)
{
    world.GetResources().AddFile("rooms/bg", ".png", PngBytes(Bitmap(10, 10, Rgba8{0, 255, 0, 255})));
    const char* scene = R"({
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"$type": "Camera", "orthographicSize": 5, "backgroundColor": [0, 0, 0, 1]}]},
            {"name": "Background", "position": [-3, 0, 0], "scale": [10, 10, 1],
             "components": [{"$type": "SpriteRenderer", "sprite": "rooms/bg", "sortingOrder": 2, "color": [1, 1, 1, 1]}]}
        ]})";
    // Capture starts before loading, so errors from both the load and the frame are counted.
    ScopedLogCapture log;
    ASSERT_NE(world.LoadSceneFromText(scene, "test.scene.json"), nullptr);
    Frame();
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    ASSERT_NE(Camera::Main(), nullptr);
    ASSERT_EQ(renderer->SpriteDraws().size(), 1u);
    // 10 × 10 texels at the default 100 per unit, scaled by 10: 1 unit = 10 px, centred 30 px left of the middle.
    EXPECT_TRUE(SamePixel(Pixel(66, 46), Rgb(0, 255, 0)));
    // The sprite covers x 65 to 74 and y 45 to 54, so this is its far corner, and x 76 lies just
    // past its right edge.
    EXPECT_TRUE(SamePixel(Pixel(74, 54), Rgb(0, 255, 0)));
    EXPECT_TRUE(SamePixel(Pixel(76, 50), Rgb(0, 0, 0)));
    EXPECT_EQ(renderer->SpriteDraws()[0].spriteName, "rooms/bg");
}

TEST_F(RenderSceneData, SpriteAssetsCutSheetsByRectAndPivot)
{
    Bitmap sheet(20, 10, Rgba8{255, 0, 0, 255});
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            sheet.Set(x, y, Rgba8{0, 0, 255, 255});
    world.GetResources().AddFile("sheet", ".png", PngBytes(sheet));
    world.GetResources().AddFile("cell", ".asset.json",
                                 R"({"$type": "Sprite", "texture": "sheet", "rect": [10, 0, 10, 10], "pivot": [0, 0], "pixelsPerUnit": 10})");
    ScopedLogCapture log;
    auto sprite = Sprite::Find(world.GetResources(), "cell");
    ASSERT_TRUE(sprite);
    // Texels become fractions of the 20 × 10 sheet: x 10 / 20 = 0.5, width 10 / 20 = 0.5, height
    // 10 / 10 = 1.
    EXPECT_EQ(sprite->TexCoords(), (Rect{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(sprite->WorldSize(), (Vec2{1, 1}));
    auto whole = Sprite::Find(world.GetResources(), "sheet");
    ASSERT_TRUE(whole) << "a texture name gives its whole-texture sprite";
    EXPECT_EQ(whole->pivot, (Vec2{0.5f, 0.5f}));
    // A missing name gives null and a log message that names it, but below error level.
    EXPECT_EQ(Sprite::Find(world.GetResources(), "nothing"), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_TRUE(log->Contains("nothing"));
}

TEST_F(RenderSceneData, CopiesKeepSpritesMadeInCode)
{
    AddCamera("Camera");
    SpriteRenderer* original = AddSprite("Original", Color{1, 0, 0, 1}, {-3, 0, 0});
    original->sortingOrder = 7;
    Object* copy = world.Instantiate(original->GetObject(), Vec3{3, 0, 0});
    ASSERT_NE(copy, nullptr);
    auto* sr = copy->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    // This sprite has no registered resource to look up again, so the copy must hold the very same
    // one.
    EXPECT_EQ(sr->sprite, original->sprite);
    EXPECT_EQ(sr->sortingOrder, 7);
    Frame();
    EXPECT_TRUE(SamePixel(Pixel(130, 50), Rgb(255, 0, 0)));
}

TEST_F(RenderSceneData, SortingLayersComeFromTheProjectTable)
{
    ScopedLogCapture quiet;
    SortingLayers layers;
    // Default is added in front, the repeated Back and the empty name are dropped, and both plain
    // strings and objects with a name are read.
    EXPECT_TRUE(layers.LoadProjectJson(R"({"sortingLayers": ["Back", {"name": "Front"}, "Back", ""]})"));
    EXPECT_EQ(layers.Names(), (std::vector<std::string>{"Default", "Back", "Front"}));
    EXPECT_FALSE(layers.LoadProjectJson("{ not json"));
    EXPECT_FALSE(layers.LoadProjectJson(R"({"other": 1})"));
    EXPECT_EQ(layers.Names().size(), 3u) << "a failed read keeps the table";
    // A layer's value is its index in the list, so Default need not be 0.
    layers.SetLayers({"Sky", "Default", "UI"});
    EXPECT_EQ(layers.ValueOf("UI"), 2);
    EXPECT_EQ(layers.ValueOf("Sky"), 0);
}
