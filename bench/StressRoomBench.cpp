// The stress room: hotspots with colliders, characters walking with pathfinding, running action lists and open
// menus in one scene. Prints the update cost per frame without rendering beside an empty scene's frame; for
// each count its share of the frame, how that share grows when the count doubles and the per-item slope; and
// the same room's render cost on the software path at 1280 × 720 and at 1080 × 2400 (frames read, so drawn).
#include "tests/framework/core/SpineTestWorld.h"
#include "tests/framework/navigation/RandomRooms.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/library/ActionPause.h"
#include "framework/characters/NPC.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Engine::Vec2;
using Engine::Vec3;

struct Counts {
    int hotspots = 200;
    int characters = 30;
    int lists = 50;
    int menus = 6;
};

/// The room: a random concave floor with pillars (radius 50), its items spread over the floor.
class StressRoom {
public:
    SpineTest::World w;
    std::vector<Vask::NPC*> walkers;
    std::vector<Vec2> spots;
    Engine::RandomGenerator rng{17};

    explicit StressRoom(const Counts& c, bool empty = false)
    {
        w.world->project.layers = {"Default", "Ignore Raycast", "NavMesh"};
        Engine::Renderer::Install(*w.world, 1280, 720);
        if (empty) {
            w.LoadStandardScene();
            Prepare();
            return;
        }
        NavTest::RandomRoom room = NavTest::MakeRandomRoom(5, 128);
        std::string engine = SpineTest::GameEngineObject();
        const std::string plain = R"({"$type": "SceneSettings"})";
        engine.replace(engine.find(plain), plain.size(), R"({"$type": "SceneSettings", "navMesh": 50})");
        std::string objects = engine + "," + SpineTest::MainCameraObject() + R"(,{"id": 50, "name": "Floor", "layer": 2, "components": [)" +
                              room.meshCollider + R"(, {"$type": "NavigationMesh", "characterEvasion": 0, )" + room.holeList + "}]}," +
                              room.holeObjects;
        while (spots.size() < 256) {
            Vec2 p = rng.InsideUnitCircle() * room.innerRadius;
            if (std::abs(p.x) > 26 || std::abs(p.y) > 26) // clear of the pillar grid
                spots.push_back(p);
        }
        for (int i = 0; i < c.hotspots; ++i) {
            Vec2 p = rng.InsideUnitCircle() * 45.0f;
            objects += R"(,{"name": "Hotspot)" + std::to_string(i) + R"(", "position": [)" + std::to_string(p.x) + "," + std::to_string(p.y) +
                       R"(, 0], "components": [{"$type": "Hotspot", "hotspotName": "Thing"}, {"$type": "BoxCollider2D", "isTrigger": true, "size": [1.5, 1.5]}]})";
        }
        for (int i = 0; i < c.characters; ++i) {
            const Vec2 p = spots[static_cast<size_t>(i) % spots.size()];
            objects += R"(,{"name": "Walker)" + std::to_string(i) + R"(", "position": [)" + std::to_string(p.x) + "," + std::to_string(p.y) +
                       R"(, 0], "components": [{"$type": "NPC"}, {"$type": "Paths"}, {"$type": "CircleCollider2D", "radius": 0.4}]})";
        }
        w.LoadScene(objects);
        for (int i = 0; i < c.characters; ++i)
            walkers.push_back(w.world->Find("Walker" + std::to_string(i))->GetComponent<Vask::NPC>());
        for (int i = 0; i < c.lists; ++i) {
            auto* list = w.world->CreateObject("List" + std::to_string(i))->AddComponent<Vask::Cutscene>();
            list->actionListType = Vask::ActionListType::RunInBackground;
            auto wait = std::make_shared<Vask::ActionPause>();
            wait->timeToPause = 1e6f; // runs for the whole benchmark
            list->actions = {wait};
            list->Interact();
        }
        if (Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus())
            for (int i = 0; i < c.menus; ++i) {
                auto m = std::make_shared<Vask::Menu>();
                m->id = 1000 + i;
                m->title = "Stress" + std::to_string(i);
                m->TurnOn(false);
                menus->menus.push_back(m);
            }
        AddSprites();
        Prepare();
    }

    /// Characters that stop get a new place to walk to, through the pathfinder.
    void KeepWalking()
    {
        for (Vask::NPC* n : walkers)
            if (n && !n->isMoving) {
                const Vec2 to = spots[static_cast<size_t>(rng.Range(0, static_cast<int>(spots.size())))];
                n->MoveToPoint(Vec3(to.x, to.y, 0), false, true);
            }
    }

    /// Microseconds per frame over `frames` frames; with read, every frame's pixels are read (so drawn).
    [[gnu::noinline]] double FrameMicros(int frames, bool read)
    {
        Engine::Renderer* r = w.world->GetSystem<Engine::Renderer>();
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            KeepWalking();
            w.Step(1.0f / 60.0f);
            if (read && r)
                benchmark::DoNotOptimize(r->FrameImage().Width());
        }
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames;
    }

    void SetScreen(int width, int height)
    {
        if (Engine::Renderer* r = w.world->GetSystem<Engine::Renderer>())
            r->SetScreenSize(width, height);
    }

