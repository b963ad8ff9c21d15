// A frame of a busy menu screen: 200 buttons with labels in nested panels, one finger moving over them,
// against the same frame with the canvas switched off (input, objects and the GUI pass only), so the
// ratio shows what pointer dispatch and canvas drawing add to a frame.
#include "engine/core/Headless.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace Engine;

// Both constants are int, so the anchor maths below casts the divisor to float; otherwise p /
// Panels would be 0 for each panel.
constexpr int Panels = 10;
constexpr int ButtonsPerPanel = 20;

// The runner must be declared before `world`, whose initialiser calls runner.GetWorld(); members
// are built in declaration order.
struct MenuWorld {
    HeadlessRunner runner;
    World& world = runner.GetWorld();
    Object* canvas = nullptr;
    InputSystem* input = nullptr;
    float x = 0;

    MenuWorld()
    {
        Renderer::Install(world, 1280, 720).rasterize = false;
        UI::UiSystem::Install(world);
        input = world.GetSystem<InputSystem>();
        world.CreateObject("EventSystem")->AddComponent<UI::EventSystem>();
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<UI::RectTransform>();
        canvas->AddComponent<UI::Canvas>();
        for (int p = 0; p < Panels; ++p) {
            Object* panel = world.CreateObject("Panel" + std::to_string(p));
            panel->SetParent(canvas, false);
            auto* prt = panel->AddComponent<UI::RectTransform>();
            prt->anchorMin = {p / float(Panels), 0};
            prt->anchorMax = {(p + 1) / float(Panels), 1};
            prt->sizeDelta = {0, 0};
            panel->AddComponent<UI::Image>()->color = Color{0, 0, 0, 0.5f};
            for (int b = 0; b < ButtonsPerPanel; ++b) {
                Object* button = world.CreateObject("Button" + std::to_string(b));
                button->SetParent(panel, false);
                auto* rt = button->AddComponent<UI::RectTransform>();
                rt->anchorMin = {0, b / float(ButtonsPerPanel)};
                rt->anchorMax = {1, (b + 1) / float(ButtonsPerPanel)};
                rt->sizeDelta = {-4, -4};
                button->AddComponent<UI::Image>();
                button->AddComponent<UI::Button>();
                Object* label = world.CreateObject("Label");
                label->SetParent(button, false);
                label->AddComponent<UI::RectTransform>()->Stretch();
                label->AddComponent<UI::Text>()->text = "Option";
            }
        }
        // The touch begins here and is never ended, so each TouchMove from Frame() belongs to a
        // finger that is already down.
        input->Push({InputEventKind::TouchBegin, {10, 10}});
        // Two frames run during construction, which keeps first-frame work out of the timed loops.
        runner.Frames(2);
    }

    void Frame()
    {
        // The test comes before the step, so x runs 0, 7, ... 1267, 1274 and then returns to 0; it
        // stays inside the 1280 wide screen.
        x = x > 1270 ? 0 : x + 7;
        input->Push({InputEventKind::TouchMove, {x, 360}});
        runner.Frames(1);
    }
};

// The state loop times only the world with its canvas on. The ratio comes from separate passes
// after it, so building the second world adds nothing to the reported time.
void UiFrame(benchmark::State& state)
{
    MenuWorld ui;
    for (auto _ : state)
        ui.Frame();

    // Same-run baseline: the same world with the canvas off.
    MenuWorld plain;
    // The canvas goes off only after the constructor has finished, so both worlds hold the same
    // objects and the same open touch, and differ only in this switch.
    plain.canvas->GetComponent<UI::Canvas>()->SetEnabled(false);
    const int reps = 200;
    using Clock = std::chrono::steady_clock;
    // Both passes run the same number of frames back to back, so the totals can be divided without
    // scaling to one frame.
    auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i)
        ui.Frame();
    auto t1 = Clock::now();
    for (int i = 0; i < reps; ++i)
        plain.Frame();
    auto t2 = Clock::now();
    double withUi = std::chrono::duration<double>(t1 - t0).count();
    double without = std::chrono::duration<double>(t2 - t1).count();
    // A zero baseline would divide by zero, so the counter reports 0 instead.
    state.counters["ratio_vs_canvas_off"] = without > 0 ? withUi / without : 0;
    state.SetLabel(std::to_string(Panels * ButtonsPerPanel) + " buttons, 1 moving touch");
}

} // namespace

BENCHMARK(UiFrame)->Unit(benchmark::kMicrosecond);
