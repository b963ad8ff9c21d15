#include "framework/dialogue/Conversation.h"

#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/input/PlayerInput.h"

namespace Vask {

void Conversation::Interact()
{
    ++timesOpened;
    if (PlayerInput* input = KickStarter::playerInput())
        input->activeConversation = this;
    if (StateHandler* s = KickStarter::stateHandler())
        s->SetGameState(GameState::DialogOptions);
    if (EventManager* e = KickStarter::eventManager())
        e->Call_OnStartConversation(this);
}

} // namespace Vask
