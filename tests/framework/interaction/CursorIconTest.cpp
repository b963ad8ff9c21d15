// What the pointer shows in the interface pass: a hotspot's interaction icons, and the selected item as the cursor.
#include "tests/framework/interaction/InteractionFixture.h"

#include "engine/core/Resources.h"
#include "engine/render/Gui.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "framework/input/CursorManager.h"
#include "framework/input/PlayerCursor.h"

#include <cmath>

using namespace Vask;
using InteractionTest::Room;

namespace {

class CursorRoom : public Room {
protected:
    Engine::Renderer* renderer = nullptr;
    CursorManager* cursors = nullptr;
    std::vector<int> modes;
    int modeToken = 0;

    void SetUp() override
    {
        Room::SetUp();
        renderer = &Engine::Renderer::Install(*w.world);
        renderer->rasterize = false;
        cursors = w.references->cursorManager.get();
        cursors->allowInteractionCursor = true;
        cursors->lookCursor_ID = 1;
        for (auto [id, name] : {std::pair{0, "UseIcon"}, std::pair{1, "LookIcon"}}) {
            CursorIcon icon;
            icon.id = id;
            icon.label = name;
            icon.size = 0.05f;
            icon.texture = AddTexture(name);
            cursors->cursorIcons.push_back(icon);
        }
        for (const char* name : {"KeyTex", "KeyActive"})
            AddTexture(name);
        modeToken = EventManager::OnChangeCursorMode.Add([this](int mode) { modes.push_back(mode); });
    }
    void TearDown() override
    {
        EventManager::OnChangeCursorMode.Remove(modeToken);
        Room::TearDown();
    }
    std::shared_ptr<Engine::Texture> AddTexture(const std::string& name)
    {
        auto t = std::make_shared<Engine::Texture>(8, 8, Engine::Color{1, 1, 1, 1});
        t->name = name;
        w.world->GetResources().AddAsset(name, t);
        return t;
    }
    /// The last frame's interface draws of a texture.
    std::vector<Engine::GuiDrawRecord> Draws(const std::string& texture) const
    {
        std::vector<Engine::GuiDrawRecord> out;
        for (const Engine::GuiDrawRecord& r : renderer->GuiDraws())
            if (r.textureName == texture || (r.texture && r.texture->name == texture))
                out.push_back(r);
        return out;
    }
    std::vector<Engine::GuiDrawRecord> Labels() const
    {
        std::vector<Engine::GuiDrawRecord> out;
        for (const Engine::GuiDrawRecord& r : renderer->GuiDraws())
            if (r.kind == Engine::GuiDrawKind::Label)
                out.push_back(r);
        return out;
    }
    /// Centre of the pointer in interface coordinates (y down).
    static Engine::Vec2 GuiOf(float wx, float wy) { return Engine::Screen::ScreenToGui(ScreenOf(wx, wy)); }
};

const std::string kChestWithBoth = R"("provideUseInteraction": true, "useButtons": [{"assetFile": "lists/DoorUse", "iconID": 0}],
    "provideLookInteraction": true, "lookButton": {"assetFile": "lists/DoorLook"},
    "provideInvInteraction": true, "invButtons": [{"invID": 1, "assetFile": "lists/DoorKey"}])";

TEST_F(CursorRoom, OverAHotspotThePointerShowsItsIconsAndTheModeChangeIsRaised)
{
    struct Case {
        LookUseCursorAction action;
        bool useShown, lookShown;
        float useOffset;
    };
    const float side = 0.05f * 1280.0f;
    const Case cases[] = {
        {LookUseCursorAction::DisplayBothSideBySide, true, true, -side / 2},
        {LookUseCursorAction::DisplayUseIcon, true, false, 0.0f},
    };
    w.settings->doubleTapHotspots = true; // the tap only selects, so the pointer rests on the chest
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        cursors->lookUseCursorAction = c.action;
        Load(HotspotObject(30, "Chest", 4, 4, kChestWithBoth));
        modes.clear();
        Tap(4, 4);
        Run(3);
        ASSERT_EQ(Interaction().GetActiveHotspot(), &Spot("Chest"));
        const auto use = Draws("UseIcon");
        const auto look = Draws("LookIcon");
        ASSERT_EQ(use.size(), c.useShown ? 1u : 0u);
        EXPECT_EQ(look.size(), c.lookShown ? 1u : 0u);
        const Engine::Vec2 pointer = GuiOf(4, 4);
        EXPECT_NEAR(use[0].position.x + use[0].position.width / 2, pointer.x + c.useOffset, 0.01f);
        EXPECT_NEAR(use[0].position.width, side, 0.01f);
        if (c.lookShown)
            EXPECT_NEAR(look[0].position.x + look[0].position.width / 2, pointer.x + side / 2, 0.01f);
        EXPECT_EQ(modes, (std::vector<int>{0}));

        // Tapping the floor beside it walks: the chest's icon from the frame before does not hold the tap back.
        Run(30);
        Tap(6, 4);
        Run(3);
        EXPECT_NE(Hero().GetPath(), nullptr);
        EXPECT_EQ(modes, (std::vector<int>{0, -1}));
        EXPECT_TRUE(Draws("UseIcon").empty());
    }
}

