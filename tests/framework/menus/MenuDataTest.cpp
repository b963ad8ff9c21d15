// Menus authored as data: the menu manager asset's JSON with its element kinds, and the warnings for bad data.
#include "tests/framework/core/SpineTestWorld.h"

#include "engine/core/Serialize.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuButton.h"
#include "framework/menus/MenuControls.h"
#include "framework/menus/MenuLabel.h"
#include "framework/menus/MenuLists.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/MenuOtherKinds.h"
#include "framework/menus/PlayerMenus.h"

#include <gtest/gtest.h>

using namespace Vask;

namespace {

// Searches entries of any log level for a piece of text. It tells whether the text was logged, not
// how often, so it suits messages whose level and count do not matter to the check.
bool Logged(Engine::ScopedLogCapture& log, const std::string& part)
{
    for (auto& e : log->entries)
        if (e.text.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(MenuData, EveryElementKindReadsFromTheAssetWithItsFields)
{
    // The world is made before the asset is read because it holds the log capture: warnings raised
    // by the read itself must be in it for the zero count further down to mean something.
    SpineTest::World w;
    MenuManager manager;
    // A fatal assertion, since what follows indexes into the menus that were read. Enum fields are
    // given here as numbers, for instance appearType 3 for OnInputKey and panDirection 2 for Left,
    // so renumbering one of those enums changes what existing assets mean.
    ASSERT_TRUE(Engine::ReadJson(R"({"$type": "MenuManager", "globalDepth": 3, "menus": [
        {"id": 7, "title": "Options", "appearType": 3, "toggleKey": "Menu", "pauseWhenEnabled": true, "fadeSpeed": 0.5,
         "transitionType": 1, "panDirection": 2, "positionType": 2, "manualPosition": [25, 75], "sizeType": 1, "manualSize": [40, 30],
         "elements": [
          {"$type": "MenuButton", "ID": 0, "title": "Close", "label": "Close", "buttonClickType": 1, "switchMenuTitle": "Pause"},
          {"$type": "MenuLabel", "ID": 1, "title": "Line", "labelType": 2, "useCharacterColour": true},
          {"$type": "MenuDialogList", "ID": 2, "title": "Options", "maxSlots": 4, "showIndexNumbers": true},
          {"$type": "MenuSavesList", "ID": 3, "title": "Saves", "saveListType": 1, "showNewSaveOption": true},
          {"$type": "MenuProfilesList", "ID": 4, "title": "Profiles", "showActive": false},
          {"$type": "MenuSlider", "ID": 5, "title": "Music", "sliderType": 1, "numberOfSteps": 5},
          {"$type": "MenuToggle", "ID": 6, "title": "Subs", "toggleType": 0, "onText": "Yes"},
          {"$type": "MenuCycle", "ID": 7, "title": "Language", "cycleType": 0},
          {"$type": "MenuInput", "ID": 8, "title": "Name", "characterLimit": 4},
          {"$type": "MenuGraphic", "ID": 9, "title": "Picture"},
          {"$type": "MenuTimer", "ID": 10, "title": "Timer", "timerType": 3, "doInvert": true},
          {"$type": "MenuInventoryBox", "ID": 11, "title": "Box", "inventoryBoxType": 2, "maxSlots": 6},
          {"$type": "MenuJournal", "ID": 12, "title": "Journal", "pages": [{"lineID": 3, "text": "Day one"}]},
          {"$type": "MenuInteraction", "ID": 13, "title": "Use", "iconID": 2},
          {"$type": "MenuDrag", "ID": 14, "title": "Handle", "dragType": 1, "elementName": "Picture"},
          {"$type": "MenuCrafting", "ID": 15, "title": "Mix", "craftingType": 1}]}]})",
                                 "Menus.asset.json", manager));
    EXPECT_EQ(manager.globalDepth, 3);
    ASSERT_EQ(manager.menus.size(), 1u);
    const Menu& m = *manager.menus[0];
    EXPECT_EQ(m.id, 7);
    EXPECT_EQ(m.title, "Options");
    EXPECT_EQ(m.appearType, AppearType::OnInputKey);
    EXPECT_EQ(m.toggleKey, "Menu");
    // Blocking follows from pauseWhenEnabled together with an appear type that may pause.
    // OnInputKey may; a DuringGameplay menu with the same flag would not block.
    EXPECT_TRUE(m.IsBlocking());
    EXPECT_EQ(m.transitionType, MenuTransition::Pan);
    EXPECT_EQ(m.panDirection, PanDirection::Left);
    EXPECT_EQ(m.positionType, Vask_PositionType::Manual);
    EXPECT_EQ(m.manualPosition.x, 25.0f);
    // Kept in the order of the JSON elements, because the index is also the expected ID: the entry
    // at index 7 must be MenuCycle with ID 7. A new kind goes at the end of both lists.
    const char* kinds[] = {"MenuButton", "MenuLabel", "MenuDialogList", "MenuSavesList", "MenuProfilesList", "MenuSlider",
                           "MenuToggle", "MenuCycle", "MenuInput", "MenuGraphic", "MenuTimer", "MenuInventoryBox",
                           "MenuJournal", "MenuInteraction", "MenuDrag", "MenuCrafting"};
    // The sizes must agree before the loop. An element whose kind is not known is left out of the
    // menu, which would shift the ones after it and make the loop run past the end.
    ASSERT_EQ(m.elements.size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(m.elements[i]->TypeName(), kinds[i]);
        EXPECT_EQ(m.elements[i]->ID, static_cast<int>(i));
    }
    // Static casts do not check the type, so these lines rely on the order established by the
    // TypeName loop. The fields picked are mostly particular to their kind, which shows that the
    // derived part was read as well as the shared ID and title.
    EXPECT_EQ(static_cast<MenuButton&>(*m.elements[0]).switchMenuTitle, "Pause");
    EXPECT_TRUE(static_cast<MenuLabel&>(*m.elements[1]).useCharacterColour);
    EXPECT_TRUE(static_cast<MenuDialogList&>(*m.elements[2]).showIndexNumbers);
    EXPECT_EQ(static_cast<MenuSavesList&>(*m.elements[3]).saveListType, Vask_SaveListType::Load);
    EXPECT_EQ(static_cast<MenuSlider&>(*m.elements[5]).numberOfSteps, 5);
    EXPECT_EQ(static_cast<MenuToggle&>(*m.elements[6]).onText, "Yes");
    EXPECT_EQ(static_cast<MenuInput&>(*m.elements[8]).characterLimit, 4);
    EXPECT_EQ(static_cast<MenuTimer&>(*m.elements[10]).timerType, Vask_TimerType::LoadingProgress);
    // Uses at() so that a journal read without its pages throws instead of reading outside the
    // vector.
    EXPECT_EQ(static_cast<MenuJournal&>(*m.elements[12]).pages.at(0).text, "Day one");
    EXPECT_EQ(static_cast<MenuDrag&>(*m.elements[14]).elementName, "Picture");
    EXPECT_EQ(w.log->Count(Engine::LogLevel::Warning), 0u);

