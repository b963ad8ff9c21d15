/*
 * Opens and closes framework menus by title through one shared lookup, which logs a warning and
 * returns null when the menu system or the menu is absent, so that the request then changes
 * nothing.
 */
#include "game/shell/MenuLinks.h"

#include "engine/core/Log.h"
#include "framework/core/KickStarter.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"

namespace {

Vask::Menu* FindMenu(const std::string& title)
{
    Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus();
    Vask::Menu* menu = menus ? menus->GetMenuWithName(title) : nullptr;
    if (!menu)
        Engine::Log::Warning("No menu named " + title);
    return menu;
}

} // namespace

void TurnOnMenu(const std::string& title)
{
    if (Vask::Menu* menu = FindMenu(title))
        menu->TurnOn();
}

void TurnOffMenu(const std::string& title)
{
    if (Vask::Menu* menu = FindMenu(title))
        menu->TurnOff();
}
