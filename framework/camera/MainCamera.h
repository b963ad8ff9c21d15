#pragma once
// The main camera that follows the active game camera.
#include "engine/core/Component.h"

namespace Vask {

class MainCamera : public Engine::Component {
    ENGINE_TYPE(MainCamera)
public:
    /// Hides the scene while loading; a pause asked with canWait then waits for loading to end.
    bool isHidingSceneWhileLoading = false;

    virtual void OnAwake(bool hideWhileLoading) {}
    virtual void OnStart() {}
    virtual void _LateUpdate() {}
    /// Sets Paused and pauses the scene (deferred while the scene is hidden for loading when canWait).
    virtual void PauseGame(bool canWait = false);
    virtual void CancelPauseGame() { pauseOnceLoaded = false; }
    virtual void SetFirstPerson() {}
    virtual void DrawCameraFade() {}
    virtual void DrawBorders() {}
    /// Hides the scene at once (black).
    virtual void HideScene() { sceneHidden = true; }
    bool IsSceneHidden() const { return sceneHidden; }
    bool IsPauseOnceLoadedPending() const { return pauseOnceLoaded; }

protected:
    bool pauseOnceLoaded = false;
    bool sceneHidden = false;
};

} // namespace Vask
