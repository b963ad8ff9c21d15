#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// Where the player appears when a scene starts.
class PlayerStart : public Engine::Component {
    ENGINE_TYPE(PlayerStart)
};

} // namespace Vask
