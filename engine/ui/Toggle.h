#pragma once
// An on/off switch. Its `graphic` (a check mark) is enabled while on. Toggles sharing a group are exclusive.
#include "engine/ui/Selectable.h"
#include "engine/core/Callback.h"

#include <vector>

namespace Engine::UI {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.Toggle"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    bool isOn = true;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    CallbackList<bool> onValueChanged;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;

    /// Sets the state; listeners hear of a real change.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& data) override;

    ENGINE_METHODS(Selectable, Method("SetIsOn", &Toggle::SetIsOn))

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();
};

/// Keeps at most one toggle of the group on (exactly one unless `allowSwitchOff`).
class ToggleGroup : public Component {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.ToggleGroup"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    bool allowSwitchOff = false;
    void VisitFields(FieldVisitor& v) override;

    /// The live toggles whose group is this one, in creation order.
    std::vector<Toggle*> Members() const;
    Toggle* FirstActive() const;
};

} // namespace Engine::UI
