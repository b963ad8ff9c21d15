#pragma once
// The menu-element actions: select a slot, set an input box's text, check a slot count, set a journal page.
#include "framework/actions/Action.h"
#include "framework/actions/ActionCheck.h"
#include "framework/actions/library/ActionEnums.h"

#include <string>

namespace Vask {

enum class SetJournalPage : int { FirstPage = 0, LastPage = 1, SetHere = 2 };

/// "Menu: Select element" — selects a slot of a menu element.
class ActionMenuSelect : public Action {
    ENGINE_TYPE(ActionMenuSelect)
public:
    std::string menuName;
    int menuNameParameterID = -1;
    std::string elementName;
    int elementNameParameterID = -1;
    int slotIndex = 0;
    int slotIndexParameterID = -1;

    ActionMenuSelect();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Menu: Set Input box text".
class ActionMenuSetInputBox : public Action {
    ENGINE_TYPE(ActionMenuSetInputBox)
public:
    enum class SetMenuInputBoxSource : int { EnteredHere = 0, FromGlobalVariable = 1 };

    std::string menuName;
    int menuNameParameterID = -1;
    std::string elementName;
    int elementNameParameterID = -1;
    std::string newLabel;
    int newLabelParameterID = -1;
    SetMenuInputBoxSource setMenuInputBoxSource = SetMenuInputBoxSource::EnteredHere;
    int varID = 0;
    int varParameterID = -1;

    ActionMenuSetInputBox();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Menu: Check num slots" — an element's slot count against a number.
class ActionMenuSlotCheck : public ActionCheck {
    ENGINE_TYPE(ActionMenuSlotCheck)
public:
    std::string menuName;
    int menuParameterID = -1;
    std::string elementName;
    int elementParameterID = -1;
    int numToCheck = 0;
    int numToCheckParameterID = -1;
    IntCondition intCondition = IntCondition::EqualTo;

    ActionMenuSlotCheck();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Menu: Set Journal page".
class ActionMenuJournal : public Action {
    ENGINE_TYPE(ActionMenuJournal)
public:
    std::string menuToChange;
    int menuToChangeParameterID = -1;
    std::string elementToChange;
    int elementToChangeParameterID = -1;
    SetJournalPage setJournalPage = SetJournalPage::FirstPage;
    /// Counted from 1.
    int pageNumber = 1;
    int pageNumberParameterID = -1;

    ActionMenuJournal();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Registers the menu-element actions (idempotent).
void RegisterMenuElementActions();

} // namespace Vask
