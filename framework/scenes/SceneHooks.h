#pragma once
// What a scene change asks of the camera, the player character, sounds and menus. The defaults act on the
// engine objects directly (or do nothing where there is nothing to act on), so scenes change before those
// parts of the framework are complete; each part replaces its entry with its own operation.
#include "engine/math/Vector.h"

#include <functional>

namespace Vask {

class Player;
class _Camera;

struct SceneHooks {
    /// The camera hides the scene at once (fade out with no fade time).
    std::function<void()> fadeOutInstant;
    /// The camera fades the scene in over that many seconds.
    std::function<void(float seconds)> fadeIn;
    /// The camera leaves the scene under a picture of the last frame.
    std::function<void()> exitSceneWithOverlay;
    /// The main camera switches to this game camera at once.
    std::function<void(_Camera*)> switchCamera;
    /// The player stops moving (default: ends its path).
    std::function<void(Player*)> haltPlayer;
    /// The player jumps to a position (default: sets its object's position).
    std::function<void(Player*, const Engine::Vec3&)> teleportPlayer;
    /// The player faces a direction at once (default: turns its object about the vertical axis).
    std::function<void(Player*, const Engine::Vec3& forward)> turnPlayer;
    /// The point on the walkable plane under a start point in screen-space movement (default: the point itself).
    std::function<Engine::Vec3(const Engine::Vec3&)> screenNavMeshPoint;
    /// Every sound of the scene being left is told that the scene goes (TryDestroy).
    std::function<void()> releaseSceneSounds;
    /// Menu canvases are detached from scene objects so that they outlive the scene.
    std::function<void()> clearMenuParents;
    /// The menus find the canvases of an added scene.
    std::function<void()> afterSceneAdd;
};

} // namespace Vask
