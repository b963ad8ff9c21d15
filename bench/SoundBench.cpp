// The per-frame volume update of 200 framework sounds (half fading, half smoothing towards a new target),
// against writing the same 200 source volumes directly, so the ratio shows what the volume rules cost.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/core/SettingsManager.h"
#include "framework/audio/Sound.h"
#include "framework/core/EventManager.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/core/Hooks.h"
#include "framework/core/KickStarter.h"
#include "framework/core/References.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Measures one frame of volume updates for 200 sounds against 200 plain SetVolume calls on the
// same audio sources. BM_SoundUpdate200 builds a world with audio, gives each new object a source
// and a Sound, and calls the update on each Sound directly instead of stepping the world, which
// keeps other frame work out of the figures. The restart lambda begins the volume changes afresh
// before each measured stretch.
constexpr int Sounds = 200;

// Holds the manager object only; the sounds are added in code after the scene has loaded.
const char* kScene = R"({"objects": [
    {"name": "GameEngine", "components": [
        {"$type": "MenuSystem"}, {"$type": "Dialog"}, {"$type": "PlayerInput"}, {"$type": "PlayerInteraction"},
        {"$type": "PlayerMovement"}, {"$type": "PlayerCursor"}, {"$type": "PlayerQTE"}, {"$type": "SceneSettings"},
        {"$type": "NavigationManager"}, {"$type": "ActionListManager"}, {"$type": "LocalVariables"}, {"$type": "MenuPreview"},
        {"$type": "EventManager"}, {"$type": "KickStarter"}, {"$type": "MultiSceneChecker"}]}]})";

void BM_SoundUpdate200(benchmark::State& state)
{
    Engine::ScopedLogCapture log;
    Vask::RegisterFrameworkTypes();
    Vask::ResetProcessState();
    auto world = std::make_unique<Engine::World>();
    world->MakeCurrent();
    // Audio is installed before the scene loads and before any source is created.
    Engine::InstallAudio(*world);
    auto refs = std::make_shared<Vask::References>();
    refs->settingsManager = std::make_shared<Vask::SettingsManager>();
    refs->settingsManager->movementMethod = Vask::MovementMethod::None;
    world->GetResources().AddAsset("References", refs);
    world->SetBuildList({"Room"});
    world->GetResources().AddScene("Room", kScene);
    world->LoadScene("Room");
    world->Step(0.02f);
    // One silent clip of 60,000 zero samples is shared by every source.
    auto clip = Engine::AudioClip::Create("tone", 1000, 1, std::vector<float>(60000, 0.0f));
    // Plain pointers to components that belong to the world's objects; they are good only until
    // world.reset below.
    std::vector<Vask::Sound*> sounds;
    std::vector<Engine::AudioSource*> sources;
    for (int i = 0; i < Sounds; ++i) {
        Engine::Object* o = world->CreateObject("Sound " + std::to_string(i));
        // The source and its clip are in place before the Sound is added and told to play.
        auto* source = o->AddComponent<Engine::AudioSource>();
        source->SetClip(clip);
        auto* sound = o->AddComponent<Vask::Sound>();
        sound->smoothUpdateSpeed = 1.0f;
        sound->Play(true);
        sounds.push_back(sound);
        sources.push_back(source);
    }
    auto restart = [&] {
        for (int i = 0; i < Sounds; ++i) {
            // Even sounds fade in. Odd ones move towards one of seven levels between 0.1 and about
            // 0.79: sound 9 has 9 % 7 = 2, which gives about 0.33.
            if (i % 2 == 0)
                sounds[i]->FadeIn(1000.0f, true, 0);
            else
                sounds[i]->ChangeRelativeVolume(0.1f + 0.8f * static_cast<float>(i % 7) / 7.0f, 1000.0f);
        }
    };
    restart();
    for (auto _ : state)
        for (Vask::Sound* s : sounds)
            s->_Update();

    using Clock = std::chrono::steady_clock;
    const int reps = 500;
    // The loop above ran an unknown number of updates, so the changes start again to give the
    // hand-timed part a known beginning.
    restart();
    auto t0 = Clock::now();
    for (int r = 0; r < reps; ++r)
        for (Vask::Sound* s : sounds)
            s->_Update();
    auto t1 = Clock::now();
    // The value shifts with r, so a source never gets the same volume twice in a row: source 5 is
    // given 0.505, then 0.506.
    for (int r = 0; r < reps; ++r)
        for (int i = 0; i < Sounds; ++i)
            sources[i]->SetVolume(0.5f + 0.001f * static_cast<float>((r + i) % 100));
    auto t2 = Clock::now();
    // Dividing by reps gives the time for one pass over all 200 sounds, not for one sound.
    double ours = std::chrono::duration<double>(t1 - t0).count() / reps;
    double base = std::chrono::duration<double>(t2 - t1).count() / reps;
    state.counters["frame_us"] = ours * 1e6;
    state.counters["baseline_us"] = base * 1e6;
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    state.SetLabel("ratio to direct volume writes: " + std::to_string(base > 0 ? ours / base : 0));

    // The world is destroyed while the process state still exists, and only then is that state
    // reset.
    world.reset();
    Vask::ResetProcessState();
}
BENCHMARK(BM_SoundUpdate200)->Unit(benchmark::kMicrosecond);

} // namespace
