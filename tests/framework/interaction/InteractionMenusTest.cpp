// The two menu-driven interaction styles played with scripted taps: choosing the hotspot opens its interaction
// menu (only the icons it answers, and the items it takes), and choosing the interaction first makes the next
// tapped hotspot run it.
#include "tests/framework/interaction/InteractionFixture.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "framework/input/CursorManager.h"
#include "framework/input/PlayerCursor.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/MenuOtherKinds.h"
#include "framework/menus/PlayerMenus.h"

using namespace Vask;
using InteractionTest::Room;
using InteractionTest::Strings;

namespace {

// Icons 0 Use, 1 Examine (the look icon), 2 Talk; the chest answers Use and Examine, and takes the key.
const std::string kChest = R"("provideUseInteraction": true, "useButtons": [{"assetFile": "lists/DoorUse", "iconID": 0, "playerAction": 3}],
    "provideLookInteraction": true, "lookButton": {"assetFile": "lists/DoorLook"},
    "provideInvInteraction": true, "invButtons": [{"invID": 1, "assetFile": "lists/DoorKey"},
                                                  {"invID": 2, "assetFile": "lists/BagGive", "selectItemMode": 1}])";

class MenuStyles : public Room {
protected:
    PlayerMenus* menus = nullptr;

    void SetUp() override
    {
        Room::SetUp();
        Engine::Renderer::Install(*w.world).rasterize = false;
        CursorManager& cursors = *w.references->cursorManager;
        cursors.lookCursor_ID = 1;
        for (auto [id, name] : {std::pair{0, "Use"}, std::pair{1, "Examine"}, std::pair{2, "Talk"}}) {
            CursorIcon icon;
            icon.id = id;
            icon.label = name;
            icon.texture = std::make_shared<Engine::Texture>(8, 8, Engine::Color{1, 1, 1, 1});
            icon.texture->name = std::string(name) + "Icon";
            cursors.cursorIcons.push_back(icon);
        }
    }
    static std::shared_ptr<MenuInteraction> Icon(int id, int iconID, const std::string& title)
    {
        auto e = std::make_shared<MenuInteraction>();
        e->ID = id;
        e->title = title;
        e->iconID = iconID;
        e->slotSize = {6, 6};
        return e;
    }
    /// A menu of the three icons and a box of the items the hotspot takes, opened on a hotspot (or, for the
    /// other style, always on as a bar of interactions).
    void AuthorMenu(AppearType appear)
    {
        auto m = std::make_shared<Menu>();
        m->id = 1;
        m->title = "Interaction";
        m->appearType = appear;
        m->enabledOnStart = appear == AppearType::Manual;
        m->positionType = appear == AppearType::OnInteraction ? Vask_PositionType::OnHotspot : Vask_PositionType::Aligned;
        m->alignment = Engine::TextAnchor::LowerCenter;
        m->fadeSpeed = 0.2f;
        m->spacing = 1.0f;
        auto box = std::make_shared<MenuInventoryBox>();
        box->ID = 3;
        box->title = "Items";
        box->inventoryBoxType = Vask_InventoryBoxType::HotspotBased;
        box->maxSlots = 2;
        box->slotSize = {6, 6};
        m->elements = {Icon(0, 0, "Use"), Icon(1, 1, "Examine"), Icon(2, 2, "Talk"), box};
        w.references->menuManager->menus = {m};
    }
    void Start(Vask_InteractionMethod method, const std::string& hotspots)
    {
        w.settings->interactionMethod = method;
        AuthorMenu(method == Vask_InteractionMethod::ChooseHotspotThenInteraction ? AppearType::OnInteraction : AppearType::Manual);
        Load(hotspots);
        menus = KickStarter::playerMenus();
        ASSERT_NE(menus, nullptr);
        Run(2);
    }
    Menu& Bar() { return *menus->GetMenuWithName("Interaction"); }
    std::vector<std::string> VisibleTitles()
    {
        std::vector<std::string> out;
        for (MenuElement* e : Bar().visibleElements)
            out.push_back(e->title);
        return out;
    }
    /// Taps the middle of an element's slot as laid out now, once the menu has faded in.
    void TapSlot(const std::string& element, int slot = 0)
    {
        Run(15);
        Menu& m = Bar();
        ASSERT_TRUE(m.IsOn());
        MenuElement* e = m.GetElementWithName(element);
        ASSERT_NE(e, nullptr);
        const Engine::Rect r = e->GetSlotRectRelative(slot);
        const Engine::Rect menuRect = m.GetRect();
        const float x = menuRect.x + r.x + r.width / 2;
        const float y = static_cast<float>(Engine::Screen::Height()) - (menuRect.y + r.y + r.height / 2);
        auto script = std::make_shared<Engine::InputScript>();
        ASSERT_TRUE(script->Parse("1 tap " + std::to_string(x) + " " + std::to_string(y) + "\n", "tap"));
        Engine::InputSystem::Install(*w.world).PlayScript(script);
    }
};

