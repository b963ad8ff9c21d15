// A scene change the demo cannot make (a broken scene file, a scene not in the build) keeps the player in the
// Ranch with its picture on screen, however the change was asked for.
#include "tests/game/demo/DemoSession.h"

#include "engine/core/Resources.h"
#include "engine/render/Bitmap.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace DemoTest;

namespace {

/// Mean brightness of a frame, 0..255.
double Brightness(const Bitmap& image)
{
    double sum = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Rgba8 p = image.At(x, y);
            sum += (p.r + p.g + p.b) / 3.0;
        }
    return image.Empty() ? 0 : sum / (static_cast<double>(image.Width()) * image.Height());
}

/// The frame on screen, written out as the player's --frames option does and read back from the PNG.
Bitmap ScreenAsPng(Renderer& renderer, const std::string& name)
{
    const std::string path = (std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()) + ".png")).string();
    std::string error;
    EXPECT_TRUE(renderer.FrameImage().SavePng(path, &error)) << error;
    Bitmap read;
    EXPECT_TRUE(read.LoadFile(path, &error)) << error;
    std::filesystem::remove(path);
    return read;
}

} // namespace

TEST(DeadEnds, ARefusedSceneChangeKeepsTheRanchOnScreen)
{
    Session s(std::make_shared<MemoryFileSystem>(), "EN");
    // The Reeds' file is broken in this copy of the game.
    s.world.GetResources().AddScene("Reeds", R"({"objects": [)");
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ranch"; }, 4000));
    ASSERT_TRUE(s.RunUntil([&] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 2000));
    Renderer& renderer = *s.world.GetSystem<Renderer>();
    renderer.rasterize = true;
    s.world.Step(kFrame);
    const double ranch = Brightness(ScreenAsPng(renderer, "ranch"));
    ASSERT_GT(ranch, 40.0);

    struct Case {
        Vask::SceneInfo scene;
        const char* logged;
    };
    const Case cases[] = {
        {Vask::SceneInfo("Reeds"), "Cannot change to scene 'Reeds' - scenes/Reeds.scene.json: not a valid scene file: parse error at line 1"},
        {Vask::SceneInfo(7), "Cannot change to scene '7' - scenes/Reeds.scene.json: not a valid scene file"},
        {Vask::SceneInfo("Attic"), "Cannot change to scene 'Attic' - it is not in the build."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // A list fades out before it switches scene, as the demo's exits do.
        Vask::KickStarter::mainCamera()->FadeOut(0);
        Vask::KickStarter::sceneChanger()->ChangeScene(c.scene, true);
        for (int i = 0; i < 30; ++i)
            s.world.Step(kFrame);
        EXPECT_TRUE(s.log->Contains(c.logged));
        EXPECT_EQ(s.Scene(), "Ranch");
        EXPECT_FALSE(Vask::KickStarter::sceneChanger()->IsChangeInFlight());
        const double shown = Brightness(ScreenAsPng(renderer, "refused"));
        EXPECT_GT(shown, ranch * 0.8) << "the screen went dark";
    }
}
