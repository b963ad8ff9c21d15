#pragma once
#include "engine/core/Asset.h"

#include <string>

namespace Vask {

/// Scene organisation (manager asset).
class SceneManager : public Engine::Asset {
    ENGINE_TYPE(SceneManager)
};

/// A scene by build number and name.
class SceneInfo {
public:
    int number = -1;
    std::string name;
};

} // namespace Vask
