// What the pointer shows in the interface pass: a hotspot's interaction icons, and the selected item as the cursor;
// and the icons drawn over hotspots themselves, on screen or as sprites in the world.
#include "tests/framework/interaction/InteractionFixture.h"

#include "engine/core/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Gui.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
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
        if (c.lookShown) {
            EXPECT_NEAR(look[0].position.x + look[0].position.width / 2, pointer.x + side / 2, 0.01f);
        }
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
    w.settings->inventorySettings.inventoryActiveEffect = InventoryActiveEffect::Pulse;
    w.settings->inventorySettings.inventoryPulseSpeed = 2.0f;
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

// ---- Icons over hotspots ----

class HotspotIconRoom : public CursorRoom {
protected:
    void SetUp() override
    {
        CursorRoom::SetUp();
        cursors->allowInteractionCursor = false; // the pointer shows its main cursor, so every icon drawn is a hotspot's
        w.settings->hotspotIconTexture.texture = AddTexture("SpotIcon");
        w.settings->hotspotIconTexture.size = 0.05f;
    }
    /// A 1 x 1 hotspot at (x, y) with a highlight whose use walks (as gameplay) to a marker 1.5 below it.
    static std::string LitHotspot(int id, const std::string& name, float x, float y, const std::string& extra = "")
    {
        std::string json = HotspotObject(id, name, x, y,
                                         R"("provideUseInteraction": true, "useButtons": [{"assetFile": "lists/DoorUse", "iconID": 0,
                                             "playerAction": 3}], "highlight": )" +
                                             std::to_string(id) + extra);
        const std::string remember = R"({"$type": "RememberHotspot")";
        json.replace(json.find(remember), remember.size(), R"({"$type": "Highlight"}, )" + remember);
        return json;
    }
    /// The finger rests where it last touched, which selects the chest again: a tap on the floor moves it away.
    void LeaveChest()
    {
        Tap(1, 8);
        Run(30);
        ASSERT_EQ(Interaction().GetActiveHotspot(), nullptr);
    }
    /// The interface draws centred on a world point.
    std::vector<Engine::GuiDrawRecord> DrawsAt(const std::string& texture, float wx, float wy) const
    {
        std::vector<Engine::GuiDrawRecord> out;
        const Engine::Vec2 at = GuiOf(wx, wy);
        for (const Engine::GuiDrawRecord& r : Draws(texture))
            if (std::fabs(r.position.x + r.position.width / 2 - at.x) < 0.5f && std::fabs(r.position.y + r.position.height / 2 - at.y) < 0.5f)
                out.push_back(r);
        return out;
    }
    /// Opacity of the icon drawn over (wx, wy) this frame; -1 when none is drawn there.
    float IconAlphaAt(const std::string& texture, float wx, float wy) const
    {
        const auto drawn = DrawsAt(texture, wx, wy);
        return drawn.empty() ? -1.0f : drawn[0].color.a;
    }
};

TEST_F(HotspotIconRoom, EachDisplayRuleShowsTheIconWhenItSays)
{
    struct Case {
        HotspotIconDisplay display;
        bool shownAtRest, shownWhileSelected;
    };
    const Case cases[] = {
        {HotspotIconDisplay::Never, false, false},
        {HotspotIconDisplay::Always, true, true},
        {HotspotIconDisplay::OnlyWhenHighlighting, false, true},
        {HotspotIconDisplay::OnlyWhenFlashing, false, false},
        {HotspotIconDisplay::ViaScriptOnly, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.display));
        w.settings->hotspotIconDisplay = c.display;
        Load(LitHotspot(30, "Chest", 4, 4));
        Run(20);
        EXPECT_EQ(IconAlphaAt("SpotIcon", 4, 4) > 0.0f, c.shownAtRest);
        // A tap off the centre selects the chest and walks the player to it; the icon stays on the centre.
        Tap(4.3f, 4.2f);
        Run(20);
        ASSERT_EQ(Interaction().GetActiveHotspot(), &Spot("Chest"));
        const auto drawn = DrawsAt("SpotIcon", 4, 4);
        ASSERT_EQ(!drawn.empty(), c.shownWhileSelected);
        if (!drawn.empty()) {
            EXPECT_NEAR(drawn[0].position.width, 0.05f * 1280.0f, 0.01f);
            EXPECT_NEAR(drawn[0].color.a, 1.0f, 1e-4f);
        }
        ASSERT_TRUE(RunUntil([&] { return Count("run DoorUse") == 1; }));
        LeaveChest();
        EXPECT_EQ(IconAlphaAt("SpotIcon", 4, 4) > 0.0f, c.shownAtRest) << "after the interaction the chest is deselected";
    }
}

