// The demo's framework menus, driven by scripted taps and keys through the shipped content and start-up:
// pause, save into a slot, load it back, resume; subtitles while someone speaks; conversation options by tap.
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Input.h"
#include <iostream>
#include "framework/input/PlayerInput.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuLists.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/SaveSystem.h"
#include "game/GameLauncher.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;
using Vask::GameState;
using Vask::KickStarter;

namespace {

const std::string kDemo = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo";
constexpr float kFrame = 1.0f / 60.0f;

/// The product started as the player starts it, played through its own opening script to the ranch.
struct DemoSession {
    World world;
    std::shared_ptr<MemoryFileSystem> fs = std::make_shared<MemoryFileSystem>();
    ScopedLogCapture log;

    explicit DemoSession(const std::string& language = "EN")
    {
        GameLaunchOptions o{.content = kDemo, .fileSystem = fs, .language = language};
        EXPECT_TRUE(PrepareGameWorld(world, o));
        std::string error;
        EXPECT_TRUE(InputSystem::Install(world).PlayScriptFile(kDemo + "/autoplay.input", &error)) << error;
        if (Renderer* r = world.GetSystem<Renderer>())
            r->rasterize = false;
        EXPECT_TRUE(StartGame(world, o, kFrame));
    }
    std::string Scene() const { return world.GetActiveScene() ? world.GetActiveScene()->name : ""; }
    bool RunUntil(const std::function<bool()>& done, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i) {
            world.Step(kFrame);
            if (done())
                return true;
        }
        return false;
    }
    void Run(int frames) { RunUntil([] { return false; }, frames); }
    /// Reaches the ranch with the opening over and the game in play.
    void ToRanchInPlay()
    {
        ASSERT_TRUE(RunUntil([&] { return Scene() == "Ranch"; }, 2400)) << Scene();
        ASSERT_TRUE(RunUntil([&] { return State() == GameState::Normal; }, 1200));
        Run(10);
    }
    GameState State() { return KickStarter::stateHandler()->gameState(); }
    Vask::Menu& Menu(const std::string& title)
    {
        Vask::Menu* m = KickStarter::playerMenus()->GetMenuWithName(title);
        EXPECT_NE(m, nullptr) << title;
        return *m;
    }
    void Key(KeyCode key)
    {
        InputSystem* input = InputSystem::Current();
        input->Push(InputEvent{.kind = InputEventKind::KeyDown, .key = key});
        world.Step(kFrame);
        input->Push(InputEvent{.kind = InputEventKind::KeyUp, .key = key});
        world.Step(kFrame);
    }
    /// A finger down and up on a screen point (pixels, origin bottom left).
    void Tap(Vec2 at)
    {
        InputSystem* input = InputSystem::Current();
        input->Push(InputEvent{.kind = InputEventKind::TouchBegin, .position = at});
        world.Step(kFrame);
        input->Push(InputEvent{.kind = InputEventKind::TouchEnd, .position = at});
        world.Step(kFrame);
    }
    /// Taps the centre of the control that an element's slot is linked to.
    void TapElement(const std::string& menu, const std::string& element, int slot = 0)
    {
        Vask::MenuElement* e = Menu(menu).GetElementWithName(element);
        ASSERT_NE(e, nullptr) << element;
        Vask::UISlot* ui = e->GetUISlot(slot);
        ASSERT_NE(ui, nullptr) << element << " slot " << slot;
        ASSERT_NE(ui->GetObject(), nullptr);
        auto* rt = ui->GetObject()->GetComponent<UI::RectTransform>();
        ASSERT_NE(rt, nullptr);
        Rect r = rt->GetScreenRect();
        Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    /// The text a linked label or button shows.
    std::string Shown(const std::string& menu, const std::string& element, int slot = 0)
    {
        Vask::MenuElement* e = Menu(menu).GetElementWithName(element);
        Vask::UISlot* ui = e ? e->GetUISlot(slot) : nullptr;
        return ui && ui->uiText ? ui->uiText->text : "<no text>";
    }
};

} // namespace

TEST(DemoMenus, EscapeOpensPauseWhichPausesAndResumes)
{
    DemoSession s;
    s.ToRanchInPlay();
    s.Key(KeyCode::Escape);
    Vask::Menu& pause = s.Menu("Pause");
    EXPECT_TRUE(pause.IsEnabled());
    EXPECT_EQ(s.State(), GameState::Paused);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    s.Run(30);
    EXPECT_TRUE(pause.IsVisible());
    EXPECT_EQ(s.Shown("Pause", "SaveButton"), "Save");
    s.TapElement("Pause", "Resume");
    s.Run(30);
    EXPECT_FALSE(pause.IsEnabled());
    EXPECT_EQ(s.State(), GameState::Normal);
    EXPECT_GT(Time::TimeScale(), 0.0f);
}
