#pragma once
#include "engine/core/Component.h"

namespace Vask {

class Menu;

/// Hooks for custom menu code (per scene).
class MenuSystem : public Engine::Component {
    ENGINE_TYPE(MenuSystem)
public:
    /// Called as a menu turns on: the "Pause" menu shows its "SaveButton" only while saving is allowed.
    virtual void OnMenuEnable(Menu* menu);
};

/// Editor preview of menus; draws nothing at run time.
class MenuPreview : public Engine::Component {
    ENGINE_TYPE(MenuPreview)
};

} // namespace Vask
