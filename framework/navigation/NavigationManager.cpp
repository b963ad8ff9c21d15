/*
 * Picks and holds the scene's route engine. WantedEngineName turns the scene settings' navigation
 * method into a class name, and ResetEngine creates that class through the type registry, stores
 * it and resets it with the scene's navigation mesh. An unusable name leaves no engine, so users
 * of navigationEngine must expect null.
 */
#include "framework/navigation/NavigationManager.h"

#include "engine/core/Serialize.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/navigation/NavigationEngine.h"
#include "framework/scenes/SceneSettings.h"

namespace Vask {

NavigationManager::NavigationManager() = default;
NavigationManager::~NavigationManager() = default;

std::string NavigationManager::WantedEngineName()
{
    SceneSettings* settings = KickStarter::sceneSettings();
    if (!settings)
        return {};
    switch (settings->navigationMethod) {
    case Vask_NavigationMethod::EngineNavigation: return "NavigationEngine_EngineNavigation";
    case Vask_NavigationMethod::meshCollider: return "NavigationEngine_meshCollider";
    case Vask_NavigationMethod::PolygonCollider: return "NavigationEngine_PolygonCollider";
    case Vask_NavigationMethod::Custom: return settings->customNavigationClass;
    }
    return {};
}

void NavigationManager::OnAwake() { ResetEngine(); }

void NavigationManager::ResetEngine()
{
    // Without scene settings nothing is known about the wanted engine, so the present one stays.
    SceneSettings* settings = KickStarter::sceneSettings();
    if (!settings)
        return;
    std::string name = WantedEngineName();
    if (name.empty()) {
        VaskDebug::LogWarning("Could not initialise navigation - a custom script must be assigned if the Pathfinding method is set to Custom.");
        navigationEngine.reset();
        return;
    }
    // A substring match, so a type name that carries more than the bare class name still fits. A
    // fitting engine is kept as it is, without another OnReset.
    if (navigationEngine && navigationEngine->TypeName().find(name) != std::string_view::npos)
        return;
    std::unique_ptr<NavigationEngine> made = Engine::TypeRegistry::Instance().CreateAs<NavigationEngine>(name);
    if (!made) {
        VaskDebug::LogWarning("Could not initialise navigation - no navigation engine named '" + name + "' exists.");
        navigationEngine.reset();
        return;
    }
    // Stored before OnReset, so code that asks the manager for its engine during the reset finds
    // the new one.
    navigationEngine = std::move(made);
    navigationEngine->OnReset(settings->navMesh.Get());
}

bool NavigationManager::Is2D() const { return navigationEngine && navigationEngine->is2D; }

} // namespace Vask
