/*
 * Builds a small scene from JSON text and turns what happens in it into a list of strings that a
 * test can compare. SetUp fixes the screen, layers, settings and asset lists and subscribes to the
 * events that append to trace; Load then assembles the scene and empties trace. Tests change
 * w.settings before Load, and carry or select items after it. Taps only hands a script to the
 * input system: nothing happens until Run or RunUntil steps frames, at a fixed 0.02 s each, so
 * frame counts in the tests translate directly into times.
 */
#pragma once
// A touch-screen 2D room for the interaction flow: a walkable 10 x 10 square (layer "NavMesh"), a camera showing
// world (5, 5) at the screen centre at 72 pixels per unit, a player at (2, 2), and hotspots added per test on the
// layer "Hotspot". Taps are scripted input played through the engine's input system and the real frame loop.
#include "tests/framework/core/SpineTestWorld.h"

#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "framework/characters/Paths.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/library/ActionComment.h"
#include "framework/characters/Char.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/input/PlayerInput.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/RuntimeInventory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace InteractionTest {

using Strings = std::vector<std::string>;

class Room : public ::testing::Test {
protected:
    SpineTest::World w;
    // Entries read "select NAME", "deselect NAME", "interact NAME" or "run LIST", in the order the
    // events fire, so the course of a whole tap can be checked with one vector comparison.
    Strings trace;
    std::vector<int> eventIds;

    void SetUp() override
    {
        Engine::RegisterRenderTypes();
        w.settings->destinationAccuracy = 0.95f;
        // The height of 720 pixels over twice the camera's orthographicSize of 5 gives 72 pixels
        // per unit. ScreenOf has that scale and the centre (640, 360) written in, so the three
        // must change together.
        Engine::Screen::SetSize(1280, 720);
        // The order matters: the scene text refers to layers by index, 2 for the floor and 3 for
        // the hotspots.
        w.world->project.layers = {"Default", "Ignore Raycast", "NavMesh", "Hotspot"};
        w.settings->inputMethod = Vask::InputMethod::TouchScreen;
        w.settings->movementMethod = Vask::MovementMethod::PointAndClick;
        w.settings->hotspotLayer = "Hotspot";
        w.settings->deactivatedLayer = "Ignore Raycast";
        Engine::InputSystem::Install(*w.world).SetInputMap(Engine::InputMap::CreateDefault());
        // Every record or fallback under test can point to a list of its own, so the "run" entry
        // alone tells which one was chosen.
        for (const char* name : {"DoorUse", "DoorLook", "DoorKey", "DoorOther", "KeyUnhandled", "BagUnhandled", "BagGive"})
            AddList(name);
        auto& events = Vask::EventManager::OnHotspotSelect;
        eventIds.push_back(events.Add([this](Vask::Hotspot* h) { trace.push_back("select " + h->GetName()); }));
        eventIds.push_back(Vask::EventManager::OnHotspotDeselect.Add([this](Vask::Hotspot* h) { trace.push_back("deselect " + h->GetName()); }));
        eventIds.push_back(Vask::EventManager::OnHotspotInteract.Add([this](Vask::Hotspot* h, Vask::Button*) { trace.push_back("interact " + h->GetName()); }));
        eventIds.push_back(Vask::EventManager::OnBeginActionList.Add([this](Vask::ActionList*, Vask::ActionListAsset* a, int, bool) {
            // Only lists that come from an asset are traced; for others a is null and there is no
            // name to report.
            if (a)
                trace.push_back("run " + a->name);
        }));
    }

    /// An asset list with one comment, registered as "lists/NAME".
    void AddList(const std::string& name)
    {
        auto asset = std::make_shared<Vask::ActionListAsset>();
        auto comment = std::make_shared<Vask::ActionComment>();
        comment->vaskLogType = Vask::ActionComment::VaskLogType::No;
        asset->actions = {comment};
        asset->MarkActionsAsAssetFile();
        w.world->GetResources().AddAsset("lists/" + name, asset);
        // The trace prints this name, so tests look for "run DoorUse" without the "lists/" of the
        // resource path.
        asset->name = name;
    }

