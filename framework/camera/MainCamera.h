#pragma once
// The one real camera of a scene. Framing comes from game cameras; this component copies the attached one
// (blending during a timed change), shakes, owns the screen fades and crossfades, and the pause that waits
// for the scene to show after loading.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "framework/camera/FadeType.h"
#include "framework/camera/GameCameraData.h"
#include "framework/camera/MoveMethod.h"

#include <memory>

namespace Engine {
class Camera;
class Texture;
}

namespace Vask {

class _Camera;
struct PlayerData;

enum class MainCameraMode { NormalSnap = 0, NormalTransition = 1 };
enum class CameraShakeEffect { Translate = 0, Rotate = 1, TranslateAndRotate = 2 };

class MainCamera : public Engine::Component {
    ENGINE_TYPE(MainCamera)
public:
    /// The overlay used for fades and borders; none draws a black fill.
    std::shared_ptr<Engine::Texture> fadeTexture;
    /// A one-off overlay for the current fade.
    std::shared_ptr<Engine::Texture> tempFadeTexture;
    Engine::Ref<_Camera> attachedCamera;
    /// The last two gameplay cameras.
    Engine::Ref<_Camera> lastNavCamera;
    Engine::Ref<_Camera> lastNavCamera2;
    /// The camera being blended from during a timed change.
    Engine::Ref<_Camera> transitionFromCamera;
    MainCameraMode mainCameraMode = MainCameraMode::NormalSnap;
    bool isCrossfading = false;
    /// Screen capture shown while crossfading.
    std::shared_ptr<Engine::Texture> crossfadeTexture;
    Engine::Vec2 perspectiveOffset{0, 0};
    /// Seconds of the running fade and seconds left of it.
    float fadeDuration = 0;
    float fadeTimer = 0;
    /// GUI depth of the overlay (larger draws first; the cursor stays above at lower depths).
    int drawDepth = -1000;
    /// Opacity of the overlay, 0..1.
    float alpha = 0;
    FadeType fadeType = FadeType::fadeIn;
    /// The scene is covered while it finishes loading.
    bool hideSceneWhileLoading = false;
    GameCameraData currentFrameCameraData;
    MoveMethod moveMethod = MoveMethod::Linear;
    float transitionDuration = 0;
    float transitionTimer = 0;
    Engine::Curve timeCurve;
    Engine::Ref<_Camera> previousAttachedCamera;
    GameCameraData oldCameraData;
    bool retainPreviousSpeed = false;
    double shakeStartTime = 0;
    float shakeDuration = 0;
    float shakeStartIntensity = 0;
    CameraShakeEffect shakeEffect = CameraShakeEffect::TranslateAndRotate;
    float shakeIntensity = 0;
    Engine::Vec3 shakePosition{0, 0, 0};
    Engine::Vec3 shakeRotation{0, 0, 0};
    float focalDistance = 10;
    /// The render camera on this object.
    Engine::Ref<Engine::Camera> ownCamera;

    void Awake() override;
    /// Wake-up from the state handler: tags the object and records whether the scene is hidden while loading.
    virtual void OnAwake(bool hideWhileLoading);
    /// Picks the overlay (and a transition picture left by the previous scene) and starts showing the scene.
    virtual void OnStart();
    /// Stores a given fade texture.
    void Initialise(std::shared_ptr<Engine::Texture> texture);
    /// The late pass: fade, follow the attached camera, shake.
    virtual void _LateUpdate();
    /// Sets Paused and pauses the scene (deferred until the scene shows when hidden and canWait).
    virtual void PauseGame(bool canWait = false);
    virtual void CancelPauseGame();
    virtual void SetFirstPerson() {}
    virtual void DrawCameraFade();
    /// Draws the overlay into both letterbox bars.
    virtual void DrawBorders();
    /// Covers the scene and shows it again after a short wait.
    virtual void HideScene();
    bool IsSceneHidden() const { return hideSceneWhileLoading; }
    bool IsPauseOnceLoadedPending() const { return pauseOnceLoaded; }

    // ---- Game cameras ----
    /// Attaches to a game camera, at once (time 0 or less) or by a timed blend.
    void SetGameCamera(_Camera* newCamera, float transitionTime = 0, MoveMethod method = MoveMethod::Linear, const Engine::Curve* curve = nullptr,
                       bool retainSpeed = false);
    /// Starts a blend from the present view to the attached camera.
    void SmoothChange(float duration, MoveMethod method, const Engine::Curve* curve = nullptr);
    /// Ends any blend and copies the attached camera at once.
    void SnapToAttached();
    /// Captures the screen at the end of this frame, switches at once and fades the capture out.
    void Crossfade(float duration, _Camera* linkedCamera);
    void StopCrossfade();
    /// The gameplay camera to return to (none, with a warning, when there was none).
    _Camera* GetLastGameplayCamera() const;
    Engine::Vec2 GetPerspectiveOffset() const { return perspectiveOffset; }
    float GetFocalDistance() const { return focalDistance; }
    bool IsOrthographic() const;
    Engine::Vec3 ForwardVector() const;
    Engine::Vec3 RightVector() const;
    Engine::Vec3 PositionRelativeToCamera(const Engine::Vec3& worldPosition) const;
    /// The render camera on this object.
    Engine::Camera* GetCamera() const;
    /// Copies a snapshot onto the render camera and this object.
    void ApplyCameraData(const GameCameraData& data);

