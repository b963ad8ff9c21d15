#pragma once
// A trigger region the player must stand in before a hotspot that names it can be used.
#include "engine/core/Component.h"

namespace Vask {

class InteractiveBoundary : public Engine::Component {
    ENGINE_TYPE(InteractiveBoundary)
public:
    /// True while the current player is inside the trigger.
    bool PlayerIsPresent() const { return playerIsPresent; }

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerStay2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

private:
    bool playerIsPresent = false;
};

} // namespace Vask
