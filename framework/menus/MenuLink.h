#pragma once
#include "engine/core/Component.h"

#include <string>

namespace Vask {

class Menu;
class MenuElement;

/// Lets a scene object act for one slot of a menu element: its label, its visibility and its click.
class MenuLink : public Engine::Component {
    ENGINE_TYPE(MenuLink)
public:
    std::string menuName;
    std::string elementName;
    int slot = 0;
    /// Copies the element's label into the object's UI text each physics step.
    bool setTextLabels = false;

    void Start() override;
    void PhysicsStep() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// The element's label for the slot in a language ("" when the element is missing).
    std::string GetLabel(int languageNumber) const;
    /// The menu is visible and so is the element.
    bool IsVisible() const;
    /// Clicks the slot, as a tap would; an element that takes no clicks is named in a message instead.
    void Interact();

private:
    Menu* menu = nullptr;
    MenuElement* element = nullptr;
};

} // namespace Vask
