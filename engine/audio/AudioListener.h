#pragma once
#include "engine/core/Component.h"

namespace Engine {

/// Marks where sound is heard (on the main camera). Stored only: the game's sound is flat 2D, so the
/// listener's position changes nothing; the overall volume is AudioSystem::SetVolume.
class AudioListener : public Component {
    ENGINE_TYPE(AudioListener)
};

} // namespace Engine
