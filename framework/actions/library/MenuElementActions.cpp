/*
 * Lets action lists act on menu elements that are named by text: select one, fill an input box,
 * compare a slot count or turn a journal to a page. AssignValues puts parameter values into the
 * fields, and Run or CheckCondition then works from those fields alone. Menus are looked up by
 * name through PlayerMenus on each run, so no pointer to a menu or element is kept between runs. A
 * name that matches nothing ends the action without effect, or makes the check false.
 */
#include "framework/actions/library/MenuElementActions.h"

#include "framework/actions/library/WorldSupport.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuControls.h"
#include "framework/menus/MenuElement.h"
#include "framework/menus/MenuOtherKinds.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/variables/GlobalVariables.h"

#include <algorithm>

namespace Vask {

namespace {

// Null can mean that there is no PlayerMenus or that the lookup found nothing; callers can't tell
// the two apart and treat them alike.
MenuElement* ElementOf(const std::string& menu, const std::string& element)
{
    PlayerMenus* menus = KickStarter::playerMenus();
    return menus ? menus->GetElementWithName(menu, element) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- Select element

ActionMenuSelect::ActionMenuSelect()
{
    isDisplayed = true;
    category = ActionCategory::Menu;
    title = "Select element";
    description = "Selects an element within an enabled menu.";
}

void ActionMenuSelect::VisitFields(Engine::FieldVisitor& v)
{
    // The base class lists its fields first. Each quoted name is separate from the member it
    // stands for, so renaming a member leaves the name the visitor sees unchanged.
    Action::VisitFields(v);
    v.Field("menuName", menuName);
    v.Field("menuNameParameterID", menuNameParameterID);
    v.Field("elementName", elementName);
    v.Field("elementNameParameterID", elementNameParameterID);
    v.Field("slotIndex", slotIndex);
    v.Field("slotIndexParameterID", slotIndexParameterID);
}

void ActionMenuSelect::AssignValues(std::vector<ActionParameter>* parameters)
{
    // The present value goes in and the result is stored over it, so the field itself changes and
    // the next call starts from the new value.
    menuName = AssignString(parameters, menuNameParameterID, menuName);
    elementName = AssignString(parameters, elementNameParameterID, elementName);
    slotIndex = AssignInteger(parameters, slotIndexParameterID, slotIndex);
}

float ActionMenuSelect::Run()
{
    PlayerMenus* menus = KickStarter::playerMenus();
    if (menuName.empty() || elementName.empty() || !menus)
        return 0.0f;
    // The element is looked up before Select is called, so Select never gets a name the menu
    // doesn't have. A missing menu or element is passed over without a warning, unlike in the
    // input box and journal actions.
    if (Menu* menu = menus->GetMenuWithName(menuName))
        if (menu->GetElementWithName(elementName))
            menu->Select(elementName, slotIndex);
    return 0.0f;
}

// ---------------------------------------------------------------- Set Input box text

ActionMenuSetInputBox::ActionMenuSetInputBox()
{
    isDisplayed = true;
    category = ActionCategory::Menu;
    title = "Set Input box text";
    description = "Replaces the text within an Input box element.";
}

void ActionMenuSetInputBox::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("menuName", menuName);
    v.Field("menuNameParameterID", menuNameParameterID);
    v.Field("elementName", elementName);
    v.Field("elementNameParameterID", elementNameParameterID);
    v.Field("newLabel", newLabel);
    v.Field("newLabelParameterID", newLabelParameterID);
    v.Field("setMenuInputBoxSource", setMenuInputBoxSource);
    v.Field("varID", varID);
    v.Field("varParameterID", varParameterID);
}

void ActionMenuSetInputBox::AssignValues(std::vector<ActionParameter>* parameters)
{
    menuName = AssignString(parameters, menuNameParameterID, menuName);
    elementName = AssignString(parameters, elementNameParameterID, elementName);
    newLabel = AssignString(parameters, newLabelParameterID, newLabel);
    varID = AssignVariableID(parameters, varParameterID, varID);
}

float ActionMenuSetInputBox::Run()
{
    if (menuName.empty() || elementName.empty())
        return 0.0f;
    // A dynamic_cast of null gives null, so a missing element and an element of another kind both
    // end in the warning below.
    auto* input = dynamic_cast<MenuInput*>(ElementOf(menuName, elementName));
    if (!input) {
        VaskDebug::LogWarning("Cannot find Element '" + elementName + "' within Menu '" + menuName + "'");
        return 0.0f;
    }
    // The variable is read now, not when values are assigned, so the box gets its content as of
    // this run. With EnteredHere, varID plays no part.
    input->SetText(setMenuInputBoxSource == SetMenuInputBoxSource::FromGlobalVariable ? GlobalVariables::GetStringValue(varID) : newLabel);
    return 0.0f;
}

// ---------------------------------------------------------------- Check num slots

ActionMenuSlotCheck::ActionMenuSlotCheck()
{
    isDisplayed = true;
    category = ActionCategory::Menu;
    title = "Check num slots";
    description = "Queries the number of slots on a given menu element.";
}

void ActionMenuSlotCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("menuName", menuName);
    v.Field("menuParameterID", menuParameterID);
    v.Field("elementName", elementName);
    v.Field("elementParameterID", elementParameterID);
    v.Field("numToCheck", numToCheck);
    v.Field("numToCheckParameterID", numToCheckParameterID);
    v.Field("intCondition", intCondition);
}

void ActionMenuSlotCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    menuName = AssignString(parameters, menuParameterID, menuName);
    elementName = AssignString(parameters, elementParameterID, elementName);
    numToCheck = AssignInteger(parameters, numToCheckParameterID, numToCheck);
}