    // ---- Shake ----
    /// Shakes with a linearly falling intensity; no intensity or no duration stops shaking.
    void Shake(float intensity, float duration, CameraShakeEffect effect = CameraShakeEffect::TranslateAndRotate);
    bool IsShaking() const { return shakeIntensity > 0; }
    void StopShaking();

    // ---- Fades ----
    /// Fades the overlay in to fully covered over `duration` seconds (0: at once). Without force a partial
    /// fade continues from the present opacity.
    void FadeOut(float duration, bool forceCompleteTransition = true);
    void FadeOut(float duration, std::shared_ptr<Engine::Texture> overlay, bool forceCompleteTransition);
    /// Fades the overlay away over `duration` seconds (0: at once).
    void FadeIn(float duration, bool forceCompleteTransition = true);
    /// Ends a running fade at once at its end opacity.
    void CompleteFade();
    /// A fade-in with opacity above 0, or a fade-out below 1.
    bool isFading() const;
    void SetFadeTexture(std::shared_ptr<Engine::Texture> texture);
    void ReleaseFadeTexture() { tempFadeTexture.reset(); }
    /// Re-chooses the overlay in use (nothing to store: it is derived on demand).
    void AssignFadeTexture() {}
    /// Advances the running fade by the frame time.
    void UpdateCameraFade();
    /// The overlay in use: the one-off overlay, else the fade texture.
    Engine::Texture* ActualFadeTexture() const;
    /// Copies the screen at the end of this frame, hands it to the scene changer and covers the screen with it.
    void _ExitSceneWithOverlay();

    // ---- Screen limits ----
    /// Keeps a pointer position inside the screen by whole pixels (xBorder, yBorder: fractions kept clear).
    static Engine::Vec2 LimitVector(const Engine::Vec2& point, float xBorder, float yBorder);
    Engine::Vec2 LimitToAspect(const Engine::Vec2& position) const;
    bool IsPointInCamera(const Engine::Vec2& point) const;
    /// Moves a menu rectangle (pixels) inside the area between the bars.
    Engine::Rect LimitMenuToAspect(const Engine::Rect& rect) const;
    /// The part of the screen the interface shows in, 0..1 from the bottom left: between the bars while they
    /// are shown, else the whole screen (the interface correction as a rectangle).
    Engine::Rect InterfaceArea() const;
    /// Measures the screen against the wanted aspect ratio: bars, viewport, interface correction. True when bars are shown.
    bool SetAspectRatio();
    /// Black backdrop camera behind everything while bars are shown.
    Engine::Ref<Engine::Camera> borderCam;
    /// Fraction of the screen taken by each bar.
    float borderWidth = 0;
    /// 0: bars top and bottom, 1: bars left and right.
    int borderOrientation = 0;
    Engine::Rect borderRect1{0, 0, 0, 0};
    Engine::Rect borderRect2{0, 0, 0, 0};
    /// Interface position correction: position × scale + offset.
    Engine::Vec2 aspectRatioScaleCorrection{1, 1};
    Engine::Vec2 aspectRatioOffsetCorrection{0, 0};

    // ---- Saves ----
    /// Camera fields of the player record.
    void SaveData(PlayerData& record);
    void LoadData(const PlayerData& record);

    // ---- Render camera ----
    void Enable();
    void Disable();
    bool IsEnabled() const;
    void SetCameraTag(const std::string& tag);

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    bool pauseOnceLoaded = false;

private:
    void UpdateCameraTransition();
    void UpdateShake();
    void ResetMoving();
    Engine::Routine ShowSceneRoutine();
    Engine::Routine PauseWhenLoadedRoutine();
    Engine::Routine CrossfadeRoutine(float duration, Engine::Ref<_Camera> camera);
    Engine::Routine ExitWithOverlayRoutine();
    /// The shake offset applied last frame, taken back when no game camera resets the pose.
    Engine::Vec3 appliedShakePosition{0, 0, 0};
    Engine::Vec3 appliedShakeRotation{0, 0, 0};
};

} // namespace Vask
