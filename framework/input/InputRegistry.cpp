/*
 * Adds ClickMarker to the engine's type registry when RegisterInputTypes is called.
 */
#include "framework/input/InputRegistry.h"

#include "engine/core/Serialize.h"
#include "framework/input/ClickMarker.h"

namespace Vask {

void RegisterInputTypes()
{
    auto& r = Engine::TypeRegistry::Instance();
    r.Register<ClickMarker>();
}

} // namespace Vask
