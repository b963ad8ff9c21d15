#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// Runtime translation of texts (persistent engine).
class RuntimeLanguages : public Engine::Component {
    ENGINE_TYPE(RuntimeLanguages)
public:
    virtual void OnAwake() {}
};

} // namespace Vask