TEST_F(CursorRoom, TheSelectedItemIsTheCursorBelowTheFinger)
{
    Load(HotspotObject(30, "Chest", 4, 4, kChestWithBoth));
    CarryItems();
    InvItem* key = KickStarter::runtimeInventory()->GetItem(1);
    key->tex = "KeyTex";
    Select(1);
    Taps({{1, 7, 7}}); // the floor, far from the chest; with an item selected the tap does not walk
    Run(3);
    EXPECT_EQ(KickStarter::playerCursor()->GetSelectedCursor(), -2);
    const auto drawn = Draws("KeyTex");
    ASSERT_EQ(drawn.size(), 1u);
    const float side = 0.06f * 1280.0f;
    const Engine::Vec2 pointer = GuiOf(7, 7);
    EXPECT_NEAR(drawn[0].position.width, side, 0.01f);
    EXPECT_NEAR(drawn[0].position.x + side / 2, pointer.x, 0.01f);
    EXPECT_NEAR(drawn[0].position.y + side / 2, pointer.y + 50.0f, 0.01f) << "50 pixels below the pointer";
}

TEST_F(CursorRoom, OverAHotspotThatTakesTheItemTheActiveCursorPulses)
{
    w.references->inventoryManager->settings.inventoryActiveEffect = InventoryActiveEffect::Pulse;
    w.references->inventoryManager->settings.inventoryPulseSpeed = 2.0f;
    w.settings->activeWhenUnhandled = false;
    w.settings->doubleTapHotspots = true;
    Load(HotspotObject(30, "Chest", 4, 4, kChestWithBoth));
    CarryItems();
    InvItem* key = KickStarter::runtimeInventory()->GetItem(1);
    key->tex = "KeyTex";
    key->activeTex = "KeyActive";
    key->canBeAnimated = true;
    Select(1);
    Tap(4, 4); // selects the chest, which has a record for the key
    Run(2);
    std::vector<float> alphas;
    for (int i = 0; i < 40; ++i) {
        Run(1);
        const auto active = Draws("KeyActive");
        ASSERT_EQ(active.size(), 1u) << "frame " << i;
        alphas.push_back(active[0].color.a);
        const auto plain = Draws("KeyTex");
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_FLOAT_EQ(plain[0].color.a, 1.0f) << "the plain picture is drawn over it at full strength";
        EXPECT_NEAR(plain[0].position.y + plain[0].position.height / 2, GuiOf(4, 4).y, 0.01f) << "centred on the pointer";
    }
    EXPECT_GT(*std::max_element(alphas.begin(), alphas.end()), 0.9f);
    EXPECT_LT(*std::min_element(alphas.begin(), alphas.end()), 0.1f);
    // Rising and falling at 2 per second: 0.04 a frame.
    EXPECT_NEAR(std::fabs(alphas[5] - alphas[4]), 0.04f, 1e-3f);
}

TEST_F(CursorRoom, AnItemWithoutAPictureWarnsOnceAndAStackShowsItsCount)
{
    Load("");
    CarryItems();
    Select(2);
    Run(20);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Warning,
                         "Cannot change cursor to display the selected Inventory item because the item 'Bag' has no associated graphic."),
              1u);

    w.references->inventoryManager->items[1].canCarryMultiple = true;
    KickStarter::runtimeInventory()->SetNull();
    KickStarter::runtimeInventory()->Remove(2);
    KickStarter::runtimeInventory()->Add(2, 3);
    InvItem* bag = KickStarter::runtimeInventory()->GetItem(2);
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(bag->count, 3);
    bag->tex = "KeyTex";
    Select(2);
    Run(2);
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "3");
}

} // namespace
