/*
 * Decides whether a pointer shows and which picture it has, then draws it in software or hands it
 * to the system cursor. UpdateCursor sets showCursor and steps the selection; DrawCursor then
 * tries the cases in a fixed order, from hidden and locked down to the main cursor. They share
 * selectedCursor, where a value from 0 up is a position in cursorIcons, -1 the main cursor and -2
 * a selected item. Icons go through DrawIcon, which restarts an animation when the icon changes,
 * while item pictures are drawn straight to the GUI.
 */
#include "framework/input/PlayerCursor.h"

#include "engine/render/Cursor.h"
#include "engine/render/Texture.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/input/CursorManager.h"
#include "framework/input/InputQueries.h"
#include "framework/input/PlayerInput.h"
#include "framework/input/PlayerMovement.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/inventory/InvItem.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/save/Options.h"
#include "engine/core/Time.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Gui.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace Vask {

namespace {


// Takes the StateHandler query as a member function pointer so that the null check is written
// once; without a StateHandler every state reads as false.
bool InState(bool (StateHandler::*query)() const)
{
    const StateHandler* state = KickStarter::stateHandler();
    return state && (state->*query)();
}

} // namespace

void PlayerCursor::Start()
{
    const CursorManager* cursors = KickStarter::cursorManager();
    // Warns only if the main cursor could really be drawn: it is allowed, its display is not
    // Never, and the texture is missing.
    if (cursors && cursors->allowMainCursor && cursors->cursorDisplay != CursorDisplay::Never && !cursors->pointerIcon.texture)
        VaskDebug::LogWarning("Main cursor has no texture - please assign one in the Cursor Manager.");
}

void PlayerCursor::OnApplicationQuit()
{
    if (CursorManager* cursors = KickStarter::cursorManager())
        cursors->ClearAllCaches();
}

// Without a PlayerInput the pointer is taken to be at the screen origin.
Engine::Vec2 PlayerCursor::Pointer() const
{
    const PlayerInput* input = KickStarter::playerInput();
    return input ? input->GetMousePosition() : Engine::Vec2{0, 0};
}

// DrawCursor calls this on each draw, often with the value already set. The early return keeps the
// mode event to real changes.
void PlayerCursor::SetSelectedCursor(int value)
{
    if (value == selectedCursor)
        return;
    selectedCursor = value;
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnChangeCursorMode(value);
}

// Turns the stored position into the icon's id. The special values -1 and -2, and a position past
// the end of the list, all give -1.
int PlayerCursor::GetSelectedCursorID() const
{
    CursorManager* cursors = KickStarter::cursorManager();
    if (!cursors || selectedCursor < 0 || static_cast<size_t>(selectedCursor) >= cursors->cursorIcons.size())
        return -1;
    return cursors->cursorIcons[static_cast<size_t>(selectedCursor)].id;
}

// An id that matches no icon gives position -1, which selects the main cursor.
void PlayerCursor::SetSelectedCursorID(int id)
{
    const CursorManager* cursors = KickStarter::cursorManager();
    SetSelectedCursor(cursors ? cursors->GetIntFromID(id) : -1);
}

// Stores the id only, not the icon's address. DrawCursor looks it up again on each draw, and does
// so in the CustomScript style.
void PlayerCursor::SetCursor(const CursorIcon& icon) { manualCursorID = icon.id; }

// Moves to the next icon that may be cycled, and back to the main cursor after the last. With
// three icons of which icon 1 has dontCycle, the selection runs -1, 0, 2, -1.
void PlayerCursor::CycleCursors()
{
    const CursorManager* cursors = KickStarter::cursorManager();
    if (!cursors || cursors->cursorIcons.empty())
        return;
    const int count = static_cast<int>(cursors->cursorIcons.size());
    // Raising the selection to at least -1 makes a selected item (-2) start at icon 0 as well,
    // instead of at index -1.
    for (int next = std::max(selectedCursor, -1) + 1; next < count; ++next)
        if (!cursors->cursorIcons[static_cast<size_t>(next)].dontCycle) {
            SetSelectedCursor(next);
            return;
        }
    SetSelectedCursor(-1);
}

