#include "framework/menus/PlayerMenus.h"

#include "framework/menus/Menu.h"

namespace Vask {

void PlayerMenus::UpdateMenu(Menu& menu, int, bool, bool)
{
    ++menu.updateCount;
}

bool PlayerMenus::ArePauseMenusOn(const Menu* exclude) const
{
    for (auto& m : menus)
        if (m && m.get() != exclude && m->IsPauseMenu() && m->IsOn())
            return true;
    return false;
}

} // namespace Vask
