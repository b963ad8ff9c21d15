#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// Hooks for custom menu code (per scene).
class MenuSystem : public Engine::Component {
    ENGINE_TYPE(MenuSystem)
};

/// Editor preview of menus; draws nothing at run time.
class MenuPreview : public Engine::Component {
    ENGINE_TYPE(MenuPreview)
};

} // namespace Vask
