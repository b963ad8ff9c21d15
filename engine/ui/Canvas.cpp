/*
 * Answers where a canvas stands among nested ones, which sorting order applies to it, and how
 * points map between screen and world. The nesting questions walk the parent chain on each call,
 * so reparenting needs no update here; both conversions use the camera from GetCamera.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/render/Camera.h"

namespace Engine::UI {

void Canvas::VisitFields(FieldVisitor& v)
{
    Component::VisitFields(v);
    v.Field("renderMode", renderMode);
    v.Field("worldCamera", worldCamera);
    v.Field("planeDistance", planeDistance);
    v.Field("sortingOrder", sortingOrder);
    v.Field("overrideSorting", overrideSorting);
    v.Field("scaleFactor", scaleFactor);
    v.Field("fitSafeArea", fitSafeArea);
}

bool Canvas::IsRootCanvas() const
{
    for (Object* p = GetObject().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>())
            return false;
    return true;
}

Canvas* Canvas::RootCanvas()
{
    Canvas* root = this;
    // Does not stop at the first canvas: the last one found is the outermost.
    for (Object* p = GetObject().Parent(); p; p = p->Parent())
        if (Canvas* c = p->GetComponent<Canvas>())
            root = c;
    return root;
}

int Canvas::EffectiveSortingOrder() const
{
    if (overrideSorting || IsRootCanvas())
        return sortingOrder;
    // Asks the nearest canvas above, which may pass the question further up. With orders 5, 2 and
    // 7 from the root down and no overrides, the innermost gets 5.
    for (Object* p = GetObject().Parent(); p; p = p->Parent())
        if (Canvas* c = p->GetComponent<Canvas>())
            return c->EffectiveSortingOrder();
    return sortingOrder;
}

Camera* Canvas::GetCamera() const
{
    if (Object* o = worldCamera.Get())
        if (Camera* c = o->GetComponent<Camera>())
            return c;
    return Camera::Main();
}

Vec2 Canvas::WorldToScreen(const Vec3& world) const
{
    Camera* cam = GetCamera();
    if (!cam)
        return Vec2{world.x, world.y};
    Vec3 s = cam->WorldToScreenPoint(world);
    return Vec2{s.x, s.y};
}

Vec3 Canvas::ScreenToWorld(const Vec2& screen, const Vec3& planePoint) const
{
    Camera* cam = GetCamera();
    // Without a camera, screen and world coordinates coincide, and z comes from planePoint.
    if (!cam)
        return Vec3{screen.x, screen.y, planePoint.z};
    // Distance along the view axis from the camera to the canvas plane.
    float depth = cam->WorldToScreenPoint(planePoint).z;
    Vec3 w = cam->ScreenToWorldPoint(Vec3{screen.x, screen.y, depth});
    return w;
}

} // namespace Engine::UI