// Needs software rendering because the system cursor can carry only one image at a time.
bool PlayerCursor::CanDisplayIconsSideBySide() const
{
    const CursorManager* cursors = KickStarter::cursorManager();
    const SettingsManager* settings = KickStarter::settingsManager();
    return cursors && settings && cursors->lookUseCursorAction == LookUseCursorAction::DisplayBothSideBySide &&
           cursors->cursorRendering == CursorRendering::Software &&
           settings->interactionMethod == Vask_InteractionMethod::ContextSensitive;
}

bool PlayerCursor::CanCycleContextSensitiveMode() const
{
    const CursorManager* cursors = KickStarter::cursorManager();
    const SettingsManager* settings = KickStarter::settingsManager();
    return cursors && settings && cursors->lookUseCursorAction == LookUseCursorAction::RightClickCyclesModes &&
           settings->interactionMethod == Vask_InteractionMethod::ContextSensitive;
}

void PlayerCursor::UpdateCursor()
{
    const CursorManager* cursors = KickStarter::cursorManager();
    const SettingsManager* settings = KickStarter::settingsManager();
    PlayerInput* input = KickStarter::playerInput();
    const bool cutscene = InState(&StateHandler::IsInCutscene);
    const bool paused = InState(&StateHandler::IsPaused);
    const bool gameplay = InState(&StateHandler::IsInGameplay);
    // With no settings, mouse input is assumed.
    const bool mouseInput = !settings || settings->inputMethod == InputMethod::MouseAndKeyboard;

    // 1. With software drawing the system cursor shows only when nothing of ours would be drawn instead.
    if (cursors && cursors->cursorRendering == CursorRendering::Software) {
        const bool mainHasPicture = cursors->pointerIcon.texture && cursors->allowMainCursor;
        // A selected item replaces the pointer unless it is shown through the hotspot label, in
        // which case the system cursor may stay.
        const bool itemCursor = InputQueries::IsItemSelected() && cursors->inventoryHandling != InventoryHandling::ChangeHotspotLabel;
        // canShowHardwareCursor was left by the latest DrawCursor, so hiding a locked cursor or
        // showing hotspot icons takes effect here at the following update.
        const bool systemVisible = canShowHardwareCursor && !(input && input->IsDragObjectHeld()) && !mainHasPicture &&
                                   !itemCursor && mouseInput && !cutscene;
        Engine::Cursor::SetVisible(systemVisible);
    }

    // 2. Whether the pointer shows
    if (forceOffCursor)
        showCursor = false;
    else if (cutscene)
        showCursor = cursors && cursors->waitIcon.texture;
    else if (!cursors)
        showCursor = true;
    else if (paused && cursors->cursorDisplay != CursorDisplay::Never)
        showCursor = true;
    else if (input && input->IsDragObjectHeld())
        showCursor = false;
    else if (gameplay)
        showCursor = true;
    else {
        const StateHandler* state = KickStarter::stateHandler();
        // Reached when no earlier case applied: of the remaining states, only dialogue options
        // show the pointer.
        showCursor = state && state->gameState() == GameState::DialogOptions;
    }

    // The hover icon of the context-sensitive style follows this frame's pointer before movement reads it: a tap
    // that lands beside the hotspot tapped last must not find that hotspot's icon still selected.
    if (settings && settings->interactionMethod == Vask_InteractionMethod::ContextSensitive && selectedCursor >= 0 &&
        !InputQueries::IsItemSelected())
        if (PlayerInteraction* interaction = KickStarter::playerInteraction(); interaction && !interaction->IsMouseOverHotspot())
            SetSelectedCursor(-1);

    // 3. Cycling the interaction icons.
    if (cursors && settings && input && gameplay && settings->interactionMethod == Vask_InteractionMethod::ChooseInteractionThenHotspot &&
        !cursors->cursorIcons.empty()) {
        // A right click cycles only when cycleCursors is on, while the CycleCursors button works
        // either way.
        const bool rightClick = cursors->cycleCursors && input->GetMouseState() == MouseState::RightClick;
        if (input->InputGetButtonDown("CycleCursors") || rightClick) {
            // The click is cleared because it has been spent on cycling. A press of the named
            // button leaves the mouse state alone.
            if (rightClick)
                input->ResetMouseClick();
            CycleCursors();
        }
    }

    if (input && gameplay && CanCycleContextSensitiveMode() && input->GetMouseState() == MouseState::RightClick) {
        PlayerInteraction* interaction = KickStarter::playerInteraction();
        Hotspot* hotspot = interaction ? interaction->GetActiveHotspot() : nullptr;
        // Switching makes sense only where both interactions exist. On a hotspot with just one,
        // the right click is not cleared and the mode stays as it was.
        if (hotspot && hotspot->HasContextUse() && hotspot->HasContextLook()) {
            input->ResetMouseClick();
            contextCycleExamine = !contextCycleExamine;
        }
    }

    // 4. Hardware cursor drawn now
    if (cursors && cursors->cursorRendering == CursorRendering::Hardware) {
        Engine::Cursor::SetVisible(showCursor);
        // In hardware mode the picture is set from here. With software rendering this method draws
        // nothing, and DrawCursor must be called separately.
        DrawCursor();
    }
}

