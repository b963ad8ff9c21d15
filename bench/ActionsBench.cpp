// A list of 1,000 mixed instant world actions run through the real runner in the demo's Ranch, against calling
// the same actions' Run directly in a loop (the least any runner must do), so the ratio shows what the
// runner's bookkeeping adds.
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/library/ActionVarSet.h"
#include "framework/actions/library/InventoryActions.h"
#include "framework/actions/library/ObjectActions.h"
#include "framework/core/KickStarter.h"
#include "game/GameLauncher.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// Plays the demo's Ranch with rasterising off, puts 1,000 actions into one Cutscene and drives
// that same list in two ways: through Interact, and by calling AssignValues and Run on each action
// in turn. The benchmark loop times only the runner. The ratio comes from two hand-timed batches
// run one after the other when that loop is over. Before anything is measured, one call must prove
// that the list finishes inside Interact.
struct Ranch {
    Engine::World world;
    Engine::ScopedLogCapture quiet;
    Ranch()
    {
        GameLaunchOptions o{.content = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo", .fileSystem = std::make_shared<Engine::MemoryFileSystem>()};
        PrepareGameWorld(world, o);
        // A world may have no renderer, hence the null test. Rasterising goes off before the scene
        // runs, so none of the steps below pay for pixels.
        if (Engine::Renderer* r = world.GetSystem<Engine::Renderer>())
            r->rasterize = false;
        world.LoadScene("Ranch");
        // 600 steps of 1/60 s are ten seconds of game time, which lets whatever the scene starts
        // on loading play out before the bench adds its own list.
        for (int i = 0; i < 600; ++i)
            world.Step(1.0f / 60.0f);
    }
};

/// 1,000 instant actions of five kinds, each kind leaving the world as it found it every two steps.
Vask::ActionSequence MixedActions(Engine::Object* drawer, Engine::Object* barn)
{
    // 200 rounds of five actions give the 1,000. The rounds alternate, and 200 is even, so a pass
    // always ends on an odd round (199).
    Vask::ActionSequence actions;
    for (int i = 0; i < 200; ++i) {
        auto add = std::make_shared<Vask::ActionInventorySet>();
        // Round 0 adds the item and round 1 removes it again, so repeated passes don't pile up
        // items.
        add->invAction = i % 2 ? Vask::InvAction::Remove : Vask::InvAction::Add;
        add->invID = 4;
        auto set = std::make_shared<Vask::ActionVarSet>();
        set->variableID = 18;
        set->intValue = i;
        auto visible = std::make_shared<Vask::ActionVisible>();
        visible->obToAffect = barn;
        // Even rounds hide the barn and odd ones show it, so a pass ends with it visible.
        visible->visState = i % 2 ? Vask::VisState::Visible : Vask::VisState::Invisible;
        auto tag = std::make_shared<Vask::ActionTagCheck>();
        tag->objectToCheck = drawer;
        tag->tagsToCheck = "Untagged";
        auto teleport = std::make_shared<Vask::ActionTeleport>();
        teleport->obToMove = drawer;
        teleport->teleporter = barn;
        teleport->positionRelativeTo = Vask::PositionRelativeTo::EnteredValue;
        // The x offset alternates between 0 and 1, so consecutive rounds ask for different places.
        teleport->relativeVector = {static_cast<float>(i % 2), 0, 0};
        // A braced list in a range-for needs one element type, so each pointer is converted to the
        // base type first. The order here is the order of running.
        for (std::shared_ptr<Vask::Action> a : {std::shared_ptr<Vask::Action>(add), std::shared_ptr<Vask::Action>(set),
                                               std::shared_ptr<Vask::Action>(visible), std::shared_ptr<Vask::Action>(tag),
                                               std::shared_ptr<Vask::Action>(teleport)})
            actions.push_back(a);
    }
    return actions;
}

// Returns the total for all repeats, not the mean, so two results compare only when both used the
// same count.
double Seconds(const std::function<void()>& fn, int repeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ThousandInstantActionsThroughTheRunner(benchmark::State& state)
{
    Ranch ranch;
    Engine::Object* drawer = ranch.world.Find("Drawer");
    Engine::Object* barn = ranch.world.Find("BarnDoor");
    Engine::Object* holder = ranch.world.CreateObject("BenchList");
    auto* list = holder->AddComponent<Vask::Cutscene>();
    list->actions = MixedActions(drawer, barn);
    list->actionListType = Vask::ActionListType::RunInBackground;
    Vask::ActionListManager* lists = Vask::KickStarter::actionListManager();
    auto throughRunner = [&] {
        // Every action is instant, so the whole chain runs inside Interact; only the list's end waits for the
        // end of the frame.
        list->Interact();
        benchmark::DoNotOptimize(list->AreActionsRunning());
    };
    // Walks the very action objects the runner uses, so both sides do the same work. Run's result
    // is only kept from the optimiser and does not steer the loop.
    auto direct = [&] {
        for (const auto& a : list->actions) {
            a->AssignValues(nullptr);
            benchmark::DoNotOptimize(a->Run());
        }
    };
    throughRunner();
    // A list still running here would make later calls time something other than a full pass, so
    // the benchmark stops with an error.
    if (list->AreActionsRunning()) {
        state.SkipWithError("the list did not run to its end within one call");
        return;
    }
    for (auto _ : state)
        throughRunner();
    // Twenty passes a side, 20,000 actions each. If the runner took 6 ms and the direct loop 4 ms,
    // the ratio would be 1.5.
    const double runner = Seconds(throughRunner, 20);
    const double baseline = Seconds(direct, 20);
    state.counters["ratio_vs_direct_run"] = runner / baseline;
    // The list's end is handled at the end of a frame, so one step runs before the manager is
    // asked about it.
    ranch.world.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(lists->IsListRunning(list));
    state.SetLabel("1000 actions: inventory, variable, visibility, tag check, teleport");
}
BENCHMARK(BM_ThousandInstantActionsThroughTheRunner)->Unit(benchmark::kMicrosecond);

} // namespace
