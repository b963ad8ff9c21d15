#include "framework/characters/SortingMap.h"

#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

namespace Vask {

void SortingMap::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}
void SortingMap::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}
void FollowSortingMap::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}
void FollowSortingMap::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

} // namespace Vask
