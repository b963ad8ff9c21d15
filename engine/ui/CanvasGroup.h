#pragma once
// Alpha and interactivity for a whole subtree. Groups multiply down the hierarchy (alpha) and combine with
// AND (interactable, blocks pointer) until a group with `ignoreParentGroups`.
#include "engine/core/Component.h"

namespace Engine::UI {

class CanvasGroup : public Component {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.CanvasGroup"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    /// 0..1, multiplied into everything drawn below.
    float alpha = 1;
    /// False makes every control below non-interactable (they still block the pointer).
    bool interactable = true;
    /// False lets the pointer pass through everything below.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void VisitFields(FieldVisitor& v) override;

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// The combined state of the enabled groups on the object and its ancestors.
    static State Resolve(const Object& object);
};

} // namespace Engine::UI