    // Written back, the asset reads again to the same menus.
    std::string text = Engine::WriteJson(manager);
    MenuManager again;
    ASSERT_TRUE(Engine::ReadJson(text, "again", again));
    ASSERT_EQ(again.menus.size(), 1u);
    ASSERT_EQ(again.menus[0]->elements.size(), std::size(kinds));
    // The second write is compared with the first, not with the authored JSON. This covers fields
    // that no check above names: one that is written but not read back would differ from the first
    // text unless it held its default.
    EXPECT_EQ(Engine::WriteJson(again), text);
}

TEST(MenuData, BadDataIsNamedAndTheRestOfTheMenuWorks)
{
    SpineTest::World w;
    // Held by a shared pointer because the references take it over below as the game's menu
    // manager.
    auto manager = std::make_shared<MenuManager>();
    // Five elements with one fault each: an unknown kind, a missing target menu, a reversed range,
    // too many save slots and a missing element to shift. The read still succeeds, as bad content
    // is reported by warnings and not by the return value.
    ASSERT_TRUE(Engine::ReadJson(R"({"$type": "MenuManager", "menus": [
        {"id": 0, "title": "Pause", "elements": [
          {"$type": "MenuSpinner", "ID": 0, "title": "Whirl"},
          {"$type": "MenuButton", "ID": 1, "title": "Go", "buttonClickType": 1, "switchMenuTitle": "Nowhere"},
          {"$type": "MenuSlider", "ID": 2, "title": "Volume", "minValue": 1, "maxValue": 0},
          {"$type": "MenuSavesList", "ID": 3, "title": "Slots", "maxSlots": 80},
          {"$type": "MenuButton", "ID": 4, "title": "Shift", "buttonClickType": 2, "inventoryBoxTitle": "Missing"}]}]})",
                                 "Menus.asset.json", *manager));
    // Four of the five remain. The unknown kind is dropped and the others keep their order.
    ASSERT_EQ(manager->menus[0]->elements.size(), 4u);
    EXPECT_TRUE(Logged(w.log, "menu 'Pause', element 'Whirl': unknown element kind 'MenuSpinner'"));

    // The manager has to be in place before the scene loads, since the run-time menus are made
    // from it. The unknown kind was already reported by the read, while the warnings below are
    // looked for after the menus exist.
    w.references->menuManager = manager;
    w.LoadStandardScene();
    w.Step(0.05f, 2);
    PlayerMenus* menus = KickStarter::playerMenus();
    ASSERT_NE(menus, nullptr);
    EXPECT_TRUE(Logged(w.log, "Menu 'Pause', button 'Go': it cross-fades to the menu 'Nowhere', which does not exist."));
    EXPECT_TRUE(Logged(w.log, "Menu 'Pause', slider 'Volume': its minimum is above its maximum"));
    EXPECT_TRUE(Logged(w.log, "Menu 'Pause', saves list 'Slots': it asks for 80 slots, more than the 50 saves allowed"));
    EXPECT_TRUE(Logged(w.log, "Menu 'Pause', button 'Shift': it shifts the element 'Missing', which the menu does not have."));

    // The menu still turns on, and its slider works inside its swapped range.
    Menu* pause = menus->GetMenuWithName("Pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->TurnOn(false));
    auto* slider = static_cast<MenuSlider*>(pause->GetElementWithName("Volume"));
    // Authored as minimum 1 and maximum 0. The run-time slider has the two exchanged, giving the
    // range 0 to 1.
    EXPECT_EQ(slider->minValue, 0.0f);
    EXPECT_EQ(slider->maxValue, 1.0f);
    // 0.25 lies inside the exchanged range and must come back unchanged; with the authored limits
    // no value would fit.
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(slider->amount, 0.25f);
    // A crossfade to the missing menu changes nothing.
    menus->SimulateClick("Pause", "Go", 0);
    // A cross-fade normally turns its source menu off. With no target to show, the source has to
    // stay on, or the player would be left without a menu.
    EXPECT_TRUE(pause->IsOn());
    EXPECT_TRUE(Logged(w.log, "Cannot find any menu of name 'Nowhere'"));
}
