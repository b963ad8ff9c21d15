/*
 * Puts both tint map component types into the registry instance that the whole engine shares.
 */
#include "framework/characters/Animation2DTypes.h"

#include "engine/core/Serialize.h"
#include "framework/characters/TintMap.h"

namespace Vask {

void RegisterCharactersTypes()
{
    auto& r = Engine::TypeRegistry::Instance();
    r.Register<TintMap>();
    r.Register<FollowTintMap>();
}

} // namespace Vask
