// Writing and reading the variables data string of 1,000 globals, against a baseline that only splits the
// same text at its separators (the least any reader must do).
#include "engine/core/Text.h"
#include "framework/variables/GVar.h"
#include "framework/variables/VariablesData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

// The values depend only on the index, so each benchmark here works on identical data and their
// times can be compared.
std::vector<Vask::GVar> MakeVariables(int count)
{
    std::vector<Vask::GVar> vars;
    vars.reserve(count);
    for (int i = 0; i < count; ++i) {
        Vask::GVar v(i);
        // Cycles through six type values; with 1000 variables, types 0 to 3 occur 167 times and
        // types 4 and 5 occur 166 times.
        v.type = static_cast<Vask::VariableType>(i % 6);
        v.val = i % 2;
        // Steps of 0.125 are exact in binary: index 10 gives -1.75 and index 999 gives 121.875.
        v.floatVal = 0.125f * static_cast<float>(i) - 3.0f;
        // The value contains both characters that SplitOnly splits at, so the data includes text
        // with separators inside it.
        v.textVal = "text:" + std::to_string(i) + "|more";
        v.textValLineID = i;
        v.popUps = {"a", "b", "c"};
        v.vector3Val = {static_cast<float>(i), -0.5f, 1e-5f};
        vars.push_back(v);
    }
    return vars;
}

// Returns the total for all repeats, not the time of one call; callers divide two totals with
// equal repeats.
double SecondsOf(const std::function<void()>& fn, int repeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Baseline: split the text into entries and fields without interpreting them.
size_t SplitOnly(const std::string& text)
{
    // The count gives callers a result to pass to DoNotOptimize, so the splitting can't be dropped
    // as unused work.
    size_t fields = 0;
    for (const std::string& entry : Engine::Text::Split(text, '|'))
        fields += Engine::Text::Split(entry, ':').size();
    return fields;
}

void BM_VariablesDataWrite(benchmark::State& state)
{
    auto vars = MakeVariables(1000);
    // Made once outside the timed loop; it feeds the baseline and the byte count in the label.
    const std::string text = Vask::VariablesData::CreateVariablesData(vars, false, Vask::VariableLocation::Local);
    for (auto _ : state) {
        std::string out = Vask::VariablesData::CreateVariablesData(vars, false, Vask::VariableLocation::Local);
        benchmark::DoNotOptimize(out);
    }
    const double ours = SecondsOf([&] { benchmark::DoNotOptimize(Vask::VariablesData::CreateVariablesData(vars, false, Vask::VariableLocation::Local)); }, 20);
    const double base = SecondsOf([&] { benchmark::DoNotOptimize(SplitOnly(text)); }, 20);
    state.counters["ratio_vs_split"] = ours / base;
    state.SetLabel("1000 variables, " + std::to_string(text.size()) + " bytes");
}

void BM_VariablesDataRead(benchmark::State& state)
{
    auto vars = MakeVariables(1000);
    const std::string text = Vask::VariablesData::CreateVariablesData(vars, false, Vask::VariableLocation::Local);
    // Starts as a copy of the variables the text was made from and is reused, so each iteration
    // applies the same text to the same target.
    auto target = vars;
    for (auto _ : state) {
        Vask::VariablesData::ApplyEntries(text, target, false, false);
        // Makes the compiler treat the writes to `target` as observed, since nothing reads them
        // afterwards.
        benchmark::ClobberMemory();
    }
    const double ours = SecondsOf([&] { Vask::VariablesData::ApplyEntries(text, target, false, false); }, 20);
    const double base = SecondsOf([&] { benchmark::DoNotOptimize(SplitOnly(text)); }, 20);
    state.counters["ratio_vs_split"] = ours / base;
}

// Reports the baseline's own time, which the ratio counters of the other two benchmarks do not
// show.
void BM_VariablesDataSplitBaseline(benchmark::State& state)
{
    auto vars = MakeVariables(1000);
    const std::string text = Vask::VariablesData::CreateVariablesData(vars, false, Vask::VariableLocation::Local);
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitOnly(text));
}

} // namespace

BENCHMARK(BM_VariablesDataSplitBaseline);
BENCHMARK(BM_VariablesDataWrite);
BENCHMARK(BM_VariablesDataRead);
