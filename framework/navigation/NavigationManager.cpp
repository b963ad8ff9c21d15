#include "framework/navigation/NavigationManager.h"

#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

namespace Vask {

void NavMeshBase::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}
void NavMeshBase::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

} // namespace Vask
