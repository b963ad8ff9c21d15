/*
 * Shifts a layer from its resting place by a reference offset times depth. Awake records the
 * resting local position, and UpdateOffset works from that record rather than the current
 * position, so repeated calls do not accumulate. The reference is the pointer, the main camera's
 * position or, with a perspective 2D camera attached, the main camera's perspective offset.
 */
#include "framework/camera/Parallax2D.h"

#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "framework/camera/GameCamera2D.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/KickStarter.h"
#include "framework/input/PlayerInput.h"

namespace Vask {

void Parallax2D::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("depth", depth);
    v.Field("xScroll", xScroll);
    v.Field("yScroll", yScroll);
    v.Field("xOffset", xOffset);
    v.Field("yOffset", yOffset);
    v.Field("limitX", limitX);
    v.Field("minX", minX);
    v.Field("maxX", maxX);
    v.Field("limitY", limitY);
    v.Field("minY", minY);
    v.Field("maxY", maxY);
    v.Field("reactsTo", reactsTo);
}

void Parallax2D::Awake()
{
    Engine::Vec3 p = GetTransform().LocalPosition();
    xStart = xDesired = p.x;
    yStart = yDesired = p.y;
}

void Parallax2D::UpdateOffset()
{
    Engine::Vec2 r{0, 0};
    if (reactsTo == ParallaxReactsTo::Cursor) {
        PlayerInput* input = KickStarter::playerInput();
        Engine::Vec2 pointer = input ? input->GetMousePosition() : Engine::Vec2{0, 0};
        float w = static_cast<float>(Engine::Screen::Width());
        float h = static_cast<float>(Engine::Screen::Height());
        // Maps the pointer to about 1 at the low edge and -1 at the high edge, so the layer moves
        // against it at positive depth: at width 1920, x 961 gives -960 / 960 + 1 = 0.
        r = {(1 - pointer.x) / (w / 2) + 1, (1 - pointer.y) / (h / 2) + 1};
    } else {
        MainCamera* main = KickStarter::mainCamera();
        if (!main)
            return;
        auto* attached2D = dynamic_cast<GameCamera2D*>(main->attachedCamera.Get());
        Engine::Camera* render = attached2D ? attached2D->Camera() : nullptr;
        if (render && !render->orthographic) {
            r = main->GetPerspectiveOffset();
        } else {
            Engine::Vec3 p = main->GetTransform().GetPosition();
            r = {p.x, p.y};
        }
    }
    perspectiveOffset = r;
    // The limits bound the reference, not the layer: with maxX 4, depth 0.5 and xOffset 1, a
    // reference of 10 becomes 4 and the layer rests 3 from xStart.
    if (limitX)
        r.x = Engine::Mathf::Clamp(r.x, minX, maxX);
    if (limitY)
        r.y = Engine::Mathf::Clamp(r.y, minY, maxY);
    xDesired = xStart + (xScroll ? r.x * depth + xOffset : 0);
    yDesired = yStart + (yScroll ? r.y * depth + yOffset : 0);
    if (xScroll || yScroll) {
        Engine::Transform& t = GetTransform();
        Engine::Vec3 present = t.LocalPosition();
        t.SetLocalPosition(Engine::Vec3{xScroll ? xDesired : present.x, yScroll ? yDesired : present.y, present.z});
    }
}

} // namespace Vask
