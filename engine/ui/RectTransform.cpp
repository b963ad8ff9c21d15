/*
 * Turns anchors, offsets and pivot into a Placement: a rectangle plus the scale and offset that
 * take it to screen pixels. ComputePlacement climbs the parents until it meets a root canvas,
 * placed by PlaceAsRoot, or runs out of rect transforms and starts from the screen; PlaceIn then
 * applies each level on the way back down. Placements are not stored, so each query walks the
 * chain again and sees the current fields. The setters work backwards from offsets or screen
 * points to anchoredPosition and sizeDelta.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"

#include <algorithm>
#include "engine/core/Serialize.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

void RectTransform::VisitFields(FieldVisitor& v)
{
    Component::VisitFields(v);
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    v.Field("pivot", pivot);
    v.Field("ignoreSafeArea", ignoreSafeArea);
}

// With anchoredPosition.x 10, sizeDelta.x 100 and pivot.x 0.5, the minimum is -40 and the maximum
// 60.
Vec2 RectTransform::OffsetMin() const { return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y}; }

Vec2 RectTransform::OffsetMax() const
{
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(const Vec2& offset)
{
    // Read before sizeDelta changes, since it depends on it. With a maximum of 60, a new minimum
    // of 0 gives size 60 and position 30, and the maximum is still 60.
    Vec2 max = OffsetMax();
    sizeDelta = max - offset;
    anchoredPosition = {offset.x + sizeDelta.x * pivot.x, offset.y + sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(const Vec2& offset)
{
    Vec2 min = OffsetMin();
    sizeDelta = offset - min;
    anchoredPosition = {min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y};
}

void RectTransform::Stretch()
{
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Rect RectTransform::LocalRect() const { return ComputePlacement().rect; }

// Looks only at the immediate parent. A parent object without a rect transform ends the chain, and
// the element is then laid out on the screen.
RectTransform* RectTransform::ParentRect() const
{
    Object* p = GetObject().Parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(); }

Canvas* RectTransform::GetRootCanvas() const
{
    Canvas* c = GetCanvas();
    return c ? c->RootCanvas() : nullptr;
}

RectTransform::Placement RectTransform::ScreenPlacement()
{
    Placement p;
    p.rect = Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    return p;
}

RectTransform::Placement RectTransform::PlaceAsRoot(const Canvas& canvas, bool wholeScreen) const
{
    const Object& o = GetObject();
    Placement p;
    if (canvas.renderMode == RenderMode::WorldSpace) {
        Vec2 size = sizeDelta;
        p.rect = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        Vec3 origin = o.transform.GetPosition();
        Vec3 lossy = o.transform.GetLossyScale();
        // Projects the origin and the points one world unit along x and y to find pixels per unit.
        // If the x step moves the projection from 400 to 450, a lossy scale of 2 gives 100 pixels
        // per canvas unit.
        Vec2 s0 = canvas.WorldToScreen(origin);
        Vec2 sx = canvas.WorldToScreen(origin + Vec3{1, 0, 0});
        Vec2 sy = canvas.WorldToScreen(origin + Vec3{0, 1, 0});
        p.scale = {lossy.x * (sx.x - s0.x), lossy.y * (sy.y - s0.y)};
        p.offset = s0;
        return p;
    }
    // A scale factor of zero or less counts as 1, which keeps the divisions below valid.
    float sf = canvas.scaleFactor > 0 ? canvas.scaleFactor : 1;
    Rect area{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // A camera canvas covers its camera's viewport; without a camera it covers the screen.
    if (canvas.renderMode == RenderMode::ScreenSpaceCamera && canvas.worldCamera)
        if (Camera* cam = canvas.GetCamera())
            area = cam->PixelRect();
    if (canvas.renderMode == RenderMode::ScreenSpaceOverlay && !wholeScreen) {
        if (canvas.fitSafeArea)
            area = Screen::SafeArea();
        const Rect& part = canvas.screenArea;
        if (!(part == Rect{0, 0, 1, 1})) {
            const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
            // Intersects the canvas's share of the screen with the area so far. On a 1000 pixel
            // wide screen with a safe area from 50 to 950, the right half becomes 500 to 950.
            // Without overlap the maximum below yields an empty area, not a negative one.
            const float x0 = std::max(area.x, part.x * w), y0 = std::max(area.y, part.y * h);
            const float x1 = std::min(area.x + area.width, (part.x + part.width) * w), y1 = std::min(area.y + area.height, (part.y + part.height) * h);
            area = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
        }
    }
    // Starts at zero, not at the pivot as in PlaceIn; the canvas's own anchors and pivot play no
    // part here. 1920 pixels at a factor of 2 are 960 units.
    p.rect = Rect{0, 0, area.width / sf, area.height / sf};
    p.scale = {sf, sf};
    p.offset = area.Min();
    return p;
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& given) const
{
    const Object& o = GetObject();
    Placement wholeScreen;
    if (ignoreSafeArea)
        if (RectTransform* parent = ParentRect())
            if (Canvas* canvas = parent->GetObject().GetComponent<Canvas>(); canvas && canvas->IsRootCanvas() && canvas->fitSafeArea)
                wholeScreen = parent->PlaceAsRoot(*canvas, true);
    // A positive width shows that the whole-screen placement was filled in above; otherwise the
    // given one applies.
    const Placement& parentPlacement = wholeScreen.rect.width > 0 ? wholeScreen : given;
    const Rect& pr = parentPlacement.rect;
    // For a parent from 0 to 400, anchors 0.25 and 0.75, sizeDelta 20, pivot 0.5 and
    // anchoredPosition 10, the anchors fall at 100 and 300, the size is 220 and the pivot lands at
    // 210.
    Vec2 aMin{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vec2 aMax{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    Vec2 pivotPos{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x, aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    Placement p;
    p.rect = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // The local scale affects this element's own units but not pivotPos, which is in the parent's.
    p.scale = {parentPlacement.scale.x * o.transform.LocalScale().x, parentPlacement.scale.y * o.transform.LocalScale().y};
    p.offset = parentPlacement.ToScreen(pivotPos);
    return p;
}

RectTransform::Placement RectTransform::ComputePlacement() const
{
    const Object& o = GetObject();
    if (Canvas* canvas = o.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return PlaceAsRoot(*canvas);
    RectTransform* parent = ParentRect();
    return PlaceIn(parent ? parent->ComputePlacement() : ScreenPlacement());
}

Rect RectTransform::GetScreenRect() const
{
    Placement p = ComputePlacement();
    // A negative scale swaps the corners, so they are sorted before the rectangle is built.
    Vec2 a = p.ToScreen(p.rect.Min());
    Vec2 b = p.ToScreen(p.rect.Max());
    return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

bool RectTransform::ContainsScreenPoint(const Vec2& screenPoint) const { return GetScreenRect().Contains(screenPoint); }

Vec2 RectTransform::ScreenToLocal(const Vec2& screenPoint) const { return ComputePlacement().FromScreen(screenPoint); }

Vec2 RectTransform::LocalToScreen(const Vec2& localPoint) const { return ComputePlacement().ToScreen(localPoint); }

void RectTransform::SetScreenCenter(const Vec2& screenPoint)
{
    Vec2 current = GetScreenRect().Center();
    Placement p = ComputePlacement();
    // Own-unit displacement equals parent-unit displacement scaled by the local scale.
    Vec2 ls{GetObject().transform.LocalScale().x, GetObject().transform.LocalScale().y};
    Vec2 d = screenPoint - current;
    // anchoredPosition is in parent units, so the local scale is divided out: with an overall
    // scale of 6 and a local scale of 3, a move of 10 pixels adds 5.
    float sx = p.scale.x != 0 ? p.scale.x / (ls.x != 0 ? ls.x : 1) : 1;
    float sy = p.scale.y != 0 ? p.scale.y / (ls.y != 0 ? ls.y : 1) : 1;
    anchoredPosition += Vec2{d.x / sx, d.y / sy};
}

void RectTransform::SetScreenRect(const Rect& screenRect)
{
    RectTransform* parent = ParentRect();
    Placement parentPlacement = parent ? parent->ComputePlacement() : ScreenPlacement();
    Vec2 ls{GetObject().transform.LocalScale().x, GetObject().transform.LocalScale().y};
    Vec2 minParent = parentPlacement.FromScreen(screenRect.Min());
    Vec2 maxParent = parentPlacement.FromScreen(screenRect.Max());
    // Replaces the previous anchors and pivot. With all of them at zero, anchoredPosition is
    // simply the distance between the two lower-left corners.
    anchorMin = {0, 0};
    anchorMax = {0, 0};
    pivot = {0, 0};
    Vec2 size = maxParent - minParent;
    // The local scale is applied again at layout, so it is removed here: 200 parent units at a
    // scale of 2 need a sizeDelta of 100.
    sizeDelta = {ls.x != 0 ? size.x / ls.x : size.x, ls.y != 0 ? size.y / ls.y : size.y};
    // Parent points are measured from the parent's own origin, often its pivot. With a left edge
    // at -200, a point at -150 becomes 50.
    anchoredPosition = minParent - parentPlacement.rect.Min();
}

Vec3 RectTransform::ScreenToWorld(const Vec2& screenPoint) const
{
    Canvas* root = GetRootCanvas();
    // Without a canvas, screen and world x and y are taken as the same numbers, here and in
    // WorldToScreen.
    if (!root)
        return Vec3{screenPoint.x, screenPoint.y, 0};
    return root->ScreenToWorld(screenPoint, root->GetObject().transform.GetPosition());
}

Vec2 RectTransform::WorldToScreen(const Vec3& worldPoint) const
{
    Canvas* root = GetRootCanvas();
    return root ? root->WorldToScreen(worldPoint) : Vec2{worldPoint.x, worldPoint.y};
}

} // namespace Engine::UI
