/*
 * Runs as a menu turns on: the save button's visibility is set from the current saving lock before
 * every menu is laid out again with that result.
 */
#include "framework/menus/MenuSystem.h"

#include "framework/core/KickStarter.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"

namespace Vask {

void MenuSystem::OnMenuEnable(Menu* menu)
{
    if (!menu)
        return;
    PlayerMenus* menus = KickStarter::playerMenus();
    if (menu->title == "Pause")
        if (MenuElement* save = menu->GetElementWithName("SaveButton"))
            save->SetVisible(!(menus && menus->IsSavingLocked(nullptr)));
    if (menus)
        menus->RecalculateAll();
}

} // namespace Vask
