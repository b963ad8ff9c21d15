#include "framework/scenes/SceneChanger.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/characters/Player.h"

namespace Vask {

void SceneChanger::SetPlayerOnTransition(Player* p)
{
    playerOnTransition = p;
}

void SceneChanger::DestroyOldPlayer()
{
    if (Player* p = playerOnTransition.Get())
        GetWorld().DestroyImmediate(&p->GetObject());
    playerOnTransition.Reset();
}

void SceneChanger::ScheduleForDeletion(Engine::Object* object)
{
    if (object)
        GetWorld().Destroy(object);
}

} // namespace Vask
