#pragma once
#include "engine/core/Component.h"

namespace Vask {

class Menu;
class MenuElement;

/// Hooks for custom menu code (per scene).
class MenuSystem : public Engine::Component {
    ENGINE_TYPE(MenuSystem)
public:
    /// Called as a menu turns on: the "Pause" menu shows its "SaveButton" only while saving is allowed.
    virtual void OnMenuEnable(Menu* menu);
    /// Clicks on custom-script elements; the game's own menus do nothing with them here.
    virtual void OnElementClick(Menu* menu, MenuElement* element, int slot, int buttonPressed) {}
};

/// Editor preview of menus; draws nothing at run time.
class MenuPreview : public Engine::Component {
    ENGINE_TYPE(MenuPreview)
};

} // namespace Vask
