#include "framework/interaction/Highlight.h"

#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

namespace Vask {

void Highlight::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}

void Highlight::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

} // namespace Vask