// Runs through the cases in order of priority and returns at the first that settles the picture.
// It also keeps selectedCursor in step with what is shown, so reordering the cases changes the
// mode events as well as the image.
void PlayerCursor::DrawCursor()
{
    CursorManager* cursors = KickStarter::cursorManager();
    const SettingsManager* settings = KickStarter::settingsManager();
    if (!cursors || !settings)
        return;

    // 1. Not shown: cleared once
    if (!showCursor) {
        // The flag limits the clearing to the first hidden draw; otherwise the system cursor would
        // be set and the event raised on every draw.
        if (!isDrawingHiddenCursor) {
            // Forgetting the active icons makes DrawIcon see a change when the pointer returns. A
            // still hardware icon would otherwise not be handed to the system again after being
            // cleared.
            activeIcon = nullptr;
            activeLookIcon = nullptr;
            currentCursorTexture = nullptr;
            SetHardwareCursor(nullptr, Engine::Vec2{0, 0});
            isDrawingHiddenCursor = true;
        }
        return;
    }
    isDrawingHiddenCursor = false;

    // 2. A locked cursor may hide
    const PlayerInput* input = KickStarter::playerInput();
    // Nothing is drawn for a hidden locked cursor, and the flag tells UpdateCursor to keep the
    // system cursor off in software mode too.
    if (input && input->IsCursorLocked() && settings->hideLockedCursor) {
        canShowHardwareCursor = false;
        return;
    }
    canShowHardwareCursor = true;

    const bool itemSelected = InputQueries::IsItemSelected();
    const bool cutscene = InState(&StateHandler::IsInCutscene);

    // 3. Cursor chosen by script
    if (settings->interactionMethod == Vask_InteractionMethod::CustomScript) {
        // In this style a selected item only sets the mode to -2; no picture is drawn for it here.
        if (itemSelected) {
            SetSelectedCursor(-2);
        } else if (manualCursorID >= 0) {
            // An id that no longer matches an icon draws nothing and leaves the selection
            // unchanged.
            if (CursorIcon* icon = cursors->GetCursorIconFromID(manualCursorID)) {
                SetSelectedCursor(cursors->GetIntFromID(manualCursorID));
                DrawIcon(Engine::Vec2{0, 0}, *icon, false, true);
                return;
            }
        } else {
            SetSelectedCursor(-1);
            DrawMainCursor();
        }
        return;
    }

    // 4. The item cursor, or the icons of the hotspot under the pointer
    if (itemSelected) {
        // The item comes before the hotspot test, so hovering over a hotspot does not swap a held
        // item for the hotspot's icons.
        SetSelectedCursor(-2);
    } else if (settings->interactionMethod == Vask_InteractionMethod::ContextSensitive) {
        // DrawHotspotCursor refuses outside gameplay, so a cutscene goes on to the wait icon
        // below.
        if (DrawHotspotCursor())
            return;
        SetSelectedCursor(-1);
    }

    // 5. Wait icon in a cutscene
    if (cutscene) {
        // The return is outside the test: a cutscene without a wait texture draws nothing rather
        // than the main cursor.
        if (cursors->waitIcon.texture)
            DrawIcon(Engine::Vec2{0, 0}, cursors->waitIcon, false, true);
        return;
    }

    // 6. The selected item as the cursor; an item without a picture leaves the main cursor
    if (selectedCursor == -2 && itemSelected && DrawItemCursor())
        return;

    // 7. Main cursor or the selected icon
    if (!cursors->allowMainCursor && settings->inputMethod != InputMethod::KeyboardOrController)
        return;
    // The upper bound guards against a list that is now shorter than the stored position. Values
    // -1 and -2 fail the first test and end at the main cursor.
    if (selectedCursor >= 0 && static_cast<size_t>(selectedCursor) < cursors->cursorIcons.size()) {
        DrawIcon(Engine::Vec2{0, 0}, cursors->cursorIcons[static_cast<size_t>(selectedCursor)], false, true);
        return;
    }
    DrawMainCursor();
}

