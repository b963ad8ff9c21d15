/*
 * Works out which part of its rectangle an image covers, then draws that part or tests the pointer
 * against it. CoveredRect first shrinks the rectangle to the sprite's aspect, then cuts it by the
 * fill amount. Draw asks for it in GUI space with texture coordinates, HitTest in screen space
 * without them, so the pointer hits only where the image is drawn.
 */
#include "engine/ui/Image.h"

#include "engine/core/Serialize.h"
#include "engine/render/Gui.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace Engine::UI {

void Image::VisitFields(FieldVisitor& v)
{
    Graphic::VisitFields(v);
    SpriteField(v, "sprite", sprite);
    v.Field("type", type);
    v.Field("preserveAspect", preserveAspect);
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
}

Rect Image::CoveredRect(const Rect& rect, bool yDown, Rect* texCoords) const
{
    Rect r = rect;
    Rect tc = sprite ? sprite->TexCoords() : Rect{0, 0, 1, 1};
    if (preserveAspect && sprite) {
        Rect tr = sprite->TextureRect();
        if (tr.width > 0 && tr.height > 0 && r.width > 0 && r.height > 0) {
            // A 100 by 50 sprite in a 100 by 100 rectangle has aspect 2, so the height becomes 50
            // and y moves by 25 to centre it.
            float aspect = tr.width / tr.height;
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r.x += (r.width - w) * 0.5f;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) * 0.5f;
                r.height = h;
            }
        }
    }
    if (type == ImageType::Filled) {
        // Rectangle and texture coordinates are cut by the same fraction, so the picture is
        // cropped, not squeezed. A width of 200 filled 0.25 from origin 1 keeps the last 50, with
        // x moved by 150.
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.width * f;
            float tw = tc.width * f;
            if (fillOrigin == 1) {
                r.x += r.width - w;
                tc.x += tc.width - tw;
            }
            r.width = w;
            tc.width = tw;
        } else {
            float h = r.height * f;
            float th = tc.height * f;
            bool fromTop = fillOrigin == 1;
            // Texture coordinates grow upwards; GUI rectangles grow downwards.
            if (fromTop)
                tc.y += tc.height - th;
            // Keep the edge the fill grows from: the top is the minimum edge in GUI space, the bottom in screen space.
            if (fromTop != yDown)
                r.y += r.height - h;
            r.height = h;
            tc.height = th;
        }
    }
    if (texCoords)
        *texCoords = tc;
    return r;
}

void Image::Draw(const Rect& guiRect, const Color& tint)
{
    Rect tc;
    Rect r = CoveredRect(guiRect, true, &tc);
    // A fill amount of 0 ends here, with nothing drawn.
    if (r.width <= 0 || r.height <= 0)
        return;
    Gui::SetColor(tint);
    if (sprite && sprite->texture)
        Gui::DrawTextureWithTexCoords(r, sprite->texture.get(), tc);
    else
        Gui::DrawRect(r, Color{1, 1, 1, 1});
}

bool Image::HitTest(const Rect& screenRect, const Vec2& screenPoint) const
{
    return CoveredRect(screenRect, false).Contains(screenPoint);
}

} // namespace Engine::UI
