/*
 * Shared base for inventory tests, joining a test world to helpers for both halves of a test.
 * Before Start(), Define(), List(), Manager() and Settings() shape the assets; afterwards Inv(),
 * Slots(), events and Ran() show what happened. Start() loads the scene and then begins recording.
 */
#pragma once
// A standard scene whose inventory settings asset holds the items a test defines before Start().
#include "tests/framework/actions/ProbeActions.h"
#include "tests/framework/core/SpineTestWorld.h"

#include "framework/actions/ActionListAsset.h"
#include "framework/core/EventManager.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/RuntimeInventory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace InventoryTest {

struct Fixture : ::testing::Test {
    SpineTest::World w;
    // One line per recorded event, such as "remove 1 2" for 2 units of item 1.
    std::vector<std::string> events;

    Vask::InventoryManager& Manager() { return *w.references->inventoryManager; }
    Vask::InventorySettings& Settings() { return w.settings->inventorySettings; }
    Vask::RuntimeInventory& Inv() { return *Vask::KickStarter::runtimeInventory(); }

    // Set further fields through the returned reference before the next Define(): another
    // push_back may move the stored items and leave it dangling.
    Vask::InvItem& Define(int id, bool counted = false, bool separate = false)
    {
        Vask::InvItem item;
        item.id = id;
        item.label = "Item" + std::to_string(id);
        item.canCarryMultiple = counted;
        item.useSeparateSlots = separate;
        Manager().items.push_back(item);
        return Manager().items.back();
    }

    /// An asset whose one action logs `tag` to the probe trace when it runs.
    std::shared_ptr<Vask::ActionListAsset> List(const std::string& tag)
    {
        auto asset = std::make_shared<Vask::ActionListAsset>();
        asset->actions = {SpineTest::Probe(tag)};
        asset->MarkActionsAsAssetFile();
        // Stored under its tag, so two lists in one test need different tags to be told apart.
        w.world->GetResources().AddAsset(tag, asset);
        return asset;
    }

    bool Ran(const std::string& tag) const
    {
        // The trace is shared between tests, which is why Start() clears it.
        auto& t = SpineTest::Trace();
        return std::find(t.begin(), t.end(), tag) != t.end();
    }

    /// Loads the scene (starting a new game) and records inventory events.
    void Start()
    {
        SpineTest::RegisterProbes();
        SpineTest::Trace().clear();
        w.AddTemplate("RuntimeActionList", R"({"name": "RuntimeActionList", "components": [{"$type": "RuntimeActionList"}]})");
        w.LoadStandardScene();
        using Vask::EventManager;
        // The listeners are added after loading, so events raised while the starting items are
        // handed out are not recorded.
        EventManager::OnInventoryAdd.Add([this](Vask::InvItem* i, int n) { events.push_back("add " + std::to_string(i->id) + " " + std::to_string(n)); });
        EventManager::OnInventoryRemove.Add([this](Vask::InvItem* i, int n) { events.push_back("remove " + std::to_string(i->id) + " " + std::to_string(n)); });
        EventManager::OnInventorySelect.Add([this](Vask::InvItem* i) { events.push_back("select " + std::to_string(i->id)); });
        EventManager::OnInventoryDeselect.Add([this](Vask::InvItem* i) { events.push_back("deselect " + std::to_string(i->id)); });
        EventManager::OnInventoryCombine.Add([this](Vask::InvItem* a, Vask::InvItem* b) { events.push_back("combine " + std::to_string(a->id) + " " + std::to_string(b->id)); });
        EventManager::OnInventoryInteract.Add([this](Vask::InvItem* i, int icon) { events.push_back("interact " + std::to_string(i->id) + " " + std::to_string(icon)); });
    }

    /// Item ids slot by slot (0 for an empty slot).
    std::vector<int> Slots()
    {
        std::vector<int> ids;
        // Empty slots are null entries, kept as 0 so that positions stay visible.
        for (auto& s : Inv()._localItems)
            ids.push_back(s ? s->id : 0);
        return ids;
    }
};

} // namespace InventoryTest
