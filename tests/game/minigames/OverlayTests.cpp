// Overlays of field overrides, as the player loads them with --overlay: applied to the scene they name before
// its objects start; faulty entries are named and the game still starts.
#include "MinigameSession.h"

#include "engine/ui/Text.h"
#include "game/minigames/SkippingGameController.h"

using namespace MinigameTest;

TEST(Overlays, FieldsOfTheNamedSceneChangeBeforeItStarts)
{
    std::string path = WriteTempOverlay("tuning.json", R"({"overrides": {
        "JumpRope/Game.SkippingGameController.maxHealth": 2,
        "JumpRope/Canvas/Safe/Score.UI.Text.fontSize": 20,
        "Reeds/Escape.ReedEscape.cycle": 9}})");
    Session s("JumpRope", {path});
    auto* g = s.world.FindObjectOfType<SkippingGameController>();
    ASSERT_NE(g, nullptr);
    // Start copies maxHealth into the lives, so the override was in place before it.
    EXPECT_EQ(g->maxHealth, 2);
    EXPECT_EQ(g->currentHealth, 2);
    EXPECT_EQ(g->scoreText->fontSize, 20);
    // The entry for another scene waits for it: nothing is said about it here.
    EXPECT_FALSE(s.log->Contains("Reeds/Escape"));
}

TEST(Overlays, FaultyEntriesAreNamedAndUnreadableFilesRefused)
{
    std::string path = WriteTempOverlay("faulty.json", R"({"overrides": {
        "JumpRope/Nobody.SkippingGameController.goalScore": 3,
        "JumpRope/Game.Rope.hitRope": true,
        "JumpRope/Game.SkippingGameController.goalScroe": 3,
        "JumpRope/Game.SkippingGameController.goalScore": 4}})");
    Session s("JumpRope", {path});
    EXPECT_TRUE(s.log->Contains("\"JumpRope/Nobody.SkippingGameController.goalScore\": no object \"Nobody\" in scene JumpRope"));
    EXPECT_TRUE(s.log->Contains("\"JumpRope/Game.Rope.hitRope\": \"Game\" has no Rope"));
    EXPECT_TRUE(s.log->Contains("goalScroe"));
    EXPECT_EQ(s.world.FindObjectOfType<SkippingGameController>()->goalScore, 4);

    for (const char* text : {"not json", R"({"overrides": {"NoSlash.Game.field": 1}})", R"({"overrides": {"JumpRope/Game": 1}})"}) {
        SCOPED_TRACE(text);
        Engine::World world;
        Engine::ScopedLogCapture log;
        GameLaunchOptions o{.content = kDemo, .fileSystem = std::make_shared<Engine::MemoryFileSystem>(),
                            .overlays = {WriteTempOverlay("unreadable.json", text)}};
        EXPECT_FALSE(PrepareGameWorld(world, o));
        EXPECT_EQ(log->Count(Engine::LogLevel::Error), 1u);
    }
}
