/*
 * Fills, draws and handles clicks for menu elements whose slots show a window onto a longer list.
 * RecalculateSize clamps offset, sets numSlots and rebuilds labels; drawing and the linked UI
 * slots then read the result. A click turns its slot into a list index, slot plus offset, or
 * optionToShow when fixedOption is set, and hands it to the conversation, the save system or the
 * option profiles. The saves list also waits on save and load events, so its work may end after
 * the click has returned.
 */
#include "framework/menus/MenuLists.h"

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/ButtonDialog.h"
#include "framework/dialogue/Conversation.h"
#include "framework/input/PlayerInput.h"
#include "framework/menus/Menu.h"
#include "framework/save/ConstantID.h"
#include "framework/save/Options.h"
#include "framework/save/SaveFile.h"
#include "framework/core/SettingsManager.h"
#include "framework/save/SaveSystem.h"

#include <algorithm>

namespace Vask {

// ---- Shared list behaviour ----

void MenuListElement::VisitListFields(Engine::FieldVisitor& v)
{
    // The list kinds call this in place of MenuElement::VisitFields, which it runs first. The
    // strings are keys in stored menu data, so renaming one cuts existing data off from its field.
    MenuElement::VisitFields(v);
    v.Field("textEffects", textEffects);
    v.Field("outlineSize", outlineSize);
    v.Field("anchor", anchor);
    v.Field("maxSlots", maxSlots);
    v.Field("fixedOption", fixedOption);
    v.Field("optionToShow", optionToShow);
    v.Field("linkUIGraphic", linkUIGraphic);
}

std::string MenuListElement::GetLabel(int slot, int) const
{
    return slot >= 0 && slot < static_cast<int>(labels.size()) ? labels[static_cast<size_t>(slot)] : std::string();
}

void MenuListElement::ShowUISlots()
{
    for (size_t i = 0; i < uiSlots.size(); ++i) {
        if (static_cast<int>(i) < numSlots) {
            uiSlots[i].ShowUIElement(uiHideStyle);
            uiSlots[i].SetText(GetLabel(static_cast<int>(i), 0));
        } else {
            uiSlots[i].HideUIElement(uiHideStyle);
        }
    }
}

// An empty list has no first slot to wait for, so numSlots == 0 also refreshes; otherwise UI slots
// filled earlier would stay on screen.
void MenuListElement::PreDisplay(int slot, int, bool)
{
    // The UI slots are refreshed once per frame, with the first slot.
    if (slot == 0 || numSlots == 0)
        ShowUISlots();
}

Engine::GuiStyle MenuListElement::LabelStyle(bool highlighted) const
{
    Engine::GuiStyle style = MenuElement::LabelStyle(highlighted);
    ApplyText(style, anchor, textEffects, outlineSize);
    return style;
}

// Forward shifting stops once the last item is in view. With 8 items and maxSlots 5, offsets 0 to
// 2 can go on; at 3, 3 + 5 equals 8 and the answer is false.
bool MenuListElement::CanBeShifted(ShiftType shiftType) const
{
    if (shiftType == ShiftType::ShiftPrevious)
        return offset > 0;
    return offset + maxSlots < ItemCount();
}

// ---- Conversation options ----

void MenuDialogList::VisitFields(Engine::FieldVisitor& v)
{
    VisitListFields(v);
    v.Field("displayType", displayType);
    v.Field("testIcon", testIcon);
    v.Field("markAlreadyChosen", markAlreadyChosen);
    v.Field("alreadyChosenFontColour", alreadyChosenFontColour);
    v.Field("alreadyChosenFontHighlightedColour", alreadyChosenFontHighlightedColour);
    v.Field("showIndexNumbers", showIndexNumbers);
    v.Field("resetOffsetWhenRestart", resetOffsetWhenRestart);
    v.Field("overrideConversationID", overrideConversationID);
}

// Searches the scene again on each call when an override is set. A matching ConstantID without a
// Conversation beside it is passed over, and if none fits, the active conversation is used
// instead.
Conversation* MenuDialogList::GetConversation() const
{
    if (overrideConversationID != 0)
        if (Engine::World* world = Engine::World::Current())
            for (ConstantID* c : world->FindObjectsOfType<ConstantID>())
                if (c->constantID == overrideConversationID)
                    if (auto* conversation = c->GetObject().GetComponent<Conversation>())
                        return conversation;
    PlayerInput* input = KickStarter::playerInput();
    return input ? input->activeConversation.Get() : nullptr;
}

void MenuDialogList::RecalculateSize()
{
    Conversation* conversation = GetConversation();
    numOptions = conversation ? (fixedOption ? 1 : conversation->GetCount()) : 0;
    // Clamping keeps the window full after options vanish: with 8 options, maxSlots 5 and offset
    // 7, offset becomes 3 and slots 0 to 4 show options 3 to 7. A fixed option counts as one item
    // and ignores offset.
    offset = std::clamp(offset, 0, std::max(0, numOptions - maxSlots));
    numSlots = std::min(numOptions - (fixedOption ? 0 : offset), std::max(maxSlots, 0));
    numSlots = std::max(numSlots, 0);
    labels.assign(static_cast<size_t>(numSlots), std::string());
    icons.assign(static_cast<size_t>(numSlots), nullptr);
    chosens.assign(static_cast<size_t>(numSlots), false);
    if (!conversation)
        return;
    for (int i = 0; i < numSlots; ++i) {
        int option = fixedOption ? optionToShow : i + offset;
        std::string text = conversation->GetOptionName(option);
        // Numbers follow the option, not the slot, and start at 1: slot 0 at offset 3 is number 4.
        if (showIndexNumbers)
            text = std::to_string(option + 1) + ". " + text;
        labels[static_cast<size_t>(i)] = text;
        // The icon's texture is shared, never copied per recalculation.
        if (OptionIcon* icon = conversation->GetOptionIcon(option))
            icons[static_cast<size_t>(i)] = icon->texture;
        chosens[static_cast<size_t>(i)] = conversation->OptionHasBeenChosen(option);
    }
}

void MenuDialogList::OnMenuTurnOn(Menu*)
{
    if (resetOffsetWhenRestart)
        offset = 0;
    RecalculateSize();
}

void MenuDialogList::PreDisplay(int slot, int languageNumber, bool isActive)
{
    // The list is rebuilt before the base class fills the UI slots, so changed options show in the
    // same frame, and chosens and icons are as long as numSlots when the loop below indexes them.
    if (slot == 0)
        RecalculateSize();
    MenuListElement::PreDisplay(slot, languageNumber, isActive);
    if (slot != 0)
        return;
    for (size_t i = 0; i < uiSlots.size() && static_cast<int>(i) < numSlots; ++i) {
        // A UI slot shows other options as the list shifts, so an unchosen one must get its colour
        // restored.
        if (markAlreadyChosen && chosens[i])
            uiSlots[i].SetColour(alreadyChosenFontColour);
        else
            uiSlots[i].RestoreColour();
        if (displayType != ConversationDisplayType::TextOnly)
            uiSlots[i].SetImage(icons[i]);
        // Must follow the base call above, which has just written the label.
        if (displayType == ConversationDisplayType::IconOnly)
            uiSlots[i].SetText("");
    }
}

void MenuDialogList::Display(int slot, float zoom, bool isActive)
{
    if (displayType != ConversationDisplayType::TextOnly && slot < static_cast<int>(icons.size()) && icons[static_cast<size_t>(slot)]) {
        Engine::Rect r = GetSlotRectRelative(slot);
        float side = r.height * zoom;
        Engine::Gui::DrawTexture(Engine::Rect(r.x * zoom, r.y * zoom, side, side), icons[static_cast<size_t>(slot)].get(), Engine::ScaleMode::ScaleToFit);
    }
    if (displayType == ConversationDisplayType::IconOnly)
        return;
    // The already-chosen colour is swapped into fontColor for this one slot's base drawing and put
    // back at once, so other slots keep the authored colour.
    Engine::Color before = fontColor;
    if (markAlreadyChosen && slot < static_cast<int>(chosens.size()) && chosens[static_cast<size_t>(slot)]) {
        auto* self = const_cast<MenuDialogList*>(this);
        self->fontColor = alreadyChosenFontColour;
        MenuElement::Display(slot, zoom, isActive);
        self->fontColor = before;
        return;
    }
    MenuElement::Display(slot, zoom, isActive);
}

void MenuDialogList::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    StateHandler* state = KickStarter::stateHandler();
    Conversation* conversation = GetConversation();
    if (!state || state->gameState() != GameState::DialogOptions || !conversation)
        return;
    conversation->RunOption(fixedOption ? optionToShow : slot + offset, false);
    MenuElement::ProcessClick(menu, slot, mouseState);
}

