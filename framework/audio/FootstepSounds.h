#pragma once
// The clips a character's steps play, walking and running.
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Vask {

class FootstepSounds : public Engine::Component {
    ENGINE_TYPE(FootstepSounds)
public:
    std::vector<std::shared_ptr<Engine::AudioClip>> footstepSounds;
    std::vector<std::shared_ptr<Engine::AudioClip>> runSounds;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
