/*
 * Implements pictures, timer bars, item boxes, journals, interaction icons, drag handles and
 * crafting slots for menus. Their data comes from the managers reached through KickStarter, and
 * where one is missing the element stays empty or the click has no effect. In the picture, timer,
 * item and crafting kinds, RecalculateSize or PreDisplay stores what the slots hold and Display
 * reads it, so those must have run before drawing. The item pointers kept between these calls are
 * borrowed, not owned.
 */
#include "framework/menus/MenuOtherKinds.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "framework/core/KickStarter.h"
#include "framework/dialogue/Conversation.h"
#include "framework/input/CursorManager.h"
#include "framework/input/PlayerCursor.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/input/PlayerInput.h"
#include "framework/input/PlayerQTE.h"
#include "framework/inventory/InvItem.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/Recipe.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/menus/Menu.h"
#include "framework/scenes/SceneChanger.h"

#include <algorithm>

namespace Vask {

namespace {
// Gives null without a world or for an empty name, so callers test the result or pass it on as no
// picture.
std::shared_ptr<Engine::Texture> TextureNamed(const std::string& name)
{
    Engine::World* world = Engine::World::Current();
    return world && !name.empty() ? world->GetResources().Load<Engine::Texture>(name, false) : nullptr;
}

// Position and size both scale: (10, 20, 30, 40) at zoom 2 becomes (20, 40, 60, 80).
Engine::Rect Zoomed(const Engine::Rect& r, float zoom) { return Engine::Rect(r.x * zoom, r.y * zoom, r.width * zoom, r.height * zoom); }
} // namespace

// ---- Graphic ----

void MenuGraphic::VisitFields(Engine::FieldVisitor& v)
{
    MenuElement::VisitFields(v);
    v.Field("graphicType", graphicType);
    v.Field("graphic", graphic);
}

void MenuGraphic::PreDisplay(int, int, bool)
{
    // Portraits and documents are not part of this game's speech settings: the authored picture shows.
    localTexture = graphic;
    if (UISlot* ui = GetUISlot(0))
        ui->SetImage(localTexture);
}

// Shows what PreDisplay stored in localTexture. The base class draws afterwards, so its output
// lands on top of the picture.
void MenuGraphic::Display(int slot, float zoom, bool isActive)
{
    if (localTexture)
        Engine::Gui::DrawTexture(Zoomed(GetSlotRectRelative(slot), zoom), localTexture.get(), Engine::ScaleMode::ScaleToFit);
    MenuElement::Display(slot, zoom, isActive);
}

// ---- Timer ----

void MenuTimer::VisitFields(Engine::FieldVisitor& v)
{
    MenuElement::VisitFields(v);
    v.Field("doInvert", doInvert);
    v.Field("timerTexture", timerTexture);
    v.Field("timerType", timerType);
}

// Yields a share from 0 to 1. A missing source counts as 0, which doInvert turns into 1. Clamping
// comes before inverting, so an inverted source value of 1.3 gives 0 and not -0.3.
float MenuTimer::GetValue() const
{
    float value = 0.0f;
    switch (timerType) {
    case Vask_TimerType::Conversation: {
        PlayerInput* input = KickStarter::playerInput();
        Conversation* conversation = input ? input->activeConversation.Get() : nullptr;
        value = conversation ? conversation->GetTimeRemaining() : 0.0f;
        break;
    }
    case Vask_TimerType::QuickTimeEventProgress:
        if (PlayerQTE* qte = KickStarter::playerQTE())
            value = qte->GetProgress();
        break;
    case Vask_TimerType::QuickTimeEventRemaining:
        if (PlayerQTE* qte = KickStarter::playerQTE())
            value = qte->GetRemainingTimeFactor();
        break;
    case Vask_TimerType::LoadingProgress:
        if (SceneChanger* changer = KickStarter::sceneChanger())
            value = changer->GetLoadingProgress();
        break;
    }
    value = std::clamp(value, 0.0f, 1.0f);
    return doInvert ? 1.0f - value : value;
}

void MenuTimer::PreDisplay(int, int, bool)
{
    Engine::Rect r = GetSlotRectRelative(0);
    timerRect = Engine::Rect(r.x, r.y, r.width * GetValue(), r.height);
}

// The base class is not called, so a timer draws its bar and nothing else. Without a texture the
// bar is filled with fontColor.
void MenuTimer::Display(int, float zoom, bool)
{
    if (timerTexture)
        Engine::Gui::DrawTexture(Zoomed(timerRect, zoom), timerTexture.get());
    else
        Engine::Gui::DrawRect(Zoomed(timerRect, zoom), fontColor);
}

// ---- Inventory box ----

void MenuInventoryBox::VisitFields(Engine::FieldVisitor& v)
{
    MenuElement::VisitFields(v);
    v.Field("inventoryBoxType", inventoryBoxType);
    v.Field("maxSlots", maxSlots);
    v.Field("limitToCategories", limitToCategories);
}

// The result borrows its pointers, which are good only while the items live. limitToCategories
// applies just to the default branch, where an empty list lets every item through. The hotspot
// kind stays empty until hotspot is set.
std::vector<InvItem*> MenuInventoryBox::AllItems() const
{
    std::vector<InvItem*> all;
    RuntimeInventory* inventory = KickStarter::runtimeInventory();
    if (!inventory)
        return all;
    switch (inventoryBoxType) {
    case Vask_InventoryBoxType::DisplaySelected:
        if (InvItem* item = inventory->SelectedItem())
            all.push_back(item);
        break;
    case Vask_InventoryBoxType::DisplayLastSelected:
        if (InvItem* item = inventory->LastSelectedItem())
            all.push_back(item);
        break;
    case Vask_InventoryBoxType::Container:
    case Vask_InventoryBoxType::CollectedDocuments: break; // no containers or documents in this game
    case Vask_InventoryBoxType::HotspotBased:
        if (hotspot)
            for (auto& item : inventory->_localItems)
                if (item && hotspot->HasInventoryInteraction(item.get()))
                    all.push_back(item.get());
        break;
    default:
        for (auto& item : inventory->_localItems)
            if (item && (limitToCategories.empty() ||
                         std::find(limitToCategories.begin(), limitToCategories.end(), item->binID) != limitToCategories.end()))
                all.push_back(item.get());
        break;
    }
    return all;
}

// numSlots stays at maxSlots even with fewer items, and the spare slots hold null. With 7 items,
// maxSlots 5 and offset 4, offset is clamped to 2 and the slots hold items 2 to 6.
void MenuInventoryBox::RecalculateSize()
{
    std::vector<InvItem*> all = AllItems();
    offset = std::clamp(offset, 0, std::max(0, static_cast<int>(all.size()) - maxSlots));
    numSlots = std::max(0, maxSlots);
    items.assign(static_cast<size_t>(numSlots), nullptr);
    for (int i = 0; i < numSlots && i + offset < static_cast<int>(all.size()); ++i)
        items[static_cast<size_t>(i)] = all[static_cast<size_t>(i + offset)];
    for (size_t i = 0; i < uiSlots.size(); ++i) {
        InvItem* item = i < items.size() ? items[i] : nullptr;
        uiSlots[i].SetImage(item ? TextureNamed(item->tex) : nullptr);
        // A slot shows its item's picture and, when empty, nothing (an image without a picture draws a plain box).
        if (Engine::UI::Image* image = uiSlots[i].uiImage.Get())
            image->color.a = item ? 1.0f : 0.0f;
    }
}

void MenuInventoryBox::Shift(ShiftType shiftType, int amount)
{
    // Counts the items afresh, because the items field holds just the visible window.
    MenuElement::Shift(shiftType, maxSlots, static_cast<int>(AllItems().size()), amount);
}

void MenuInventoryBox::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    if (!menu || !menu->IsClickable())
        return;
    // Taken from the window that RecalculateSize last built, so no offset is added here. An empty
    // slot gives null, which uses nothing on a hotspot but still reaches the base handling.
    InvItem* clicked = slot >= 0 && slot < static_cast<int>(items.size()) ? items[static_cast<size_t>(slot)] : nullptr;
    // In an interaction menu the item is used on the menu's hotspot.
    if (inventoryBoxType == Vask_InventoryBoxType::HotspotBased && menu->GetTargetHotspot()) {
        if (PlayerInteraction* interaction = KickStarter::playerInteraction(); interaction && clicked)
            interaction->UseInventoryOnHotspot(menu->GetTargetHotspot(), clicked->id, true);
        MenuElement::ProcessClick(menu, slot, mouseState);
        return;
    }
    // The game's own inventory screen handles its box; others go to the inventory's default handling.
    if (inventoryBoxType != Vask_InventoryBoxType::CustomScript)
        if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
            inventory->ProcessInventoryBoxClick(menu, this, slot >= 0 && slot < static_cast<int>(items.size()) ? items[static_cast<size_t>(slot)] : nullptr,
                                                static_cast<int>(mouseState));
    MenuElement::ProcessClick(menu, slot, mouseState);
}

