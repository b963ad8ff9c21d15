/*
 * Turns the frame's click or held direction keys into motion of the player character.
 * UpdatePlayerMovement filters out states in which the player must not move, then hands over to
 * point-and-click or direct control according to the movement method. A click becomes a screen
 * point, is probed against the navigation mesh layer, and a hit becomes a path given to the
 * player; direction keys set the move state and direction without a path. Click state, locks and
 * cursor are read from PlayerInput, which therefore has to be updated first in the frame.
 */
#include "framework/input/PlayerMovement.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "framework/characters/Char.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/input/InputQueries.h"
#include "framework/input/PlayerCursor.h"
#include "framework/input/PlayerInput.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/navigation/NavigationEngine.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/scenes/SceneChanger.h"

#include <algorithm>
#include <cmath>

namespace Vask {

namespace {


// Distance in the x/y plane; z is left out so depth differences don't count as walking distance.
float FlatDistance(const Engine::Vec3& a, const Engine::Vec3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Both edges are inclusive, so a point at exactly the screen's width or height still counts.
bool OnScreen(Engine::Vec2 p)
{
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Engine::Screen::Width()) &&
           p.y <= static_cast<float>(Engine::Screen::Height());
}

} // namespace

void PlayerMovement::UpdatePlayerMovement()
{
    SettingsManager* settings = KickStarter::settingsManager();
    Player* player = KickStarter::player();
    PlayerInput* input = KickStarter::playerInput();
    if (!settings || !player || !input || !KickStarter::playerInteraction())
        return;

    // Runs before the early returns below, so the timer keeps counting down while screen arrows
    // are active.
    UpdateMoveStraightToCursorTime();
    if (input->activeArrows.Get())
        return;
    const MovementMethod method = settings->movementMethod;
    // These methods need a meaningful cursor position; direct control carries on when the mouse
    // leaves the screen.
    const bool pointerMethod =
        method == MovementMethod::PointAndClick || method == MovementMethod::Drag || method == MovementMethod::StraightToCursor;
    if (pointerMethod && !input->IsMouseOnScreen())
        return;
    // Point-and-click is exempt because PointControlPlayer checks for an open interaction menu
    // itself, and there a walk already under way may continue.
    if (SettingsManager::InUse().disableMovementWhenInterationMenusAreOpen && method != MovementMethod::PointAndClick &&
        settings->interactionMethod == Vask_InteractionMethod::ChooseHotspotThenInteraction && InputQueries::IsInteractionMenuOn()) {
        player->Halt();
        return;
    }

    // 5. A tap away from menus and hotspots cancels a walk to a hotspot
    PlayerInteraction* interaction = KickStarter::playerInteraction();
    // Done before the switch, so the old walk is cancelled first and the same click can then start
    // a new one.
    if (input->GetMouseState() == MouseState::SingleClick && !InputQueries::IsInteractionMenuOn() && !InputQueries::IsMouseOverMenu() &&
        !interaction->IsMouseOverHotspot()) {
        interaction->StopMovingToHotspot();
        interaction->DeselectHotspot(false);
    }

    switch (method) {
    case MovementMethod::PointAndClick:
        PointControlPlayer();
        break;
    case MovementMethod::Direct:
        DirectControlPlayer(false, input->GetMoveKeys());
        break;
    default:
        // Drag, straight-to-cursor and first-person movement are not offered by this 2D framework.
        break;
    }
}

void PlayerMovement::UpdateMoveStraightToCursorTime()
{
    const float dt = KickStarter::playerInput() ? KickStarter::playerInput()->GetDeltaTime() : 0.02f;
    // Clamped at zero: 0.01 left and a 0.02 frame gives 0, not -0.01.
    moveStraightToCursorUpdateTime = std::max(0.0f, moveStraightToCursorUpdateTime - dt);
    moveStraightToCursorHoldTime = 0.0f;
}

// Starts a walk from a click. The checks run from the cheapest refusal to the mesh search, and the
// search itself issues the move: the first probe that succeeds ends the method.
void PlayerMovement::PointControlPlayer()
{
    PlayerInput* input = KickStarter::playerInput();
    Player* player = KickStarter::player();
    SettingsManager* settings = KickStarter::settingsManager();
    if (!input || !player || !settings || input->IsCursorLocked())
        return;

    const MouseState click = input->GetMouseState();
    // All four directions must be locked to block clicking; with three locked, a click still moves
    // the player.
    const bool allLocked = input->isUpLocked && input->isDownLocked && input->isLeftLocked && input->isRightLocked;
    if (allLocked || (click != MouseState::SingleClick && click != MouseState::DoubleClick)) {
        // Without a path nothing else will end the motion, so the player is slowed here. One who
        // is following a path is left to finish it.
        if (!player->GetPath() && player->charState == CharState::Move)
            player->charState = CharState::Decelerate;
        return;
    }

    if (InputQueries::IsInteractionMenuOn() || InputQueries::IsMouseOverMenu())
        return;
    if (PlayerInteraction* interaction = KickStarter::playerInteraction(); interaction && interaction->IsMouseOverHotspot())
        return;
    // A selected cursor index of 0 or more means the click belongs to that cursor, not to walking.
    if (PlayerCursor* cursor = KickStarter::playerCursor())
        if (cursor->GetSelectedCursor() >= 0)
            return;

    const SettingsManager& ms = SettingsManager::InUse();
    if (ms.doubleClickMovement == DoubleClickMovement::RequiredToWalk && click == MouseState::SingleClick)
        return;
    if (input->IsDragObjectHeld() || InputQueries::IsItemSelected())
        return;

    // Under RequiredToWalk a double click walks, since running needs the MakesPlayerRun setting.
    const bool run = click == MouseState::DoubleClick && ms.doubleClickMovement == DoubleClickMovement::MakesPlayerRun;
    const Engine::Vec2 pointer = input->GetMousePosition();
    if (RaycastNavMesh(pointer, run))
        return;

    const float height = static_cast<float>(Engine::Screen::Height());
    // The click range is a fraction of screen height: 0.5 on a 1080-pixel screen searches up to
    // 540 pixels away.
    const float range = ms.walkableClickRange * height;
    if (ms.walkableClickRange <= 0.0f || range <= 1.0f)
        return;
    const float step = height / 100.0f;

    // Casts downwards from the clicked point, and falls through to the ring search if nothing is
    // hit.
    if (ms.navMeshSearchDirection == NavMeshSearchDirection::StraightDownFromCursor &&
        SearchForNavMesh2D(pointer, Engine::Vec2{0, -1}, run))
        return;

    const bool radial = ms.navMeshSearchDirection == NavMeshSearchDirection::RadiallyOutwardsFromCursor;
    const float x = pointer.x, y = pointer.y;
    // Probes growing squares around the click, so nearer mesh is found first. At height 1080 and
    // range 540, r runs 1, 11.8, 22.6 and so on, 50 rings in all. Straight down is probed only in
    // radial mode.
    for (float r = 1.0f; r < range; r += step) {
        if (RaycastNavMesh({x, y + r}, run) || (radial && RaycastNavMesh({x, y - r}, run)) || RaycastNavMesh({x - r, y}, run) ||
            RaycastNavMesh({x + r, y}, run) || RaycastNavMesh({x - r, y - r}, run) || RaycastNavMesh({x + r, y - r}, run) ||
            RaycastNavMesh({x - r, y + r}, run) || RaycastNavMesh({x + r, y + r}, run))
            return;
    }
}

Engine::Vec3 PlayerMovement::ScreenToWorld(Engine::Vec2 screenPoint) const { return Vask::ScreenToWorld(screenPoint); }

// Not a pure query: true means a mesh hit was accepted, and normally that the player has already
// been sent there.
bool PlayerMovement::SearchForNavMesh2D(Engine::Vec2 screenPoint, Engine::Vec2 direction, bool run)
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (!settings)
        return false;
    const Engine::Vec3 world = ScreenToWorld(screenPoint);
    const int mask = Engine::LayerMask::GetMask({settings->navMeshLayer});
    const Engine::RaycastHit2D hit = Engine::Physics2D::Raycast(
        {world.x, world.y}, direction, SettingsManager::InUse().navMeshRaycastLength, mask);
    if (!hit.collider)
        return false;
    return ProcessHit({hit.point.x, hit.point.y, 0.0f}, &hit.collider->GetObject(), run);
}

