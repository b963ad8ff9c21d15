/*
 * Runs a screen fade as an action and registers the camera types and actions. AssignValues must
 * come first, as it settles the speed and texture that DoFade passes to the main camera. Run
 * starts the fade and may ask for a wait, while Skip applies the same fade with a duration of 0.
 */
#include "framework/camera/ActionFade.h"

#include "engine/core/Serialize.h"
#include "engine/render/Texture.h"
#include "framework/camera/CameraActions.h"
#include "framework/camera/GameCamera2D.h"
#include "framework/camera/GameCamera2DDrag.h"
#include "framework/camera/_Camera.h"
#include "framework/core/KickStarter.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveSystem.h"
#include "framework/scenes/SceneChanger.h"

namespace Vask {

ActionFade::ActionFade()
{
    category = ActionCategory::Camera;
    title = "Fade";
    description = "Fades the camera in or out.";
}

// runtimeSpeed is not visited, because AssignValues works it out again from fadeSpeed.
void ActionFade::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("fadeType", fadeType);
    v.Field("isInstant", isInstant);
    v.Field("fadeSpeed", fadeSpeed);
    v.Field("fadeSpeedParameterID", fadeSpeedParameterID);
    v.Field("setTexture", setTexture);
    v.Field("tempTexture", tempTexture);
    v.Field("tempTextureParameterID", tempTextureParameterID);
    v.Field("forceCompleteTransition", forceCompleteTransition);
}

void ActionFade::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeSpeed = AssignFloat(parameters, fadeSpeedParameterID, fadeSpeed);
    // A parameter that yields no Texture fails the cast and leaves the current tempTexture in
    // place.
    if (tempTextureParameterID >= 0)
        if (auto t = std::dynamic_pointer_cast<Engine::Texture>(AssignObject(parameters, tempTextureParameterID, tempTexture)))
            tempTexture = t;
}

void ActionFade::DoFade(float duration)
{
    MainCamera* camera = KickStarter::mainCamera();
    if (!camera)
        return;
    camera->StopCrossfade();
    // The texture matters only for a fade-out, and null is passed unless setTexture is on. A
    // fade-in of zero length passes true whatever forceCompleteTransition says.
    if (fadeType == FadeType::fadeOut)
        camera->FadeOut(duration, setTexture ? tempTexture : nullptr, forceCompleteTransition);
    else if (duration <= 0)
        camera->FadeIn(0, true);
    else
        camera->FadeIn(duration, forceCompleteTransition);
}

float ActionFade::Run()
{
    // The first call returns the seconds to wait, such as 0.5, and the next one clears isRunning
    // and returns 0. An instant fade or a speed of 0 or less never waits.
    if (!isRunning) {
        DoFade(isInstant ? 0.0f : runtimeSpeed);
        if (willWait && !isInstant && runtimeSpeed > 0) {
            isRunning = true;
            return runtimeSpeed;
        }
        return 0;
    }
    isRunning = false;
    return 0;
}

void ActionFade::Skip() { DoFade(0); }

void RegisterCameraTypes()
{
    auto& r = Engine::TypeRegistry::Instance();
    r.Register<CursorInfluenceCamera>();
    r.Register<GameCamera2D>();
    r.Register<GameCamera2DDrag>();
    RegisterAction<ActionFade>();
    RegisterAction<ActionCamera>();
    RegisterAction<ActionCameraShake>();
    RegisterAction<ActionCameraCrossfade>();
}

} // namespace Vask
