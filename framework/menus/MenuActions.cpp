/*
 * Lets action lists change and query menus: one action turns a menu on or off, locks it, shows or
 * hides an element or edits a journal's pages, and another answers yes-or-no questions about a
 * menu or element. Both first resolve authored names into run-time copies, through parameters and
 * then tokens, and look the menu up afresh by that name. Changes go through the menu's own
 * methods, and a fading change can hold the action for the length of the fade. The registration at
 * the end makes both actions and the element kinds creatable from data.
 */
#include "framework/menus/MenuActions.h"

#include "framework/menus/MenuButton.h"
#include "framework/menus/MenuControls.h"
#include "framework/menus/MenuLabel.h"
#include "framework/menus/MenuLink.h"
#include "framework/menus/MenuLists.h"
#include "framework/menus/MenuOtherKinds.h"

#include "engine/core/Serialize.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/variables/Tokens.h"

#include <algorithm>

namespace Vask {

namespace {

// Null when there is no PlayerMenus yet as well as when the lookup finds nothing, so both actions
// test the result before using it.
Menu* FindMenu(const std::string& name)
{
    PlayerMenus* menus = KickStarter::playerMenus();
    return menus ? menus->GetMenuWithName(name) : nullptr;
}

} // namespace

ActionMenuState::ActionMenuState()
{
    isDisplayed = true;
    category = ActionCategory::Menu;
    title = "Change state";
    description = "Provides various options to show and hide both menus and menu elements.";
}

void ActionMenuState::AssignValues(std::vector<ActionParameter>* parameters)
{
    assigned = true;
    // The parameter override comes first and token conversion second, so a name supplied by a
    // parameter may itself contain tokens.
    runMenu = Tokens::ConvertTokens(AssignString(parameters, menuToChangeParameterID, menuToChange));
    runElement = Tokens::ConvertTokens(AssignString(parameters, elementToChangeParameterID, elementToChange));
    runPageIndex = AssignInteger(parameters, journalPageIndexParameterID, journalPageIndex);
}

// Returns the seconds to wait, or 0 when finished. A waiting change takes two calls: the first
// makes the change, sets isRunning and returns the fade length; the second only clears the flag,
// so the change is not applied twice.
float ActionMenuState::Run()
{
    if (isRunning) {
        isRunning = false;
        return 0.0f;
    }
    // Covers a run where no parameters were assigned beforehand; the authored values are then
    // used.
    if (!assigned)
        AssignValues(nullptr);
    Menu* menu = FindMenu(runMenu);
    if (!menu) {
        // An empty name ends the action silently; only a name that was given but not found is
        // reported.
        if (!runMenu.empty())
            VaskDebug::LogWarning("Could not find menu of name '" + runMenu + "'");
        return 0.0f;
    }
    bool changed = false;
    switch (changeType) {
    case MenuChangeType::TurnOnMenu:
        if (menu->IsManualControlled())
            changed = menu->TurnOn(doFade);
        else
            VaskDebug::LogWarning("Can only turn on Menus with an Appear Type of Manual, OnInputKey, OnContainer or OnViewDocument - did you "
                                  "mean 'Unlock Menu'?");
        break;
    case MenuChangeType::TurnOffMenu:
        // Wider than the turn-on test: an OnInteraction menu can be closed from here but not
        // opened.
        if (menu->IsManualControlled() || menu->appearType == AppearType::OnInteraction)
            changed = menu->TurnOff(doFade);
        else
            VaskDebug::LogWarning("Can only turn off Menus with an Appear Type of Manual, OnInputKey, OnContainer or OnViewDocument - did "
                                  "you mean 'Lock Menu'?");
        break;
    case MenuChangeType::LockMenu:
        // Turning off has to precede setting isLocked, because TurnOff refuses a menu that is
        // already locked.
        if (doFade)
            menu->TurnOff(true);
        else
            menu->ForceOff(false);
        menu->isLocked = true;
        changed = true;
        break;
    case MenuChangeType::UnlockMenu:
        // Clears the lock and nothing more: the menu is not turned on here, and since changed
        // stays false there is no wait.
        menu->isLocked = false;
        break;
    case MenuChangeType::HideMenuElement:
    case MenuChangeType::ShowMenuElement: {
        MenuElement* element = menu->GetElementWithName(runElement);
        if (!element) {
            VaskDebug::LogWarning("Could not find element of name '" + runElement + "' on menu '" + runMenu + "'");
            break;
        }
        element->SetVisible(changeType == MenuChangeType::ShowMenuElement);
        // The layout depends on which elements are visible, so it is rebuilt after the switch.
        menu->ResetVisibleElements();
        menu->Recalculate();
        break;
    }
    case MenuChangeType::AddJournalPage:
    case MenuChangeType::RemoveJournalPage:
        ChangeJournal(*menu);
        break;
    }
    // With fadeSpeed 0.25 and both doFade and willWait set, this returns 0.25 and the next call
    // returns 0. A refused change, such as TurnOff on a menu that is not enabled, leaves changed
    // false and finishes at once.
    if (changed && doFade && willWait && menu->fadeSpeed > 0.0f) {
        isRunning = true;
        return menu->fadeSpeed;
    }
    return 0.0f;
}

// Adds or removes pages in the journal's own list. Every early return comes before the list is
// touched, so a failed or duplicate request leaves the pages and the shown page as they were.
void ActionMenuState::ChangeJournal(Menu& menu)
{
    MenuElement* element = menu.GetElementWithName(runElement);
    if (!element) {
        VaskDebug::LogWarning("Could not find menu element of name '" + runElement + "' inside '" + runMenu + "'");
        return;
    }
    auto* journal = dynamic_cast<MenuJournal*>(element);
    if (!journal) {
        VaskDebug::LogWarning(runElement + " is not a journal!");
        return;
    }
    std::vector<JournalPage>& pages = journal->pages;
    const int count = static_cast<int>(pages.size());
    if (changeType == MenuChangeType::AddJournalPage) {
        if (journalText.empty()) {
            VaskDebug::LogWarning("No journal text to add!");
            return;
        }
        // A negative ID only draws a warning; the page is still added.
        if (lineID < 0)
            VaskDebug::LogWarning("The new Journal page has no ID number, and will not be included in save game files - this can be "
                                  "corrected by clicking 'Gather text' in the Speech Manager");
        // Duplicates are matched by ID when the new page has one, otherwise by exact text. With
        // lineID 12, an existing page 12 blocks the addition even if its text differs; with -1,
        // only identical text does.
        if (onlyAddNewJournal && std::any_of(pages.begin(), pages.end(), [&](const JournalPage& p) {
                return lineID >= 0 ? p.lineID == lineID : p.text == journalText;
            }))
            return;
        JournalPage page;
        page.lineID = lineID;
        page.text = journalText;
        // A page index inside the journal inserts there; any other index adds at the end.
        const int at = runPageIndex >= 0 && runPageIndex < count ? runPageIndex : count;
        // With three pages, index 1 makes the new page the second and shifts the later ones along;
        // -1 or 3 gives at = 3, the end position, which insert accepts.
        pages.insert(pages.begin() + at, page);
    } else if (removeJournalPageMethod == RemoveJournalPageMethod::RemoveAllPages) {
        pages.clear();
    } else if (count > 0) {
        // Without an index inside the journal, the last page goes.
        const int at = runPageIndex >= 0 && runPageIndex < count ? runPageIndex : count - 1;
        // The count check above keeps this position valid; removing a single page from an empty
        // journal does nothing.
        pages.erase(pages.begin() + at);
    }
    // Keeps the shown index inside the list: showing index 2 of three pages and removing one
    // leaves two, so it becomes 1. The empty case is separate because clamp requires its upper
    // bound not to be below the lower, and here it would be -1.
    journal->showPage = pages.empty() ? 0 : std::clamp(journal->showPage, 0, static_cast<int>(pages.size()) - 1);
}

// The quoted names are the keys used in stored data, so renaming one detaches existing assets from
// the field. The resolved run values are left out because AssignValues derives them.
void ActionMenuState::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("changeType", changeType);
    v.Field("removeJournalPageMethod", removeJournalPageMethod);
    v.Field("menuToChange", menuToChange);
    v.Field("menuToChangeParameterID", menuToChangeParameterID);
    v.Field("elementToChange", elementToChange);
    v.Field("elementToChangeParameterID", elementToChangeParameterID);
    v.Field("journalText", journalText);
    v.Field("onlyAddNewJournal", onlyAddNewJournal);
    v.Field("doFade", doFade);
    v.Field("lineID", lineID);
    v.Field("journalPageIndex", journalPageIndex);
    v.Field("journalPageIndexParameterID", journalPageIndexParameterID);
}

