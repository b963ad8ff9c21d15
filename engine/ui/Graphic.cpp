/*
 * Stores a graphic's colour and pointer-target flag after the base component's fields, and looks
 * up the rectangle component on the same object.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void Graphic::VisitFields(FieldVisitor& v)
{
    Component::VisitFields(v);
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const { return GetObject().GetComponent<RectTransform>(); }

} // namespace Engine::UI
