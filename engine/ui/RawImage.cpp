/*
 * Draws part of a texture, or a plain rectangle when there is no texture, after setting the tint
 * as the GUI colour.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Serialize.h"
#include "engine/render/Gui.h"
#include "engine/render/Texture.h"

namespace Engine::UI {

void RawImage::VisitFields(FieldVisitor& v)
{
    Graphic::VisitFields(v);
    v.Field("texture", texture);
    v.Field("uvRect", uvRect);
}

void RawImage::Draw(const Rect& guiRect, const Color& tint)
{
    // An empty or negative size draws nothing.
    if (guiRect.width <= 0 || guiRect.height <= 0)
        return;
    Gui::SetColor(tint);
    if (texture)
        Gui::DrawTextureWithTexCoords(guiRect, texture.get(), uvRect);
    else
        Gui::DrawRect(guiRect, Color{1, 1, 1, 1});
}

} // namespace Engine::UI
