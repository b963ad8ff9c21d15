// A game whose settings force a 16:9 picture, played on a 4:3 tablet: black bars above and below, and the
// framework's menus (the bag's drawer, the pause screen) and the HUD laid out between them, where taps reach them.
#include "../minigames/MinigameSession.h"

#include "engine/core/Resources.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuElement.h"
#include "framework/menus/PlayerMenus.h"
#include "game/shell/InventoryUI.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using MinigameTest::Session;
using namespace Engine;
using Vask::KickStarter;

namespace {

// The tablet is 1024 × 768; 16:9 across its width is 576 pixels tall, leaving bars of 96 above and below.
const Rect kPicture{0, 96, 1024, 576};

/// The demo's settings with the picture forced to 16:9.
void ForceWideScreen(World& world)
{
    std::ifstream in(MinigameTest::kDemo + "/resources/managers/Settings.asset.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    const size_t open = json.find('{');
    ASSERT_NE(open, std::string::npos);
    json.insert(open + 1, R"("forceAspectRatio": true, "wantedAspectRatio": 1.7777778,)");
    world.GetResources().AddFile("managers/Settings", ".asset.json", json);
}

bool Inside(const Rect& inner, const Rect& outer)
{
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

/// Every picture and text the menu's canvas draws now, but for a whole-screen shade, lies in the picture between
/// the bars; how many there are.
int ExpectBetweenTheBars(World& world, const std::string& title)
{
    Vask::Menu* menu = KickStarter::playerMenus()->GetMenuWithName(title);
    Object* canvas = menu ? menu->GetCanvasObject() : nullptr;
    EXPECT_NE(canvas, nullptr) << title;
    int drawn = 0;
    for (const UI::UiGraphicEntry& e : UI::CollectUiGraphics(world)) {
        if (!canvas || &e.rootCanvas->GetObject() != canvas || e.group.alpha <= 0.01f || e.screenRect.width <= 0 || e.screenRect.height <= 0)
            continue;
        // A shade laid over the whole screen darkens the bars too, which shows nothing.
        if (auto* rt = e.graphic->GetObject().GetComponent<UI::RectTransform>(); rt && rt->ignoreSafeArea)
            continue;
        ++drawn;
        const Rect& r = e.screenRect;
        EXPECT_TRUE(Inside(r, kPicture)) << title << "/" << e.graphic->GetObject().name << " at " << r.x << "," << r.y << " " << r.width
                                         << "x" << r.height;
    }
    return drawn;
}

Vec2 Centre(Object& o)
{
    const Rect r = o.GetComponent<UI::RectTransform>()->GetScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void Tap(Session& s, Vec2 at)
{
    s.input->Push(InputEvent{.kind = InputEventKind::TouchBegin, .position = at});
    s.Step();
    s.input->Push(InputEvent{.kind = InputEventKind::TouchEnd, .position = at});
    s.Step(20);
}

} // namespace

TEST(AspectMenus, WithAForcedPictureTheMenusLieBetweenTheBarsAndTakeTapsThere)
{
    Session s("Ranch", {}, {}, ForceWideScreen, "EN", "tablet");
    Vask::StateHandler* state = KickStarter::stateHandler();
    ASSERT_TRUE(s.RunUntil([&] { return state->gameState() == Vask::GameState::Normal; }, 60 * 40));
    s.Step(30);
    Vask::MainCamera* camera = KickStarter::mainCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->borderOrientation, 0);
    ASSERT_NEAR(camera->borderWidth, 0.125f, 1e-5f);

    // The HUD's buttons, though the HUD is no menu.
    for (const char* button : {"SettingsButton", "FinderButton"}) {
        Object* o = s.world.Find(button);
        ASSERT_NE(o, nullptr) << button;
        const Rect r = o->GetComponent<UI::RectTransform>()->GetScreenRect();
        EXPECT_TRUE(Inside(r, kPicture)) << button << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }

    // The bag and its drawer.
    EXPECT_GT(ExpectBetweenTheBars(s.world, "Inventory"), 0);
    InventoryUI* bag = InventoryUI::instance;
    ASSERT_NE(bag, nullptr);
    UI::Button* open = bag->inventoryButton.Get();
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(bag->state);
    Tap(s, Centre(open->GetObject()));
    EXPECT_TRUE(bag->state) << "a tap on the bag opens the drawer";
    EXPECT_GT(ExpectBetweenTheBars(s.world, "Inventory"), 0);
    Tap(s, Centre(open->GetObject()));
    EXPECT_FALSE(bag->state);

    // The pause screen, and its resume button.
    s.input->Push(InputEvent{.kind = InputEventKind::KeyDown, .key = KeyCode::Escape});
    s.Step();
    s.input->Push(InputEvent{.kind = InputEventKind::KeyUp, .key = KeyCode::Escape});
    s.Step(40);
    Vask::Menu* pause = KickStarter::playerMenus()->GetMenuWithName("Pause");
    ASSERT_TRUE(pause && pause->IsVisible());
    EXPECT_EQ(state->gameState(), Vask::GameState::Paused);
    EXPECT_GT(ExpectBetweenTheBars(s.world, "Pause"), 0);
    Vask::MenuElement* resume = pause->GetElementWithName("Resume");
    Vask::UISlot* slot = resume ? resume->GetUISlot(0) : nullptr;
    ASSERT_TRUE(slot && slot->GetObject());
    Tap(s, Centre(*slot->GetObject()));
    s.Step(30);
    EXPECT_FALSE(pause->IsEnabled()) << "a tap on Resume closes the pause screen";
    EXPECT_EQ(state->gameState(), Vask::GameState::Normal);
}
