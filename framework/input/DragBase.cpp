/*
 * Registers draggable objects and arrow prompts with the StateHandler while they are enabled.
 * Start also calls OnEnable, so Register can run more than once for one object; without a
 * StateHandler nothing happens.
 */
#include "framework/input/DragBase.h"

#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

namespace Vask {

void DragBase::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}
void DragBase::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}
void ArrowPrompt::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}
void ArrowPrompt::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

} // namespace Vask
