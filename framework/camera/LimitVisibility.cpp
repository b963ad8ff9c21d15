/*
 * Shows or hides an object's renderers depending on which game camera the main camera uses. Start
 * merges the single-camera field into the list and sets the first state; _Update then re-evaluates
 * it from the attached camera and, during a timed blend, the camera being left. An empty list or a
 * missing main camera leaves the renderers untouched.
 */
#include "framework/camera/LimitVisibility.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "framework/core/KickStarter.h"

#include <algorithm>

namespace Vask {

void LimitVisibility::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("limitToCamera", limitToCamera);
    v.Field("limitToCameras", limitToCameras);
    v.Field("affectChildren", affectChildren);
    v.Field("isLockedOff", isLockedOff);
}

void LimitVisibility::Start()
{
    OnEnable();
    if (limitToCamera) {
        if (!InList(limitToCamera.Get()))
            limitToCameras.push_back(limitToCamera);
        limitToCamera = nullptr;
    }
    MainCamera* main = KickStarter::mainCamera();
    if (!limitToCameras.empty() && main)
        SetVisibility(InList(main->attachedCamera.Get()) && !isLockedOff);
}

bool LimitVisibility::InList(const _Camera* camera) const
{
    // Without this check an unset camera would match an empty reference in the list.
    if (!camera)
        return false;
    return std::any_of(limitToCameras.begin(), limitToCameras.end(), [camera](const Engine::Ref<_Camera>& c) { return c.Get() == camera; });
}

void LimitVisibility::_Update()
{
    MainCamera* main = KickStarter::mainCamera();
    if (limitToCameras.empty() || !main)
        return;
    activeCamera = main->attachedCamera;
    // Cleared outside a blend, so a leftover transitionFromCamera cannot keep the object visible.
    transitionCamera = main->mainCameraMode == MainCameraMode::NormalTransition ? main->transitionFromCamera : Engine::Ref<_Camera>();
    // Unlocked objects have their state reapplied on every update, while locked ones are hidden
    // once, with isVisible preventing repeats.
    if (!isLockedOff)
        SetVisibility(InList(activeCamera.Get()) || InList(transitionCamera.Get()));
    else if (isVisible)
        SetVisibility(false);
}

void LimitVisibility::SetVisibility(bool state)
{
    if (affectChildren) {
        for (Engine::RendererComponent* r : GetObject().GetComponentsInChildren<Engine::RendererComponent>(true))
            r->SetEnabled(state);
    } else {
        for (Engine::RendererComponent* r : GetObject().GetComponents<Engine::RendererComponent>())
            r->SetEnabled(state);
    }
    isVisible = state;
}

} // namespace Vask
