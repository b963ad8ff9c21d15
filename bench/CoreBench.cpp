// Frame loop and scene loading of the engine core.
#include "engine/core/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Engine;

namespace {

// Measures a frame over 10,000 objects and the loading of 5,000 objects from JSON text. Spinner
// serves both: Update gives each object a little work per frame, and VisitFields exposes its
// values under the names the scene text uses.
class Spinner : public Component {
    ENGINE_TYPE(Spinner)
public:
    float angle = 0;
    float speed = 10;
    void Update() override { angle += speed * Time::DeltaTime(); }
    void VisitFields(FieldVisitor& v) override
    {
        v.Field("angle", angle);
        v.Field("speed", speed);
    }
};

void FrameWith10kComponents(benchmark::State& state)
{
    HeadlessRunner run;
    for (int i = 0; i < 10000; ++i)
        run.GetWorld().CreateObject("o")->AddComponent<Spinner>();
    // One untimed frame keeps any first-frame work out of the loop.
    run.Frames(1);
    for (auto _ : state)
        run.Frames(1);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(FrameWith10kComponents)->Unit(benchmark::kMicrosecond);

void LoadScene5kObjects(benchmark::State& state)
{
    // The text names the component by its "$type", so the type is registered before the first
    // load.
    TypeRegistry::Instance().Register<Spinner>();
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 5000; ++i) {
        if (i)
            text += ",";
        text += R"({"id": )" + std::to_string(i + 1) + R"(, "name": "Obj)" + std::to_string(i) +
                R"(", "position": [1, 2, 0], "components": [{"$type": "Spinner", "speed": 3.5}]})";
    }
    text += "]}";
    HeadlessRunner run;
    for (auto _ : state) {
        Scene* s = run.GetWorld().LoadSceneFromText(text, "bench.scene.json", LoadSceneMode::Single, "Bench");
        benchmark::DoNotOptimize(s);
        // Timed together with the load, so work the load leaves for the next frame counts too.
        run.Frames(1);
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(LoadScene5kObjects)->Unit(benchmark::kMillisecond);

} // namespace
