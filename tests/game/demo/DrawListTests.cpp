// The Ranch drawn with and without pixels: the draw lists are the same either way, unread frames are never
// rasterised, and a frame read late shows the pixels it would have shown at once.
#include "engine/core/FileSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/GameLauncher.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

const std::string kDemo = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo";
constexpr float kFrame = 1.0f / 60.0f;

/// The demo started as the player starts it, with the autoplay script, pixels off until asked for.
struct Ranch {
    World world;
    Renderer* renderer = nullptr;

    Ranch()
    {
        GameLaunchOptions o{.content = kDemo, .fileSystem = std::make_shared<MemoryFileSystem>(), .language = "EN"};
        EXPECT_TRUE(PrepareGameWorld(world, o));
        std::string error;
        EXPECT_TRUE(InputSystem::Install(world).PlayScriptFile(kDemo + "/autoplay.input", &error)) << error;
        renderer = world.GetSystem<Renderer>();
        renderer->rasterize = false;
        EXPECT_TRUE(StartGame(world, o, kFrame));
        for (int i = 0; i < 2400 && !(world.GetActiveScene() && world.GetActiveScene()->name == "Ranch"); ++i)
            world.Step(kFrame);
        EXPECT_EQ(world.GetActiveScene()->name, "Ranch");
    }

    /// Everything a frame drew, in order, without pointers.
    std::string DrawList() const
    {
        std::ostringstream out;
        for (const CameraDrawRecord& c : renderer->CameraDraws())
            out << "camera " << c.objectName << ' ' << c.depth << ' ' << c.pixelRect.x << ',' << c.pixelRect.y << ',' << c.pixelRect.width
                << ',' << c.pixelRect.height << ' ' << c.clearedToColor << ' ' << c.spritesDrawn << '\n';
        for (const SpriteDrawRecord& d : renderer->SpriteDraws()) {
            out << "sprite " << d.objectName << ' ' << d.spriteName << ' ' << (d.texture ? d.texture->name : "-") << ' ' << d.cameraIndex << ' '
                << d.sortingLayer << ' ' << d.sortingOrder << ' ' << d.distance << ' ' << d.color.r << ',' << d.color.g << ',' << d.color.b
                << ',' << d.color.a;
            for (const Vec2& p : d.corners)
                out << ' ' << p.x << ',' << p.y;
            out << '\n';
        }
        for (const GuiDrawRecord& g : renderer->GuiDraws())
            out << "gui " << static_cast<int>(g.kind) << ' ' << g.textureName << ' ' << g.position.x << ',' << g.position.y << ','
                << g.position.width << ',' << g.position.height << ' ' << g.color.a << ' ' << g.text << ' ' << g.depth << ' ' << g.layer << ' '
                << g.clip.width << '\n';
        return out.str();
    }
};

} // namespace

TEST(DrawLists, RanchIsTheSameWithOrWithoutPixels)
{
    // One run at a time: the framework's registry is global. The first reads every frame's pixels.
    std::vector<std::string> drawnLists;
    Bitmap drawnLast;
    size_t sprites = 0;
    {
        Ranch drawn;
        drawn.renderer->rasterize = true;
        const int before = drawn.renderer->FramesRasterized();
        for (int frame = 0; frame < 90; ++frame) {
            drawn.world.Step(kFrame);
            ASSERT_FALSE(drawn.renderer->FrameImage().Empty());
            drawnLists.push_back(drawn.DrawList());
            sprites += drawn.renderer->SpriteDraws().size();
        }
        EXPECT_EQ(drawn.renderer->FramesRasterized(), before + 90);
        drawnLast = drawn.renderer->FrameImage();
    }
    EXPECT_GE(sprites, 90u * 3); // the room, its characters and props are drawn

    // The second never reads: no frame is drawn, and every frame's list is the same.
    Ranch recorded;
    recorded.renderer->rasterize = true;
    const int before = recorded.renderer->FramesRasterized();
    for (int frame = 0; frame < 90; ++frame) {
        recorded.world.Step(kFrame);
        ASSERT_EQ(recorded.DrawList(), drawnLists[static_cast<size_t>(frame)]) << "frame " << frame;
    }
    EXPECT_EQ(recorded.renderer->FramesRasterized(), before);

    // Reading the last frame afterwards draws it once, with the pixels the first run drew at once.
    const Bitmap& late = recorded.renderer->FrameImage();
    recorded.renderer->FrameImage();
    EXPECT_EQ(recorded.renderer->FramesRasterized(), before + 1);
    EXPECT_EQ(RenderTest::DifferingPixels(late, drawnLast), 0);
}
