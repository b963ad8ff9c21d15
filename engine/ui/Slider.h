#pragma once
// A value in [minValue, maxValue] set by pressing and dragging along the control. `fillRect` stretches from
// the start to the value and `handleRect` sits at it (both by their anchors, within their parents).
#include "engine/ui/Selectable.h"
#include "engine/core/Callback.h"

namespace Engine::UI {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.Slider"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    CallbackList<float> onValueChanged;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;

    /// Clamps (and rounds for whole numbers); listeners hear of a real change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    ENGINE_METHODS(Selectable, Method("SetValue", &Slider::SetValue))

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const Vec2& screenPoint);
};

} // namespace Engine::UI
