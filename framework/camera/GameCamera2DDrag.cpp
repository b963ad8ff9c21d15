/*
 * Turns pointer drags into a camera pan that glides on after release. On each update the drag
 * input sets an eased speed per axis, the speed is added to xPos and yPos, and the result plus the
 * offsets becomes either a lens shift or a displacement from originalPosition. Awake has to run
 * first, because it records that position and decides through _is2D whether lens shifting may be
 * used.
 */
#include "framework/camera/GameCamera2DDrag.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "framework/camera/VanishingPoint.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/input/PlayerInput.h"

#include <cmath>

namespace Vask {

void GameCamera2DDrag::VisitFields(Engine::FieldVisitor& v)
{
    _Camera::VisitFields(v);
    v.Field("xLock", xLock);
    v.Field("yLock", yLock);
    v.Field("xSpeed", xSpeed);
    v.Field("ySpeed", ySpeed);
    v.Field("xAcceleration", xAcceleration);
    v.Field("xDeceleration", xDeceleration);
    v.Field("yAcceleration", yAcceleration);
    v.Field("yDeceleration", yDeceleration);
    v.Field("invertX", invertX);
    v.Field("invertY", invertY);
    v.Field("minX", minX);
    v.Field("maxX", maxX);
    v.Field("minY", minY);
    v.Field("maxY", maxY);
    v.Field("xOffset", xOffset);
    v.Field("yOffset", yOffset);
    v.Field("xPos", xPos);
    v.Field("yPos", yPos);
}

void GameCamera2DDrag::Awake()
{
    isDragControlled = true;
    targetIsPlayer = false;
    originalPosition = GetTransform().GetPosition();
    SettingsManager* settings = KickStarter::settingsManager();
    _is2D = settings && settings->cameraPerspective == CameraPerspective::TwoD && settings->movingTurning == MovingTurning::Native2D;
    _Camera::Awake();
}

Engine::Vec2 GameCamera2DDrag::GetInputVector()
{
    StateHandler* state = KickStarter::stateHandler();
    PlayerInput* input = KickStarter::playerInput();
    // Zero input does not halt the pan; it sends UpdateAxis into its deceleration branch, so
    // leftover speed fades out.
    if (state && input && state->gameState() == GameState::Normal && input->GetDragState() == DragState::_Camera)
        return input->deltaDragMouse;
    return noInput;
}

void GameCamera2DDrag::UpdateAxis(float input, RotationLock lock, float speed, float acceleration, float deceleration, bool invert, float min,
                                  float max, float& delta, float& pos)
{
    if (lock == RotationLock::Locked)
        return;
    float dt = Engine::Time::DeltaTime();
    if (input != 0) {
        // Input 200 at speed 5 gives a wanted speed of 200 / 1000 * 5 = 1. The blend factor below
        // also scales with the input's size.
        float wanted = (input > 0 ? 1.0f : -1.0f) * std::fabs(input) / 1000.0f * speed;
        delta = Engine::Mathf::Lerp(delta, wanted, acceleration * dt * std::fabs(input));
    } else {
        delta = Engine::Mathf::Lerp(delta, 0, deceleration * dt);
    }
    if (lock == RotationLock::Limited) {
        // Positive delta lowers pos unless inverted, matching the sign used when pos is updated.
        // Within 5 units of the limit ahead, delta shrinks by the remaining distance: pos 2 with
        // min 0 leaves 2 / 5 of it. Moving away from a limit is not slowed.
        bool towardsMin = invert ? delta < 0 : delta > 0;
        bool towardsMax = invert ? delta > 0 : delta < 0;
        if (towardsMin && pos - min < 5)
            delta *= (pos - min) / 5;
        else if (towardsMax && max - pos < 5)
            delta *= (max - pos) / 5;
    }
    pos += invert ? delta / 100 : -delta / 100;
    // The slowdown alone cannot guarantee the range, for example when SetPosition stored a value
    // outside it.
    if (lock == RotationLock::Limited)
        pos = Engine::Mathf::Clamp(pos, min, max);
}

void GameCamera2DDrag::ApplyInput(const Engine::Vec2& input)
{
    inputMovement = input;
    UpdateAxis(input.x, xLock, xSpeed, xAcceleration, xDeceleration, invertX, minX, maxX, deltaX, xPos);
    UpdateAxis(input.y, yLock, ySpeed, yAcceleration, yDeceleration, invertY, minY, maxY, deltaY, yPos);
    // A locked axis keeps its previous offset. Limits bound xPos before xOffset is added, so maxX
    // 10 with xOffset 3 lets the view reach 13.
    if (xLock != RotationLock::Locked)
        perspectiveOffset.x = xPos + xOffset;
    if (yLock != RotationLock::Locked)
        perspectiveOffset.y = yPos + yOffset;
    Engine::Camera* cam = Camera();
    // The lens shift leaves the transform in place; the other branch moves it and keeps the
    // original z.
    if (cam && !cam->orthographic && _is2D)
        SetVanishingPoint(*cam, perspectiveOffset);
    else
        GetTransform().SetPosition(Engine::Vec3{originalPosition.x + perspectiveOffset.x, originalPosition.y + perspectiveOffset.y, originalPosition.z});
}

void GameCamera2DDrag::_Update() { ApplyInput(GetInputVector()); }

} // namespace Vask