TEST_F(MenuStyles, TappingAHotspotOpensItsMenuOfTheInteractionsItAnswersAndAnIconRunsOne)
{
    Start(Vask_InteractionMethod::ChooseHotspotThenInteraction, HotspotObject(30, "Chest", 5, 5, kChest));
    EXPECT_FALSE(Bar().IsEnabled());
    struct Case {
        const char* icon;
        const char* list;
        bool walks;
    };
    for (const Case& c : {Case{"Examine", "run DoorLook", false}, Case{"Use", "run DoorUse", true}}) {
        SCOPED_TRACE(c.icon);
        trace.clear();
        const Engine::Vec3 before = HeroAt();
        Tap(5, 5);
        Run(3);
        ASSERT_TRUE(Bar().IsEnabled());
        EXPECT_EQ(Bar().GetTargetHotspot(), &Spot("Chest"));
        EXPECT_EQ(Interaction().GetActiveHotspot(), &Spot("Chest"));
        EXPECT_EQ(VisibleTitles(), (Strings{"Use", "Examine", "Items"})) << "no Talk: the chest does not answer it";
        EXPECT_EQ(Count("interact Chest"), 0) << "the tap only opens the menu";
        EXPECT_EQ(HeroAt().x, before.x);

        TapSlot(c.icon);
        ASSERT_TRUE(RunUntil([&] { return Count(c.list) == 1; }));
        EXPECT_EQ(Count("interact Chest"), 1);
        EXPECT_EQ(HeroAt().x != before.x, c.walks);
        Run(20);
        EXPECT_FALSE(Bar().IsEnabled()) << "the menu closes once the interaction runs";
    }
}

TEST_F(MenuStyles, ATapBesideTheOpenMenuClosesItWithoutWalking)
{
    Start(Vask_InteractionMethod::ChooseHotspotThenInteraction, HotspotObject(30, "Chest", 5, 5, kChest));
    Tap(5, 5);
    Run(15);
    ASSERT_TRUE(Bar().IsOn());
    const Engine::Vec3 before = HeroAt();
    Tap(8, 2);
    Run(20);
    EXPECT_FALSE(Bar().IsEnabled());
    EXPECT_EQ(Interaction().GetActiveHotspot(), nullptr);
    EXPECT_EQ(Hero().GetPath(), nullptr);
    EXPECT_EQ(HeroAt().x, before.x);
    EXPECT_TRUE(trace.empty() || Count("deselect Chest") == 1) << trace.size();
}

