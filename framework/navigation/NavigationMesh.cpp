/*
 * Holds a walkable area's colliders, holes and evasion settings, and passes changes to the scene's
 * engine. Start, AddHole and RemoveHole all end in ResetHoles, which hands this mesh to the engine
 * that NavigationManager holds. Without a manager or engine those calls still change the hole list
 * but apply nothing.
 */
#include "framework/navigation/NavigationMesh.h"

#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "engine/physics/ShapeColliders2D.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/VaskDebug.h"
#include "framework/navigation/NavigationEngine.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/scenes/SceneSettings.h"

#include <algorithm>

namespace Vask {

namespace {
NavigationEngine* SceneEngine()
{
    NavigationManager* manager = KickStarter::navigationManager();
    return manager ? manager->navigationEngine.get() : nullptr;
}

// Compares the exact type name, so a component registered under another name does not count.
// Destroyed components are passed over.
bool HasRememberComponent(const Engine::Object& object)
{
    for (auto& c : object.Components())
        if (!c->IsDestroyed() && c->TypeName() == "RememberNavMesh2D")
            return true;
    return false;
}
} // namespace

void NavigationMesh::VisitFields(Engine::FieldVisitor& v)
{
    NavMeshBase::VisitFields(v);
    v.Field("polygonColliderHoles", polygonColliderHoles);
    v.Field("characterEvasion", characterEvasion);
    v.Field("characterEvasionPoints", characterEvasionPoints);
    v.Field("characterEvasionYScale", characterEvasionYScale);
    v.Field("accuracy", accuracy);
    v.Field("showInEditor", showInEditor);
    v.Field("gizmoColour", gizmoColour);
}

void NavigationMesh::Start()
{
    NavMeshBase::Start();
    SceneSettings* settings = KickStarter::sceneSettings();
    // Only the mesh the settings name as current resets the engine; any other mesh stops here.
    if (!settings || settings->navMesh.Get() != this)
        return;
    // The scene's navigation method may have changed since the scene woke (an overlay, a script): the engine
    // follows it before the first route.
    if (NavigationManager* manager = KickStarter::navigationManager())
        manager->ResetEngine();
    ResetHoles();
}

// The component lookup runs once, so colliders added to the object later are not seen. The
// returned list is scratch storage that the next call refills: don't keep the reference across
// calls.
const std::vector<Engine::PolygonCollider2D*>& NavigationMesh::PolygonColliders()
{
    if (!polygonsFetched) {
        polygonsFetched = true;
        for (Engine::PolygonCollider2D* p : GetObject().GetComponents<Engine::PolygonCollider2D>())
            cachedPolygons.emplace_back(p);
    }
    // Destroyed colliders drop out rather than leaving null entries.
    polygonScratch.clear();
    for (auto& r : cachedPolygons)
        if (Engine::PolygonCollider2D* p = r.Get())
            polygonScratch.push_back(p);
    return polygonScratch;
}

void NavigationMesh::TurnOn()
{
    if (NavigationEngine* engine = SceneEngine())
        engine->TurnOn(this);
}

void NavigationMesh::TurnOff()
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (!settings)
        return;
    int layer = Engine::LayerMask::NameToLayer(settings->deactivatedLayer);
    // A negative index means the layer is not defined; the object then stays on its present layer.
    if (layer < 0) {
        VaskDebug::LogWarning("No '" + settings->deactivatedLayer + "' layer exists - please define one in the Tags Manager.", &GetObject());
        return;
    }
    GetObject().layer = layer;
}

void NavigationMesh::AddHole(Engine::PolygonCollider2D* newHole)
{
    if (!newHole)
        return;
    // A collider listed twice would be passed on as two holes, so a repeat returns before anything
    // is reset.
    for (auto& h : polygonColliderHoles)
        if (h.Get() == newHole)
            return;
    polygonColliderHoles.emplace_back(newHole);
    ResetHoles();
    if (!HasRememberComponent(GetObject()))
        VaskDebug::LogWarning("Changes to " + GetObject().name + "'s holes will not be saved because it has no RememberNavMesh2D script",
                              &GetObject());
}

void NavigationMesh::RemoveHole(Engine::PolygonCollider2D* oldHole)
{
    // The null check matters: a destroyed collider's entry also yields null, so a null argument
    // would otherwise match and erase it.
    auto it = std::find_if(polygonColliderHoles.begin(), polygonColliderHoles.end(),
                           [oldHole](auto& h) { return oldHole && h.Get() == oldHole; });
    if (it == polygonColliderHoles.end())
        return;
    polygonColliderHoles.erase(it);
    ResetHoles();
}

void NavigationMesh::ResetHoles()
{
    if (NavigationEngine* engine = SceneEngine())
        engine->ResetHoles(this);
}

} // namespace Vask
