#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// A path of nodes a character can follow.
class Paths : public Engine::Component {
    ENGINE_TYPE(Paths)
};

} // namespace Vask