bool PlayerMovement::RaycastNavMesh(Engine::Vec2 screenPoint, bool run)
{
    if (!OnScreen(screenPoint))
        return false;
    // A zero direction makes this a probe at the point itself instead of a sweep.
    return SearchForNavMesh2D(screenPoint, Engine::Vec2{0, 0}, run);
}

// Finds the world point under a screen position without moving the player; nullopt when nothing is
// hit. Without settings the layer name is unavailable, so all layers are tested even if onNavMesh
// is set.
std::optional<Engine::Vec3> PlayerMovement::ClickPoint(Engine::Vec2 screenPosition, bool onNavMesh) const
{
    SettingsManager* settings = KickStarter::settingsManager();
    const Engine::Vec3 world = ScreenToWorld(screenPosition);
    const int mask = onNavMesh && settings ? Engine::LayerMask::GetMask({settings->navMeshLayer}) : Engine::LayerMask::AllLayers;
    const Engine::RaycastHit2D hit = Engine::Physics2D::Raycast(
        {world.x, world.y}, Engine::Vec2{0, 0}, SettingsManager::InUse().navMeshRaycastLength, mask);
    if (!hit.collider)
        return std::nullopt;
    return Engine::Vec3{hit.point.x, hit.point.y, 0.0f};
}

bool PlayerMovement::ProcessHit(const Engine::Vec3& point, Engine::Object* object, bool run)
{
    SettingsManager* settings = KickStarter::settingsManager();
    Player* player = KickStarter::player();
    if (!settings || !player || !object || object->layer != Engine::LayerMask::NameToLayer(settings->navMeshLayer))
        return false;

    const Engine::Vec3 from = player->GetTransform().GetPosition();
    const float distance = FlatDistance(from, point);
    // Already there: true marks the click as handled, which keeps the ring search from picking a
    // point further away.
    if (distance < SettingsManager::InUse().GetDestinationThreshold(0.1f))
        return true;

    // Tests the click's own run flag before the run lock changes it, so a single click shows the
    // marker even under AlwaysRun.
    if (!run)
        ShowClick(point);

    const PlayerInput* input = KickStarter::playerInput();
    const PlayerMoveLock lock = input ? input->runLock : PlayerMoveLock::Free;
    // A lock overrides both the click and the distance rule. With the lock free, a double click
    // closer than runDistanceThreshold is reduced to a walk.
    if (lock == PlayerMoveLock::AlwaysRun)
        run = true;
    else if (lock == PlayerMoveLock::AlwaysWalk)
        run = false;
    else if (run && distance < player->runDistanceThreshold)
        run = false;

    std::vector<Engine::Vec3> points;
    NavigationManager* nav = KickStarter::navigationManager();
    // Without a navigation engine the path is the target alone, a straight line.
    if (nav && nav->navigationEngine)
        points = nav->navigationEngine->GetPointsArray(from, point, player);
    else
        points = {point};
    PointMovePlayer(points, run);
    return true;
}

