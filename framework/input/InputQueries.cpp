/*
 * Answers questions about inventory, menus, camera and interaction by fetching the subsystem from
 * KickStarter on each call. No pointer is kept between calls, so a subsystem that comes or goes is
 * noticed at the next question.
 */
#include "framework/input/InputQueries.h"

#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"

namespace Vask::InputQueries {

bool IsItemSelected()
{
    RuntimeInventory* inventory = KickStarter::runtimeInventory();
    return inventory && inventory->SelectedItem();
}

bool IsMouseOverMenu()
{
    PlayerMenus* menus = KickStarter::playerMenus();
    return menus && menus->IsMouseOverMenu();
}

// Walks the menu list and stops at the first OnInteraction menu that is on; null entries in the
// list are skipped.
bool IsInteractionMenuOn()
{
    PlayerMenus* menus = KickStarter::playerMenus();
    if (!menus)
        return false;
    for (const std::shared_ptr<Menu>& menu : menus->GetMenus())
        if (menu && menu->appearType == AppearType::OnInteraction && menu->IsOn())
            return true;
    return false;
}

bool IsCameraDragControlled()
{
    MainCamera* camera = KickStarter::mainCamera();
    // Two things can be absent, the main camera and the game camera attached to it; either one
    // gives false.
    _Camera* gameCamera = camera ? camera->attachedCamera.Get() : nullptr;
    return gameCamera && gameCamera->isDragControlled;
}

Engine::Vec2 LimitToAspect(Engine::Vec2 point)
{
    MainCamera* camera = KickStarter::mainCamera();
    return camera ? camera->LimitToAspect(point) : point;
}

bool IsPlayerMovingToHotspot()
{
    PlayerInteraction* interaction = KickStarter::playerInteraction();
    return interaction && interaction->GetHotspotMovingTo();
}

} // namespace Vask::InputQueries
