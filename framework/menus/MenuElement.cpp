#include "framework/menus/MenuElement.h"

#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/input/PlayerInput.h"

namespace Vask {

void MenuElement::SetVisible(bool visible)
{
    if (isVisible == visible)
        return;
    isVisible = visible;
    if (visible)
        EventManager::OnMenuElementShow.Raise(this);
    else
        EventManager::OnMenuElementHide.Raise(this);
}

MenuElement* MenuElement::DuplicateSelf(bool, bool) const { return new MenuElement(*this); }

void MenuElement::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    EventManager::OnMenuElementClick.Raise(menu, this, slot, static_cast<int>(mouseState));
}

void MenuElement::ProcessClickUI(Menu* menu, int slot, MouseState mouseState)
{
    if (PlayerInput* input = KickStarter::playerInput())
        input->ResetClick();
    ProcessClick(menu, slot, mouseState);
}

void MenuElement::Shift(ShiftType shiftType, int maxSlots, int arraySize, int amount)
{
    if (shiftType == ShiftType::ShiftPrevious) {
        offset -= amount;
        if (offset < 0)
            offset = 0;
    } else {
        offset += amount;
        if (offset + maxSlots >= arraySize)
            offset = arraySize - maxSlots;
        if (offset < 0)
            offset = 0; // fewer items than slots: nothing to scroll
    }
    EventManager::OnMenuElementShift.Raise(this, shiftType);
}

} // namespace Vask
