#pragma once
#include "engine/core/Asset.h"
#include "framework/scenes/SceneInfo.h"

#include <string>

namespace Vask {

/// Scene organisation (manager asset).
class SceneManager : public Engine::Asset {
    ENGINE_TYPE(SceneManager)
};

} // namespace Vask