std::string MenuInventoryBox::GetLabel(int slot, int) const
{
    InvItem* item = slot >= 0 && slot < static_cast<int>(items.size()) ? items[static_cast<size_t>(slot)] : nullptr;
    return item ? item->GetLabel() : std::string();
}

// Draws the item's picture alone; the base class is not called, and an empty slot draws nothing.
void MenuInventoryBox::Display(int slot, float zoom, bool isActive)
{
    InvItem* item = slot >= 0 && slot < static_cast<int>(items.size()) ? items[static_cast<size_t>(slot)] : nullptr;
    if (item)
        if (auto texture = TextureNamed(item->tex))
            Engine::Gui::DrawTexture(Zoomed(GetSlotRectRelative(slot), zoom), texture.get(), Engine::ScaleMode::ScaleToFit);
}

// ---- Journal ----

void MenuJournal::VisitFields(Engine::FieldVisitor& v)
{
    MenuElement::VisitFields(v);
    v.Field("journalType", journalType);
    v.Field("pages", pages);
    v.Field("showPage", showPage);
    v.Field("anchor", anchor);
    v.Field("textEffects", textEffects);
    v.Field("outlineSize", outlineSize);
}

// Having no pages returns early, which also keeps the remainder from dividing by zero. C++
// remainders keep the sign, hence the added n: with 5 pages, one back from page 0 gives -1, then
// 4. Without loop the same move stays at 0.
void MenuJournal::TurnPage(ShiftType direction, int amount, bool loop)
{
    int n = static_cast<int>(pages.size());
    if (n == 0)
        return;
    int next = showPage + (direction == ShiftType::ShiftNext ? amount : -amount);
    showPage = loop ? ((next % n) + n) % n : std::clamp(next, 0, n - 1);
}

