/*
 * Adds the minigame component classes to the engine's shared type registry. Each Register call
 * needs the complete class, hence the row of headers; a further component needs both its include
 * and its own line here.
 */
#include "game/minigames/MinigameTypes.h"

#include "engine/core/Serialize.h"
#include "game/minigames/MovementBlock.h"
#include "game/minigames/ProximityVolume.h"
#include "game/minigames/ReedEscape.h"
#include "game/minigames/Rope.h"
#include "game/minigames/SchoolGroundGuard.h"
#include "game/minigames/SchoolOffice.h"
#include "game/minigames/SkippingGameController.h"
#include "game/minigames/SkippingPopupText.h"
#include "game/minigames/Soldier_Reeds.h"

void RegisterMinigameTypes()
{
    auto& r = Engine::TypeRegistry::Instance();
    r.Register<SkippingGameController>();
    r.Register<Rope>();
    r.Register<SkippingPopupText>();
    r.Register<ReedEscape>();
    r.Register<Soldier_Reeds>();
    r.Register<SchoolGroundGuard>();
    r.Register<SchoolOffice>();
    r.Register<MovementBlock>();
    r.Register<ProximityVolume>();
}
