/*
 * Copies the attached game camera onto this object's render camera in each late pass, then layers
 * shake on top, while fades, crossfades and letterbox bars are drawn separately through the GUI.
 * SetGameCamera either snaps at once or starts a timed blend that _LateUpdate advances through
 * currentFrameCameraData. The fade calls only set alpha, fadeType and the fade timers;
 * UpdateCameraFade moves them on and DrawCameraFade reads them. hideSceneWhileLoading covers the
 * screen and holds back pausing until ShowSceneRoutine clears it. Saving and loading both go
 * through SnapToAttached, so they end on a settled view.
 */
#include "framework/camera/MainCamera.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Gui.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "framework/camera/BackgroundCamera.h"
#include "framework/camera/GameCamera2D.h"
#include "framework/camera/VanishingPoint.h"
#include "framework/camera/_Camera.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/input/CursorManager.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/ConstantID.h"
#include "framework/save/SaveData.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneSettings.h"

#include <algorithm>
#include <cmath>

namespace Vask {

namespace {
// Keys shared by StartRoutine and StopRoutine, so a later call can cancel or replace the routine
// that is still waiting under the same name.
constexpr const char* kShowSceneRoutine = "MainCamera.ShowScene";
constexpr const char* kPauseRoutine = "MainCamera.PauseWhenLoaded";
constexpr const char* kCrossfadeRoutine = "MainCamera.Crossfade";
} // namespace

// Covers the overlay, fade and attachment settings plus the camera handles. Running state such as
// fade timers, blend data and shake is not visited.
void MainCamera::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("fadeTexture", fadeTexture);
    v.Field("drawDepth", drawDepth);
    v.Field("alpha", alpha);
    v.Field("fadeType", fadeType);
    v.Field("attachedCamera", attachedCamera);
    v.Field("focalDistance", focalDistance);
    v.Field("ownCamera", ownCamera);
}

Engine::Camera* MainCamera::GetCamera() const
{
    // The component lookup is a fallback for calls that arrive before Awake has filled ownCamera.
    if (ownCamera)
        return ownCamera.Get();
    return GetObject().GetComponent<Engine::Camera>();
}

void MainCamera::Awake()
{
    if (!ownCamera)
        ownCamera = GetObject().GetComponent<Engine::Camera>();
}

void MainCamera::Initialise(std::shared_ptr<Engine::Texture> texture)
{
    // A null texture leaves the overlay already assigned in place.
    if (texture)
        fadeTexture = std::move(texture);
}

// ---- Start-up and pausing ----

void MainCamera::OnAwake(bool hideWhileLoading)
{
    GetObject().tag = "MainCamera";
    hideSceneWhileLoading = hideWhileLoading;
    Engine::Transform* parent = GetTransform().Parent();
    if (parent && parent->GetObject().name != "_Cameras")
        VaskDebug::LogWarning("Note: The MainCamera is parented to an unknown object. Be careful when moving the parent, as it may cause "
                              "mis-alignment when the MainCamera is attached to a GameCamera.",
                              &GetObject());
    SettingsManager* settings = KickStarter::settingsManager();
    if (settings && settings->forceAspectRatio) {
        // Must be cleared before SetAspectRatio, which would otherwise swap the sides of a
        // portrait window: 1080x1920 is now measured as 0.5625, not as 1.78.
        settings->landscapeModeOnly = false;
        SetAspectRatio();
    }
}

