#include "game/minigames/MinigameTypes.h"

#include "engine/core/Serialize.h"
#include "game/minigames/Rope.h"
#include "game/minigames/SkippingGameController.h"
#include "game/minigames/SkippingPopupText.h"

void RegisterMinigameTypes()
{
    auto& r = Engine::TypeRegistry::Instance();
    r.Register<SkippingGameController>();
    r.Register<Rope>();
    r.Register<SkippingPopupText>();
}
