/*
 * Converts points between world, viewport and screen space for a camera, finds the active cameras,
 * and registers the render component types. A world point goes through ToLocal into the camera's
 * axes, through LocalToViewport into viewport fractions, then through PixelRect into pixels; the
 * reverse path undoes those steps with ViewportToWorldPoint and FromLocal. Both directions must
 * apply the same aspect, field of view and lens shift, so a change to one projection formula needs
 * its counterpart in the other. Screen size and pose are read at call time, except through a
 * ScreenMapping, which holds a snapshot of them.
 */
#include "engine/render/Camera.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float DegToRad = 3.14159265358979323846f / 180.0f;

float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

} // namespace

// The base class's fields go first. The strings are what visitors see, so renaming a member does
// not require changing its string, and changing a string alters the field's name for them.
void Camera::VisitFields(FieldVisitor& v)
{
    Component::VisitFields(v);
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("rect", rect);
    v.Field("depth", depth);
    v.Field("backgroundColor", backgroundColor);
    v.Field("clearFlags", clearFlags);
    v.Field("cullingMask", cullingMask);
    v.Field("transparencySortMode", transparencySortMode);
    v.Field("lensShift", lensShift);
    v.Field("usePhysicalProperties", usePhysicalProperties);
    v.Field("sensorSize", sensorSize);
}

