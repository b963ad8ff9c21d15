#pragma once
#include "engine/core/Asset.h"

namespace Vask {

/// Menu definitions (manager asset).
class MenuManager : public Engine::Asset {
    ENGINE_TYPE(MenuManager)
};

} // namespace Vask
