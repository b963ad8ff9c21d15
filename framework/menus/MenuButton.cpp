/*
 * Carries out a menu button's click and shows that it happened. ProcessClick picks one action from
 * buttonClickType: close or cross-fade a menu, shift another element, run an action list, or hand
 * the click to the menu system or the player input. For the two shift types, OnMenuTurnOn looks up
 * the target beforehand and ProcessClick searches by name if there is none. clickAlpha links
 * clicking to drawing: ProcessClick sets it to 1, PreDisplay lowers it, and Display uses it as the
 * opacity of clickTexture.
 */
#include "framework/menus/MenuButton.h"

#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/input/PlayerInput.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuOtherKinds.h"
#include "framework/menus/MenuSystem.h"
#include "framework/menus/PlayerMenus.h"

#include <algorithm>

namespace Vask {

// elementToShift and clickAlpha are left out because they are run-time state, set by turning the
// menu on and by clicking.
void MenuButton::VisitFields(Engine::FieldVisitor& v)
{
    MenuElement::VisitFields(v);
    v.Field("label", label);
    v.Field("hotspotLabel", hotspotLabel);
    v.Field("hotspotLabelID", hotspotLabelID);
    v.Field("anchor", anchor);
    v.Field("textEffects", textEffects);
    v.Field("outlineSize", outlineSize);
    v.Field("buttonClickType", buttonClickType);
    v.Field("actionList", actionList);
    v.Field("parameterID", parameterID);
    v.Field("parameterValue", parameterValue);
    v.Field("doFade", doFade);
    v.Field("switchMenuTitle", switchMenuTitle);
    v.Field("inventoryBoxTitle", inventoryBoxTitle);
    v.Field("shiftInventory", shiftInventory);
    v.Field("shiftAmount", shiftAmount);
    v.Field("onlyShowWhenEffective", onlyShowWhenEffective);
    v.Field("loopJournal", loopJournal);
    v.Field("inputAxis", inputAxis);
    v.Field("simulateInput", simulateInput);
    v.Field("simulateValue", simulateValue);
    v.Field("clickTexture", clickTexture);
    v.Field("allowContinuousClick", allowContinuousClick);
}

void MenuButton::OnMenuTurnOn(Menu* menu)
{
    // Cleared first, so a pointer from an earlier turn-on never outlasts a change of click type or
    // title.
    elementToShift = nullptr;
    if (menu && (buttonClickType == Vask_ButtonClickType::OffsetElementSlot || buttonClickType == Vask_ButtonClickType::OffsetJournal))
        elementToShift = menu->GetElementWithName(inventoryBoxTitle);
}

// Only logs; the button keeps its settings. The cross-fade check is skipped while there is no
// PlayerMenus to search.
void MenuButton::CheckData(const Menu& menu)
{
    PlayerMenus* menus = KickStarter::playerMenus();
    if (buttonClickType == Vask_ButtonClickType::Crossfade && menus && !menus->GetMenuWithName(switchMenuTitle))
        VaskDebug::LogWarning("Menu '" + menu.title + "', button '" + title + "': it cross-fades to the menu '" + switchMenuTitle +
                              "', which does not exist.");
    if ((buttonClickType == Vask_ButtonClickType::OffsetElementSlot || buttonClickType == Vask_ButtonClickType::OffsetJournal) &&
        !menu.GetElementWithName(inventoryBoxTitle))
        VaskDebug::LogWarning("Menu '" + menu.title + "', button '" + title + "': it shifts the element '" + inventoryBoxTitle +
                              "', which the menu does not have.");
}

void MenuButton::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    if (!menu || !menu->IsClickable())
        return;
    // Set before the action runs, so the highlight appears even when the action then fails with a
    // warning.
    clickAlpha = 1.0f;
    PlayerMenus* menus = KickStarter::playerMenus();
    switch (buttonClickType) {
    case Vask_ButtonClickType::TurnOffMenu: menu->TurnOff(doFade); break;
    case Vask_ButtonClickType::Crossfade: {
        Menu* target = menus ? menus->GetMenuWithName(switchMenuTitle) : nullptr;
        if (target)
            menus->CrossFade(target);
        else
            VaskDebug::LogWarning("Cannot find any menu of name '" + switchMenuTitle + "'");
        break;
    }
    case Vask_ButtonClickType::OffsetElementSlot:
    case Vask_ButtonClickType::OffsetJournal: {
        // The cached pointer is null if the menu's turn-on did not find the element, so the name
        // is tried again at click time.
        MenuElement* target = elementToShift ? elementToShift : menu->GetElementWithName(inventoryBoxTitle);
        if (!target) {
            VaskDebug::LogWarning("Cannot find '" + inventoryBoxTitle + "' inside '" + menu->title + "'");
            break;
        }
        // Journals turn pages and can loop; other elements scroll their slots through Shift. A
        // journal button aimed at something that is not a MenuJournal only warns.
        if (buttonClickType == Vask_ButtonClickType::OffsetJournal) {
            if (auto* journal = dynamic_cast<MenuJournal*>(target))
                journal->TurnPage(shiftInventory, shiftAmount, loopJournal);
            else
                VaskDebug::LogWarning("Cannot find '" + inventoryBoxTitle + "' inside '" + menu->title + "'");
        } else {
            target->Shift(shiftInventory, shiftAmount);
            target->RecalculateSize();
        }
        // Runs after the target has its new size, so the menu's layout is worked out from current
        // values.
        menu->Recalculate();
        break;
    }
    case Vask_ButtonClickType::RunActionList:
        if (actionList) {
            // A list that may not run twice is ended before it starts again, so a second click
            // restarts it instead of adding another run.
            if (!actionList->canRunMultipleInstances)
                if (ActionListAssetManager* assets = KickStarter::actionListAssetManager())
                    assets->EndAssetList(actionList);
            actionList->Interact(parameterID, parameterValue);
        }
        break;
    case Vask_ButtonClickType::CustomScript:
        if (MenuSystem* system = KickStarter::menuSystem())
            system->OnElementClick(menu, this, slot, static_cast<int>(mouseState));
        break;
    case Vask_ButtonClickType::SimulateInput:
        if (PlayerInput* input = KickStarter::playerInput())
            input->SimulateInput(simulateInput, inputAxis, simulateValue);
        break;
    }
    // Reached by every click type, including those that only logged a warning; just the clickable
    // check at the top skips it.
    MenuElement::ProcessClick(menu, slot, mouseState);
}