// ---- Saves list ----

void MenuSavesList::VisitFields(Engine::FieldVisitor& v)
{
    VisitListFields(v);
    v.Field("saveListType", saveListType);
    v.Field("actionListOnSave", actionListOnSave);
    v.Field("displayType", displayType);
    v.Field("importProductName", importProductName);
    v.Field("importSaveFilename", importSaveFilename);
    v.Field("checkImportBool", checkImportBool);
    v.Field("checkImportVar", checkImportVar);
    v.Field("parameterID", parameterID);
    v.Field("newSaveText", newSaveText);
    v.Field("showNewSaveOption", showNewSaveOption);
    v.Field("hideIfNotValid", hideIfNotValid);
    v.Field("autoHandle", autoHandle);
}

// Were the handles kept, the copy's destructor would remove the source's listeners through
// StopListening.
MenuElement* MenuSavesList::DuplicateSelf(bool, bool) const
{
    auto* copy = static_cast<MenuSavesList*>(Clone(*this));
    // Listeners belong to the element that asked.
    copy->finishedHandler = copy->failedHandler = 0;
    return copy;
}

// The registered callbacks hold this element's address, so they must go before it does.
MenuSavesList::~MenuSavesList() { StopListening(); }

void MenuSavesList::CheckData(const Menu& menu)
{
    int most = SettingsManager::InUse().maxSaves;
    if (maxSlots > most)
        VaskDebug::LogWarning("Menu '" + menu.title + "', saves list '" + title + "': it asks for " + std::to_string(maxSlots) +
                              " slots, more than the " + std::to_string(most) + " saves allowed; it shows " + std::to_string(most) + ".");
}