// Translation needs a language above 0 and a lineID of at least 0; otherwise the page's own text
// is used. A showPage out of range, as with no pages, gives an empty string.
std::string MenuJournal::GetLabel(int, int languageNumber) const
{
    if (showPage < 0 || showPage >= static_cast<int>(pages.size()))
        return {};
    const JournalPage& page = pages[static_cast<size_t>(showPage)];
    RuntimeLanguages* languages = KickStarter::runtimeLanguages();
    return languages && languageNumber > 0 && page.lineID >= 0 ? languages->GetTranslation(page.text, page.lineID, languageNumber) : page.text;
}

void MenuJournal::PreDisplay(int slot, int languageNumber, bool)
{
    if (UISlot* ui = GetUISlot(0))
        ui->SetText(GetLabel(slot, languageNumber));
}

// ---- Interaction icon ----

void MenuInteraction::VisitFields(Engine::FieldVisitor& v)
{
    MenuElement::VisitFields(v);
    v.Field("displayType", displayType);
    v.Field("iconID", iconID);
}

std::string MenuInteraction::GetLabel(int, int languageNumber) const
{
    if (displayType == Vask_DisplayType::IconOnly)
        return {};
    CursorManager* cursors = KickStarter::cursorManager();
    return cursors ? cursors->GetLabelFromID(iconID, languageNumber) : std::string();
}

