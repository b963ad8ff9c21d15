/*
 * Drives cursor icons in two ways: bare icons stepped frame by frame, and a full scene in which a
 * cursor manager feeds the player cursor. The scene tests share one manager, filled and registered
 * with KickStarter before each body runs, and they change it in place afterwards. The active icon
 * is read after an update followed by a draw, so a changed setting shows only after the next such
 * frame.
 */
#include "tests/framework/movement/MovementFixture.h"

#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "framework/core/EventManager.h"
#include "framework/core/StateHandler.h"
#include "framework/input/CursorIcon.h"
#include "framework/input/CursorManager.h"

#include <memory>

using namespace Vask;
using MoveTest::MoveWorld;

namespace {

/// A sheet of 2 rows × 2 columns, 8 × 8 pixels each.
std::shared_ptr<Engine::Texture> Sheet(const std::string& name)
{
    // The texture holds no grid of its own: 16 pixels split by the icon's two rows and two columns
    // give the 8-pixel cells.
    auto t = std::make_shared<Engine::Texture>(16, 16, Engine::Color{1, 1, 1, 1});
    t->name = name;
    return t;
}

} // namespace

TEST(CursorIconFrames, AdvanceWrapsRowsAndLoops)
{
    Engine::World world;
    world.MakeCurrent();
    world.Step(0.0f);
    CursorIconBase icon;
    icon.texture = Sheet("Sheet");
    icon.isAnimated = true;
    // Three frames on four cells leave the bottom right cell unused, so the loop must turn back
    // after index 2.
    icon.numFrames = 3;
    icon.numRows = 2;
    icon.numCols = 2;
    icon.animSpeed = 50.0f; // one frame per 0.02 s step (the frame time is 0, counted as 0.02)
    struct Case {
        float expectedIndex;
        Engine::Rect rect;
    };
    // Frames go left to right along the top row, then on the bottom row; UV y counts from the bottom.
    const Case steps[] = {{1, {0.5f, 0.5f, 0.5f, 0.5f}}, {2, {0, 0, 0.5f, 0.5f}}, {0, {0, 0.5f, 0.5f, 0.5f}}};
    for (const Case& c : steps) {
        // The call advances before it returns the rectangle, so the first result already belongs
        // to index 1: x = 1 × 0.5 and the top row at y = 0.5.
        const Engine::Rect r = icon.GetAnimatedRect();
        EXPECT_NEAR(icon.frameIndex, c.expectedIndex, 1e-4f);
        EXPECT_FLOAT_EQ(r.x, c.rect.x);
        EXPECT_FLOAT_EQ(r.y, c.rect.y);
        EXPECT_FLOAT_EQ(r.width, 0.5f);
    }
    EXPECT_EQ(icon.uniqueIdentifier, "Sheet11");

    // Holding the last frame, and skipping frame 0 when looping.
    icon.endAnimOnLastFrame = true;
    // Two calls reach index 2 from index 0; the other three show that it stays there.
    for (int i = 0; i < 5; ++i)
        icon.GetAnimatedRect();
    EXPECT_FLOAT_EQ(icon.frameIndex, 2.0f);
    icon.endAnimOnLastFrame = false;
    icon.skipFirstFrameWhenLooping = true;
    // A plain loop would go from 2 to 0; with the first frame skipped it lands on 1.
    icon.GetAnimatedRect();
    EXPECT_FLOAT_EQ(icon.frameIndex, 1.0f);

    // A per-frame factor of 0.5 halves the step on that frame.
    icon.frameSpeeds = {1, 0.5f};
    // Index 1 takes the second factor: 1 + 50 × 0.02 × 0.5 = 1.5.
    icon.GetAnimatedRect();
    EXPECT_NEAR(icon.frameIndex, 1.5f, 1e-4f);
}

TEST(CursorIconFrames, SheetWithoutColumnsIsAStillIcon)
{
    Engine::World world;
    world.MakeCurrent();
    CursorIconBase icon;
    icon.isAnimated = true;
    // No cell width can be derived from zero columns, so the whole texture is expected and the
    // index stays put, although isAnimated is set.
    icon.numCols = 0;
    EXPECT_FALSE(icon.IsPlayable());
    const Engine::Rect r = icon.GetAnimatedRect();
    EXPECT_FLOAT_EQ(r.width, 1.0f);
    EXPECT_FLOAT_EQ(icon.frameIndex, 0.0f);
}

class CursorWorld : public MoveWorld {
protected:
    std::shared_ptr<CursorManager> cursors = std::make_shared<CursorManager>();
    PlayerCursor& Cursor() { return *KickStarter::playerCursor(); }

