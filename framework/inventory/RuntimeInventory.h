#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// The player's carried items (persistent engine).
class RuntimeInventory : public Engine::Component {
    ENGINE_TYPE(RuntimeInventory)
public:
    virtual void OnStart() {}
    /// Clears the selected item.
    virtual void SetNull() {}
    virtual void RemoveRecipes() {}
    /// Drops every carried item.
    virtual void RemoveAll() {}
};

} // namespace Vask
