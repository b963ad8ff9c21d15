#pragma once
// Cameras: each draws the sprites on its culling layers into its viewport, lowest depth first.
// Conversions use screen space (pixels, origin bottom-left) and viewport space (0..1, origin bottom-left);
// the z of a converted point is the distance in front of the camera along its view axis (negative: behind).
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine {

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };
/// Stored only; sprites always sort by sorting layer, order and distance.
enum class TransparencySortMode { Default = 0, Perspective = 1, Orthographic = 2 };

/// A ray from a camera (world space, unit direction).
struct CameraRay {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    ENGINE_TYPE(Camera)
public:
    bool orthographic = true;
    /// Half the view height in world units (orthographic).
    float orthographicSize = 5;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// Viewport, 0..1 of the screen, origin bottom-left.
    Rect rect{0, 0, 1, 1};
    /// Lower depths draw first.
    float depth = 0;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// Bit per object layer; -1 draws every layer.
    int cullingMask = -1;
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;
    /// Moves the projection's centre by this fraction of the view's width and height (an off-centre
    /// projection: content moves the other way); zero is centred.
    Vec2 lensShift{0, 0};
    /// Physical-camera data, stored for callers that copy it between cameras; drawing uses fieldOfView.
    bool usePhysicalProperties = false;
    Vec2 sensorSize{36, 24};

    /// Back to a centred projection.
    void ResetProjectionMatrix() { lensShift = Vec2{0, 0}; }

    void VisitFields(FieldVisitor& v) override;

    /// The first enabled camera (creation order) on an active object tagged "MainCamera"; null when none.
    static Camera* Main();
    /// Every enabled camera on an active object, in depth order (ties by creation order).
    static std::vector<Camera*> AllCameras();

    /// Viewport in screen pixels (origin bottom-left), clamped to the screen.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    /// Width ÷ height of the viewport.
    float Aspect() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// The camera's pose and viewport, read once for converting many points while nothing moves.
    struct ScreenMapping {
        Vec3 position;
        Quat inverseRotation;
        Rect pixelRect;
        float aspect = 1;
    };
    ScreenMapping CurrentMapping() const;
    /// WorldToScreenPoint through a mapping read this frame (the same result, without reading the pose again).
    Vec3 WorldToScreenPoint(const ScreenMapping& mapping, const Vec3& world) const;
    /// (x, y) in screen pixels, z = distance in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    /// The ray from the near plane through the screen point.
    CameraRay ScreenPointToRay(const Vec3& screen) const;

    /// World-space rectangle seen by an orthographic camera in the x–y plane (a perspective camera: at its focal plane z = 0).
    Rect ViewWorldRect() const;

    /// True when the layer (0..31) is in the culling mask.
    bool SeesLayer(int layer) const;

private:
    Vec3 ToLocal(const Vec3& world) const;
    Vec3 LocalToViewport(const Vec3& local, float aspect) const;
    Vec3 FromLocal(const Vec3& local) const;
};

/// Registers Camera, SpriteRenderer and Sprite with the type registry (idempotent).
void RegisterRenderTypes();

} // namespace Engine