// Recomputes everything that depends on the window size: bar rectangles, backdrop camera, viewport
// and interface correction. With a zero-sized screen, no settings manager or no forced ratio, it
// takes the same path as a matching ratio and removes the bars.
bool MainCamera::SetAspectRatio()
{
    float w = static_cast<float>(Engine::Screen::Width());
    float h = static_cast<float>(Engine::Screen::Height());
    SettingsManager* settings = KickStarter::settingsManager();
    bool bars = false;
    if (w > 0 && h > 0 && settings && settings->forceAspectRatio && settings->wantedAspectRatio > 0) {
        float a = w / h;
        if (settings->landscapeModeOnly && h > w)
            a = h / w;
        float wanted = settings->wantedAspectRatio;
        // The tolerance keeps float rounding in the division from producing hairline bars on a
        // screen that already matches.
        if (std::fabs(a - wanted) > 0.0001f) {
            bars = true;
            if (a <= wanted) {
                // Screen too narrow, so bars go top and bottom. 1600x1200 with 16:9 wanted: a =
                // 1.333, a / wanted = 0.75, borderWidth = 0.125, giving two bars of 150 pixels and
                // a 1600x900 picture.
                borderWidth = (1 - a / wanted) * 0.5f;
                borderOrientation = 0;
                borderRect1 = Engine::Rect{0, 0, w, borderWidth * h};
                borderRect2 = Engine::Rect{0, (1 - borderWidth) * h, w, borderWidth * h};
            } else {
                // Screen too wide, so the ratio is inverted and bars go left and right. 2000x1000
                // with 1.6 wanted: wanted / a = 0.8, borderWidth = 0.1, giving two bars of 200
                // pixels and a 1600x1000 picture.
                borderWidth = (1 - wanted / a) * 0.5f;
                borderOrientation = 1;
                borderRect1 = Engine::Rect{0, 0, borderWidth * w, h};
                borderRect2 = Engine::Rect{(1 - borderWidth) * w, 0, borderWidth * w, h};
            }
        }
    }
    if (!bars) {
        borderWidth = 0;
        borderOrientation = 0;
        // The backdrop lives on its own child object, so that whole object is destroyed and the
        // handle cleared; a later call with bars then builds a new one.
        if (Engine::Camera* backdrop = borderCam.Get())
            GetWorld().Destroy(&backdrop->GetObject());
        borderCam = {};
    } else if (!borderCam.Get()) {
        // Created once and kept while bars remain. The main camera's viewport leaves the bar areas
        // untouched, so this camera clears them to black before the others render.
        Engine::Object* child = GetWorld().CreateObject("BorderCamera", GetObject().GetScene());
        GetWorld().SetParent(*child, &GetObject(), false);
        Engine::Camera* backdrop = child->AddComponent<Engine::Camera>();
        backdrop->depth = -2147483648.0f;
        backdrop->clearFlags = Engine::CameraClearFlags::SolidColor;
        backdrop->backgroundColor = Engine::Color{0, 0, 0, 1};
        borderCam = backdrop;
    }

    Engine::Rect viewport{0, 0, 1, 1};
    // Both ends give up borderWidth, hence the factor of two: 0.125 leaves a viewport starting at
    // 0.125 with size 0.75.
    if (borderWidth > 0)
        viewport = borderOrientation == 0 ? Engine::Rect{0, borderWidth, 1, 1 - 2 * borderWidth}
                                          : Engine::Rect{borderWidth, 0, 1 - 2 * borderWidth, 1};
    if (Engine::Camera* cam = GetCamera())
        cam->rect = viewport;
    for (BackgroundCamera* background : GetWorld().FindObjectsOfType<BackgroundCamera>())
        background->UpdateRect();

    // Interface drawn for the whole screen is squeezed into the area between the bars.
    aspectRatioScaleCorrection = Engine::Vec2{viewport.width, viewport.height};
    // Half of the lost size in pixels, which centres the scaled interface. With height scale 0.75
    // on 1200 pixels the offset is 150, so y = 0 maps to 150 and y = 1200 maps to 1050.
    aspectRatioOffsetCorrection = Engine::Vec2{(1 - viewport.width) * w * 0.5f, (1 - viewport.height) * h * 0.5f};
    return bars;
}

void MainCamera::DrawBorders()
{
    if (borderWidth <= 0)
        return;
    // Reads fadeTexture directly rather than ActualFadeTexture, so a one-off overlay such as a
    // scene transition picture does not show up in the bars.
    Engine::Texture* overlay = fadeTexture.get();
    if (!overlay) {
        VaskDebug::LogWarning("Cannot draw camera borders because no Fade texture is assigned in the MainCamera!");
        return;
    }
    int previousDepth = Engine::Gui::GetDepth();
    // A larger depth than the default drawDepth, so the bars are drawn before the fade and the
    // fade covers them. The caller's depth is put back afterwards.
    Engine::Gui::SetDepth(10);
    Engine::Gui::DrawTexture(borderRect1, overlay);
    Engine::Gui::DrawTexture(borderRect2, overlay);
    Engine::Gui::SetDepth(previousDepth);
}

void MainCamera::OnStart()
{
    // SetFadeTexture ignores null, so a scene entered without a transition picture keeps its
    // normal overlay.
    if (SceneChanger* changer = KickStarter::sceneChanger())
        SetFadeTexture(changer->GetAndResetTransitionTexture());
    PlayerMenus* menus = KickStarter::playerMenus();
    if (menus && menus->ArePauseMenusOn()) {
        // With a pause menu already on, the scene is uncovered immediately and no timed routine is
        // started.
        hideSceneWhileLoading = false;
        return;
    }
    // Stopping first restarts the wait instead of leaving two routines racing to clear the flag.
    StopRoutine(kShowSceneRoutine);
    StartRoutine(ShowSceneRoutine(), kShowSceneRoutine);
}

Engine::Routine MainCamera::ShowSceneRoutine()
{
    // Real time: a save loaded behind a pausing menu stops the game's clock, and the scene must still show.
    co_await Engine::WaitRealSeconds{0.1f};
    hideSceneWhileLoading = false;
}

