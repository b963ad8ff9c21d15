#pragma once
// The menus of the game (persistent engine); the state handler calls their per-frame work.
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace Vask {

class Menu;

class PlayerMenus : public Engine::Component {
    ENGINE_TYPE(PlayerMenus)
public:
    std::vector<std::shared_ptr<Menu>> menus;

    /// Builds the menus from the menu manager.
    virtual void OnStart() { RebuildMenus(); }
    virtual void RebuildMenus() {}
    virtual void CheckForInput() {}
    virtual void UpdateAllMenus() {}
    virtual void UpdateMenu(Menu& menu, int languageNumber, bool justPosition, bool isEnabled);
    virtual void DrawMenus() {}
    /// Own menus that show while loading.
    virtual void DrawLoadingMenus() {}
    virtual void MakeUINonInteractive() { uiInteractive = false; }
    virtual void MakeUIInteractive() { uiInteractive = true; }
    /// A pausing menu other than `exclude` is on.
    bool ArePauseMenusOn(const Menu* exclude = nullptr) const;
    virtual void ResetInventoryBoxes() {}
    bool IsUIInteractive() const { return uiInteractive; }
    const std::vector<std::shared_ptr<Menu>>& GetMenus() const { return menus; }

private:
    bool uiInteractive = true;
};

} // namespace Vask
