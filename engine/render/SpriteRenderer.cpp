/*
 * Works out where a sprite's rectangle lies in the world. GetWorldCorners builds it around the
 * pivot, applies the flips and runs it through the object's transform; GetWorldBounds then
 * encloses those four corners in an axis-aligned box.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace Engine {

void SpriteRenderer::VisitFields(FieldVisitor& v)
{
    RendererComponent::VisitFields(v);
    SpriteField(v, "sprite", sprite);
    v.Field("color", color);
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("sortingOrder", sortingOrder);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
    v.Field("materials", materials);
    v.Field("mainTextureOverride", mainTextureOverride);
}

bool SpriteRenderer::GetWorldCorners(Vec3 corners[4]) const
{
    if (!sprite)
        return false;
    const Vec2 size = sprite->WorldSize();
    float l = -sprite->pivot.x * size.x, b = -sprite->pivot.y * size.y;
    float r = l + size.x, t = b + size.y;
    // Negating the offsets mirrors the sprite about its pivot, not its centre. With width 2 and
    // pivot 0.25, l and r go from -0.5 and 1.5 to 0.5 and -1.5, so corner 0 may lie right of
    // corner 1.
    if (flipX) {
        l = -l;
        r = -r;
    }
    if (flipY) {
        b = -b;
        t = -t;
    }
    const Transform& tr = GetObject().transform;
    corners[0] = tr.TransformPoint(Vec3{l, b, 0});
    corners[1] = tr.TransformPoint(Vec3{r, b, 0});
    corners[2] = tr.TransformPoint(Vec3{r, t, 0});
    corners[3] = tr.TransformPoint(Vec3{l, t, 0});
    return true;
}

bool SpriteRenderer::GetWorldBounds(Vec3& min, Vec3& max) const
{
    Vec3 c[4];
    if (!GetWorldCorners(c))
        return false;
    // Starting from a real corner keeps the origin out of the box.
    min = max = c[0];
    for (const Vec3& p : c) {
        min = Vec3{std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = Vec3{std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    return true;
}

} // namespace Engine
