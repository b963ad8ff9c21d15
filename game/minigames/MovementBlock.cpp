/*
 * Polls the pointer each frame and holds the StateHandler's movement and interaction systems off
 * while it is over the UI. Two flags carry the claim on each system from the frame that switches
 * it off to the frame that restores it. CheckHit stands apart: it only writes to the log and
 * changes no state.
 */
#include "game/minigames/MovementBlock.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/math/VectorText.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

void MovementBlock::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("isHit", isHit);
}

void MovementBlock::Update()
{
    Vask::StateHandler* state = Vask::KickStarter::stateHandler();
    isHit = Engine::UI::EventSystem::IsPointerOverAnyUI();
    if (!state)
        return;
    if (isHit) {
        // Tested on every frame over the UI, so a system that other code switches on meanwhile is
        // switched off again and claimed here.
        if (!state->MovementIsOff()) {
            state->SetMovementSystem(false);
            movementOffByUs = true;
        }
        if (state->CanInteract()) {
            state->SetInteractionSystem(false);
            interactionOffByUs = true;
        }
        return;
    }
    if (movementOffByUs)
        state->SetMovementSystem(true);
    if (interactionOffByUs)
        state->SetInteractionSystem(true);
    // Dropping the claims makes the restore happen once, on the first frame off the UI.
    movementOffByUs = interactionOffByUs = false;
}

void MovementBlock::CheckHit()
{
    Engine::InputSystem* input = Engine::InputSystem::Current();
    if (!input)
        return;
    Engine::Vec2 pointer;
    // A touch that has just begun takes precedence over a mouse press; held presses fall through
    // to the return.
    if (input->TouchCount() > 0 && input->GetTouch(0).phase == Engine::TouchPhase::Began)
        pointer = input->GetTouch(0).position;
    else if (input->GetMouseButtonDown(0))
        pointer = input->MousePosition();
    else
        return;
    Engine::Log::Info(Engine::ToString(pointer));
    Engine::Camera* camera = Engine::Camera::Main();
    bool hit = false;
    // Without a main camera the result is logged as a miss.
    if (camera) {
        Engine::Vec3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
        hit = Engine::Physics2D::OverlapPoint({world.x, world.y}) != nullptr;
    }
    Engine::Log::Info(hit ? "레이케스트 힛" : "레이케스트 빗나감");
}
