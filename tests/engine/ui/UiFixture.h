/*
 * Gives each UI test a fresh world with an 800 × 600 screen, and helpers to place elements and
 * play input. The members are built in the order they are declared and each uses earlier ones, so
 * that order must be kept: the world first, then the systems, then the event system and the
 * canvas. Tests place elements, call Play and then run frames through the runner.
 */
#pragma once
// A headless world with a renderer (records only), input, the UI system, an event system and one canvas.
#include "engine/core/Headless.h"
#include "engine/core/Object.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace UiTest {

using namespace Engine;

struct UiFixture : ::testing::Test {
    HeadlessRunner runner;
    World& world = runner.GetWorld();
    Renderer& renderer = Renderer::Install(world, 800, 600);
    UI::UiSystem& ui = UI::UiSystem::Install(world);
    InputSystem& input = *world.GetSystem<InputSystem>();
    UI::EventSystem* events = world.CreateObject("EventSystem")->AddComponent<UI::EventSystem>();
    // Calls a member function while the fixture is still being built, which is fine because
    // MakeCanvas needs only the world.
    Object* canvas = MakeCanvas("Canvas");

    // Draws are recorded without producing pixels; a test that reads the image switches this on
    // itself.
    UiFixture() { renderer.rasterize = false; }

    Object* MakeCanvas(const std::string& name, int sortingOrder = 0)
    {
        Object* o = world.CreateObject(name);
        o->AddComponent<UI::RectTransform>();
        o->AddComponent<UI::Canvas>()->sortingOrder = sortingOrder;
        return o;
    }

    /// An element at a rectangle of its parent, in the parent's units (anchored at the parent's lower left).
    Object* MakeElement(const std::string& name, Object* parent, Rect r, bool withImage = true)
    {
        Object* o = world.CreateObject(name);
        o->SetParent(parent, false);
        auto* rt = o->AddComponent<UI::RectTransform>();
        // With both anchors and the pivot at the lower left, the position is the corner and
        // sizeDelta is the plain size.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        if (withImage)
            o->AddComponent<UI::Image>();
        return o;
    }

    template <class T>
    T* MakeControl(const std::string& name, Object* parent, Rect r)
    {
        // The element keeps its image, which gives the control a graphic for the pointer to hit.
        return MakeElement(name, parent, r)->AddComponent<T>();
    }

    void Play(const std::string& text)
    {
        auto script = std::make_shared<InputScript>();
        std::string error;
        // A script that does not parse fails the test with the parser's message and is never
        // handed to the input system.
        ASSERT_TRUE(script->Parse(text, "test", &error)) << error;
        input.PlayScript(script);
    }
};

} // namespace UiTest
