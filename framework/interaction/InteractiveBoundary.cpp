/*
 * Tracks from the physics callbacks whether the current player is inside the trigger; the player
 * is looked up again on each callback, so the stay callback also notices a character who becomes
 * the player while already inside.
 */
#include "framework/interaction/InteractiveBoundary.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"

namespace Vask {

namespace {

bool IsCurrentPlayer(Engine::Collider2D& other)
{
    Player* player = KickStarter::player();
    return player && other.GetObject().GetComponentInParent<Player>() == player;
}

} // namespace

void InteractiveBoundary::OnTriggerEnter2D(Engine::Collider2D& other)
{
    if (IsCurrentPlayer(other))
        playerIsPresent = true;
}

void InteractiveBoundary::OnTriggerStay2D(Engine::Collider2D& other)
{
    if (IsCurrentPlayer(other))
        playerIsPresent = true;
}

void InteractiveBoundary::OnTriggerExit2D(Engine::Collider2D& other)
{
    if (IsCurrentPlayer(other))
        playerIsPresent = false;
}

} // namespace Vask
