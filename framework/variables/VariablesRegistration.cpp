/*
 * Adds the three variable types to the engine's type registry on the first call; a static flag
 * makes each later call return without registering them again.
 */
#include "framework/variables/VariablesRegistration.h"

#include "engine/core/Serialize.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/VariablesManager.h"

namespace Vask {

void RegisterVariableTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& registry = Engine::TypeRegistry::Instance();
    registry.Register<RuntimeVariables>();
    registry.Register<LocalVariables>();
    registry.Register<VariablesManager>();
}

} // namespace Vask