TEST_F(MenuStyles, ItemsAreUsedAndGivenThroughTheMenuOrOnTheHotspot)
{
    Start(Vask_InteractionMethod::ChooseHotspotThenInteraction, HotspotObject(30, "Chest", 5, 5, kChest) + "," + HotspotObject(40, "Crate", 8, 8, ""));
    CarryItems();
    auto& items = w.references->inventoryManager->items;
    items.push_back(items[0]);
    items.back().id = 3;
    items.back().label = "Rope"; // carried, but the chest has no record for it
    KickStarter::runtimeInventory()->Add(3);

    // The menu's box lists only the items the chest takes; tapping the key uses it on the chest.
    Tap(5, 5);
    Run(3);
    auto* box = dynamic_cast<MenuInventoryBox*>(Bar().GetElementWithName("Items"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->items.size(), 2u);
    ASSERT_NE(box->items[0], nullptr);
    EXPECT_EQ(box->items[0]->id, 1);
    ASSERT_NE(box->items[1], nullptr);
    EXPECT_EQ(box->items[1]->id, 2);
    TapSlot("Items", 0);
    ASSERT_TRUE(RunUntil([&] { return Count("run DoorKey") == 1; }));
    Run(20);
    EXPECT_FALSE(Bar().IsEnabled());

    // A crate with nothing for items shows an empty box.
    Tap(8, 8);
    Run(15);
    ASSERT_TRUE(Bar().IsEnabled());
    EXPECT_EQ(box->items, (std::vector<InvItem*>{nullptr, nullptr}));
    Tap(2, 8);
    Run(20);
    EXPECT_FALSE(Bar().IsEnabled());

    // An item chosen to give goes straight to the tapped hotspot's give record.
    Select(2, SelectItemMode::Give);
    Tap(5, 5);
    ASSERT_TRUE(RunUntil([&] { return Count("run BagGive") == 1; }));
    EXPECT_FALSE(Bar().IsEnabled()) << "no menu opens while an item is chosen";
}

TEST_F(MenuStyles, ChoosingTheInteractionFirstRunsItOnTheNextHotspotTapped)
{
    Start(Vask_InteractionMethod::ChooseInteractionThenHotspot, HotspotObject(30, "Chest", 5, 5, kChest));
    ASSERT_TRUE(Bar().IsOn()) << "the bar of interactions is on from the start";
    EXPECT_EQ(VisibleTitles(), (Strings{"Use", "Examine", "Talk", "Items"}));
    PlayerCursor& cursor = *KickStarter::playerCursor();
    EXPECT_EQ(cursor.GetSelectedCursorID(), -1);

    // Before an interaction is chosen a tap on the chest only walks to it.
    Tap(5, 5);
    ASSERT_TRUE(RunUntil([&] { return Hero().GetPath() != nullptr; }, 10));
    ASSERT_TRUE(RunUntil([&] { return Hero().GetPath() == nullptr; }));
    const Engine::Vec3 marker = Spot("Chest").GetWalkToPosition();
    EXPECT_LT(std::hypot(HeroAt().x - marker.x, HeroAt().y - marker.y), 0.2f);
    EXPECT_EQ(Count("interact Chest"), 0);

    struct Case {
        const char* icon;
        int iconID;
        const char* list;
    };
    for (const Case& c : {Case{"Examine", 1, "run DoorLook"}, Case{"Use", 0, "run DoorUse"}}) {
        SCOPED_TRACE(c.icon);
        TapSlot(c.icon);
        Run(15);
        EXPECT_EQ(cursor.GetSelectedCursorID(), c.iconID);
        EXPECT_EQ(Count(c.list), 0) << "choosing the interaction runs nothing yet";
        Tap(5, 5);
        ASSERT_TRUE(RunUntil([&] { return Count(c.list) == 1; }));
    }

    // Talk: the chest has no record for it, so nothing of the chest's runs.
    trace.clear();
    TapSlot("Talk");
    Run(15);
    ASSERT_EQ(cursor.GetSelectedCursorID(), 2);
    Tap(5, 5);
    Run(30);
    EXPECT_EQ(Count("run DoorUse") + Count("run DoorLook"), 0);
}

} // namespace

namespace {

class HotspotLabelMenu : public InteractionTest::Room {};

// A label menu that appears on hotspots follows the pointer on and off the chest, with the chest's label.
TEST_F(HotspotLabelMenu, ShowsWhileThePointerIsOverAHotspot)
{
    w.settings->inputMethod = InputMethod::MouseAndKeyboard;
    auto m = std::make_shared<Menu>();
    m->id = 1;
    m->title = "Label";
    m->appearType = AppearType::OnHotspot;
    w.references->menuManager->menus = {m};
    Load(HotspotObject(30, "Chest", 5, 5, kChest));
    PlayerMenus* menus = KickStarter::playerMenus();
    ASSERT_NE(menus, nullptr);
    Run(2);
    Menu& label = *menus->GetMenuWithName("Label");
    EXPECT_FALSE(label.IsEnabled());

    auto moveTo = [&](float x, float y) {
        const Engine::Vec2 s = ScreenOf(x, y);
        auto script = std::make_shared<Engine::InputScript>();
        ASSERT_TRUE(script->Parse("1 mousemove " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n", "move"));
        Engine::InputSystem::Install(*w.world).PlayScript(script);
        Run(5);
    };
    moveTo(5, 5);
    EXPECT_NE(menus->GetHotspotLabel().find("Chest"), std::string::npos) << menus->GetHotspotLabel();
    EXPECT_TRUE(label.IsEnabled());
    moveTo(8, 2);
    EXPECT_EQ(menus->GetHotspotLabel(), "");
    Run(30);
    EXPECT_FALSE(label.IsEnabled());
}

} // namespace
