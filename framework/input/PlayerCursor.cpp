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

#include <algorithm>

namespace Vask {

namespace {


bool InState(bool (StateHandler::*query)() const)
{
    const StateHandler* state = KickStarter::stateHandler();
    return state && (state->*query)();
}

} // namespace

void PlayerCursor::Start()
{
    const CursorManager* cursors = KickStarter::cursorManager();
    if (cursors && cursors->allowMainCursor && cursors->cursorDisplay != CursorDisplay::Never && !cursors->pointerIcon.texture)
        VaskDebug::LogWarning("Main cursor has no texture - please assign one in the Cursor Manager.");
}

void PlayerCursor::OnApplicationQuit()
{
    if (CursorManager* cursors = KickStarter::cursorManager())
        cursors->ClearAllCaches();
}

Engine::Vec2 PlayerCursor::Pointer() const
{
    const PlayerInput* input = KickStarter::playerInput();
    return input ? input->GetMousePosition() : Engine::Vec2{0, 0};
}

void PlayerCursor::SetSelectedCursor(int value)
{
    if (value == selectedCursor)
        return;
    selectedCursor = value;
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnChangeCursorMode(value);
}

int PlayerCursor::GetSelectedCursorID() const
{
    CursorManager* cursors = KickStarter::cursorManager();
    if (!cursors || selectedCursor < 0 || static_cast<size_t>(selectedCursor) >= cursors->cursorIcons.size())
        return -1;
    return cursors->cursorIcons[static_cast<size_t>(selectedCursor)].id;
}

void PlayerCursor::SetSelectedCursorID(int id)
{
    const CursorManager* cursors = KickStarter::cursorManager();
    SetSelectedCursor(cursors ? cursors->GetIntFromID(id) : -1);
}

void PlayerCursor::SetCursor(const CursorIcon& icon) { manualCursorID = icon.id; }

void PlayerCursor::CycleCursors()
{
    const CursorManager* cursors = KickStarter::cursorManager();
    if (!cursors || cursors->cursorIcons.empty())
        return;
    const int count = static_cast<int>(cursors->cursorIcons.size());
    for (int next = std::max(selectedCursor, -1) + 1; next < count; ++next)
        if (!cursors->cursorIcons[static_cast<size_t>(next)].dontCycle) {
            SetSelectedCursor(next);
            return;
        }
    SetSelectedCursor(-1);
}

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
    const bool mouseInput = !settings || settings->inputMethod == InputMethod::MouseAndKeyboard;

    // 1. With software drawing the system cursor shows only when nothing of ours would be drawn instead.
    if (cursors && cursors->cursorRendering == CursorRendering::Software) {
        const bool mainHasPicture = cursors->pointerIcon.texture && cursors->allowMainCursor;
        const bool itemCursor = InputQueries::IsItemSelected() && cursors->inventoryHandling != InventoryHandling::ChangeHotspotLabel;
        const bool systemVisible = canShowHardwareCursor && !(input && input->IsDragObjectHeld()) && !mainHasPicture &&
                                   !itemCursor && mouseInput && !cutscene;
        Engine::Cursor::SetVisible(systemVisible);
    }

    // 2.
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
        showCursor = state && state->gameState() == GameState::DialogOptions;
    }

    // 3. Cycling the interaction icons.
    if (cursors && settings && input && gameplay && settings->interactionMethod == Vask_InteractionMethod::ChooseInteractionThenHotspot &&
        !cursors->cursorIcons.empty()) {
        const bool rightClick = cursors->cycleCursors && input->GetMouseState() == MouseState::RightClick;
        if (input->InputGetButtonDown("CycleCursors") || rightClick) {
            if (rightClick)
                input->ResetMouseClick();
            CycleCursors();
        }
    }

    // 4.
    if (cursors && cursors->cursorRendering == CursorRendering::Hardware) {
        Engine::Cursor::SetVisible(showCursor);
        DrawCursor();
    }
}

