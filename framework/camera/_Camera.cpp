#include "framework/camera/_Camera.h"

#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

namespace Vask {

#define VASK_REGISTER_WITH_STATE_HANDLER(Type)                     \
    void Type::OnEnable()                                          \
    {                                                              \
        if (StateHandler* s = KickStarter::stateHandler())         \
            s->Register(this);                                     \
    }                                                              \
    void Type::OnDisable()                                         \
    {                                                              \
        if (StateHandler* s = KickStarter::stateHandler())         \
            s->Unregister(this);                                   \
    }

VASK_REGISTER_WITH_STATE_HANDLER(_Camera)
VASK_REGISTER_WITH_STATE_HANDLER(BackgroundCamera)
VASK_REGISTER_WITH_STATE_HANDLER(Parallax2D)
VASK_REGISTER_WITH_STATE_HANDLER(LimitVisibility)

} // namespace Vask
