#include "game/GameTypes.h"

#include "engine/core/Serialize.h"
#include "framework/actions/Action.h"
#include "game/actions/GameActions.h"
#include "game/actions/TextPopupAnimation.h"
#include "game/minigames/MinigameTypes.h"
#include "game/shell/CustomGameController.h"
#include "game/shell/CustomText.h"
#include "game/shell/DisclaimerUI.h"
#include "game/shell/InGameUI.h"
#include "game/shell/InitialLoading.h"

void RegisterGameTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = Engine::TypeRegistry::Instance();
    r.Register<InitialLoading>();
    r.Register<DisclaimerUI>();
    r.Register<CustomGameController>();
    r.Register<InGameUI>();
    r.Register<CustomText>();
    Vask::RegisterAction<TextPopupAnimation>();
    RegisterMinigameTypes();
    RegisterGameActions();
}