void MainCamera::HideScene()
{
    // Each call restarts the wait, so after several calls in a row the scene reappears 0.1 seconds
    // after the last one.
    hideSceneWhileLoading = true;
    StopRoutine(kShowSceneRoutine);
    StartRoutine(ShowSceneRoutine(), kShowSceneRoutine);
}

void MainCamera::PauseGame(bool canWait)
{
    // While the scene is covered the pause is either queued or dropped: canWait starts one waiting
    // routine, with pauseOnceLoaded blocking duplicates, and without canWait the request has no
    // effect.
    if (hideSceneWhileLoading) {
        if (canWait && !pauseOnceLoaded) {
            pauseOnceLoaded = true;
            StartRoutine(PauseWhenLoadedRoutine(), kPauseRoutine);
        }
        return;
    }
    // The Paused state is set before the scene itself is paused, so code reached through
    // SceneSettings already sees the new state.
    if (StateHandler* s = KickStarter::stateHandler())
        s->SetGameState(GameState::Paused);
    if (SceneSettings* settings = KickStarter::sceneSettings())
        settings->PauseGame();
}

Engine::Routine MainCamera::PauseWhenLoadedRoutine()
{
    // Checked once per frame. By the time the loop ends the scene is showing, so the PauseGame
    // call below takes the immediate path and cannot queue itself again.
    while (hideSceneWhileLoading)
        co_await Engine::WaitForNextFrame{};
    // Cleared first, so the state change's own cancel does not stop this routine while it runs.
    pauseOnceLoaded = false;
    PauseGame(false);
}

void MainCamera::CancelPauseGame()
{
    // The flag is true only while a pause is queued, so cancelling after the pause has taken
    // effect changes nothing here.
    if (!pauseOnceLoaded)
        return;
    pauseOnceLoaded = false;
    StopRoutine(kPauseRoutine);
}

// ---- Late pass ----

void MainCamera::_LateUpdate()
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (settings && settings->IsInLoadingScene())
        return;
    UpdateCameraFade();

    StateHandler* state = KickStarter::stateHandler();
    _Camera* attached = attachedCamera.Get();
    if (attached && state && state->IsInGameplay()) {
        // The history shifts only when the camera differs from the last recorded one. Going from A
        // to B in gameplay leaves lastNavCamera = B and lastNavCamera2 = A, and staying on B for
        // many frames keeps A.
        if (attached != lastNavCamera.Get())
            lastNavCamera2 = lastNavCamera;
        lastNavCamera = attachedCamera;
    }

    if (attached) {
        // Only 2D cameras are moved from here, and before their data is sampled, so the copy below
        // uses this frame's position.
        if (auto* follow = dynamic_cast<GameCamera2D*>(attached))
            follow->MoveCamera();
        if (mainCameraMode == MainCameraMode::NormalTransition)
            UpdateCameraTransition();
        else
            currentFrameCameraData = GameCameraData(*attached);
        ApplyCameraData(currentFrameCameraData);
        // ApplyCameraData has just replaced the pose, so last frame's jitter is already gone.
        // Without this reset UpdateShake would subtract it a second time and push the view off.
        appliedShakePosition = Engine::Vec3{0, 0, 0};
        appliedShakeRotation = Engine::Vec3{0, 0, 0};
    }

    // Shake stands still while paused. With a camera attached, the view is then steady because the
    // copy above has removed the jitter.
    if (state && state->gameState() == GameState::Paused)
        return;
    UpdateShake();
}

void MainCamera::ApplyCameraData(const GameCameraData& data)
{
    Engine::Camera* cam = GetCamera();
    // The projection is reset before the new values go in, so a vanishing point from an earlier
    // frame does not carry over into this one.
    if (data.is2D) {
        perspectiveOffset = data.perspectiveOffset;
        if (cam)
            cam->ResetProjectionMatrix();
    }
    Engine::Transform& t = GetTransform();
    t.SetPosition(data.position);
    t.SetRotation(data.rotation);
    focalDistance = data.focalDistance;
    // Position, rotation and focalDistance are applied even without a render camera; only the lens
    // settings need one.
    if (!cam)
        return;
    cam->orthographic = data.isOrthographic;
    cam->fieldOfView = data.fieldOfView;
    cam->orthographicSize = data.orthographicSize;
    // Runs after the field of view is set, and only for perspective 2D views, since an
    // orthographic view has no vanishing point.
    if (data.is2D && !data.isOrthographic)
        SetVanishingPoint(*cam, perspectiveOffset);
    cam->usePhysicalProperties = data.usePhysicalProperties;
    cam->sensorSize = data.sensorSize;
    // The lens shift doubles as the 2D vanishing point, so only a physical lens overrides it.
    if (data.usePhysicalProperties)
        cam->lensShift = data.lensShift;
}

// ---- Game cameras ----

