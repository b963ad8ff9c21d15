#pragma once
// A standard scene with the player input, an engine input system fed raw events, and clean input settings.
#include "engine/core/Time.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "framework/core/SettingsManager.h"
#include "framework/input/PlayerInput.h"
#include "tests/framework/core/SpineTestWorld.h"

#include <gtest/gtest.h>

namespace InputTest {

struct Fixture : ::testing::Test {
    SpineTest::World w;
    Engine::InputSystem* system = nullptr;
    Vask::PlayerInput* input = nullptr;

    void SetUp() override
    {
        system = &Engine::InputSystem::Install(*w.world);
        system->SetInputMap(Engine::InputMap::CreateDefault());
        w.settings->inputMethod = Vask::InputMethod::TouchScreen;
        w.settings->movementMethod = Vask::MovementMethod::PointAndClick;
        w.LoadStandardScene();
        input = Vask::KickStarter::playerInput();
        ASSERT_NE(input, nullptr);
    }

    void Push(Engine::InputEventKind kind, Engine::Vec2 position, int finger = 0)
    {
        Engine::InputEvent e;
        e.kind = kind;
        e.position = position;
        e.fingerId = finger;
        system->Push(e);
    }
    void Down(Engine::Vec2 p, int finger = 0) { Push(Engine::InputEventKind::TouchBegin, p, finger); }
    void Move(Engine::Vec2 p, int finger = 0) { Push(Engine::InputEventKind::TouchMove, p, finger); }
    void Up(Engine::Vec2 p, int finger = 0) { Push(Engine::InputEventKind::TouchEnd, p, finger); }
    /// A named button of the input map goes down (or up) at the next frame.
    void Button(Engine::InputEventKind kind, const std::string& name)
    {
        Engine::InputEvent e;
        e.kind = kind;
        e.text = name;
        system->Push(e);
    }
    /// A named axis is held at `value` from the next frame (0 releases it).
    void Axis(const std::string& name, float value)
    {
        Engine::InputEvent e;
        e.kind = Engine::InputEventKind::Axis;
        e.text = name;
        e.delta = {value, 0};
        system->Push(e);
    }

    /// One frame; the click state it produced.
    Vask::MouseState Frame(float dt = 0.02f)
    {
        w.Step(dt);
        return input->GetMouseState();
    }
    /// Runs frames and returns every state seen.
    std::vector<Vask::MouseState> Frames(int n, float dt = 0.02f)
    {
        std::vector<Vask::MouseState> seen;
        for (int i = 0; i < n; ++i)
            seen.push_back(Frame(dt));
        return seen;
    }
    /// Screen height: GUI-style positions are measured from the top.
    static float H() { return static_cast<float>(Engine::Screen::Height()); }
    void Pause()
    {
        w.State().SetGameState(Vask::GameState::Paused);
        Engine::Time::SetTimeScale(0.0f);
    }
};

inline bool Contains(const std::vector<Vask::MouseState>& seen, Vask::MouseState s)
{
    return std::find(seen.begin(), seen.end(), s) != seen.end();
}

} // namespace InputTest
