#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// The pointer's icon and the click marker (per scene).
class PlayerCursor : public Engine::Component {
    ENGINE_TYPE(PlayerCursor)
public:
    virtual void UpdateCursor() {}
    /// Software cursor drawing in the GUI pass.
    virtual void DrawCursor() {}
};

} // namespace Vask