void MainCamera::SetGameCamera(_Camera* newCamera, float transitionTime, MoveMethod method, const Engine::Curve* curve, bool retainSpeed)
{
    // A null camera leaves the current attachment alone. Crossfade relies on this when its target
    // no longer exists after the wait.
    if (!newCamera)
        return;
    _Camera* old = attachedCamera.Get();
    // Raised before attachedCamera changes, so listeners that read it still find the old camera.
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnSwitchCamera(old, newCamera, transitionTime);

    previousAttachedCamera = attachedCamera;
    // The blend starts from what was last shown, not from the old camera's own pose, so
    // interrupting a blend halfway does not jump. With nothing attached, this object's present
    // view is the start.
    oldCameraData = old ? currentFrameCameraData : GameCameraData(GetTransform(), GetCamera(), focalDistance);
    // Allowed only from a settled view. During a blend oldCameraData holds a mix of two cameras,
    // and re-sampling the previous camera each frame would replace that mix and cause a jump.
    retainPreviousSpeed = retainSpeed && mainCameraMode == MainCameraMode::NormalSnap;
    Engine::Camera* cam = GetCamera();
    if (cam)
        cam->ResetProjectionMatrix();
    transitionFromCamera = (transitionTime > 0 && old != newCamera) ? old : nullptr;

    // Set before the snap or blend below, since both work on attachedCamera and not on the
    // parameter.
    attachedCamera = newCamera;
    // Clip planes are not blended: they change at once, even when the move itself is timed.
    if (Engine::Camera* render = newCamera->Camera(); render && cam) {
        cam->nearClipPlane = render->nearClipPlane;
        cam->farClipPlane = render->farClipPlane;
    }
    if (cam) {
        Engine::Camera* render = newCamera->Camera();
        bool ortho = dynamic_cast<GameCamera2D*>(newCamera) || (render && render->orthographic);
        cam->transparencySortMode = ortho ? Engine::TransparencySortMode::Orthographic : Engine::TransparencySortMode::Perspective;
    }
    if (StateHandler* state = KickStarter::stateHandler())
        state->LimitHotspotsToCamera(newCamera);

    if (transitionTime <= 0) {
        // Called before SnapToAttached copies the camera, so the copy picks up whatever pose this
        // call leaves.
        newCamera->MoveCameraInstant();
        SnapToAttached();
    } else {
        SmoothChange(transitionTime, method, curve);
    }
}

void MainCamera::SmoothChange(float duration, MoveMethod method, const Engine::Curve* curve)
{
    moveMethod = method;
    mainCameraMode = MainCameraMode::NormalTransition;
    StopCrossfade();
    // The curve is copied, so the caller's pointer is not needed after this call. A custom curve
    // method with a null curve keeps the curve used last.
    if (method == MoveMethod::CustomCurve && curve)
        timeCurve = *curve;
    transitionDuration = transitionTimer = duration;
}

// Leaves the frame's result in currentFrameCameraData and does not touch the transform;
// _LateUpdate applies it right after.
void MainCamera::UpdateCameraTransition()
{
    _Camera* attached = attachedCamera.Get();
    transitionTimer -= Engine::Time::DeltaTime();
    // The final frame copies the target exactly instead of mixing at a weight near 1. The duration
    // check also protects the division below.
    if (transitionTimer <= 0 || transitionDuration <= 0) {
        ResetMoving();
        if (attached)
            currentFrameCameraData = GameCameraData(*attached);
        return;
    }
    // Sampling the previous camera again each frame lets a moving start point keep moving, so the
    // view does not halt when the blend begins.
    if (retainPreviousSpeed)
        if (_Camera* previous = previousAttachedCamera.Get())
            oldCameraData = GameCameraData(*previous);
    // Progress is the elapsed share: a 2 second blend with 0.5 seconds left passes 0.75 to the
    // chosen easing.
    float w = InterpolateWeight(1 - transitionTimer / transitionDuration, moveMethod, &timeCurve);
    if (attached)
        currentFrameCameraData = oldCameraData.CreateMix(GameCameraData(*attached), w, moveMethod == MoveMethod::Curved);
}

void MainCamera::ResetMoving()
{
    mainCameraMode = MainCameraMode::NormalSnap;
    transitionDuration = transitionTimer = 0;
}

void MainCamera::SnapToAttached()
{
    _Camera* attached = attachedCamera.Get();
    // Without a usable attached camera nothing changes, and a running blend is not cancelled
    // either.
    if (!attached || !attached->Camera())
        return;
    ResetMoving();
    transitionFromCamera = nullptr;
    currentFrameCameraData = GameCameraData(*attached);
    ApplyCameraData(currentFrameCameraData);
}

