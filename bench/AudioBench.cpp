// The software mixer with 32 sources, against a plain sum of 32 ready-made buffers of the same length
// (the least any mixer must do), so the ratio shows what resampling and voice handling cost.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int Sources = 32;
constexpr int Block = 1024;
constexpr int DeviceRate = 48000;

std::shared_ptr<Engine::AudioClip> Tone(int rate, int channels, float hz)
{
    std::vector<float> data(static_cast<size_t>(rate) * 2 * channels);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = 0.1f * std::sin(6.2831853f * hz * static_cast<float>(i / channels) / rate);
    return Engine::AudioClip::Create("tone", rate, channels, std::move(data));
}

void PlainSum(const std::vector<std::vector<float>>& inputs, std::vector<float>& out)
{
    std::fill(out.begin(), out.end(), 0.0f);
    for (const auto& in : inputs)
        for (size_t i = 0; i < out.size(); ++i)
            out[i] += in[i] * 0.5f;
}

void MixSources(benchmark::State& state, int clipRate, float pitch)
{
    Engine::AudioMixer mixer;
    for (int i = 0; i < Sources; ++i) {
        Engine::VoiceId id = mixer.CreateVoice();
        Engine::AudioVoice* v = mixer.Voice(id);
        v->clip = Tone(clipRate, 1 + i % 2, 220.0f + 20.0f * i);
        v->loop = true;
        v->volume = 0.5f;
        v->pitch = pitch;
        mixer.Play(id);
    }
    std::vector<float> out(2 * Block);
    for (auto _ : state) {
        mixer.Mix(out.data(), Block, DeviceRate);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Block * Sources);

    // Same-run baseline, timed by hand so the ratio compares like with like on a noisy machine.
    std::vector<std::vector<float>> inputs(Sources, std::vector<float>(2 * Block, 0.01f));
    const int reps = 200;
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    for (int r = 0; r < reps; ++r) {
        mixer.Mix(out.data(), Block, DeviceRate);
        benchmark::DoNotOptimize(out.data());
    }
    auto t1 = Clock::now();
    for (int r = 0; r < reps; ++r) {
        PlainSum(inputs, out);
        benchmark::DoNotOptimize(out.data());
    }
    auto t2 = Clock::now();
    double mixTime = std::chrono::duration<double>(t1 - t0).count();
    double baseTime = std::chrono::duration<double>(t2 - t1).count();
    state.counters["x_plain_sum"] = baseTime > 0 ? mixTime / baseTime : 0.0;
    // Share of one core used to keep up with real time.
    state.counters["realtime_load"] = mixTime / reps / (static_cast<double>(Block) / DeviceRate);
}

void BM_AudioMix32SameRate(benchmark::State& state) { MixSources(state, DeviceRate, 1.0f); }
void BM_AudioMix32Resampled(benchmark::State& state) { MixSources(state, 44100, 1.1f); }

} // namespace

BENCHMARK(BM_AudioMix32SameRate);
BENCHMARK(BM_AudioMix32Resampled);
