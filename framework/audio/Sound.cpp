#include "framework/audio/Sound.h"

#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

namespace Vask {

void Sound::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}

void Sound::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

} // namespace Vask