// The look icon also counts as offered through the hotspot's context look, even when no use
// interaction carries its ID.
bool MenuInteraction::IsOfferedBy(Hotspot& h) const
{
    if (h.provideUseInteraction && h.HasEnabledUseInteraction(iconID))
        return true;
    CursorManager* cursors = KickStarter::cursorManager();
    return cursors && iconID == cursors->lookCursor_ID && h.HasContextLook();
}

// A null hotspot leaves the visibility as it was.
void MenuInteraction::SetHotspot(Hotspot* hotspot, InvItem*)
{
    if (hotspot)
        SetVisible(IsOfferedBy(*hotspot));
}

void MenuInteraction::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    if (!menu || !menu->IsClickable())
        return;
    // With a target hotspot the icon acts on it; otherwise the click just makes the icon the
    // selected cursor.
    if (menu->GetTargetHotspot()) {
        if (PlayerInteraction* interaction = KickStarter::playerInteraction())
            interaction->ClickInteractionIcon(menu, iconID);
    } else if (PlayerCursor* cursor = KickStarter::playerCursor()) {
        cursor->SetSelectedCursorID(iconID);
    }
    MenuElement::ProcessClick(menu, slot, mouseState);
}

void MenuInteraction::Display(int slot, float zoom, bool isActive)
{
    MenuElement::Display(slot, zoom, isActive);
    if (displayType == Vask_DisplayType::TextOnly)
        return;
    CursorManager* cursors = KickStarter::cursorManager();
    CursorIcon* icon = cursors ? cursors->GetCursorIconFromID(iconID) : nullptr;
    if (icon && icon->texture)
        Engine::Gui::DrawTexture(Zoomed(GetSlotRectRelative(slot), zoom), icon->texture.get(), Engine::ScaleMode::ScaleToFit);
}

// ---- Drag handle ----

void MenuDrag::VisitFields(Engine::FieldVisitor& v)
{
    MenuElement::VisitFields(v);
    v.Field("dragType", dragType);
    v.Field("elementName", elementName);
    v.Field("dragRect", dragRect);
}

// Moves add up in dragOffset, so the element's relativeRect stays untouched. An elementName that
// matches nothing moves nothing.
void MenuDrag::DoDrag(Menu* menu, const Engine::Vec2& delta)
{
    if (!menu)
        return;
    if (dragType == DragElementType::EntireMenu) {
        menu->dragOffset = menu->dragOffset + delta;
        return;
    }
    if (MenuElement* e = menu->GetElementWithName(elementName)) {
        e->dragOffset = e->dragOffset + delta;
        // A dragRect without area sets no limit. Otherwise the offset is held so that the element
        // stays inside: with dragRect.x 10, width 100 and an element at x 20, 30 wide, it runs
        // from 10 - 20 = -10 to 110 - 20 - 30 = 60. The element must fit in dragRect, since
        // std::clamp needs a low bound no higher than the high one.
        if (dragRect.width > 0 && dragRect.height > 0) {
            e->dragOffset.x = std::clamp(e->dragOffset.x, dragRect.x - e->relativeRect.x, dragRect.x + dragRect.width - e->relativeRect.x - e->relativeRect.width);
            e->dragOffset.y = std::clamp(e->dragOffset.y, dragRect.y - e->relativeRect.y, dragRect.y + dragRect.height - e->relativeRect.y - e->relativeRect.height);
        }
    }
}