_Camera* MainCamera::GetLastGameplayCamera() const
{
    if (!lastNavCamera) {
        VaskDebug::LogWarning("Could not get the last gameplay camera - was it previously set?");
        return nullptr;
    }
    // When the view is already on the last gameplay camera, the one to return to is the one before
    // it, which may be null. During a cutscene camera the first entry is the right answer.
    if (attachedCamera.Get() == lastNavCamera.Get())
        return lastNavCamera2.Get();
    return lastNavCamera.Get();
}

bool MainCamera::IsOrthographic() const
{
    Engine::Camera* cam = GetCamera();
    return cam && cam->orthographic;
}

Engine::Vec3 MainCamera::ForwardVector() const
{
    // Flattened but not normalised again, so the vector shortens as the camera tilts: pitched 60
    // degrees down, its length is 0.5.
    Engine::Vec3 f = GetTransform().Forward();
    f.y = 0;
    return f;
}

Engine::Vec3 MainCamera::RightVector() const { return GetTransform().Right(); }

Engine::Vec3 MainCamera::PositionRelativeToCamera(const Engine::Vec3& p) const { return GetTransform().InverseTransformPoint(p); }

// ---- Crossfade and scene exit ----

void MainCamera::Crossfade(float duration, _Camera* linkedCamera)
{
    StopRoutine(kCrossfadeRoutine);
    StartRoutine(CrossfadeRoutine(duration, Engine::Ref<_Camera>(linkedCamera)), kCrossfadeRoutine);
}

// The order carries the effect: the finished frame is captured first, the camera then switches
// behind it, and the capture is faded away. SetGameCamera gets no transition time, so it snaps and
// does not reach the StopCrossfade call in SmoothChange.
Engine::Routine MainCamera::CrossfadeRoutine(float duration, Engine::Ref<_Camera> camera)
{
    co_await Engine::WaitForEndOfFrame{};
    Engine::Renderer* renderer = Engine::Renderer::Current();
    crossfadeTexture = renderer ? renderer->CaptureScreen() : nullptr;
    ResetMoving();
    isCrossfading = true;
    SetGameCamera(camera.Get());
    // Sets alpha to 1 at once, so the capture fully covers the new view before FadeIn starts
    // lowering it.
    FadeOut(0, true);
    FadeIn(duration, true);
}

void MainCamera::StopCrossfade()
{
    // Called from inside the routine's own SetGameCamera only on timed changes, which the routine never makes.
    StopRoutine(kCrossfadeRoutine);
    // Opacity is cleared only for a crossfade; an ordinary fade in progress keeps its alpha.
    if (isCrossfading)
        alpha = 0;
    isCrossfading = false;
    crossfadeTexture.reset();
}

void MainCamera::_ExitSceneWithOverlay() { StartRoutine(ExitWithOverlayRoutine()); }

Engine::Routine MainCamera::ExitWithOverlayRoutine()
{
    co_await Engine::WaitForEndOfFrame{};
    Engine::Renderer* renderer = Engine::Renderer::Current();
    std::shared_ptr<Engine::Texture> picture = renderer ? renderer->CaptureScreen() : nullptr;
    // The same picture is shared by this camera, which shows it now, and the scene changer, from
    // which the next scene's OnStart collects its transition picture.
    SetFadeTexture(picture);
    if (SceneChanger* changer = KickStarter::sceneChanger())
        changer->SetTransitionTexture(picture);
    FadeOut(0);
}

// ---- Shake ----

void MainCamera::Shake(float intensity, float duration, CameraShakeEffect effect)
{
    // Nothing to shake over no time; a zero duration would also divide the fall-off by zero.
    if (intensity <= 0 || duration <= 0) {
        StopShaking();
        return;
    }
    // Both offsets are cleared because UpdateShake writes only the ones its effect uses; a
    // leftover rotation would otherwise persist in a Translate shake.
    shakePosition = shakeRotation = Engine::Vec3{0, 0, 0};
    shakeEffect = effect;
    shakeDuration = duration;
    shakeStartTime = Engine::Time::Now();
    shakeIntensity = shakeStartIntensity = intensity;
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnShakeCamera(intensity, duration);
}

void MainCamera::StopShaking()
{
    // The jitter already on the transform stays until UpdateShake takes it back in the next late
    // pass.
    shakeIntensity = 0;
    shakePosition = shakeRotation = Engine::Vec3{0, 0, 0};
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnShakeCamera(0, 0);
}

