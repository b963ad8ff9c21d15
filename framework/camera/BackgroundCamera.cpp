/*
 * Keeps a background camera drawing into the same viewport as the main camera by copying the main
 * camera's rect each time UpdateRect is called.
 */
#include "framework/camera/BackgroundCamera.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/render/Camera.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/KickStarter.h"

namespace Vask {

void BackgroundCamera::VisitFields(Engine::FieldVisitor& v) { v.Field("_camera", _camera); }

Engine::Camera* BackgroundCamera::Camera()
{
    // Looked up on first use, and again if the reference has become empty.
    if (!_camera)
        _camera = GetObject().GetComponent<Engine::Camera>();
    return _camera.Get();
}

void BackgroundCamera::UpdateRect()
{
    MainCamera* main = KickStarter::mainCamera();
    Engine::Camera* own = Camera();
    if (!main || !own)
        return;
    if (Engine::Camera* mainCam = main->GetCamera())
        own->rect = mainCam->rect;
}

} // namespace Vask