void PlayerMovement::PointMovePlayer(const std::vector<Engine::Vec3>& points, bool run)
{
    // Raised before the empty check, so listeners also hear of clicks for which no route was
    // found.
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnPointAndClick(points, run);
    if (points.empty())
        return;
    if (Player* player = KickStarter::player())
        player->MoveAlongPoints(points, run);
}

void PlayerMovement::ShowClick(const Engine::Vec3& point)
{
    const std::string& name = SettingsManager::InUse().clickTemplate;
    Engine::World* world = Engine::World::Current();
    if (name.empty() || !world)
        return;
    // Removes the previous marker first, so repeated clicks don't pile up instances.
    if (Engine::Object* old = clickTemplateInstance.Get()) {
        if (SceneChanger* changer = KickStarter::sceneChanger())
            changer->ScheduleForDeletion(old);
        else
            world->Destroy(old);
    }
    clickTemplateInstance = world->InstantiateTemplate(name, point, Engine::Quat::Identity());
}

// Applies held direction keys for this frame; releasing them brings the player to a slowdown, not
// an instant stop.
void PlayerMovement::DirectControlPlayer(bool /*isFirstPerson*/, Engine::Vec2 moveKeys)
{
    Player* player = KickStarter::player();
    if (!player)
        return;
    // Direct control owns the player's motion: no pending re-pathfind may take it back.
    player->pathfindUpdateTime = -1.0f;
    if (moveKeys.x == 0.0f && moveKeys.y == 0.0f) {
        // A player on a path keeps going while no key is held.
        if (player->charState == CharState::Move && !player->GetPath())
            player->charState = CharState::Decelerate;
        return;
    }
    // A key press takes over from a path in progress, which would otherwise compete for the
    // player's motion.
    if (player->GetPath())
        player->EndPath();
    const Engine::Vec3 direction{moveKeys.x, moveKeys.y, 0.0f};
    const PlayerInput* input = KickStarter::playerInput();
    // Running is decided anew on each call with a key held, and without an input component the
    // player walks.
    player->isRunning = input && input->IsPlayerControlledRunning();
    player->charState = CharState::Move;
    player->SetLookDirection(direction, false);
    player->SetMoveDirection(direction);
}

void PlayerMovement::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("moveStraightToCursorUpdateTime", moveStraightToCursorUpdateTime);
    v.Field("moveStraightToCursorHoldTime", moveStraightToCursorHoldTime);
    v.Field("movingFromHold", movingFromHold);
}

} // namespace Vask
