/*
 * Ties a scene object to one slot of a menu element by name. Start looks up the menu, then the
 * element, and keeps plain pointers to both. The label, visibility and click calls work from
 * these, so before Start or after a failed lookup they do nothing or answer empty or false.
 */
#include "framework/menus/MenuLink.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/Options.h"

namespace Vask {

void MenuLink::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("menuName", menuName);
    v.Field("elementName", elementName);
    v.Field("slot", slot);
    v.Field("setTextLabels", setTextLabels);
}

void MenuLink::Start()
{
    PlayerMenus* menus = KickStarter::playerMenus();
    menu = menus ? menus->GetMenuWithName(menuName) : nullptr;
    element = menu ? menu->GetElementWithName(elementName) : nullptr;
    if (!element)
        VaskDebug::LogWarning("Cannot find Menu Element with name: " + elementName + " on Menu: " + menuName);
}

std::string MenuLink::GetLabel(int languageNumber) const { return element ? element->GetLabel(slot, languageNumber) : std::string(); }

bool MenuLink::IsVisible() const { return menu && element && menu->IsVisible() && element->IsVisible(); }

void MenuLink::Interact()
{
    if (!element)
        return;
    // A link must not click what the menu itself would refuse.
    if (!element->isClickable) {
        VaskDebug::Log("Cannot click on " + elementName);
        return;
    }
    // The click goes through PlayerMenus by name and slot, not straight to the element.
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->SimulateClick(menuName, elementName, slot);
}

void MenuLink::PhysicsStep()
{
    if (!setTextLabels || !element)
        return;
    // The language is read anew each step, so a language change is passed on at the next one.
    if (auto* text = GetObject().GetComponent<Engine::UI::Text>())
        text->text = GetLabel(Options::GetLanguage());
}

} // namespace Vask