bool ActionMenuSlotCheck::CheckCondition()
{
    MenuElement* element = ElementOf(menuName, elementName);
    // A missing element makes the check false under every condition. With numToCheck 0 and
    // EqualTo, for example, a menu name that matches nothing gives false, not a count of zero that
    // would match.
    return element && WorldSupport::Compare(element->GetNumSlots(), intCondition, numToCheck);
}

// ---------------------------------------------------------------- Set Journal page

ActionMenuJournal::ActionMenuJournal()
{
    isDisplayed = true;
    category = ActionCategory::Menu;
    title = "Set Journal page";
    description = "Sets the page number of a Journal element.";
}

void ActionMenuJournal::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("menuToChange", menuToChange);
    v.Field("menuToChangeParameterID", menuToChangeParameterID);
    v.Field("elementToChange", elementToChange);
    v.Field("elementToChangeParameterID", elementToChangeParameterID);
    v.Field("setJournalPage", setJournalPage);
    v.Field("pageNumber", pageNumber);
    v.Field("pageNumberParameterID", pageNumberParameterID);
}

void ActionMenuJournal::AssignValues(std::vector<ActionParameter>* parameters)
{
    menuToChange = AssignString(parameters, menuToChangeParameterID, menuToChange);
    elementToChange = AssignString(parameters, elementToChangeParameterID, elementToChange);
    pageNumber = AssignInteger(parameters, pageNumberParameterID, pageNumber);
}

float ActionMenuJournal::Run()
{
    // The element is fetched without a cast first, so that a wrong name and a wrong kind of
    // element get different warnings.
    MenuElement* element = ElementOf(menuToChange, elementToChange);
    if (!element) {
        VaskDebug::LogWarning("Could not find menu element of name '" + elementToChange + "' inside '" + menuToChange + "'");
        return 0.0f;
    }
    auto* journal = dynamic_cast<MenuJournal*>(element);
    if (!journal) {
        VaskDebug::LogWarning(element->title + " is not a journal!");
        return 0.0f;
    }
    // Converted to int because std::clamp below needs its three arguments to be of one type.
    const int pages = static_cast<int>(journal->pages.size());
    // An empty journal has to leave here: LastPage would otherwise store page -1, and std::clamp
    // is undefined when its upper bound, 0, lies below its lower bound, 1.
    if (pages == 0)
        return 0.0f;
    // Pages count from 1 here; a number of 0 or below means the first page.
    int page = 1;
    // FirstPage needs no branch, since page already starts at 1.
    if (setJournalPage == SetJournalPage::LastPage)
        page = pages;
    else if (setJournalPage == SetJournalPage::SetHere)
        page = std::clamp(pageNumber, 1, pages);
    // showPage counts from 0. In a journal of 5 pages, a pageNumber of 9 is clamped to 5 and
    // stored as 4, while 0 is raised to 1 and stored as 0.
    journal->showPage = page - 1;
    return 0.0f;
}

void RegisterMenuElementActions()
{
    static bool done = false;
    if (done)
        return;
    // Marked as done before registering, so a nested call would also return early.
    done = true;
    RegisterAction<ActionMenuSelect>();
    RegisterAction<ActionMenuSetInputBox>();
    RegisterAction<ActionMenuSlotCheck>();
    RegisterAction<ActionMenuJournal>();
}

} // namespace Vask
