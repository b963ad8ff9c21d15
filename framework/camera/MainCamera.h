#pragma once
// The one real camera of a scene. Framing comes from game cameras; this component owns the screen fades,
// the pause that waits for loading, and (later) transitions, shake and borders.
#include "engine/core/Component.h"
#include "framework/camera/FadeType.h"

#include <memory>

namespace Engine {
class Texture;
}

namespace Vask {

class MainCamera : public Engine::Component {
    ENGINE_TYPE(MainCamera)
public:
    /// The overlay used for fades and borders; none draws a black fill.
    std::shared_ptr<Engine::Texture> fadeTexture;
    /// A one-off overlay for the current fade.
    std::shared_ptr<Engine::Texture> tempFadeTexture;
    /// Seconds of the running fade and seconds left of it.
    float fadeDuration = 0;
    float fadeTimer = 0;
    /// GUI depth of the overlay (larger draws first; the cursor stays above at lower depths).
    int drawDepth = -1000;
    /// Opacity of the overlay, 0..1.
    float alpha = 0;
    FadeType fadeType = FadeType::fadeIn;
    /// Hides the scene while loading; a pause asked with canWait then waits for loading to end.
    bool isHidingSceneWhileLoading = false;

    virtual void OnAwake(bool hideWhileLoading) { isHidingSceneWhileLoading = hideWhileLoading && isHidingSceneWhileLoading; }
    virtual void OnStart() {}
    /// The late pass: advances the fade first.
    virtual void _LateUpdate() { UpdateCameraFade(); }
    /// Sets Paused and pauses the scene (deferred while the scene is hidden for loading when canWait).
    virtual void PauseGame(bool canWait = false);
    virtual void CancelPauseGame() { pauseOnceLoaded = false; }
    virtual void SetFirstPerson() {}
    virtual void DrawCameraFade();
    virtual void DrawBorders() {}
    /// Hides the scene at once (black).
    virtual void HideScene() { sceneHidden = true; }
    bool IsSceneHidden() const { return sceneHidden; }
    bool IsPauseOnceLoadedPending() const { return pauseOnceLoaded; }

    /// Fades the overlay in to fully covered over `duration` seconds (0: at once). Without force a partial
    /// fade continues from the present opacity.
    void FadeOut(float duration, bool forceCompleteTransition = true);
    void FadeOut(float duration, std::shared_ptr<Engine::Texture> overlay, bool forceCompleteTransition);
    /// Fades the overlay away over `duration` seconds (0: at once).
    void FadeIn(float duration, bool forceCompleteTransition = true);
    /// A fade-in with opacity above 0, or a fade-out below 1.
    bool isFading() const;
    void SetFadeTexture(std::shared_ptr<Engine::Texture> texture);
    void ReleaseFadeTexture() { tempFadeTexture.reset(); }
    /// Advances the running fade by the frame time.
    void UpdateCameraFade();
    /// The overlay in use: the one-off overlay, else the fade texture.
    Engine::Texture* ActualFadeTexture() const;

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    bool pauseOnceLoaded = false;
    bool sceneHidden = false;
};

} // namespace Vask
