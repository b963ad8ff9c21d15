// The game's own actions through the real runner, in the demo's Ranch.
#include "tests/game/actions/RanchWorld.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/actions/library/ActionVarSet.h"
#include "framework/camera/MainCamera.h"
#include "framework/save/RememberAnimator.h"
#include "game/actions/GameActions.h"

using namespace Vask;
using ActionsTest::RanchWorld;

namespace {

// Runs the game's own actions on the Ranch's Drawer and main camera and looks at the renderer, the
// camera or the log for their effect. Action lists are stepped so that the moment of the change
// and the end of the action can be told apart. The first-time check stands outside this fixture,
// because it has to build and drop whole worlds over one shared file system.
class GameActions : public RanchWorld {};



} // namespace

TEST_F(GameActions, OneFrameActionsActAtOnceAndEndAtTheNextResume)
{
    Engine::Object* drawer = Find("Drawer");
    ASSERT_NE(drawer, nullptr);
    auto openDrawer = Make<ChangeSpriteAction>();
    openDrawer->gO = drawer;
    openDrawer->sprite = Engine::Sprite::Find(world.GetResources(), "art/drawer_open");
    // Without this a sprite that was not found would be null, and the first row would pass by
    // comparing null with null.
    ASSERT_NE(openDrawer->sprite, nullptr);
    auto noSprite = Make<ChangeSpriteAction>();
    noSprite->gO = drawer;
    auto dusk = Make<ChangeCameraBGColorAction>();
    // These fractions are exact in binary, which lets the colour be compared with == below.
    dusk->customColor = {0.5f, 0.25f, 0.125f, 1};

    Engine::SpriteRenderer* renderer = drawer->GetComponent<Engine::SpriteRenderer>();
    Engine::Camera* camera = KickStarter::mainCamera()->GetObject().GetComponent<Engine::Camera>();
    // The applied functions capture by reference and read the renderer and camera when called, so
    // they see the state after the action has run.
    struct Case {
        const char* name;
        std::shared_ptr<Action> action;
        std::function<bool()> applied;
    };
    // The order matters: the open sprite is shown first, so the row with an unset sprite has
    // something to take away.
    const std::vector<Case> cases = {
        {"drawer shows the open sprite", openDrawer, [&] { return renderer->sprite == openDrawer->sprite; }},
        {"an unset sprite shows none", noSprite, [&] { return renderer->sprite == nullptr; }},
        {"camera background colour", dusk, [&] { return camera->backgroundColor.r == 0.5f && camera->backgroundColor.g == 0.25f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionList* list = NewList({c.action});
        // Started directly and not through RunToEnd, because the state right after the first call
        // is what is being checked.
        list->Interact();
        EXPECT_TRUE(c.applied()) << "the first call does the work";
        EXPECT_TRUE(Running(list)) << "the first call waits for the next resume point";
        EXPECT_TRUE(RunUntil([&] { return !Running(list); }, 2));
        EXPECT_FALSE(c.action->isRunning);
    }
}

TEST_F(GameActions, MissingSubjectsWarnAndTheListGoesOn)
{
    // Reset first, so a value of 1 can come only from this list's probe.
    Var(kProbe)->val = 0;
    // Neither action has an object set. Both must warn and end, or the probe behind them is not
    // reached.
    ActionList* list = NewList({Make<ChangeSpriteAction>(), Make<ChangeSpriteAction>(), Probe()});
    ASSERT_TRUE(RunToEnd(list, 10));
    EXPECT_EQ(Var(kProbe)->val, 1);
    EXPECT_TRUE(log->Contains("ChangeSpriteAction: no object with a sprite renderer is set", Engine::LogLevel::Warning));
}

// A plain TEST without the fixture, since it prepares its own worlds.
TEST(FirstTimeCheckTest, TrueOnlyOnTheFirstEvaluationOnADevice)
{
    // Stands for the device's storage: it outlives both worlds, while everything else is built
    // anew.
    auto fs = std::make_shared<Engine::MemoryFileSystem>();
    auto evaluate = [](Engine::World&) {
        // A new check object for each call, so the answer cannot come from a member and has to
        // come from the store.
        FirstTimeCheck check;
        return check.CheckCondition();
    };
    {
        Engine::World world;
        Engine::ScopedLogCapture quiet;
        GameLaunchOptions o{.content = ActionsTest::kDemo, .fileSystem = fs};
        ASSERT_TRUE(PrepareGameWorld(world, o));
        EXPECT_TRUE(evaluate(world)) << "never evaluated on this device";
        EXPECT_FALSE(evaluate(world)) << "a second evaluation in the same run";
        // The default of -1 tells a missing key from the stored 0.
        EXPECT_EQ(world.GetKeyValueStore().GetInt("FIRSTTIMEOPENING", -1), 0);
    }
    {
        // The game starts again on the same device.
        Engine::World world;
        Engine::ScopedLogCapture quiet;
        GameLaunchOptions o{.content = ActionsTest::kDemo, .fileSystem = fs};
        ASSERT_TRUE(PrepareGameWorld(world, o));
        EXPECT_FALSE(evaluate(world)) << "after a restart";
        // Removing the key is enough to make the next evaluation count as the first again.
        world.GetKeyValueStore().DeleteKey("FIRSTTIMEOPENING");
        EXPECT_TRUE(evaluate(world)) << "the stored key was removed";
    }
}

TEST_F(GameActions, AChangedSpriteIsRememberedByItsStableID)
{
    Engine::Object* drawer = Find("Drawer");
    auto* renderer = drawer->GetComponent<Engine::SpriteRenderer>();
    // Uses the scene's own component if the drawer has one, so that the object does not end up
    // with two.
    RememberMaterial* remember = drawer->GetComponent<RememberMaterial>();
    if (!remember)
        remember = drawer->AddComponent<RememberMaterial>();
    const auto closed = renderer->sprite;
    auto open = Make<ChangeSpriteAction>();
    open->gO = drawer;
    open->sprite = Engine::Sprite::Find(world.GetResources(), "art/drawer_open");
    ASSERT_TRUE(RunToEnd(NewList({open})));
    const std::string record = remember->SaveData();
    // Puts the closed sprite back, so the open one seen afterwards must come from the record.
    renderer->sprite = closed;
    remember->LoadData(record);
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->name, "art/drawer_open");
}
