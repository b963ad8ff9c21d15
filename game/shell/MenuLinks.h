#pragma once
// The game's screens are framework menus opened and closed by name.
#include <string>

/// Turns the framework menu of that title on (off); warns when there is no such menu.
void TurnOnMenu(const std::string& title);
void TurnOffMenu(const std::string& title);