void MainCamera::UpdateShake()
{
    Engine::Transform& t = GetTransform();
    // Without a game camera re-setting the pose each frame, last frame's jitter is taken back first.
    if (appliedShakePosition != Engine::Vec3{0, 0, 0} || appliedShakeRotation != Engine::Vec3{0, 0, 0}) {
        // Done before the intensity check, so the last jitter is also removed on the frame after a
        // shake ends.
        t.SetPosition(t.GetPosition() - appliedShakePosition);
        t.SetLocalEulerAngles(t.GetLocalEulerAngles() - appliedShakeRotation);
        appliedShakePosition = appliedShakeRotation = Engine::Vec3{0, 0, 0};
    }
    if (shakeIntensity <= 0)
        return;
    float i = shakeIntensity;
    // With intensity 2 the position moves by up to 1 unit and each Euler angle by up to 0.4.
    if (shakeEffect != CameraShakeEffect::Rotate)
        shakePosition = Engine::Random::InsideUnitSphere() * i * 0.5f;
    if (shakeEffect != CameraShakeEffect::Translate)
        shakeRotation = Engine::Vec3{Engine::Random::Range(-i, i), Engine::Random::Range(-i, i), Engine::Random::Range(-i, i)} * 0.2f;
    float progress = shakeDuration > 0 ? static_cast<float>((Engine::Time::Now() - shakeStartTime) / shakeDuration) : 1.0f;
    // Linear from the starting value and not from the current one: intensity 2 over 4 seconds is
    // 1.5 after 1 second. The offsets above still use the value from before this update.
    shakeIntensity = Engine::Mathf::Lerp(shakeStartIntensity, 0, progress);
    t.SetPosition(t.GetPosition() + shakePosition);
    t.SetLocalEulerAngles(t.GetLocalEulerAngles() + shakeRotation);
    // Remembered exactly as applied, so the next frame can subtract the same amounts.
    appliedShakePosition = shakePosition;
    appliedShakeRotation = shakeRotation;
}

// ---- Fades ----

void MainCamera::FadeOut(float duration, bool force)
{
    // Opacity above zero keeps DrawCameraFade from taking its early exit, which would release the
    // one-off overlay.
    if (alpha <= 0)
        alpha = 0.01f;
    if (force && duration > 0) {
        alpha = 0.01f;
        fadeDuration = fadeTimer = duration;
        fadeType = FadeType::fadeOut;
    } else if (!force && duration > 0 && alpha < 1) {
        alpha = std::clamp(alpha, 0.0f, 1.0f);
        fadeDuration = duration;
        // At alpha 0.25 with a 2 second duration the timer starts at 1.5, and UpdateCameraFade
        // computes 1 - 1.5 / 2 = 0.25, so opacity carries on without a jump.
        fadeTimer = (1 - alpha) * duration; // continue a partial fade
        fadeType = FadeType::fadeOut;
    } else {
        alpha = 1;
        fadeDuration = fadeTimer = 0;
    }
}

void MainCamera::FadeOut(float duration, std::shared_ptr<Engine::Texture> overlay, bool force)
{
    SetFadeTexture(std::move(overlay));
    FadeOut(duration, force);
}

void MainCamera::FadeIn(float duration, bool force)
{
    if (force && duration > 0) {
        alpha = 1;
        fadeDuration = fadeTimer = duration;
        fadeType = FadeType::fadeIn;
    } else if (!force && duration > 0 && alpha > 0) {
        fadeDuration = duration;
        // The mirror of the fade-out case: alpha 0.6 over 2 seconds leaves 1.2 seconds, which
        // UpdateCameraFade turns back into 0.6.
        fadeTimer = alpha * duration;
        fadeType = FadeType::fadeIn;
    } else {
        alpha = 0;
        fadeDuration = fadeTimer = 0;
        // An instant fade-in has no later use for the one-off overlay, so it is dropped and
        // fadeTexture applies again.
        tempFadeTexture.reset();
    }
}

void MainCamera::CompleteFade()
{
    if (fadeTimer <= 0)
        return;
    fadeTimer = 0;
    fadeDuration = 0;
    alpha = fadeType == FadeType::fadeOut ? 1.0f : 0.0f;
}

bool MainCamera::isFading() const
{
    return (fadeType == FadeType::fadeIn && alpha > 0) || (fadeType == FadeType::fadeOut && alpha < 1);
}

void MainCamera::SetFadeTexture(std::shared_ptr<Engine::Texture> texture)
{
    // Null is ignored and does not clear the overlay; ReleaseFadeTexture does that.
    if (texture)
        tempFadeTexture = std::move(texture);
}

Engine::Texture* MainCamera::ActualFadeTexture() const { return tempFadeTexture ? tempFadeTexture.get() : fadeTexture.get(); }

