#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// Quick-time events (per scene).
class PlayerQTE : public Engine::Component {
    ENGINE_TYPE(PlayerQTE)
public:
    virtual void OnAwake() {}
    virtual void UpdateQTE() {}
};

} // namespace Vask