// Returns false only when no hotspot with a use or examine interaction is active in gameplay. Once
// past those tests it returns true even if DrawMainCursor shows nothing, so DrawCursor stops
// there.
bool PlayerCursor::DrawHotspotCursor()
{
    CursorManager* cursors = KickStarter::cursorManager();
    PlayerInteraction* interaction = KickStarter::playerInteraction();
    Hotspot* hotspot = interaction ? interaction->GetActiveHotspot() : nullptr;
    if (!cursors || !hotspot || !InState(&StateHandler::IsInGameplay))
        return false;
    const bool hasUse = hotspot->HasContextUse();
    const bool hasLook = hotspot->HasContextLook();
    if (!hasUse && !hasLook)
        return false;

    const int useID = hotspot->GetFirstUseIcon();
    // An id without an icon gives -1, raised here to 0. The selection is therefore not negative
    // over such a hotspot, which is what UpdateCursor tests when it clears a stale hover icon.
    SetSelectedCursor(std::max(0, cursors->GetIntFromID(useID)));
    CursorIcon* useIcon = hasUse ? cursors->GetCursorIconFromID(useID) : nullptr;
    CursorIcon* lookIcon = hasLook ? cursors->GetCursorIconFromID(cursors->lookCursor_ID) : nullptr;
    if (cursors->allowInteractionCursor && (useIcon || lookIcon)) {
        // Keeps the system cursor from showing beside the interaction icons.
        canShowHardwareCursor = false;
        // The examine icon stands alone when there is no use icon, or when right clicks have
        // switched to it. The branches after this one can therefore rely on useIcon being set.
        if (lookIcon && (!useIcon || (contextCycleExamine && CanCycleContextSensitiveMode()))) {
            DrawIcon(Engine::Vec2{0, 0}, *lookIcon, true, true);
        } else if (lookIcon && CanDisplayIconsSideBySide()) {
            // Side by side, each moved by half its drawn width.
            const float half = 0.5f * useIcon->size * static_cast<float>(Engine::Screen::Width());
            // With a use icon of size 0.04 on a screen 1920 pixels wide, half is 38.4, so the two
            // centres lie 76.8 pixels apart around the pointer.
            DrawIcon(Engine::Vec2{-half, 0}, *useIcon, false, true);
            DrawIcon(Engine::Vec2{half, 0}, *lookIcon, true, true);
        } else {
            DrawIcon(Engine::Vec2{0, 0}, *useIcon, false, true);
        }
        return true;
    }
    // Taken when interaction icons are not allowed or neither id has an icon.
    if (cursors->mouseOverIcon.texture) {
        DrawIcon(Engine::Vec2{0, 0}, cursors->mouseOverIcon, false, true);
        return true;
    }
    DrawMainCursor();
    return true;
}

