#include "framework/input/PlayerInput.h"

#include "engine/core/Time.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

namespace Vask {

void PlayerInput::SetTimeScale(float scale)
{
    if (scale <= 0)
        return;
    timeScale = scale;
    StateHandler* s = KickStarter::stateHandler();
    if (!s || s->gameState() != GameState::Paused)
        Engine::Time::SetTimeScale(scale);
}

} // namespace Vask
