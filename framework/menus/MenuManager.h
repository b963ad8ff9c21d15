#pragma once
#include "engine/core/Asset.h"

#include <memory>
#include <vector>

namespace Engine {
class Texture;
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
};

} // namespace Vask