void PlayerCursor::DrawCursor()
{
    CursorManager* cursors = KickStarter::cursorManager();
    const SettingsManager* settings = KickStarter::settingsManager();
    if (!cursors || !settings)
        return;

    // 1.
    if (!showCursor) {
        if (!isDrawingHiddenCursor) {
            activeIcon = nullptr;
            activeLookIcon = nullptr;
            currentCursorTexture = nullptr;
            SetHardwareCursor(nullptr, Engine::Vec2{0, 0});
            isDrawingHiddenCursor = true;
        }
        return;
    }
    isDrawingHiddenCursor = false;

    // 2.
    const PlayerInput* input = KickStarter::playerInput();
    if (input && input->IsCursorLocked() && settings->hideLockedCursor) {
        canShowHardwareCursor = false;
        return;
    }
    canShowHardwareCursor = true;

    const bool itemSelected = InputQueries::IsItemSelected();
    const bool cutscene = InState(&StateHandler::IsInCutscene);

    // 3.
    if (settings->interactionMethod == Vask_InteractionMethod::CustomScript) {
        if (itemSelected) {
            SetSelectedCursor(-2);
        } else if (manualCursorID >= 0) {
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

    // 4. Without hotspots to look at, the context-sensitive pointer falls back to the main cursor.
    if (itemSelected)
        SetSelectedCursor(-2);
    else if (settings->interactionMethod == Vask_InteractionMethod::ContextSensitive)
        SetSelectedCursor(-1);

    // 5.
    if (cutscene) {
        if (cursors->waitIcon.texture)
            DrawIcon(Engine::Vec2{0, 0}, cursors->waitIcon, false, true);
        return;
    }

    // 6. Item pictures are drawn by the inventory; the pointer stays as it is.
    if (selectedCursor == -2)
        return;

    // 7.
    if (!cursors->allowMainCursor && settings->inputMethod != InputMethod::KeyboardOrController)
        return;
    if (selectedCursor >= 0 && static_cast<size_t>(selectedCursor) < cursors->cursorIcons.size()) {
        DrawIcon(Engine::Vec2{0, 0}, cursors->cursorIcons[static_cast<size_t>(selectedCursor)], false, true);
        return;
    }
    DrawMainCursor();
}

void PlayerCursor::DrawMainCursor()
{
    CursorManager* cursors = KickStarter::cursorManager();
    if (!cursors || !showCursor || cursors->cursorDisplay == CursorDisplay::Never || !cursors->allowMainCursor)
        return;
    const bool paused = InState(&StateHandler::IsPaused);
    if ((cursors->cursorDisplay == CursorDisplay::OnlyWhenPaused && !paused) || InState(&StateHandler::IsInCutscene))
        return;
    pulseDirection = 0;

    const bool overMenu = InputQueries::IsMouseOverMenu() || InputQueries::IsInteractionMenuOn();
    if (cursors->allowWalkCursor && !overMenu && InState(&StateHandler::IsInGameplay) && cursors->walkIcon.texture) {
        bool walkable = true;
        if (cursors->onlyWalkWhenOverNavMesh) {
            const PlayerMovement* movement = KickStarter::playerMovement();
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
    const CursorIconBase*& active = isLook ? activeLookIcon : activeIcon;
    const bool changed = active != &icon;
    if (changed) {
        active = &icon;
        icon.Reset();
    }
    const CursorManager* cursors = KickStarter::cursorManager();
    if (cursors && cursors->cursorRendering == CursorRendering::Hardware) {
        if (icon.IsPlayable()) {
            icon.GetAnimatedRect();
            if (changed || icon.uniqueIdentifier != lastCursorName) {
                lastCursorName = icon.uniqueIdentifier;
                SetHardwareCursor(icon.GetCurrentFrameTexture(), icon.clickOffset);
            }
        } else if (changed) {
            SetHardwareCursor(icon.texture, icon.clickOffset);
        }
        return;
    }
    currentCursorTexture = icon.Draw(Pointer() + offset, canAnimate);
}

void PlayerCursor::SetHardwareCursor(std::shared_ptr<Engine::Texture> texture, Engine::Vec2 clickOffset)
{
    // The hot spot is the pixel software drawing places under the pointer, counted from the image's top-left.
    Engine::Vec2 hotspot{0, 0};
    if (texture) {
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        hotspot = {std::clamp((0.5f + clickOffset.x) * w, 0.0f, w), std::clamp((0.5f + clickOffset.y) * h, 0.0f, h)};
    }
    currentCursorTexture = texture.get();
    Engine::Cursor::SetCursor(texture, hotspot);
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnSetHardwareCursor(texture.get(), clickOffset);
}

void PlayerCursor::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("selectedCursor", selectedCursor);
    v.Field("manualCursorID", manualCursorID);
    v.Field("forceOffCursor", forceOffCursor);
}

} // namespace Vask