void MainCamera::UpdateCameraFade()
{
    // The fade calls set a positive timer only together with a positive duration, so this check
    // also guards the division below.
    if (fadeTimer <= 0)
        return;
    fadeTimer -= Engine::Time::DeltaTime();
    if (fadeTimer <= 0) {
        fadeDuration = fadeTimer = 0;
        alpha = fadeType == FadeType::fadeOut ? 1.0f : 0.0f;
        // A finished crossfade frees the screen capture and ends fully transparent whatever
        // fadeType says.
        if (isCrossfading || crossfadeTexture) {
            crossfadeTexture.reset();
            isCrossfading = false;
            alpha = 0;
        }
        return;
    }
    // Share of the fade completed: with 0.5 of 2 seconds left it is 0.75, used directly for a
    // fade-out and turned into 0.25 for a fade-in.
    float a = 1 - fadeTimer / fadeDuration;
    if (fadeType == FadeType::fadeIn)
        a = 1 - a;
    alpha = std::clamp(a, 0.0f, 1.0f);
}

void MainCamera::DrawCameraFade()
{
    Engine::Rect screen{0, 0, static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())};
    Engine::Color previous = Engine::Gui::GetColor();
    int previousDepth = Engine::Gui::GetDepth();
    // The loading cover ignores alpha and any running fade: it is drawn fully opaque until the
    // flag clears.
    if (hideSceneWhileLoading) {
        Engine::Gui::SetColor(Engine::Color{1, 1, 1, 1});
        Engine::Gui::SetDepth(drawDepth);
        if (Engine::Texture* t = ActualFadeTexture())
            Engine::Gui::DrawTexture(screen, t);
        else
            Engine::Gui::DrawRect(screen, Engine::Color{0, 0, 0, 1});
        Engine::Gui::SetColor(previous);
        Engine::Gui::SetDepth(previousDepth);
        return;
    }
    if (alpha <= 0) {
        // The one-off overlay is released only when no fade is running, because a fade whose
        // opacity is momentarily zero still needs it.
        if (tempFadeTexture && fadeTimer <= 0)
            tempFadeTexture.reset();
        return;
    }
    Engine::Gui::SetColor(Engine::Color{1, 1, 1, alpha});
    Engine::Gui::SetDepth(drawDepth);
    if (isCrossfading) {
        if (crossfadeTexture)
            Engine::Gui::DrawTexture(screen, crossfadeTexture.get());
        else
            VaskDebug::LogWarning("Cannot crossfade as the crossfade texture was not succesfully generated.");
    } else if (Engine::Texture* t = ActualFadeTexture()) {
        Engine::Gui::DrawTexture(screen, t);
    } else {
        // With no overlay assigned the fade is plain black, which is what a fade is expected to be.
        Engine::Gui::DrawRect(screen, Engine::Color{0, 0, 0, 1});
    }
    Engine::Gui::SetColor(previous);
    Engine::Gui::SetDepth(previousDepth);
}

// ---- Screen limits ----

Engine::Vec2 MainCamera::LimitVector(const Engine::Vec2& point, float xBorder, float yBorder)
{
    float w = static_cast<float>(Engine::Screen::Width());
    float h = static_cast<float>(Engine::Screen::Height());
    Engine::Vec2 p = point;
    // The tiny allowance keeps a bar of an exact whole number of pixels from losing one to rounding.
    float bx = std::floor(w * xBorder + 1e-3f);
    float by = std::floor(h * yBorder + 1e-3f);
    // Results land strictly inside the border. On a 1600 wide screen with xBorder 0.125, bx is
    // 200, so 150 becomes 201 and 1450 becomes 1399. With no border, 0 becomes 1.
    if (p.x <= bx)
        p.x = bx + 1;
    else if (p.x >= w - bx)
        p.x = w - bx - 1;
    if (p.y <= by)
        p.y = by + 1;
    else if (p.y >= h - by)
        p.y = h - by - 1;
    return p;
}

Engine::Vec2 MainCamera::LimitToAspect(const Engine::Vec2& position) const
{
    CursorManager* cursors = KickStarter::cursorManager();
    if (!cursors || !cursors->keepCursorWithinScreen)
        return position;
    if (borderWidth <= 0)
        return LimitVector(position, 0, 0);
    // Only the axis that has bars gets a border; the other is still held inside the screen edge.
    return borderOrientation == 0 ? LimitVector(position, 0, borderWidth) : LimitVector(position, borderWidth, 0);
}

bool MainCamera::IsPointInCamera(const Engine::Vec2&) const
{
    // Only a split view leaves parts of the screen outside the render camera, and there is none.
    return true;
}

Engine::Rect MainCamera::LimitMenuToAspect(const Engine::Rect& rect) const
{
    if (borderWidth <= 0)
        return rect;
    float w = static_cast<float>(Engine::Screen::Width());
    float h = static_cast<float>(Engine::Screen::Height());
    float minX = borderOrientation == 1 ? borderWidth * w : 0;
    float minY = borderOrientation == 0 ? borderWidth * h : 0;
    float maxX = w - minX;
    float maxY = h - minY;
    Engine::Rect r = rect;
    // Size is cut before position so that the upper bound of each clamp is not below its lower
    // one, which std::clamp requires. With 150 pixel bars on a height of 1200, a menu 1000 high
    // becomes 900 and sits at y = 150.
    r.width = std::min(r.width, maxX - minX);
    r.height = std::min(r.height, maxY - minY);
    r.x = std::clamp(r.x, minX, maxX - r.width);
    r.y = std::clamp(r.y, minY, maxY - r.height);
    return r;
}