    void SetUp() override
    {
        // The base set-up comes first because it loads the scene that Cursor() needs; the pointer
        // is dereferenced unchecked.
        MoveWorld::SetUp();
        cursors->allowMainCursor = true;
        cursors->pointerIcon.texture = Sheet("Pointer");
        cursors->waitIcon.texture = nullptr;
        // The IDs differ from the list positions 0, 1 and 2, so a mix-up of ID and index shows up.
        for (int id : {5, 7, 9}) {
            CursorIcon icon;
            icon.id = id;
            icon.label = "Icon" + std::to_string(id);
            icon.texture = Sheet("Icon" + std::to_string(id));
            icon.dontCycle = id == 7;
            cursors->cursorIcons.push_back(icon);
        }
        KickStarter::SetCursorManager(cursors);
    }
    void TearDown() override
    {
        // The manager is registered through a static call, so it is taken out here to keep it from
        // reaching the next test.
        KickStarter::SetCursorManager(nullptr);
        MoveWorld::TearDown();
    }
    void Frame()
    {
        Cursor().UpdateCursor();
        Cursor().DrawCursor();
    }
};

TEST_F(CursorWorld, IconQueriesByID)
{
    EXPECT_EQ(cursors->GetIntFromID(9), 2);
    EXPECT_EQ(cursors->GetIntFromID(4), -1);
    EXPECT_EQ(cursors->GetCursorIconFromID(4), nullptr);
    EXPECT_EQ(cursors->GetLabelFromID(7, 0), "Icon7");
    EXPECT_EQ(cursors->GetIDArray(), (std::vector<int>{5, 7, 9}));
    // Three icons give four labels: passing true adds one entry.
    EXPECT_EQ(cursors->GetLabelsArray(true).size(), 4u);
}

TEST_F(CursorWorld, CyclingSkipsMarkedIconsAndRaisesTheChange)
{
    std::vector<int> seen;
    const int token = EventManager::OnChangeCursorMode.Add([&](int v) { seen.push_back(v); });
    Cursor().CycleCursors();
    Cursor().CycleCursors();
    Cursor().CycleCursors();
    // The event carries list positions, not IDs: 0 is ID 5, position 1 (ID 7) is skipped, 2 is ID
    // 9, and -1 means none selected.
    EXPECT_EQ(seen, (std::vector<int>{0, 2, -1}));
    Cursor().SetSelectedCursorID(9);
    EXPECT_EQ(Cursor().GetSelectedCursorID(), 9);
    Cursor().SetSelectedCursorID(9); // no change, no event
    EXPECT_EQ(seen.size(), 4u);
    // The handler holds a reference to the local list, so it must go before the list does.
    EventManager::OnChangeCursorMode.Remove(token);
}

TEST_F(CursorWorld, MainPointerFollowsTheDisplaySetting)
{
    w.Step(0.02f);
    Frame();
    EXPECT_TRUE(Cursor().IsShowingCursor());
    EXPECT_EQ(Cursor().GetActiveIcon(), &cursors->pointerIcon);
    EXPECT_EQ(Cursor().GetCurrentCursorTexture(), cursors->pointerIcon.texture.get());

    cursors->cursorDisplay = CursorDisplay::OnlyWhenPaused;
    // The forced-off frame removes the pointer icon left by the first frame; the null at the end
    // then shows that the display setting, with the game not paused, does not bring it back.
    Cursor().ForceOffCursor(true);
    Frame(); // hidden: the active icons are cleared
    Cursor().ForceOffCursor(false);
    Frame();
    EXPECT_EQ(Cursor().GetActiveIcon(), nullptr);
}

TEST_F(CursorWorld, CutsceneWithoutWaitIconDrawsNothing)
{
    w.Step(0.02f);
    KickStarter::stateHandler()->SetGameState(GameState::Cutscene);
    Frame();
    EXPECT_FALSE(Cursor().IsShowingCursor());
    EXPECT_EQ(Cursor().GetActiveIcon(), nullptr);
    // The texture is assigned on the registered manager, and the next frame picks it up without
    // registering again.
    cursors->waitIcon.texture = Sheet("Wait");
    Frame();
    EXPECT_EQ(Cursor().GetActiveIcon(), &cursors->waitIcon);
}

TEST_F(CursorWorld, MissingMainTextureIsReportedOnStart)
{
    cursors->pointerIcon.texture = nullptr;
    Cursor().Start();
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning, "Main cursor has no texture - please assign one in the Cursor Manager."), 1u);
}
