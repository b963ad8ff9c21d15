#pragma once
#include "framework/actions/ActionCheck.h"

#include <string>

namespace Vask {

class Menu;

/// "Menu: Change state" — turns menus on or off, locks or unlocks them, or shows and hides their elements.
class ActionMenuState : public Action {
    ENGINE_TYPE(ActionMenuState)
public:
    enum class MenuChangeType : int {
        TurnOnMenu = 0, TurnOffMenu = 1, HideMenuElement = 2, ShowMenuElement = 3,
        LockMenu = 4, UnlockMenu = 5, AddJournalPage = 6, RemoveJournalPage = 7
    };
    enum class RemoveJournalPageMethod : int { RemoveSinglePage = 0, RemoveAllPages = 1 };

    MenuChangeType changeType = MenuChangeType::TurnOnMenu;
    RemoveJournalPageMethod removeJournalPageMethod = RemoveJournalPageMethod::RemoveSinglePage;
    std::string menuToChange;
    int menuToChangeParameterID = -1;
    std::string elementToChange;
    int elementToChangeParameterID = -1;
    std::string journalText;
    bool onlyAddNewJournal = false;
    bool doFade = false;
    int lineID = -1;
    int journalPageIndex = -1;
    int journalPageIndexParameterID = -1;

    ActionMenuState();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    std::string runMenu, runElement;
    int runPageIndex = -1;
    /// Adds or removes a page of the named journal element.
    void ChangeJournal(Menu& menu);
    bool assigned = false;
};

/// "Menu: Check state" — whether a menu is visible or locked, or a menu element is visible.
class ActionMenuCheck : public ActionCheck {
    ENGINE_TYPE(ActionMenuCheck)
public:
    enum class MenuCheckType : int { MenuIsVisible = 0, MenuIsLocked = 1, ElementIsVisible = 2 };

    MenuCheckType checkType = MenuCheckType::MenuIsVisible;
    std::string menuToCheck;
    int menuToCheckParameterID = -1;
    std::string elementToCheck;
    int elementToCheckParameterID = -1;

    ActionMenuCheck();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    std::string runMenu, runElement;
    bool assigned = false;
};

/// Registers the menu system's types.
void RegisterMenusTypes();

} // namespace Vask
