/*
 * Adds the navigation manager, meshes and route engines to the type registry.
 * NavigationManager::ResetEngine creates its engine from that registry by class name, so this has
 * to run before the first engine is made.
 */
#include "framework/navigation/NavigationTypes.h"

#include "engine/core/Serialize.h"
#include "framework/navigation/NavigationEngine.h"
#include "framework/navigation/NavigationEngine_PolygonCollider.h"
#include "framework/navigation/NavigationEngine_TriangleMesh.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/navigation/NavigationMesh.h"

namespace Vask {

void RegisterNavigationTypes()
{
    auto& r = Engine::TypeRegistry::Instance();
    r.Register<NavigationManager>();
    r.Register<NavMeshBase>();
    r.Register<NavigationMesh>();
    r.Register<NavigationEngine>();
    r.Register<NavigationEngine_PolygonCollider>();
    r.Register<NavigationEngine_TriangleMesh>();
    r.Register<NavigationEngine_meshCollider>();
    r.Register<NavigationEngine_EngineNavigation>();
}

} // namespace Vask