void MenuDrag::ProcessContinuousClick(Menu* menu, MouseState)
{
    PlayerInput* input = KickStarter::playerInput();
    if (!input)
        return;
    // Only the difference between two positions is used, so flipping the sign of y is enough and
    // no screen height is needed. A pointer going from (100, 300) to (110, 290) gives a delta of
    // (10, 10), right and down.
    Engine::Vec2 p = input->GetMousePosition();
    Engine::Vec2 gui{p.x, -p.y}; // GUI space runs downwards
    // A negative lastPointer.x is taken as no earlier position, so the call records the pointer
    // and drags nothing.
    if (lastPointer.x >= 0)
        DoDrag(menu, gui - lastPointer);
    lastPointer = gui;
}

// ---- Crafting ----

void MenuCrafting::VisitFields(Engine::FieldVisitor& v)
{
    MenuElement::VisitFields(v);
    v.Field("craftingType", craftingType);
}

// An Output element has one slot, holding the result of the recipe the inventory works out, or
// null when there is none. Other elements keep at least one slot and mirror the inventory's
// crafting slots by number.
void MenuCrafting::RecalculateSize()
{
    if (craftingType == CraftingElementType::Output)
        numSlots = 1;
    numSlots = std::max(numSlots, 1);
    items.assign(static_cast<size_t>(numSlots), nullptr);
    RuntimeInventory* inventory = KickStarter::runtimeInventory();
    if (inventory && craftingType == CraftingElementType::Output) {
        InventoryManager* manager = KickStarter::inventoryManager();
        if (Recipe* recipe = inventory->CalculateRecipe(); recipe && manager)
            items[0] = manager->GetItem(recipe->resultID);
    } else if (inventory) {
        for (int slot = 0; slot < numSlots; ++slot)
            items[static_cast<size_t>(slot)] = inventory->GetCraftingItem(slot);
    }
    // UI slots beyond items are given no picture, so an old one does not remain.
    for (size_t i = 0; i < uiSlots.size(); ++i)
        uiSlots[i].SetImage(i < items.size() && items[i] ? TextureNamed(items[i]->tex) : nullptr);
}

void MenuCrafting::PreDisplay(int slot, int, bool)
{
    // The slots follow the inventory, which scripts and other menus change too.
    if (slot == 0)
        RecalculateSize();
}

void MenuCrafting::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    RuntimeInventory* inventory = KickStarter::runtimeInventory();
    if (!menu || !menu->IsClickable() || !inventory)
        return;
    // A selected item goes into the clicked slot; with nothing selected, the slot's content goes
    // back to the inventory.
    if (craftingType == CraftingElementType::Ingredients) {
        if (InvItem* selected = inventory->SelectedItem())
            inventory->TransferLocalToCrafting(selected, slot);
        else
            inventory->TransferCraftingToLocal(slot);
        // The recipe is worked out after the transfer so that it counts the change. One marked
        // autoCreate is then made without a click on an Output element.
        if (Recipe* recipe = inventory->CalculateRecipe(); recipe && recipe->autoCreate)
            inventory->PerformCrafting(*recipe);
    } else if (Recipe* recipe = inventory->CalculateRecipe()) {
        inventory->PerformCrafting(*recipe);
    }
    // Transfers and crafting change the slots, so they are read again before the base handling
    // runs.
    RecalculateSize();
    MenuElement::ProcessClick(menu, slot, mouseState);
}

std::string MenuCrafting::GetLabel(int slot, int) const
{
    const InvItem* item = slot >= 0 && slot < static_cast<int>(items.size()) ? items[static_cast<size_t>(slot)] : nullptr;
    return item ? item->GetLabel() : std::string();
}

// The base class draws first and the item's picture goes over it; an empty slot shows the base
// drawing alone.
void MenuCrafting::Display(int slot, float zoom, bool isActive)
{
    MenuElement::Display(slot, zoom, isActive);
    const InvItem* item = slot >= 0 && slot < static_cast<int>(items.size()) ? items[static_cast<size_t>(slot)] : nullptr;
    if (item)
        if (auto texture = TextureNamed(item->tex))
            Engine::Gui::DrawTexture(Zoomed(GetSlotRectRelative(slot), zoom), texture.get(), Engine::ScaleMode::ScaleToFit);
}

} // namespace Vask