// Searches the world's cameras on each call and keeps no cached pointer, so a change of tag or
// enabled state takes effect at once.
Camera* Camera::Main()
{
    World* world = World::Current();
    if (!world)
        return nullptr;
    for (Camera* c : world->FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled() && c->GetObject().tag == "MainCamera")
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras()
{
    std::vector<Camera*> out;
    World* world = World::Current();
    if (!world)
        return out;
    for (Camera* c : world->FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled())
            out.push_back(c);
    // The sort must be stable: cameras of equal depth keep the order in which the world listed
    // them.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::PixelRect() const
{
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // Both edges are clamped, not the width, so the part off the screen is cut away. With x =
    // -0.25 and width = 1 the edges become 0 and 0.75, which is 1440 pixels on a 1920-pixel
    // screen.
    const float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
    const float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
    return Rect{x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::PixelWidth() const
{
    return static_cast<int>(std::lround(PixelRect().width));
}

int Camera::PixelHeight() const
{
    return static_cast<int>(std::lround(PixelRect().height));
}

float Camera::Aspect() const
{
    const Rect r = PixelRect();
    // A viewport without height gets aspect 1, which avoids a division by zero here and in the
    // projections that use it.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// The position is subtracted first, so what remains is an offset that can be turned into the
// camera's axes as a direction. FromLocal does the same steps in reverse.
Vec3 Camera::ToLocal(const Vec3& world) const
{
    const Transform& t = GetObject().transform;
    return t.InverseTransformDirection(world - t.GetPosition());
}

Vec3 Camera::FromLocal(const Vec3& local) const
{
    const Transform& t = GetObject().transform;
    return t.GetPosition() + t.TransformDirection(local);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const { return LocalToViewport(ToLocal(world), Aspect()); }

// Take a new mapping after the camera moves or turns, or its rect or the screen size changes.
// Projection settings such as orthographicSize, fieldOfView and lensShift are not part of it and
// are still read live.
Camera::ScreenMapping Camera::CurrentMapping() const
{
    const Transform& t = GetObject().transform;
    ScreenMapping m;
    m.position = t.GetPosition();
    m.inverseRotation = t.GetRotation().Inverse();
    m.pixelRect = PixelRect();
    m.aspect = m.pixelRect.height > 0 ? m.pixelRect.width / m.pixelRect.height : 1.0f;
    return m;
}

Vec3 Camera::WorldToScreenPoint(const ScreenMapping& m, const Vec3& world) const
{
    const Vec3 vp = LocalToViewport(m.inverseRotation * (world - m.position), m.aspect);
    return Vec3{m.pixelRect.x + vp.x * m.pixelRect.width, m.pixelRect.y + vp.y * m.pixelRect.height, vp.z};
}

Vec3 Camera::LocalToViewport(const Vec3& l, float aspect) const
{
    if (orthographic) {
        // A size of 0 would divide by zero, so a tiny one stands in for it.
        const float halfH = orthographicSize != 0 ? orthographicSize : 1e-6f;
        const float halfW = halfH * aspect;
        // Maps -half..+half to 0..1. With orthographicSize 5 and aspect 2, halfW is 10, so local x
        // = 5 gives (0.5 + 1) × 0.5 = 0.75; a lensShift.x of 0.1 makes that 0.65.
        return Vec3{(l.x / halfW + 1) * 0.5f - lensShift.x, (l.y / halfH + 1) * 0.5f - lensShift.y, l.z};
    }
    const float t = std::tan(fieldOfView * 0.5f * DegToRad);
    // Keeps the division finite for points level with the camera. Points behind keep their
    // negative z, which mirrors their x and y about the centre, so callers should check the
    // returned z before using the position.
    const float z = std::fabs(l.z) > 1e-6f ? l.z : 1e-6f;
    return Vec3{(l.x / (z * t * aspect) + 1) * 0.5f - lensShift.x, (l.y / (z * t) + 1) * 0.5f - lensShift.y, l.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& shifted) const
{
    // The shift is added back before unprojecting, since LocalToViewport subtracted it last.
    const Vec3 vp{shifted.x + lensShift.x, shifted.y + lensShift.y, shifted.z};
    const float aspect = Aspect();
    if (orthographic) {
        const float halfH = orthographicSize, halfW = halfH * aspect;
        return FromLocal(Vec3{(vp.x * 2 - 1) * halfW, (vp.y * 2 - 1) * halfH, vp.z});
    }
    const float t = std::tan(fieldOfView * 0.5f * DegToRad);
    // The view widens in proportion to z, so at z = 0 every viewport point lands on the camera's
    // own position; callers need a real distance to get distinct points.
    return FromLocal(Vec3{(vp.x * 2 - 1) * vp.z * t * aspect, (vp.y * 2 - 1) * vp.z * t, vp.z});
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& vp) const
{
    const Rect r = PixelRect();
    return Vec3{r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const
{
    const Rect r = PixelRect();
    // A viewport of zero width or height gives 0 on that axis instead of dividing by zero.
    return Vec3{r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

CameraRay Camera::ScreenPointToRay(const Vec3& screen) const
{
    CameraRay ray;
    const Vec3 vp = ScreenToViewportPoint(screen);
    if (orthographic) {
        // Orthographic rays are parallel: the screen point moves the origin, and the direction is
        // the camera's forward axis.
        ray.origin = ViewportToWorldPoint(Vec3{vp.x, vp.y, nearClipPlane});
        ray.direction = GetObject().transform.Forward();
    } else {
        ray.origin = ViewportToWorldPoint(Vec3{vp.x, vp.y, nearClipPlane});
        // A second point one unit deeper at the same viewport position gives the direction: with
        // the near plane at 0.3, the ray runs through the points at depths 0.3 and 1.3.
        const Vec3 far = ViewportToWorldPoint(Vec3{vp.x, vp.y, nearClipPlane + 1});
        const Vec3 d = far - ray.origin;
        const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        ray.direction = len > 0 ? Vec3{d.x / len, d.y / len, d.z / len} : GetObject().transform.Forward();
    }
    return ray;
}

Rect Camera::ViewWorldRect() const
{
    const Vec3 pos = GetObject().transform.GetPosition();
    // An orthographic view is equally large at any depth, so 0 will do. For perspective, -pos.z is
    // the distance to z = 0 for a camera looking along +z: at z = -10 with a 60 degree field of
    // view, the half height is 10 × tan 30°, about 5.77.
    const float depthToPlane = orthographic ? 0.0f : -pos.z;
    const Vec3 corners[4] = {ViewportToWorldPoint(Vec3{0, 0, depthToPlane}), ViewportToWorldPoint(Vec3{1, 0, depthToPlane}),
                             ViewportToWorldPoint(Vec3{0, 1, depthToPlane}), ViewportToWorldPoint(Vec3{1, 1, depthToPlane})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    // A rolled camera turns the corners, so the result is the axis-aligned box around all four and
    // may be larger than the view itself.
    for (const Vec3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Camera::SeesLayer(int layer) const
{
    // Shifting a 32-bit value by a negative amount or by 32 or more is undefined, so such layers
    // are refused first. A mask of 5 (binary 101) sees layers 0 and 2.
    if (layer < 0 || layer > 31)
        return false;
    return (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
}

void RegisterRenderTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TypeRegistry::Instance().Register<Camera>();
    TypeRegistry::Instance().Register<SpriteRenderer>();
    // Sprite is looked up by name first, so a registration made elsewhere is kept and not
    // repeated.
    if (!TypeRegistry::Instance().Find("Sprite"))
        TypeRegistry::Instance().Register<Sprite>();
}

} // namespace Engine