// Returns true when the item stands in for the pointer; on false DrawCursor goes on to the main
// cursor.
bool PlayerCursor::DrawItemCursor()
{
    CursorManager* cursors = KickStarter::cursorManager();
    RuntimeInventory* inventory = KickStarter::runtimeInventory();
    InvItem* item = inventory ? inventory->SelectedItem() : nullptr;
    if (!cursors || !item)
        return false;
    // With the label showing the item instead, nothing of it is drawn and the pointer stays.
    if (cursors->inventoryHandling == InventoryHandling::ChangeHotspotLabel)
        return false;

    // 1. The active cursor, while the pointer rests on something that answers the item
    InventoryManager* items = KickStarter::inventoryManager();
    const InventoryActiveEffect effect = items ? RuntimeInventory::Settings().inventoryActiveEffect : InventoryActiveEffect::None;
    PlayerInteraction* interaction = KickStarter::playerInteraction();
    Hotspot* hotspot = interaction ? interaction->GetActiveHotspot() : nullptr;
    const bool labelShown = interaction && !interaction->GetLabel(Options::GetLanguage()).empty();
    const InvItem* hover = inventory->hoverItem.get();
    // Looks for the selected item's id in the hovered item's combine list, not the other way
    // round.
    const bool hoverCombines = hover && std::find(hover->combineID.begin(), hover->combineID.end(), item->id) != hover->combineID.end();
    // One of three is enough: unhandled uses count as answered, the hotspot has an interaction for
    // this item, or the hovered item combines with it.
    const bool answered = SettingsManager::InUse().activeWhenUnhandled || (hotspot && hotspot->HasInventoryInteraction(item)) || hoverCombines;
    if (effect != InventoryActiveEffect::None && item->canBeAnimated && labelShown && answered) {
        DrawActiveInventoryCursor(*item, effect);
    } else if (!item->tex.empty() || !item->cursorIcon.empty()) {
        // 2. The plain item cursor
        DrawInventoryCursor(*item);
    } else {
        // insert reports true only for a new id, so each item is warned about once instead of on
        // every draw.
        if (warnedItemsWithoutGraphic.insert(item->id).second)
            VaskDebug::LogWarning("Cannot change cursor to display the selected Inventory item because the item '" + item->GetLabel() +
                                  "' has no associated graphic.");
        return false;
    }
    DrawStackCount(*item);
    return true;
}

namespace {

std::shared_ptr<Engine::Texture> TextureNamed(const std::string& name)
{
    // An empty name or a missing World gives null, which callers treat as no picture.
    Engine::World* world = Engine::World::Current();
    return world && !name.empty() ? world->GetResources().Load<Engine::Texture>(name, false) : nullptr;
}

/// A square of side inventoryCursorSize x screen width centred on a screen point (y up), in interface coordinates.
Engine::Rect ItemBox(Engine::Vec2 centre)
{
    const CursorManager* cursors = KickStarter::cursorManager();
    // With 0.06 on a screen 1920 pixels wide, the side is 115.2 pixels. The same 0.06 stands in
    // when there is no CursorManager.
    const float side = (cursors ? cursors->inventoryCursorSize : 0.06f) * static_cast<float>(Engine::Screen::Width());
    // The flip to y-down coordinates comes first, so subtracting half a side below gives the
    // top-left corner.
    const Engine::Vec2 gui = Engine::Screen::ScreenToGui(centre);
    return Engine::Rect{gui.x - side / 2, gui.y - side / 2, side, side};
}

} // namespace

void PlayerCursor::DrawInventoryCursor(const InvItem& item)
{
    // Ends any running pulse, so the next active cursor starts its fade from transparent.
    pulseDirection = 0;
    if (auto icon = TextureNamed(item.cursorIcon)) {
        Engine::Gui::DrawTexture(ItemBox(Pointer()), icon.get(), Engine::ScaleMode::ScaleToFit);
        currentCursorTexture = icon.get();
        return;
    }
    // 50 pixels below the pointer, so the finger does not hide it.
    if (auto tex = TextureNamed(item.tex)) {
        // Screen y points up, so subtracting 50 moves the picture down.
        Engine::Gui::DrawTexture(ItemBox(Pointer() - Engine::Vec2{0, 50}), tex.get(), Engine::ScaleMode::ScaleToFit);
        currentCursorTexture = tex.get();
    }
}

