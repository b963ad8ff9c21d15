/*
 * Enrols a walkable mesh with the state handler while it is enabled, and switches the renderer on
 * its object on or off if there is one.
 */
#include "framework/navigation/NavMeshBase.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

namespace Vask {

void NavMeshBase::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("disableRenderer", disableRenderer);
    v.Field("ignoreCollisions", ignoreCollisions);
}

void NavMeshBase::Awake()
{
    if (disableRenderer)
        Hide();
}

void NavMeshBase::OnEnable()
{
    // Start calls OnEnable too, so Register can be reached twice for one mesh. Without a state
    // handler the mesh simply stays unregistered.
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
    IgnoreNavMeshCollisions();
}

void NavMeshBase::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

Engine::RendererComponent* NavMeshBase::Renderer() const { return GetObject().GetComponent<Engine::RendererComponent>(); }

void NavMeshBase::Hide()
{
    if (Engine::RendererComponent* r = Renderer())
        r->SetEnabled(false);
}

void NavMeshBase::Show()
{
    if (Engine::RendererComponent* r = Renderer())
        r->SetEnabled(true);
}

} // namespace Vask