    /// A 1 x 1 hotspot at (x, y) named name whose marker lies markerDy below it; fields are added to the Hotspot.
    static std::string HotspotObject(int id, const std::string& name, float x, float y, const std::string& fields, float markerDy = -1.5f)
    {
        const std::string pos = "[" + std::to_string(x) + ", " + std::to_string(y) + ", 0]";
        // Each hotspot takes two ids, its own and id + 1 for the marker child, so hotspots in one
        // scene must be at least 2 apart and keep clear of the floor's 50. The text in fields
        // comes after walkToMarker, which lets a test give that key a second time to override it.
        return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "layer": 3, "position": )" + pos +
               R"(, "components": [{"$type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]},
                   {"$type": "Hotspot", "interactionSource": 1, "walkToMarker": )" +
               std::to_string(id + 1) + (fields.empty() ? "" : ", " + fields) + R"(}, {"$type": "RememberHotspot", "constantID": )" +
               std::to_string(id) + R"(}],
                 "children": [{"id": )" +
               std::to_string(id + 1) + R"(, "name": ")" + name + R"(Spot", "position": [0, )" + std::to_string(markerDy) + R"(, 0]}]})";
    }
    /// The door: a hotspot at (8, 8) whose use walks to its marker at (8, 6.5) and turns to face it.
    static std::string Door(const std::string& extra = "")
    {
        // extra is pasted straight after the lookButton value, so unlike the fields of
        // HotspotObject it must bring its own leading comma.
        return HotspotObject(20, "Door", 8, 8,
                             R"("provideUseInteraction": true, "useButtons": [{"assetFile": "lists/DoorUse", "playerAction": 3, "faceAfter": true}],
                                "provideLookInteraction": true, "lookButton": {"assetFile": "lists/DoorLook", "playerAction": 0})" +
                                 extra);
    }
    // Takes one or more hotspot objects joined by commas, or an empty string for a room without
    // hotspots.
    void Load(const std::string& hotspots)
    {
        std::string engine = SpineTest::GameEngineObject();
        const std::string plain = R"({"$type": "SceneSettings"})";
        // Swaps the bare settings component for one that names the floor, id 50, as the navigation
        // mesh. The plain text must occur exactly like this in the engine object, or find returns
        // npos and replace throws.
        engine.replace(engine.find(plain), plain.size(), R"({"$type": "SceneSettings", "navMesh": 50})");
        const std::string camera = R"({"name": "MainCamera", "tag": "MainCamera", "position": [5, 5, -10], "components": [
            {"$type": "Camera", "orthographic": true, "orthographicSize": 5}, {"$type": "MainCamera"}]})";
        const std::string mesh = R"({"id": 50, "name": "Floor", "layer": 2, "components": [
            {"$type": "PolygonCollider2D", "isTrigger": true, "paths": [{"points": [[0,0],[10,0],[10,10],[0,10]]}]},
            {"$type": "NavigationMesh", "characterEvasion": 0}]})";
        const std::string hero = R"({"name": "Hero", "tag": "Player", "position": [2, 2, 0], "components": [
            {"$type": "Player", "turn2DCharactersIn3DSpace": false, "walkSpeedScale": 3, "turnSpeed": 20}, {"$type": "Paths"}]})";
        w.LoadScene(engine + "," + camera + "," + mesh + "," + hero + (hotspots.empty() ? "" : "," + hotspots));
        // Events fired while the scene loads do not count towards a test.
        trace.clear();
    }

    // World to screen with y pointing up: the door at (8, 8) lands on (640 + 3 * 72, 360 + 3 * 72)
    // = (856, 576).
    static Engine::Vec2 ScreenOf(float wx, float wy) { return {640.0f + (wx - 5.0f) * 72.0f, 360.0f + (wy - 5.0f) * 72.0f}; }

    /// Plays taps (frame, world x, world y), frame 1 being the next frame.
    void Taps(const std::vector<std::tuple<int, float, float>>& taps)
    {
        std::string text;
        for (auto [frame, x, y] : taps) {
            const Engine::Vec2 s = ScreenOf(x, y);
            // One script line per tap, such as "1 tap 856.000000 576.000000".
            text += std::to_string(frame) + " tap " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
        }
        auto script = std::make_shared<Engine::InputScript>();
        std::string error;
        ASSERT_TRUE(script->Parse(text, "taps", &error)) << error;
        Engine::InputSystem::Install(*w.world).PlayScript(script);
    }
    void Tap(float x, float y) { Taps({{1, x, y}}); }
    /// Steps frames of 1/50 s until done holds (true) or maxFrames pass (false).
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        // The frame is stepped before done is asked, so a condition that already holds still costs
        // one frame. The default of 600 frames is 12 seconds.
        for (int i = 0; i < maxFrames; ++i) {
            w.Step(0.02f);
            if (done())
                return true;
        }
        return false;
    }
    void Run(int frames) { w.Step(0.02f, frames); }

    Vask::PlayerInteraction& Interaction() { return *Vask::KickStarter::playerInteraction(); }
    Vask::Player& Hero() { return *Vask::KickStarter::player(); }
    Vask::Hotspot& Spot(const std::string& name) { return *w.world->Find(name)->GetComponent<Vask::Hotspot>(); }
    Engine::Vec3 HeroAt() { return Hero().GetTransform().GetPosition(); }
    // Counts whole entries, so the event word belongs in the argument: "run DoorUse", not
    // "DoorUse".
    int Count(const std::string& entry) const { return static_cast<int>(std::count(trace.begin(), trace.end(), entry)); }
    std::shared_ptr<Vask::ActionListAsset> List(const std::string& name)
    {
        return std::dynamic_pointer_cast<Vask::ActionListAsset>(w.world->GetResources().LoadAsset("lists/" + name));
    }

    /// Defines items 1 "Key" and 2 "Bag" and gives the player both.
    void CarryItems()
    {
        // Replaces all item definitions, with the key at index 0 and the bag at index 1; tests
        // reach into the list by these positions, not by id.
        auto& items = w.references->inventoryManager->items;
        Vask::InvItem key;
        key.id = 1;
        key.label = "Key";
        Vask::InvItem bag;
        bag.id = 2;
        bag.label = "Bag";
        items = {key, bag};
        Vask::RuntimeInventory* inventory = Vask::KickStarter::runtimeInventory();
        ASSERT_NE(inventory, nullptr);
        // The definitions have to be in place first, as items are added by id.
        inventory->Add(1);
        inventory->Add(2);
    }
    void Select(int itemID, Vask::SelectItemMode mode = Vask::SelectItemMode::Use)
    {
        Vask::KickStarter::runtimeInventory()->SelectItemByID(itemID, mode);
    }
};

} // namespace InteractionTest
