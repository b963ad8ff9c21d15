// Cost of the player's text size: a frame of 40 interface labels recorded at the authored size against the
// same frame at 200 %, where every label is fitted to its box (fitted sizes are remembered, so only the first
// frame measures). The "vsAuthored" counter is the ratio; headless, without rasterising.
#include "engine/core/Headless.h"
#include "engine/core/Object.h"
#include "engine/render/Gui.h"
#include "engine/render/GuiPass.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace Engine;

class Labels : public Component {
public:
    void Gui() override
    {
        GuiStyle style;
        style.fontSize = 24;
        style.wordWrap = true;
        style.alignment = TextAnchor::MiddleCenter;
        for (int i = 0; i < 40; ++i)
            Gui::Label(Rect{static_cast<float>(i % 4) * 320, static_cast<float>(i / 4) * 72, 300, 64},
                       i % 2 ? "Always show subtitles: On" : "양말 밑에 열쇠가 있네! " + std::to_string(i), style);
    }
};

struct Frame {
    HeadlessRunner runner;
    Renderer* renderer = nullptr;
    explicit Frame(float scale)
    {
        World& world = runner.GetWorld();
        world.MakeCurrent();
        renderer = &Renderer::Install(world, 1280, 720);
        renderer->rasterize = false;
        renderer->GetGuiPass().textScale = scale;
        world.CreateObject("Labels")->AddComponent<Labels>();
        runner.Frames(1); // the first frame fits and remembers
    }
    double StepSeconds()
    {
        runner.GetWorld().MakeCurrent();
        const auto t0 = std::chrono::steady_clock::now();
        runner.Frames(1);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

void BM_FortyLabelsAtTwiceTheSize(benchmark::State& state)
{
    Frame authored(1.0f);
    Frame large(2.0f);
    double authoredTotal = 0, largeTotal = 0;
    for (auto _ : state) {
        authoredTotal += authored.StepSeconds();
        const double t = large.StepSeconds();
        largeTotal += t;
        state.SetIterationTime(t);
    }
    state.counters["vsAuthored"] = authoredTotal > 0 ? largeTotal / authoredTotal : 0;
    state.SetLabel("40 wrapped labels, fitted sizes remembered");
}
BENCHMARK(BM_FortyLabelsAtTwiceTheSize)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
