#include "framework/interaction/Hotspot.h"

#include "engine/core/Object.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

namespace Vask {

void Hotspot::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}

void Hotspot::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

std::string Hotspot::GetName(int) const
{
    return hotspotName.empty() ? GetObject().name : hotspotName;
}

} // namespace Vask