TEST_F(HotspotIconRoom, WhileHighlightingTheIconFollowsTheHighlightAndAScriptRequestFades)
{
    w.settings->hotspotIconDisplay = HotspotIconDisplay::OnlyWhenHighlighting;
    Load(LitHotspot(30, "Chest", 4, 4));
    Hotspot& chest = Spot("Chest");
    Tap(4.3f, 4.2f);
    Run(2);
    // The highlight rises from 1 to 2 over its 0.3 s; the icon's opacity is the brightening.
    std::vector<float> alphas;
    for (int i = 0; i < 20; ++i) {
        Run(1);
        alphas.push_back(IconAlphaAt("SpotIcon", 4, 4));
    }
    EXPECT_GT(alphas[2], 0.0f);
    EXPECT_LT(alphas[2], 0.5f);
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_NEAR(alphas.back(), 1.0f, 1e-4f);
    ASSERT_TRUE(RunUntil([&] { return Count("run DoorUse") == 1; }));
    LeaveChest();
    EXPECT_LT(IconAlphaAt("SpotIcon", 4, 4), 0.0f);

    // A script shows it whatever the rule, fading in at its speed (alpha per second) and out again.
    chest.SetIconVisibility(true, 2.0f);
    Run(10);
    EXPECT_NEAR(IconAlphaAt("SpotIcon", 4, 4), 0.4f, 0.041f);
    Run(20);
    EXPECT_NEAR(IconAlphaAt("SpotIcon", 4, 4), 1.0f, 1e-4f);
    chest.SetIconVisibility(false, 2.0f);
    Run(30);
    EXPECT_LT(IconAlphaAt("SpotIcon", 4, 4), 0.0f);
}

TEST_F(HotspotIconRoom, TheIconIsTheUseIconOrTheTextureAndHidesWhenOffOrCovered)
{
    w.settings->hotspotIconDisplay = HotspotIconDisplay::Always;
    // The chest answers the use icon; the sack has no use record, so it shows the plain texture either way.
    const std::string sack = HotspotObject(40, "Sack", 7, 7, "");
    w.settings->hotspotIcon = HotspotIcon::UseIcon;
    Load(LitHotspot(30, "Chest", 4, 4) + "," + sack);
    Run(30);
    EXPECT_NEAR(IconAlphaAt("UseIcon", 4, 4), 1.0f, 1e-4f);
    EXPECT_LT(IconAlphaAt("SpotIcon", 4, 4), 0.0f);
    EXPECT_NEAR(IconAlphaAt("SpotIcon", 7, 7), 1.0f, 1e-4f);

    w.settings->hotspotIcon = HotspotIcon::Texture;
    Run(1);
    EXPECT_NEAR(IconAlphaAt("SpotIcon", 4, 4), 1.0f, 1e-4f);
    EXPECT_LT(IconAlphaAt("UseIcon", 4, 4), 0.0f);

    Spot("Sack").TurnOff();
    Run(30);
    EXPECT_LT(IconAlphaAt("SpotIcon", 7, 7), 0.0f) << "a hotspot that is off shows no icon";

    // A crate laid over the chest's centre: with occlusion on, a tap there would reach the crate, so the chest's
    // icon hides and the crate's shows.
    w.settings->occludeIcons = true;
    Load(LitHotspot(30, "Chest", 4, 4) + "," + HotspotObject(40, "Crate", 4.2f, 4.2f, ""));
    Run(30);
    ASSERT_EQ(Engine::Physics2D::OverlapPointAll({4, 4}).front()->GetObject().name, "Crate") << "the fixture's premise";
    EXPECT_EQ(DrawsAt("SpotIcon", 4, 4).size(), 0u);
    EXPECT_EQ(DrawsAt("SpotIcon", 4.2f, 4.2f).size(), 1u);
    w.settings->occludeIcons = false;
    Run(30);
    EXPECT_EQ(DrawsAt("SpotIcon", 4, 4).size(), 1u);
}

TEST_F(HotspotIconRoom, InTheWorldTheIconIsASpriteAsBigAsOnScreen)
{
    w.settings->hotspotIconDisplay = HotspotIconDisplay::Always;
    w.settings->hotspotDrawing = ScreenWorld::WorldSpace;
    Load(LitHotspot(30, "Chest", 4, 4, R"(, "iconSortingLayer": "Front", "iconSortingOrder": 7)"));
    Run(2);
    EXPECT_TRUE(Draws("SpotIcon").empty()) << "nothing in the interface pass";
    Engine::SpriteRenderer* icon = Spot("Chest").iconRenderer.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sortingLayerName, "Front");
    EXPECT_EQ(icon->sortingOrder, 7);
    EXPECT_GT(icon->color.a, 0.0f);
    EXPECT_LT(icon->color.a, 1.0f) << "fading in";
    Run(30);
    EXPECT_FLOAT_EQ(icon->color.a, 1.0f);
    Engine::Vec3 lo, hi;
    ASSERT_TRUE(icon->GetWorldBounds(lo, hi));
    // 5% of 1280 pixels at 72 pixels a unit, centred on the hotspot.
    EXPECT_NEAR(hi.x - lo.x, 0.05f * 1280.0f / 72.0f, 1e-3f);
    EXPECT_NEAR((hi.x + lo.x) / 2, 4.0f, 1e-3f);
    EXPECT_NEAR((hi.y + lo.y) / 2, 4.0f, 1e-3f);

    Spot("Chest").TurnOff();
    Run(15); // fading out at 5 a second
    EXPECT_FALSE(icon->IsEnabled());
}

} // namespace
