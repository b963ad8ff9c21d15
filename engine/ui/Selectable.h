#pragma once
// Base of the interactive controls: interactable flag, colour states shown on a target graphic, and the
// pointer bookkeeping (hovered, pressed, selected) they share.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::UI {

class Graphic;

enum class Transition { None = 0, ColorTint = 1 };
enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    void VisitFields(FieldVisitor& v);
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// Graphic that shows the state; null uses the first graphic on the same object.
    Ref<Graphic> targetGraphic;

    void VisitFields(FieldVisitor& v) override;

    /// Interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }
    SelectionState CurrentState() const;
    /// Writes the state's colour into the target graphic (the UI pass does this before drawing).
    void ApplyStateTint();
    Graphic* ResolveTargetGraphic() const;
    bool IsPressed() const { return pressed; }
    bool IsHovered() const { return hovered; }

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;

    ENGINE_METHODS(Component, Method("SetInteractable", &Selectable::SetInteractable))

protected:
    bool hovered = false;
    bool pressed = false;
    bool selected = false;
};

} // namespace Engine::UI
