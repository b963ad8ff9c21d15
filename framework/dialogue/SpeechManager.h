#pragma once
#include "engine/core/Asset.h"

namespace Vask {

/// Speech settings and lines (manager asset).
class SpeechManager : public Engine::Asset {
    ENGINE_TYPE(SpeechManager)
};

} // namespace Vask
