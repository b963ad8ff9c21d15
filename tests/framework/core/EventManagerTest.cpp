/*
 * Checks how EventManager's static events and the Event template deliver calls, drop subscribers
 * and cope with changes during a raise. Subscriptions go to the static events, while raises go
 * through the Call_ methods of the hub that KickStarter::eventManager() returns, so two of the
 * tests load a standard scene first. Handlers write to local counters or string lists, which are
 * then compared in call order.
 */
#include "tests/framework/core/SpineTestWorld.h"

#include "framework/inventory/InvItem.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vask;

namespace {

class Listener : public Engine::Component {
    ENGINE_TYPE(Listener)
public:
    int calls = 0;
};

} // namespace

TEST(EventHub, DestroyedSubscribersAreNeverCalled)
{
    SpineTest::World w;
    w.LoadStandardScene();
    Engine::Object* o = w.world->CreateObject("Listener");
    auto* listener = o->AddComponent<Listener>();
    int free = 0;
    // The second argument ties the subscription to the component, so it lapses with it; the next
    // subscription has no owner and outlives the object.
    EventManager::OnStartScene.Add([listener] { ++listener->calls; }, listener);
    EventManager::OnStartScene.Add([&free] { ++free; });
    EventManager& hub = *KickStarter::eventManager();
    hub.Call_OnStartScene();
    EXPECT_EQ(listener->calls, 1);
    w.world->DestroyImmediate(o);
    hub.Call_OnStartScene(); // would touch freed memory if called
    EXPECT_EQ(free, 2);
    EXPECT_EQ(EventManager::OnStartScene.Count(), 1u);
}

TEST(EventHub, SubscribingAndUnsubscribingDuringARaiseIsSafe)
{
    Event<int> e;
    std::vector<std::string> order;
    int secondId = 0;
    bool once = true;
    // secondId is captured by reference, because it gets its value only after this handler has
    // been added.
    e.Add([&](int) {
        order.push_back("first");
        if (once) {
            once = false;
            e.Remove(secondId);
            e.Add([&](int) { order.push_back("added"); });
        }
    });
    secondId = e.Add([&](int) { order.push_back("second"); });
    e.Raise(1);
    // "second" is removed before its turn and is skipped, while "added" has to wait for the next
    // raise.
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    order.clear();
    e.Raise(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
    e.Remove(12345); // never added: nothing changes
    EXPECT_EQ(e.Count(), 2u);
}

TEST(EventHub, RaisingOperationsChooseTheirEvent)
{
    SpineTest::World w;
    w.LoadStandardScene();
    EventManager& hub = *KickStarter::eventManager();
    std::vector<std::string> got;
    EventManager::OnInventoryAdd.Add([&](InvItem*, int n) { got.push_back("add " + std::to_string(n)); });
    EventManager::OnInventoryInteract.Add([&](InvItem*, int) { got.push_back("interact"); });
    EventManager::OnInventoryCombine.Add([&](InvItem*, InvItem*) { got.push_back("combine"); });
    EventManager::OnPlayMusic.Add([&](int, bool, float fade, int) { got.push_back("music " + std::to_string(fade)); });
    EventManager::OnPlayAmbience.Add([&](int, bool, float fade, int) { got.push_back("ambience " + std::to_string(fade)); });
    EventManager::OnExitGameState.Add([&](GameState s) { got.push_back("exit " + std::to_string(static_cast<int>(s))); });
    EventManager::OnEnterGameState.Add([&](GameState s) { got.push_back("enter " + std::to_string(static_cast<int>(s))); });

    InvItem key, lock;
    // A null item raises nothing, so two calls give a single "add 2".
    hub.Call_OnChangeInventory(nullptr, InventoryEventType::Add, 2);
    hub.Call_OnChangeInventory(&key, InventoryEventType::Add, 2);
    hub.Call_OnUseInventory(nullptr, 1, &lock);
    hub.Call_OnUseInventory(&key, 1, &lock);
    hub.Call_OnUseInventory(&key, 1);
    // The second argument picks music or ambience, and the negative fade time arrives as 0.
    hub.Call_OnPlaySoundtrack(3, true, false, -2.0f, 0);
    hub.Call_OnPlaySoundtrack(3, false, false, 1.5f, 0);
    w.State().SetGameState(GameState::Normal);
    // The argument is the state being left (1); the state entered is read from the state handler
    // (0).
    hub.Call_OnChangeGameState(GameState::Cutscene);
    EXPECT_EQ(got, (std::vector<std::string>{"add 2", "combine", "interact", "music 0.000000", "ambience 1.500000", "exit 1", "enter 0"}));
}
