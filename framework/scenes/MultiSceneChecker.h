#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Vask {

class KickStarter;

/// Runs the scene start-up when the game engine object wakes: the fixed wake order of the scene's components.
class MultiSceneChecker : public Engine::Component {
    ENGINE_TYPE(MultiSceneChecker)
public:
    void Awake() override;
    void Start() override;

private:
    bool IsInActiveScene() const;
    Engine::Ref<KickStarter> ownKickStarter;
};

} // namespace Vask