// A dedicated cursor icon wins over the active picture and is drawn without any effect. Without an
// active picture the plain item cursor is used, which also resets the pulse.
void PlayerCursor::DrawActiveInventoryCursor(const InvItem& item, InventoryActiveEffect effect)
{
    if (auto icon = TextureNamed(item.cursorIcon)) {
        Engine::Gui::DrawTexture(ItemBox(Pointer()), icon.get(), Engine::ScaleMode::ScaleToFit);
        currentCursorTexture = icon.get();
        return;
    }
    std::shared_ptr<Engine::Texture> active = TextureNamed(item.activeTex);
    std::shared_ptr<Engine::Texture> tex = TextureNamed(item.tex);
    if (!active) {
        DrawInventoryCursor(item);
        return;
    }
    const Engine::Rect box = ItemBox(Pointer());
    if (effect == InventoryActiveEffect::Pulse && tex) {
        AdvancePulse();
        const Engine::Color before = Engine::Gui::GetColor();
        Engine::Color faded = before;
        // Only the active picture is faded. The old colour is put back before the plain picture is
        // drawn over it, so that picture and later GUI drawing keep their own opacity.
        faded.a = pulse;
        Engine::Gui::SetColor(faded);
        Engine::Gui::DrawTexture(box, active.get(), Engine::ScaleMode::ScaleToFit);
        Engine::Gui::SetColor(before);
        Engine::Gui::DrawTexture(box, tex.get(), Engine::ScaleMode::ScaleToFit);
        currentCursorTexture = tex.get();
        return;
    }
    Engine::Gui::DrawTexture(box, active.get(), Engine::ScaleMode::ScaleToFit);
    currentCursorTexture = active.get();
}

// Moves pulse up and down between 0 and 1, scaled by frame time so the rate does not depend on the
// frame rate. Direction 0 means not started, and that call only sets the start value.
void PlayerCursor::AdvancePulse()
{
    InventoryManager* items = KickStarter::inventoryManager();
    const float speed = items ? RuntimeInventory::Settings().inventoryPulseSpeed : 1.0f;
    if (pulseDirection == 0) {
        pulse = 0.0f;
        pulseDirection = 1;
    } else if (pulse > 1.0f) {
        // The limit is tested before stepping, and a turning call does not step. With steps of
        // 0.25, pulse goes 0.75, 1, 1.25, then back to 1 and down to 0.75.
        pulse = 1.0f;
        pulseDirection = -1;
    } else if (pulse < 0.0f) {
        pulse = 0.0f;
        pulseDirection = 1;
    } else {
        pulse += static_cast<float>(pulseDirection) * speed * Engine::Time::DeltaTime();
    }
}

void PlayerCursor::DrawStackCount(const InvItem& item)
{
    // An item taken singly from a shared stack is held as one piece, so the stack's count would
    // mislead. With count 3, selectSingle and no separate slots, no number is drawn.
    const bool selectsSingly = item.selectSingle && !item.useSeparateSlots && item.count > 1;
    if (!item.canCarryMultiple || selectsSingly || item.count < 2)
        return;
    Engine::GuiStyle style;
    style.alignment = Engine::TextAnchor::MiddleCenter;
    style.effect = Engine::TextEffect::Outline;
    style.effectColor = Engine::Color{0, 0, 0, 1};
    style.effectSize = 2.0f;
    Engine::Gui::Label(ItemBox(Pointer()), std::to_string(item.count), style);
}

