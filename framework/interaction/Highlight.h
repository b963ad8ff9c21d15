#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// Brightens a hotspot's renderers; updated by the state handler.
class Highlight : public Engine::Component {
    ENGINE_TYPE(Highlight)
public:
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    virtual void _Update() {}
};

} // namespace Vask