private:
    void Prepare()
    {
        if (Engine::Renderer* r = w.world->GetSystem<Engine::Renderer>()) {
            r->recordDraws = false;
            r->rasterize = true; // drawn only when read
        }
        FrameMicros(30, false); // warm up: first routes, caches
    }
    void AddSprites()
    {
        // A camera over the whole room, a backdrop and a small picture on every hotspot and walker.
        Engine::Object* view = w.world->CreateObject("View");
        view->transform.SetLocalPosition(Vec3(0, 0, -10));
        view->AddComponent<Engine::Camera>()->orthographicSize = 55;
        auto backdrop = std::make_shared<Engine::Texture>(1280, 720, Engine::Color{0.3f, 0.5f, 0.3f, 1});
        auto prop = std::make_shared<Engine::Texture>(64, 64, Engine::Color{0.8f, 0.6f, 0.2f, 1});
        Engine::Object* bg = w.world->CreateObject("Backdrop");
        bg->transform.SetLocalPosition(Vec3(0, 0, 10));
        auto* sr = bg->AddComponent<Engine::SpriteRenderer>();
        sr->sprite = Engine::Sprite::Create(backdrop, Engine::Rect{0, 0, 1280, 720}, {0.5f, 0.5f}, 6);
        sr->sortingOrder = -100;
        auto sprite = Engine::Sprite::Create(prop, Engine::Rect{0, 0, 64, 64}, {0.5f, 0.5f}, 40);
        for (Engine::Object* o : w.world->AllObjects())
            if (o->name.rfind("Hotspot", 0) == 0 || o->name.rfind("Walker", 0) == 0)
                o->AddComponent<Engine::SpriteRenderer>()->sprite = sprite;
    }
};

/// The fastest of a few runs of a room's frames: on a shared machine the least disturbed run is the one to read.
double BestFrameMicros(StressRoom& room, int frames, int runs = 5)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i)
        best = std::min(best, room.FrameMicros(frames, false));
    return best;
}

double BestFrameMicros(const Counts& c, int frames) // one room at a time: the framework's registry is global
{
    StressRoom room(c);
    return BestFrameMicros(room, frames);
}

void BM_StressRoom(benchmark::State& state)
{
    const int frames = 120;
    const Counts base;
    struct Kind {
        const char* name;
        int Counts::*count;
        double none = 0, twice = 0;
    };
    Kind kinds[] = {{"hotspot", &Counts::hotspots}, {"character", &Counts::characters}, {"list", &Counts::lists}, {"menu", &Counts::menus}};
    double emptyUs = 0, baseUs = 0, render720 = 0, renderPhone = 0;
    for (auto _ : state) {
        // Rounds over every room, keeping each room's best: a slow spell of the machine hits one round, not one room.
        auto keepBest = [](double& best, double us) { best = best > 0 ? std::min(best, us) : us; };
        for (int round = 0; round < 3; ++round) {
            {
                StressRoom empty(base, true);
                keepBest(emptyUs, BestFrameMicros(empty, frames));
            }
            keepBest(baseUs, BestFrameMicros(base, frames));
            for (Kind& k : kinds) {
                Counts none = base, twice = base;
                none.*k.count = 0;
                twice.*k.count = base.*k.count * 2;
                keepBest(k.none, BestFrameMicros(none, frames));
                keepBest(k.twice, BestFrameMicros(twice, frames));
            }
        }
        StressRoom room(base);
        room.SetScreen(1280, 720);
        render720 = room.FrameMicros(frames / 2, true) - BestFrameMicros(room, frames / 2, 1);
        room.SetScreen(1080, 2400);
        renderPhone = room.FrameMicros(frames / 2, true) - BestFrameMicros(room, frames / 2, 1);
    }
    state.counters["empty_frame_us"] = emptyUs;
    state.counters["update_us"] = baseUs;
    state.counters["update_over_empty"] = emptyUs > 0 ? baseUs / emptyUs : 0;
    for (const Kind& k : kinds) {
        const std::string name = k.name;
        // A count's share is what the room costs beyond the same room without any of them; doubling the count
        // should at most double it (x2 share ≤ 2). The slope is the added cost per added item.
        const double share = baseUs - k.none;
        state.counters[name + "_share_us"] = share;
        state.counters[name + "_share_x2"] = share > 0 ? (k.twice - k.none) / share : 0;
        state.counters[name + "_ns"] = (k.twice - baseUs) * 1000 / base.*k.count;
        state.counters["x2_" + name + "s"] = k.twice / baseUs;
    }
    state.counters["render_720p_us"] = render720;
    state.counters["render_1080x2400_us"] = renderPhone;
    state.SetLabel("200 hotspots, 30 walkers, 50 lists, 6 menus");
}
BENCHMARK(BM_StressRoom)->Iterations(1)->Unit(benchmark::kMillisecond);

// One room, one frame per iteration: the figure to profile. The arguments are the counts (hotspots, walkers,
// lists, menus): the base room, and each count left out and doubled, so that a profiler counting instructions
// (callgrind --collect-atstart=no --toggle-collect='*ProfiledFrame*') gives each count's share exactly.
[[gnu::noinline]] void ProfiledFrame(StressRoom& room) { benchmark::DoNotOptimize(room.FrameMicros(1, false)); }

void BM_StressRoomFrame(benchmark::State& state)
{
    StressRoom room{Counts{.hotspots = static_cast<int>(state.range(0)),
                           .characters = static_cast<int>(state.range(1)),
                           .lists = static_cast<int>(state.range(2)),
                           .menus = static_cast<int>(state.range(3))}};
    for (auto _ : state)
        ProfiledFrame(room);
    state.SetLabel("update only");
}
BENCHMARK(BM_StressRoomFrame)
    ->ArgNames({"hotspots", "walkers", "lists", "menus"})
    ->Args({200, 30, 50, 6})
    ->Args({0, 30, 50, 6})
    ->Args({400, 30, 50, 6})
    ->Args({200, 0, 50, 6})
    ->Args({200, 60, 50, 6})
    ->Args({200, 30, 0, 6})
    ->Args({200, 30, 100, 6})
    ->Args({200, 30, 50, 0})
    ->Args({200, 30, 50, 12})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

} // namespace
