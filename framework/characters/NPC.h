#pragma once
#include "framework/characters/Char.h"

namespace Vask {

/// A character the player does not control.
class NPC : public Char {
    ENGINE_TYPE(NPC)
};

} // namespace Vask
