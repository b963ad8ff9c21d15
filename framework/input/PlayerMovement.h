#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// Point-and-click movement of the player (per scene).
class PlayerMovement : public Engine::Component {
    ENGINE_TYPE(PlayerMovement)
public:
    virtual void OnStart() {}
    virtual void UpdatePlayerMovement() {}
    virtual void UpdateFPCamera() {}
    virtual void AssignFPCamera() {}
};

} // namespace Vask
