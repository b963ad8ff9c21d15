/*
 * Maps presses and drags to a value, and shows that value by moving the anchors of the fill and
 * handle. Pointer input runs through SetFromPointer, SetNormalizedValue and SetValue to Set, so it
 * obeys the same clamping and notification rules as a call from code. Fields written directly
 * bypass Set, and the visuals follow only at Start or the next Set.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void Slider::VisitFields(FieldVisitor& v)
{
    Selectable::VisitFields(v);
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("wholeNumbers", wholeNumbers);
    v.Field("value", value);
    v.Field("direction", direction);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
    v.Field("onValueChanged", onValueChanged);
}

void Slider::Start()
{
    // The fields may hold a value outside the range, so it is clamped here, without telling
    // listeners.
    value = Clamp(value);
    UpdateVisuals();
}

float Slider::Clamp(float v) const
{
    // The limits may be given in reverse, and std::clamp is undefined when its low bound exceeds
    // its high one.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp and then compare as changed on every later Set.
    if (std::isnan(v))
        v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::round(v);
    return v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify)
{
    float c = Clamp(v);
    // Compared after clamping: with value and maxValue both 1, SetValue(5) gives 1 again and no
    // listener is called.
    bool changed = c != value;
    value = c;
    // Runs even for an unchanged value, because the range or direction may have changed since.
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const
{
    if (maxValue == minValue)
        return 0;
    // Works for reversed limits too: minValue 10, maxValue 0 and value 7.5 give -2.5 / -10 = 0.25.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::UpdateVisuals()
{
    float t = NormalizedValue();
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    // Writes only the component along the slider, so the anchors across it keep their layout.
    auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 mn = fill->anchorMin, mx = fill->anchorMax;
        // The fill grows from the far end: t = 0.25 spans 0.75 to 1 here, and 0 to 0.25 otherwise.
        if (reverse) {
            setAxis(mn, 1 - t);
            setAxis(mx, 1);
        } else {
            setAxis(mn, 0);
            setAxis(mx, t);
        }
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 mn = handle->anchorMin, mx = handle->anchorMax;
        float at = reverse ? 1 - t : t;
        setAxis(mn, at);
        setAxis(mx, at);
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

void Slider::SetFromPointer(const Vec2& screenPoint)
{
    // The track is the handle's (or fill's) parent area when there is one, else the slider itself.
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent, so the pointer must be measured against that same
    // rectangle to land on the handle.
    if (RectTransform* h = handleRect.Get())
        area = h->ParentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get())
            area = f->ParentRect();
    if (!area)
        area = GetObject().GetComponent<RectTransform>();
    if (!area)
        return;
    Rect r = area->GetScreenRect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    // With r.x 100 and width 200, a pointer at x 150 gives 0.25, or 0.75 after the right-to-left
    // flip. Points beyond the ends are clamped by SetNormalizedValue.
    float t = vertical ? (r.height > 0 ? (screenPoint.y - r.y) / r.height : 0) : (r.width > 0 ? (screenPoint.x - r.x) / r.width : 0);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    if (data.button == 0 && IsInteractable())
        SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data)
{
    if (data.button == 0 && IsActiveAndEnabled() && IsInteractable())
        SetFromPointer(data.position);
}

} // namespace Engine::UI
