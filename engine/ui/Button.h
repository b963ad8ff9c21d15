#pragma once
// A clickable control: listeners for click, pointer down and pointer up (left button and touches only).
#include "engine/ui/Selectable.h"
#include "engine/core/Callback.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.Button"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    CallbackList<> onClick;
    CallbackList<> onPointerDown;
    CallbackList<> onPointerUp;

    void VisitFields(FieldVisitor& v) override;

    /// Clicks from code, as a tap would (nothing when not active or not interactable).
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    ENGINE_METHODS(Selectable, Method("Press", &Button::Press))
};

} // namespace Engine::UI