ActionMenuCheck::ActionMenuCheck()
{
    isDisplayed = true;
    category = ActionCategory::Menu;
    title = "Check state";
    description = "Queries the visibility of menu elements, and the enabled or locked state of menus.";
}

void ActionMenuCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    assigned = true;
    runMenu = Tokens::ConvertTokens(AssignString(parameters, menuToCheckParameterID, menuToCheck));
    runElement = Tokens::ConvertTokens(AssignString(parameters, elementToCheckParameterID, elementToCheck));
}

// A menu that cannot be found answers false to every check, including the locked one, and without
// a warning.
bool ActionMenuCheck::CheckCondition()
{
    if (!assigned)
        AssignValues(nullptr);
    Menu* menu = FindMenu(runMenu);
    if (!menu)
        return false;
    switch (checkType) {
    // True only once the transition has completed: a menu halfway through fading in, at progress
    // 0.5, still answers false.
    case MenuCheckType::MenuIsVisible: return menu->IsVisible();
    case MenuCheckType::MenuIsLocked: return menu->isLocked;
    case MenuCheckType::ElementIsVisible: {
        MenuElement* element = menu->GetElementWithName(runElement);
        // A missing element counts as not visible.
        return element && element->IsVisible();
    }
    }
    return false;
}

void ActionMenuCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("checkType", checkType);
    v.Field("menuToCheck", menuToCheck);
    v.Field("menuToCheckParameterID", menuToCheckParameterID);
    v.Field("elementToCheck", elementToCheck);
    v.Field("elementToCheckParameterID", elementToCheckParameterID);
}

// Has to run before the menu data is read, since elements are created there by type name. A new
// element kind needs its own line here as well.
void RegisterMenusTypes()
{
    RegisterAction<ActionMenuState>();
    RegisterAction<ActionMenuCheck>();
    // The element kinds, created by "$type" in the menu manager asset.
    auto& r = Engine::TypeRegistry::Instance();
    r.Register<MenuElement>();
    r.Register<MenuButton>();
    r.Register<MenuLabel>();
    r.Register<MenuDialogList>();
    r.Register<MenuSavesList>();
    r.Register<MenuProfilesList>();
    r.Register<MenuSlider>();
    r.Register<MenuToggle>();
    r.Register<MenuCycle>();
    r.Register<MenuInput>();
    r.Register<MenuGraphic>();
    r.Register<MenuTimer>();
    r.Register<MenuInventoryBox>();
    r.Register<MenuJournal>();
    r.Register<MenuInteraction>();
    r.Register<MenuDrag>();
    r.Register<MenuCrafting>();
    r.Register<MenuLink>();
}

} // namespace Vask
