// Save and load of a game with 1,000 global variables and 50 scenes' records, through the save string of the
// JSON and binary forms and the in-memory file layer, beside a bare JSON parse and dump of the same records.
#include "engine/core/FileSystem.h"
#include "engine/core/World.h"
#include "framework/save/RememberData.h"
#include "framework/save/SaveSystem.h"
#include "framework/save/Serializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>

namespace {

using namespace Vask;

// Builds a synthetic game once, then times a full save and load through the serializer against a
// bare JSON parse and dump of the same records. MakeGame fills the main data and the rooms,
// JsonDocuments turns them into the baseline text, and BM_SaveAndLoad runs both sides in turn
// within each iteration. The file form is not passed along as an argument: it is chosen by a
// static override on SaveSystem, set before the records are built and cleared at the end.
struct Game {
    SaveData save;
    std::vector<SingleLevelData> rooms;
};

Game MakeGame()
{
    Game g;
    std::string vars;
    for (int i = 0; i < 1000; ++i) {
        // The separator goes between entries only, so the text starts 0:0|1:37|2:74 and has no
        // empty entry at either end.
        if (i)
            vars += '|';
        // The value is i * 37 modulo 1001, so entry 28 becomes 28:35. 37 and 1001 share no factor,
        // so the thousand values are all different.
        vars += std::to_string(i) + ":" + std::to_string(i * 37 % 1001);
    }
    g.save.mainData.runtimeVariablesData = vars;
    PlayerData player;
    player.inventoryData = "5:1|7:3|9:2";
    player.currentSceneName = "Room";
    g.save.playerData.push_back(player);
    for (int scene = 0; scene < 50; ++scene) {
        SingleLevelData level;
        level.sceneNumber = scene;
        for (int i = 0; i < 20; ++i) {
            HotspotData h;
            // IDs stay unique across the game: each scene owns a block of 100, with hotspots at 0
            // to 19 and transforms at 50 to 59. Scene 3 uses 300 to 319 and 350 to 359.
            h.objectID = scene * 100 + i;
            h.isOn = i % 2 == 0;
            h.buttonStates = "1|1,0|0";
            h.hotspotName = "Hotspot " + std::to_string(i);
            // The hotspot is serialized here, during setup, so the timed save starts from an
            // already converted record.
            level.allScriptData.push_back({h.objectID, Serializer::SaveScriptData(h)});
        }
        for (int i = 0; i < 10; ++i) {
            TransformData t;
            t.objectID = scene * 100 + 50 + i;
            t.LocX = i * 1.5f;
            t.LocY = scene * 0.25f;
            level.allTransformData.push_back(t);
        }
        level.localVariablesData = "0:1|1:2|2:3";
        g.rooms.push_back(std::move(level));
    }
    return g;
}

std::shared_ptr<iFileFormatHandler> Handler(int64_t which)
{
    if (which == 0)
        return std::make_shared<FileFormatHandler_Json>();
    return std::make_shared<FileFormatHandler_Binary>();
}

// One save (build the text, write it) and one load (read it, parse and check both parts).
[[gnu::noinline]] bool SaveAndLoad(const Game& game, Engine::MemoryFileSystem& files)
{
    std::string text = Serializer::CreateSaveString(game.save, game.rooms);
    files.WriteAtomic("mem/bench_1.save", text);
    std::optional<std::string> read = files.ReadAll("mem/bench_1.save");
    auto parts = Serializer::ParseSaveString(*read);
    // A failed parse gives false before rooms is touched.
    return parts && parts->rooms.size() == game.rooms.size();
}

// The baseline: the same records as plain JSON documents, parsed and dumped with no checks.
[[gnu::noinline]] size_t BareJson(const std::vector<std::string>& documents)
{
    // Adding up the dumped sizes makes the result depend on every document, so the work cannot be
    // optimized away.
    size_t n = 0;
    for (const std::string& d : documents)
        n += nlohmann::json::parse(d).dump().size();
    return n;
}

std::vector<std::string> JsonDocuments(const Game& game)
{
    // The baseline is JSON whichever form is measured, since a bare JSON parser has to read it.
    FileFormatHandler_Json json;
    std::vector<std::string> docs = {json.SerializeObject(game.save)};
    for (const SingleLevelData& room : game.rooms)
        docs.push_back(json.SerializeObject(room));
    return docs;
}

void BM_SaveAndLoad(benchmark::State& state)
{
    Engine::World world;
    world.MakeCurrent();
    // Must come before SaveAndLoad runs, which has no other way to learn the form.
    SaveSystem::fileFormatHandlerOverride = Handler(state.range(0));
    Engine::MemoryFileSystem files;
    Game game = MakeGame();
    std::vector<std::string> docs = JsonDocuments(game);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, bare{};
    // The benchmark's own time covers both sides; only the two sums below tell them apart.
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(SaveAndLoad(game, files));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(BareJson(docs));
        auto t2 = Clock::now();
        ours += t1 - t0;
        bare += t2 - t1;
    }
    // The ratio is taken from the totals, and the floor of 1e-12 keeps the divisor above zero.
    state.counters["ratio_vs_bare_json"] = std::chrono::duration<double>(ours).count() /
                                           std::max(1e-12, std::chrono::duration<double>(bare).count());
    state.SetLabel(state.range(0) == 0 ? "Json form (ours + bare JSON per iteration)" : "Binary form (ours + bare JSON per iteration)");
    // Without this the chosen form would carry over into later benchmarks in the same process.
    SaveSystem::fileFormatHandlerOverride.reset();
}
BENCHMARK(BM_SaveAndLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
