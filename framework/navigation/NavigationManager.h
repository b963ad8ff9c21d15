#pragma once
// Owns the scene's navigation engine, chosen by the scene's navigation method.
#include "engine/core/Component.h"
#include "framework/navigation/NavMeshBase.h"

#include <memory>
#include <string>

namespace Vask {

class NavigationEngine;

/// The scene's pathfinding (per scene).
class NavigationManager : public Engine::Component {
    ENGINE_TYPE(NavigationManager)
public:
    NavigationManager();
    ~NavigationManager() override;

    /// The scene's route finder; null when none could be made.
    std::shared_ptr<NavigationEngine> navigationEngine;

    /// Called by the spine once the scene's objects are awake, which is when the manager is created for use.
    virtual void OnAwake();
    /// Makes the engine the scene's navigation method names, keeping the current one when it already fits.
    void ResetEngine();
    /// Whether the engine works in 2D (false without an engine).
    bool Is2D() const;
    /// The engine class name the scene asks for ("" when Custom names none).
    static std::string WantedEngineName();
};

} // namespace Vask