// Draws the walk icon when walking is possible at the pointer, otherwise the main icon. It checks
// visibility and state itself because both DrawCursor and DrawHotspotCursor call it.
void PlayerCursor::DrawMainCursor()
{
    CursorManager* cursors = KickStarter::cursorManager();
    if (!cursors || !showCursor || cursors->cursorDisplay == CursorDisplay::Never || !cursors->allowMainCursor)
        return;
    const bool paused = InState(&StateHandler::IsPaused);
    if ((cursors->cursorDisplay == CursorDisplay::OnlyWhenPaused && !paused) || InState(&StateHandler::IsInCutscene))
        return;
    // The item cursor is no longer showing, so its pulse starts afresh next time.
    pulseDirection = 0;

    const bool overMenu = InputQueries::IsMouseOverMenu() || InputQueries::IsInteractionMenuOn();
    if (cursors->allowWalkCursor && !overMenu && InState(&StateHandler::IsInGameplay) && cursors->walkIcon.texture) {
        bool walkable = true;
        if (cursors->onlyWalkWhenOverNavMesh) {
            const PlayerMovement* movement = KickStarter::playerMovement();
            // The walk icon needs a point that ClickPoint finds under the pointer; with no
            // PlayerMovement the spot counts as not walkable.
            walkable = movement && movement->ClickPoint(Pointer(), true).has_value();
        }
        if (walkable) {
            DrawIcon(Engine::Vec2{0, 0}, cursors->walkIcon, false, true);
            return;
        }
    }
    if (cursors->pointerIcon.texture)
        DrawIcon(Engine::Vec2{0, 0}, cursors->pointerIcon, false, true);
}

void PlayerCursor::DrawIcon(Engine::Vec2 offset, CursorIconBase& icon, bool isLook, bool canAnimate)
{
    // The use and examine icons have separate slots. With one slot, drawing both side by side
    // would look like a change at each call and restart both animations every time.
    const CursorIconBase*& active = isLook ? activeLookIcon : activeIcon;
    const bool changed = active != &icon;
    if (changed) {
        active = &icon;
        icon.Reset();
    }
    const CursorManager* cursors = KickStarter::cursorManager();
    if (cursors && cursors->cursorRendering == CursorRendering::Hardware) {
        if (icon.IsPlayable()) {
            // Called for its side effect of advancing the frame. The UV rectangle is not needed,
            // since the frame is cut out as its own texture.
            icon.GetAnimatedRect();
            // The system cursor is set again only for a new icon or a new frame, so draws between
            // two frames cost no call and raise no event.
            if (changed || icon.uniqueIdentifier != lastCursorName) {
                lastCursorName = icon.uniqueIdentifier;
                SetHardwareCursor(icon.GetCurrentFrameTexture(), icon.clickOffset);
            }
        } else if (changed) {
            SetHardwareCursor(icon.texture, icon.clickOffset);
        }
        return;
    }
    // The offset and canAnimate matter only in software drawing; the hardware branch has returned
    // by now.
    currentCursorTexture = icon.Draw(Pointer() + offset, canAnimate);
}

void PlayerCursor::SetHardwareCursor(std::shared_ptr<Engine::Texture> texture, Engine::Vec2 clickOffset)
{
    // The hot spot is the pixel software drawing places under the pointer, counted from the image's top-left.
    Engine::Vec2 hotspot{0, 0};
    if (texture) {
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        // An offset of 0 puts the hot spot in the middle: 16, 16 for a 32 by 32 image. An offset
        // of -0.5 gives 0, and 0.75 would give 40, which is clamped to 32.
        hotspot = {std::clamp((0.5f + clickOffset.x) * w, 0.0f, w), std::clamp((0.5f + clickOffset.y) * h, 0.0f, h)};
    }
    currentCursorTexture = texture.get();
    Engine::Cursor::SetCursor(texture, hotspot);
    // Raised for a null texture too, so listeners also hear when the cursor is cleared.
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnSetHardwareCursor(texture.get(), clickOffset);
}

// Lists the selection and what scripts have set. Drawing state such as the active icons and the
// pulse is left out, since drawing sets it up again.
void PlayerCursor::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("selectedCursor", selectedCursor);
    v.Field("manualCursorID", manualCursorID);
    v.Field("forceOffCursor", forceOffCursor);
}

} // namespace Vask