void MenuButton::ProcessContinuousClick(Menu* menu, MouseState mouseState)
{
    // Holding the mouse repeats simulated input only. The other types would act again on each
    // call, for example turning many journal pages in one press.
    if (allowContinuousClick && buttonClickType == Vask_ButtonClickType::SimulateInput)
        ProcessClick(menu, 0, mouseState);
}

void MenuButton::PreDisplay(int slot, int languageNumber, bool isActive)
{
    // The click highlight eases out over a quarter second of real time, so it shows while paused.
    clickAlpha = std::max(0.0f, clickAlpha - static_cast<float>(Engine::Time::UnscaledDeltaTime()) * 4.0f);
    // With an empty label the linked UI control keeps the text it already has.
    if (UISlot* ui = GetUISlot(0))
        if (!label.empty())
            ui->SetText(GetLabel(slot, languageNumber));
}

// Starts from the base style, then lays this button's own anchor, effects and outline over it.
Engine::GuiStyle MenuButton::LabelStyle(bool highlighted) const
{
    Engine::GuiStyle style = MenuElement::LabelStyle(highlighted);
    ApplyText(style, anchor, textEffects, outlineSize);
    return style;
}

void MenuButton::Display(int slot, float zoom, bool isActive)
{
    MenuElement::Display(slot, zoom, isActive);
    if (clickTexture && clickAlpha > 0.0f) {
        Engine::Rect r = GetSlotRectRelative(slot);
        Engine::Color before = Engine::Gui::GetColor();
        Engine::Color c = before;
        // Multiplies the current alpha instead of replacing it, so a fading menu fades its
        // highlight too: 0.8 at clickAlpha 0.5 draws at 0.4.
        c.a *= clickAlpha;
        Engine::Gui::SetColor(c);
        Engine::Gui::DrawTexture(Engine::Rect(r.x * zoom, r.y * zoom, r.width * zoom, r.height * zoom), clickTexture.get());
        // The GUI colour is shared by whatever is drawn next, so it has to be put back.
        Engine::Gui::SetColor(before);
    }
}

} // namespace Vask
