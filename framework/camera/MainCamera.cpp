#include "framework/camera/MainCamera.h"

#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/scenes/SceneSettings.h"

namespace Vask {

void MainCamera::PauseGame(bool canWait)
{
    if (isHidingSceneWhileLoading) {
        if (canWait)
            pauseOnceLoaded = true;
        return;
    }
    if (StateHandler* s = KickStarter::stateHandler())
        s->SetGameState(GameState::Paused);
    if (SceneSettings* settings = KickStarter::sceneSettings())
        settings->PauseGame();
}

} // namespace Vask