// With 3 saves and room for more, a Save list that offers a new save counts 4 items, and index 3
// is the new one. At the maxSaves limit the extra item drops out.
int MenuSavesList::ItemCount() const
{
    SaveSystem* saves = KickStarter::saveSystem();
    int found = saves ? saves->GetNumSlots() : 0;
    // The new-save slot is offered only while there is room for another save.
    bool room = found < SettingsManager::InUse().maxSaves;
    return found + (saveListType == Vask_SaveListType::Save && showNewSaveOption && room ? 1 : 0);
}

void MenuSavesList::RecalculateSize()
{
    SaveSystem* saves = KickStarter::saveSystem();
    // Files are gathered first because ItemCount and the labels below read the save system's
    // count.
    if (saves)
        saves->GatherSaveFiles();
    int shown = std::min(maxSlots, SettingsManager::InUse().maxSaves);
    int items = ItemCount();
    offset = std::clamp(offset, 0, std::max(0, items - shown));
    numSlots = fixedOption ? 1 : std::max(0, std::min(shown, items - offset));
    labels.assign(static_cast<size_t>(numSlots), std::string());
    int found = saves ? saves->GetNumSlots() : 0;
    for (int i = 0; i < numSlots; ++i) {
        int index = fixedOption ? optionToShow : i + offset;
        if (index >= found)
            labels[static_cast<size_t>(i)] = TranslateLabel(newSaveText, Options::GetLanguage());
        else if (saves)
            labels[static_cast<size_t>(i)] = saves->GetSaveSlotLabel(index, 0, false);
    }
}

void MenuSavesList::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    StateHandler* state = KickStarter::stateHandler();
    SaveSystem* saves = KickStarter::saveSystem();
    if (!saves || (state && state->gameState() == GameState::Cutscene))
        return;
    // Drops the listeners of an earlier click. ListenForCompletion overwrites both handles, and
    // the old callbacks could then no longer be removed.
    StopListening();
    int index = fixedOption ? optionToShow : slot + offset;
    int found = saves->GetNumSlots();
    // Listening starts, and requestedSlot is set, before the request, so that a save or load
    // ending inside the call is still noticed and reports the right slot.
    if (autoHandle || actionListOnSave)
        ListenForCompletion(menu);
    requestedSlot = index;
    newSlotRequested = index >= found;
    switch (saveListType) {
    case Vask_SaveListType::Save:
        if (newSlotRequested)
            saves->SaveNewGame();
        else
            saves->SaveGame(index, 0, false, true, "");
        break;
    case Vask_SaveListType::Load: saves->LoadGame(index, 0, false); break;
    case Vask_SaveListType::Import:
        // Importing from other games stays off (save names from other products are not trusted).
        VaskDebug::LogWarning("Menu '" + (menu ? menu->title : std::string()) + "', saves list '" + title + "': importing is not supported.");
        // An Import list listens to the loading events, so without this the next finished load
        // would run Completed here.
        StopListening();
        break;
    }
    MenuElement::ProcessClick(menu, slot, mouseState);
}

