/*
 * Decides each frame whether the player character may walk its path, then lets the shared
 * character update carry it out. The decision combines the game state with the movement method
 * from the settings. A path can also serve as a constraint on direct movement, in which case
 * having one does not by itself make the character walk.
 */
#include "framework/characters/Player.h"

#include "engine/core/Object.h"
#include "framework/characters/Paths.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/input/InputQueries.h"

namespace Vask {

bool Player::CanBeDirectControlled() const
{
    const StateHandler* state = KickStarter::stateHandler();
    const SettingsManager* settings = KickStarter::settingsManager();
    return state && settings && state->IsInGameplay() &&
           (settings->movementMethod == MovementMethod::Direct || settings->movementMethod == MovementMethod::FirstPerson);
}

void Player::_Update()
{
    UpdateTurningBeforeWalking();
    const StateHandler* state = KickStarter::stateHandler();
    const SettingsManager* settings = KickStarter::settingsManager();
    const MovementMethod method = settings ? settings->movementMethod : MovementMethod::None;
    const bool inCutscene = state && state->IsInCutscene();
    const bool inGameplay = state && state->IsInGameplay();
    const bool paused = state && state->IsPaused();

    // While turning on the spot, a walk is slowed and a custom state dropped; the path stays set
    // and is taken up again once the turn ends.
    if (isTurningBeforeWalking) {
        if (charState == CharState::Move)
            charState = CharState::Decelerate;
        else if (charState == CharState::Custom)
            charState = CharState::Idle;
    } else if (IsMovingAlongPath() && (charState == CharState::Idle || charState == CharState::Decelerate)) {
        // Under Direct control during gameplay, a path is walked only on the way to a hotspot. In
        // a cutscene it is walked unless the player is locked to it.
        const bool mayMove = (inCutscene && !IsLockedToPath()) || method == MovementMethod::PointAndClick ||
                             method == MovementMethod::StraightToCursor || InputQueries::IsPlayerMovingToHotspot();
        if (mayMove)
            charState = CharState::Move;
    }
    // When direct movement is cut off by leaving gameplay, no path remains to end the walk, so it
    // is slowed here. A pause is excluded, which keeps the movement state for afterwards.
    if (!GetPath() && !inGameplay && !paused && charState == CharState::Move)
        charState = CharState::Decelerate;
    BaseUpdate();
}

void Player::SetLockedPath(Paths* path)
{
    const SettingsManager* settings = KickStarter::settingsManager();
    // FirstPerson is refused as well, although it counts as direct control above. A refusal leaves
    // the present lock and path unchanged.
    if (!settings || settings->movementMethod != MovementMethod::Direct) {
        VaskDebug::LogWarning("Path-constrained player movement is only available with Direct control.", &GetObject());
        return;
    }
    // Null lifts the lock but does not end the path the character has.
    lockedPath = path != nullptr;
    if (path)
        SetPath(path, PathSpeed::Walk, 0, 0);
}

void Player::VisitFields(Engine::FieldVisitor& v)
{
    Char::VisitFields(v);
    v.Field("ID", ID);
    v.Field("associatedNPCTemplate", associatedNPCTemplate);
    v.Field("lockedPath", lockedPath);
    v.Field("jumpAnim", jumpAnim);
    v.Field("jumpParameter", jumpParameter);
}

} // namespace Vask
