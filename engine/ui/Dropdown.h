#pragma once
// A button showing the chosen option's text; clicking it opens a list of the options below it (above when
// there is no room), drawn on top of everything on the canvas. Choosing an option, or clicking anywhere
// outside the list, closes it.
#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Callback.h"

#include <string>
#include <vector>

namespace Engine::UI {

class Text;

struct DropdownOption {
    std::string text;
    void VisitFields(FieldVisitor& v) { v.Field("text", text); }
};

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.Dropdown"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    std::vector<DropdownOption> options;
    /// Index of the chosen option.
    int value = 0;
    /// Shows the chosen option's text.
    Ref<Text> captionText;
    /// Height of one list row, canvas units.
    float itemHeight = 30;
    int itemFontSize = 14;
    Color listColor{0.15f, 0.15f, 0.15f, 1};
    Color itemColor{0.25f, 0.25f, 0.25f, 1};
    Color chosenItemColor{0.4f, 0.4f, 0.55f, 1};
    Color itemTextColor{1, 1, 1, 1};
    /// Sort order of the open list (above the canvas's own content).
    int listSortingOrder = 30000;
    CallbackList<int> onValueChanged;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Chooses an option (clamped to the list); listeners hear of a real change.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    /// Writes the chosen option's text into the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list); }
    /// The open list's rows (null when closed): each has a Button and a child Text.
    Object* ListObject() const { return list.Get(); }

    void OnPointerClick(PointerEventData& data) override;

    ENGINE_METHODS(Selectable, Method("SetValue", &Dropdown::SetValue), Method("Show", &Dropdown::Show), Method("Hide", &Dropdown::Hide))

private:
    void Set(int index, bool notify);
    Ref<Object> list;
    Ref<Object> blocker;
};

} // namespace Engine::UI
