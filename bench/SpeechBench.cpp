// Revealing scrolling text: one portion per frame. Rich text puts its tags back around every portion, so the
// ratio against the same text without tags shows what keeping tags intact costs.
#include "framework/core/KickStarter.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/Speech.h"
#include "framework/dialogue/SpeechManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// Times the gradual reveal of a rich text line against a plain line with the same words. RevealAll
// asks for the portion at each index from 0 to the length, so one call is one complete reveal. The
// benchmark loop reports the rich line alone, and 200 further reveals of each line give the ratio.
// The SpeechManager is shared through KickStarter, set before the lines are made and cleared at
// the end.
void RevealAll(const Vask::Speech& speech, int length)
{
    for (int i = 0; i <= length; ++i) {
        std::string portion = speech.GetTextPortion(i);
        benchmark::DoNotOptimize(portion);
    }
}

void BM_SpeechRevealRichText(benchmark::State& state)
{
    auto sm = std::make_shared<Vask::SpeechManager>();
    sm->scrollNarration = true;
    Vask::KickStarter::SetSpeechManager(sm);
    Vask::Dialog dialog;
    std::string plain, rich;
    for (int i = 0; i < 20; ++i) {
        plain += "word " + std::to_string(i) + " ";
        // Tags alternate between colour and bold and wrap only the word, leaving the number
        // outside.
        rich += (i % 2 ? "<b>word</b> " : "<color=red>word</color> ") + std::to_string(i) + " ";
    }
    Vask::Speech richLine(dialog, nullptr, rich, -1, "", true, true, false);
    Vask::Speech plainLine(dialog, nullptr, plain, -1, "", true, true, false);
    const int length = static_cast<int>(richLine.FullText().size());
    for (auto _ : state)
        RevealAll(richLine, length);
    // The extra one counts the empty portion at index 0.
    state.SetItemsProcessed(state.iterations() * (length + 1));

    using Clock = std::chrono::steady_clock;
    const int reps = 200;
    auto t0 = Clock::now();
    for (int r = 0; r < reps; ++r)
        RevealAll(richLine, length);
    auto t1 = Clock::now();
    for (int r = 0; r < reps; ++r)
        RevealAll(plainLine, static_cast<int>(plainLine.FullText().size()));
    auto t2 = Clock::now();
    // Totals are enough here, because both sides run the same number of reps.
    double richTime = std::chrono::duration<double>(t1 - t0).count();
    double plainTime = std::chrono::duration<double>(t2 - t1).count();
    state.counters["x_plain_text"] = plainTime > 0 ? richTime / plainTime : 0.0;
    Vask::KickStarter::SetSpeechManager(nullptr);
}

} // namespace

BENCHMARK(BM_SpeechRevealRichText);