Engine::Rect MainCamera::InterfaceArea() const
{
    const float w = static_cast<float>(Engine::Screen::Width());
    const float h = static_cast<float>(Engine::Screen::Height());
    // A screen without size would divide by zero, so the whole area is reported instead.
    if (w <= 0 || h <= 0)
        return Engine::Rect{0, 0, 1, 1};
    return Engine::Rect{aspectRatioOffsetCorrection.x / w, aspectRatioOffsetCorrection.y / h, aspectRatioScaleCorrection.x,
                        aspectRatioScaleCorrection.y};
}

// ---- Saves ----

void MainCamera::SaveData(PlayerData& record)
{
    // Settles the view first, so with a usable attached camera the pose recorded below contains
    // neither a half-finished blend nor shake jitter.
    SnapToAttached();
    record.gameCamera = 0;
    if (_Camera* attached = attachedCamera.Get()) {
        Engine::World& world = GetWorld();
        Engine::Scene* scene = attached->GetObject().GetScene();
        // A camera in another loaded scene is not recorded: gameCamera stays 0, and only a warning
        // is logged.
        if (scene && world.GetActiveScene() && scene != world.GetActiveScene())
            VaskDebug::LogWarning("Cannot save the active camera '" + attached->GetObject().name + "' as it is not in the active scene.");
        else
            record.gameCamera = ConstantID::Of(&attached->GetObject());
    }
    record.lastNavCamera = lastNavCamera ? ConstantID::Of(&lastNavCamera->GetObject()) : 0;
    record.lastNavCamera2 = lastNavCamera2 ? ConstantID::Of(&lastNavCamera2->GetObject()) : 0;
    if (IsShaking()) {
        // This is the intensity left at the time of saving, while shakeDuration is the full
        // length; LoadData starts a new shake from these two values.
        record.shakeIntensity = shakeIntensity;
        record.shakeDuration = shakeDuration;
        record.shakeEffect = static_cast<int>(shakeEffect);
    } else {
        record.shakeIntensity = 0;
        record.shakeDuration = 0;
        record.shakeEffect = 0;
        StopShaking();
    }
    Engine::Vec3 p = GetTransform().GetPosition();
    Engine::Vec3 e = GetTransform().GetEulerAngles();
    record.mainCameraLocX = p.x;
    record.mainCameraLocY = p.y;
    record.mainCameraLocZ = p.z;
    record.mainCameraRotX = e.x;
    record.mainCameraRotY = e.y;
    record.mainCameraRotZ = e.z;
    record.isSplitScreen = false;
}

void MainCamera::LoadData(const PlayerData& record)
{
    StopShaking();
    if (record.shakeIntensity > 0 && record.shakeDuration > 0)
        Shake(record.shakeIntensity, record.shakeDuration, static_cast<CameraShakeEffect>(record.shakeEffect));
    // If the saved camera is not found, the current attachment stays and the final snap uses that
    // one.
    if (_Camera* saved = ConstantID::FindComponent<_Camera>(record.gameCamera)) {
        saved->MoveCameraInstant();
        SetGameCamera(saved);
    }
    lastNavCamera = ConstantID::FindComponent<_Camera>(record.lastNavCamera);
    lastNavCamera2 = ConstantID::FindComponent<_Camera>(record.lastNavCamera2);
    ResetMoving();
    // The stored pose is what remains when no usable camera is attached; otherwise SnapToAttached
    // below replaces it with the attached camera's pose.
    GetTransform().SetPosition(Engine::Vec3{record.mainCameraLocX, record.mainCameraLocY, record.mainCameraLocZ});
    GetTransform().SetEulerAngles(Engine::Vec3{record.mainCameraRotX, record.mainCameraRotY, record.mainCameraRotZ});
    if (Engine::Camera* cam = GetCamera())
        cam->ResetProjectionMatrix();
    SnapToAttached();
}

// ---- Render camera ----

void MainCamera::Enable()
{
    if (Engine::Camera* cam = GetCamera())
        cam->SetEnabled(true);
}

void MainCamera::Disable()
{
    if (Engine::Camera* cam = GetCamera())
        cam->SetEnabled(false);
}

bool MainCamera::IsEnabled() const
{
    Engine::Camera* cam = GetCamera();
    return cam && cam->IsEnabled();
}

void MainCamera::SetCameraTag(const std::string& tag) { GetObject().tag = tag; }

} // namespace Vask