// The callbacks keep the raw menu pointer, so the menu must outlive the request. A finished save
// reports its own saveID, with requestedSlot as the fallback; the load event carries no file, so
// requestedSlot is used.
void MenuSavesList::ListenForCompletion(Menu* menu)
{
    if (saveListType == Vask_SaveListType::Save) {
        finishedHandler = EventManager::OnFinishSaving.Add([this, menu](SaveFile* file) { Completed(menu, true, file ? file->saveID : requestedSlot); });
        failedHandler = EventManager::OnFailSaving.Add([this](int) { StopListening(); });
    } else {
        finishedHandler = EventManager::OnFinishLoading.Add([this, menu]() { Completed(menu, false, requestedSlot); });
        failedHandler = EventManager::OnFailLoading.Add([this](int) { StopListening(); });
    }
}

// A zero handle means nothing is registered, so a repeated call does nothing. The event is picked
// by saveListType, which therefore must not change between listening and stopping.
void MenuSavesList::StopListening()
{
    if (finishedHandler) {
        if (saveListType == Vask_SaveListType::Save)
            EventManager::OnFinishSaving.Remove(finishedHandler);
        else
            EventManager::OnFinishLoading.Remove(finishedHandler);
    }
    if (failedHandler) {
        if (saveListType == Vask_SaveListType::Save)
            EventManager::OnFailSaving.Remove(failedHandler);
        else
            EventManager::OnFailLoading.Remove(failedHandler);
    }
    finishedHandler = failedHandler = 0;
}

// Listeners go first, so this runs once per request. That removes the callback now running, which
// is why menu and slot come in as arguments. Despite its name, actionListOnSave runs after loads
// too. The final rebuild brings in a save just made.
void MenuSavesList::Completed(Menu* menu, bool saved, int slot)
{
    StopListening();
    // A failed request never reaches here: the menu stays open and the list does not run.
    if (autoHandle && menu) {
        if (saved)
            menu->TurnOff(true);
        else
            menu->TurnOff(false);
    }
    if (actionListOnSave)
        actionListOnSave->Interact(parameterID, slot);
    RecalculateSize();
}

// ---- Profiles list ----

void MenuProfilesList::VisitFields(Engine::FieldVisitor& v)
{
    VisitListFields(v);
    v.Field("actionListOnClick", actionListOnClick);
    v.Field("showActive", showActive);
    v.Field("autoHandle", autoHandle);
    v.Field("parameterID", parameterID);
}

// With showActive off, one profile is left out of the count: 4 profiles give 3, and 0 stay 0.
int MenuProfilesList::ItemCount() const
{
    int n = Options::GetNumProfiles();
    return showActive ? n : std::max(0, n - 1);
}

void MenuProfilesList::RecalculateSize()
{
    int items = ItemCount();
    offset = std::clamp(offset, 0, std::max(0, items - maxSlots));
    numSlots = fixedOption ? 1 : std::max(0, std::min(maxSlots, items - offset));
    labels.assign(static_cast<size_t>(numSlots), std::string());
    for (int i = 0; i < numSlots; ++i)
        labels[static_cast<size_t>(i)] = Options::GetProfileName(fixedOption ? optionToShow : i + offset, showActive);
}

// Unlike in the saves list, the action list runs only when autoHandle is off. The list is rebuilt
// at once because a switch can change which names it shows.
void MenuProfilesList::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    int index = fixedOption ? optionToShow : slot + offset;
    if (autoHandle)
        Options::SwitchProfile(index, showActive);
    else if (actionListOnClick)
        actionListOnClick->Interact(parameterID, index);
    RecalculateSize();
    MenuElement::ProcessClick(menu, slot, mouseState);
}

} // namespace Vask
