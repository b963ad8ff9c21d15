#pragma once
// The menu settings asset ("managers/Menus"): the authored menus, copied into run-time menus at start.
//
//   {"$type": "MenuManager", "globalDepth": 0, "pauseTexture": "art/pause_shade",
//    "menus": [{"id": 0, "title": "Pause", ...}, ...]}
//
// Each entry of "menus" holds the fields of `Menu::VisitFields` (Menu.h documents the menu sources), and
// each of its "elements" the fields of one element kind chosen by "$type": MenuButton, MenuLabel,
// MenuDialogList, MenuSavesList, MenuProfilesList, MenuSlider, MenuToggle, MenuCycle, MenuInput,
// MenuGraphic, MenuTimer, MenuInventoryBox, MenuJournal, MenuInteraction, MenuDrag, MenuCrafting
// (their headers list the fields and the stored numbers of their choices). A menu's "actionListOnTurnOn" and
// "actionListOnTurnOff" and a button's "actionList" name action-list assets. An element of an unknown kind
// is left out with a warning naming its menu and title; the rest of the menu works.
#include "engine/core/Asset.h"

#include <memory>
#include <vector>

namespace Engine {
class Texture;
class ObjectTemplate;
}

namespace Vask {

class Menu;

/// Menu definitions (manager asset): copied into run-time menus at start.
class MenuManager : public Engine::Asset {
    ENGINE_TYPE(MenuManager)
public:
    /// The authored menus.
    std::vector<std::shared_ptr<Menu>> menus;
    int globalDepth = 0;
    /// Drawn over the game view behind pausing menus.
    std::shared_ptr<Engine::Texture> pauseTexture;
    bool scaleTextEffects = false;
    bool keyboardControlWhenPaused = true;
    bool keyboardControlWhenDialogOptions = true;
    bool disableMouseIfKeyboardControlling = true;
    /// Template of the UI input system, made when a UI menu needs one and the scene has none.
    std::shared_ptr<Engine::ObjectTemplate> eventSystem;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
