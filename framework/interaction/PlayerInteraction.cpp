/*
 * Turns clicks into hotspot interactions. On a gameplay frame UpdateInteraction finds the usable
 * hotspot and hands it to the handler of the configured style, which selects it and may call
 * ClickButton. ClickButton picks the record and starts the UseObject routine, which walks or turns
 * the player, cleans up and then runs the record's list, asset or script method. The selected
 * hotspot, the chosen record and the hotspot walked to are members shared by these steps, so a new
 * click or a stop must end the routine before it changes them.
 */
#include "framework/interaction/PlayerInteraction.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/ActionParameter.h"
#include "framework/actions/AdvGame.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/GameState.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/input/CursorManager.h"
#include "framework/input/InputQueries.h"
#include "framework/input/PlayerCursor.h"
#include "framework/input/PlayerInput.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/inventory/InvItem.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/navigation/NavigationEngine.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/save/ConstantID.h"
#include "framework/scenes/SceneSettings.h"

#include <cmath>

namespace Vask {

namespace {

constexpr const char* kUseObject = "UseObject";

bool TwoD() { return SceneSettings::GetCameraPerspective() == CameraPerspective::TwoD; }

/// Facing from one point towards another, in the form characters take it: the plane they move in, the vertical
/// dropped (in 2D the screen's up axis stands for depth).
Engine::Vec3 LookVector(const Engine::Vec3& from, const Engine::Vec3& to)
{
    const Engine::Vec3 d = to - from;
    return TwoD() ? Engine::Vec3{d.x, 0.0f, d.y} : Engine::Vec3{d.x, 0.0f, d.z};
}

// Length of the flattened vector, so height does not count in 3D: from (0, 0, 0) to (3, 9, 4) the
// distance is 5. In 2D the x and y differences count and z is dropped.
float PlanarDistance(const Engine::Vec3& a, const Engine::Vec3& b)
{
    const Engine::Vec3 d = LookVector(a, b);
    return std::sqrt(d.x * d.x + d.z * d.z);
}

RuntimeInventory* Inventory() { return KickStarter::runtimeInventory(); }

InvItem* SelectedItem() { return Inventory() ? Inventory()->SelectedItem() : nullptr; }

const InventorySettings& ItemSettings()
{
    // The fallback lives as long as the program, so callers can hold the returned reference and
    // read settings without a null check.
    static const InventorySettings defaults;
    SettingsManager* settings = KickStarter::settingsManager();
    return settings ? settings->inventorySettings : defaults;
}

void ClearSelectedItem()
{
    if (RuntimeInventory* inventory = Inventory())
        inventory->SetNull();
}

void RestoreGameState()
{
    if (ActionListManager* lists = KickStarter::actionListManager())
        lists->SetCorrectGameState();
}

/// The parameter with that id when it has the wanted type; others are skipped silently.
ActionParameter* TypedParameter(std::vector<ActionParameter>& parameters, int id, ParameterType type)
{
    if (id < 0)
        return nullptr;
    // The first parameter with the id decides: if its type is wrong the search ends with null,
    // even when a later one shares the id.
    for (ActionParameter& p : parameters)
        if (p.ID == id)
            return p.parameterType == type ? &p : nullptr;
    return nullptr;
}

/// Fills the hotspot-object and item-id parameters a record names.
void FillParameters(std::vector<ActionParameter>& parameters, const Button& b, Hotspot& h, int& selectedItemID)
{
    if (ActionParameter* p = TypedParameter(parameters, b.invParameterID, ParameterType::InventoryItem))
        selectedItemID = p->intValue;
    if (ActionParameter* p = TypedParameter(parameters, b.parameterID, ParameterType::SceneObject)) {
        ConstantID* id = h.GetObject().GetComponent<ConstantID>();
        if (id && id->constantID != 0)
            p->SetValue(&h.GetObject(), id->constantID);
        else
            p->SetValue(&h.GetObject());
    }
}

} // namespace

void PlayerInteraction::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("inPreInteractionCutscene", inPreInteractionCutscene);
}

// ---- Detection ----

Hotspot* PlayerInteraction::CheckHotspotValid(Hotspot* h) const
{
    // Null is accepted and handed back, so a failed lookup can be passed straight in, as
    // CheckForHotspots does with GetComponent.
    if (!h || !h->IsOn())
        return nullptr;
    // The limit is compared with the camera attached to the main camera now; without a main camera
    // a limited hotspot cannot be used.
    if (_Camera* limit = h->limitToCamera.Get()) {
        MainCamera* main = KickStarter::mainCamera();
        if (!main || main->attachedCamera.Get() != limit)
            return nullptr;
    }
    if (!h->PlayerIsWithinBoundary())
        return nullptr;
    return h;
}

Hotspot* PlayerInteraction::CheckForHotspots() const
{
    PlayerInput* input = KickStarter::playerInput();
    SettingsManager* settings = KickStarter::settingsManager();
    if (!input || !settings || !input->IsMouseOnScreen())
        return nullptr;
    // While the pointer drags the camera or a moveable object, the hotspots it passes over are not
    // targets.
    const DragState drag = input->GetDragState();
    if (drag == DragState::_Camera || drag == DragState::Moveable)
        return nullptr;
    const int mask = Engine::LayerMask::GetMask({settings->hotspotLayer});
    // For a perspective camera the point lies at the player's depth; the 2D physics query then
    // takes its x and y.
    const Engine::Vec3 world = ScreenToWorld(input->GetMousePosition());
    // Several hotspots may overlap the point; the first usable one counts.
    for (Engine::Collider2D* collider : Engine::Physics2D::OverlapPointAll({world.x, world.y}, mask))
        if (Hotspot* h = CheckHotspotValid(collider->GetObject().GetComponent<Hotspot>()))
            return h;
    return nullptr;
}

Hotspot* PlayerInteraction::FindHotspot() const
{
    SettingsManager* settings = KickStarter::settingsManager();
    // A hotspot pinned by SetActiveHotspot overrides every detection mode until it is replaced or
    // DeselectHotspot drops it. While it is unusable the result is null, with no return to normal
    // detection.
    if (manualHotspot.Get())
        return CheckHotspotValid(manualHotspot.Get());
    if (settings && settings->hotspotDetection == HotspotDetection::PlayerVicinity) {
        Player* player = KickStarter::player();
        DetectHotspots* detector = player ? player->hotspotDetector.Get() : nullptr;
        return detector ? CheckHotspotValid(detector->GetSelected()) : nullptr;
    }
    // In this mode the selection itself is the answer, and it is only checked again for being
    // usable, so it falls away when the hotspot is switched off or the player leaves its boundary.
    if (settings && settings->hotspotDetection == HotspotDetection::CustomScript)
        return CheckHotspotValid(hotspot.Get());
    return CheckForHotspots();
}

// ---- Per frame ----

void PlayerInteraction::UpdateInteraction()
{
    SettingsManager* settings = KickStarter::settingsManager();
    StateHandler* state = KickStarter::stateHandler();
    PlayerInput* input = KickStarter::playerInput();
    if (!settings || !state || !input)
        return;
    // Refreshed before the gameplay test, so the mask follows the settings outside gameplay too.
    hotspotLayerMask = Engine::LayerMask::GetMask({settings->hotspotLayer});
    if (!state->IsInGameplay() || input->GetDragState() == DragState::_Camera)
        return;

    // 1. Right click on a selected item
    if (input->GetMouseState() == MouseState::RightClick && SelectedItem()) {
        if (settings->rightClickInventory == RightClickInventory::ExaminesItem)
            Inventory()->Look(SelectedItem());
        else
            ClearSelectedItem();
        // The click is spent and the frame ends before detection, so a hotspot under the pointer
        // does not receive the same right click.
        input->ResetMouseClick();
        return;
    }

    // 3. Touch without a readable cursor: every nearby hotspot lights up
    if (!input->IsCursorReadable() && settings->hotspotDetection == HotspotDetection::PlayerVicinity &&
        settings->inputMethod == InputMethod::TouchScreen) {
        if (Player* player = KickStarter::player())
            if (DetectHotspots* detector = player->hotspotDetector.Get())
                detector->HighlightAll();
        // With no pointer to aim with, the frame ends at highlighting: neither the selection nor
        // the head turn is updated.
        return;
    }

    // 4. Detection and the interaction style
    Hotspot* newHotspot = FindHotspot();
    switch (settings->interactionMethod) {
    case Vask_InteractionMethod::ContextSensitive:
        ContextSensitiveClick(newHotspot);
        break;
    case Vask_InteractionMethod::ChooseHotspotThenInteraction:
        ChooseHotspotThenInteractionClick(newHotspot);
        break;
    case Vask_InteractionMethod::ChooseInteractionThenHotspot:
        HandleInteraction(newHotspot);
        break;
    case Vask_InteractionMethod::CustomScript:
        break;
    }
    // Comes after the style handler, so the head follows the selection made in this same frame.
    UpdateHeadTurning(newHotspot);
}

void PlayerInteraction::UpdateHeadTurning(Hotspot* underPointer)
{
    SettingsManager* settings = KickStarter::settingsManager();
    Player* player = KickStarter::player();
    if (!settings || !player)
        return;
    Hotspot* target = nullptr;
    if (settings->playerFacesHotspots && !player->lockHotspotHeadTurning) {
        // The hotspot walked to, else the selected one, else (unless only a selection counts) the one pointed at.
        target = hotspotMovingTo.Get() ? hotspotMovingTo.Get() : hotspot.Get();
        if (!target && !settings->onlyFaceHotspotOnSelect)
            target = underPointer;
        // A target that opts out or is switched off is dropped without trying the next candidate,
        // which leaves the head free.
        if (target && (!target->playerTurnsHead || !target->IsOn()))
            target = nullptr;
    }
    if (target)
        player->SetHeadTurnTarget(target->centrePoint.Get() ? target->centrePoint.Get() : &target->GetObject(), {0, 0, 0}, false,
                                  HeadFacing::Hotspot);
    else
        ClearHotspotHeadTurn();
}

void PlayerInteraction::ClearHotspotHeadTurn()
{
    if (Player* player = KickStarter::player())
        player->ClearHeadTurnTarget(false, HeadFacing::Hotspot);
}

void PlayerInteraction::UpdateInventory()
{
    // The highlighted item's glow runs 0..1 at the pulse speed: a flash rises and falls once, a pulse repeats.
    RuntimeInventory* inventory = Inventory();
    // None and On are steady states, so the pulse moves only in the other ones.
    if (!inventory || !inventory->highlightItem || inventory->highlightState == ItemHighlightState::None ||
        inventory->highlightState == ItemHighlightState::On)
        return;
    const float step = ItemSettings().inventoryPulseSpeed * Engine::Time::DeltaTime();
    // At a pulse speed of 2 and a frame of 0.05 s the step is 0.1, so the rise from 0 to 1 takes
    // about ten frames, or half a second.
    inventory->pulse += static_cast<float>(inventory->pulseDirection) * step;
    if (inventory->pulse >= 1.0f) {
        inventory->pulse = 1.0f;
        // Normal rises once and stays lit by becoming On; the other moving states turn round here
        // and fall.
        if (inventory->highlightState == ItemHighlightState::Normal)
            inventory->highlightState = ItemHighlightState::On;
        else
            inventory->pulseDirection = -1;
    } else if (inventory->pulse <= 0.0f) {
        inventory->pulse = 0.0f;
        if (inventory->highlightState == ItemHighlightState::Pulse) {
            inventory->pulseDirection = 1;
        } else {
            // Anything but a repeating pulse ends at the bottom and lets go of the item. Whoever
            // starts a flash from 0 must therefore set pulseDirection to 1, or its first update
            // already ends it here.
            inventory->highlightState = ItemHighlightState::None;
            inventory->highlightItem.reset();
        }
    }
}

namespace {
// A menu that is fading out counts as closed, so a tap during the fade already reaches the
// hotspots again.
bool IsInteractionMenuOpen()
{
    PlayerMenus* menus = KickStarter::playerMenus();
    if (!menus)
        return false;
    for (const std::shared_ptr<Menu>& m : menus->GetMenus())
        if (m && m->appearType == AppearType::OnInteraction && m->IsEnabled() && !m->IsFadingOut())
            return true;
    return false;
}
} // namespace

// The selection follows the pointer and a click acts on it. With the clicking menu that click only
// opens the menu, and ClickInteractionIcon runs the icon chosen there; in the cycling styles the
// click runs the entry on which interactionIndex stands.
void PlayerInteraction::ChooseHotspotThenInteractionClick(Hotspot* newHotspot)
{
    PlayerInput* input = KickStarter::playerInput();
    PlayerMenus* menus = KickStarter::playerMenus();
    SettingsManager* settings = KickStarter::settingsManager();
    const MouseState click = input->GetMouseState();

    // 1. An open (or opening) interaction menu keeps its hotspot; a tap outside the menu closes it and is used up
    if (IsInteractionMenuOpen()) {
        // Returning before the selection code keeps the hotspot selected while the pointer travels
        // from it to the menu.
        if (click != MouseState::SingleClick || (menus && menus->isMouseOverInteractionMenu))
            return;
        if (menus)
            menus->SetInteractionMenus(false, nullptr, nullptr);
        DeselectHotspot(false);
        input->ResetMouseClick();
        return;
    }

    // 2. The hotspot under the pointer is the selected one
    if (newHotspot != hotspot.Get()) {
        // The order matters: RestoreHotspotInteraction reads the hotspot member, so the new
        // hotspot must be stored first or the index would come from the old one.
        SelectHotspot(newHotspot);
        RestoreHotspotInteraction();
    }
    // Leaving a hotspot has passed through the lines above as well: selecting null deselects the
    // old one and leaves interactionIndex as it was.
    if (!newHotspot || click != MouseState::SingleClick)
        return;

    // 3. A selected item is used on (or given to) the hotspot at once
    if (SelectedItem()) {
        UseSelectedItemOn(*newHotspot);
        return;
    }
    if (newHotspot->IsSingleInteraction()) {
        ClickButton(InteractionType::Use, -1, -1, newHotspot);
        return;
    }

    // 4. The interaction: chosen from the menu that opens on the hotspot, or the one cycled to
    if (settings->SelectInteractionMethod() == SelectInteractions::ClickingMenu) {
        // Spent before the menu opens; otherwise the same click could be read on the next frame as
        // a tap outside the menu and close it again.
        input->ResetMouseClick();
        if (menus)
            menus->SetInteractionMenus(true, newHotspot, nullptr);
        return;
    }
    // Item slots are tested first: GetActiveInvButtonID gives -1 while the index stands on a use
    // record, and the use branch follows. Both ids are read before ClickButton changes the index.
    if (const int invID = GetActiveInvButtonID(); invID >= 0)
        UseInventoryOnHotspot(newHotspot, invID, true);
    else
        ClickButton(InteractionType::Use, GetActiveUseButtonIconID(), -1, newHotspot);
}

void PlayerInteraction::HandleInteraction(Hotspot* newHotspot)
{
    PlayerInput* input = KickStarter::playerInput();
    if (newHotspot != hotspot.Get())
        SelectHotspot(newHotspot);
    if (!newHotspot || input->GetMouseState() != MouseState::SingleClick)
        return;

    // An item is used on the hotspot; otherwise the interaction chosen beforehand (the cursor) runs on it
    if (SelectedItem()) {
        UseSelectedItemOn(*newHotspot);
        return;
    }
    PlayerCursor* cursor = KickStarter::playerCursor();
    // A missing cursor counts as no interaction chosen, so the tap falls through to walking.
    const int cursorID = cursor ? cursor->GetSelectedCursorID() : -1;
    if (cursorID >= 0) {
        RunIcon(*newHotspot, cursorID);
        return;
    }
    // With no interaction chosen a tap walks the player to the hotspot.
    input->ResetMouseClick();
    // This is a plain walk: hotspotMovingTo is not set and no routine is started, so no record
    // runs on arrival.
    ClickHotspotToWalk(newHotspot->GetWalkToPosition());
}

void PlayerInteraction::UseSelectedItemOn(Hotspot& h)
{
    InvItem* item = SelectedItem();
    if (!item)
        return;
    const int itemID = item->id;
    const bool clearAfter = ItemSettings().inventoryDisableLeft;
    UseInventoryOnHotspot(&h, itemID, true);
    // The routine was handed the item's id, so it still knows the item after the selection is
    // gone.
    if (clearAfter)
        ClearSelectedItem();
}

void PlayerInteraction::RunIcon(Hotspot& h, int iconID)
{
    CursorManager* cursors = KickStarter::cursorManager();
    // The look icon turns into an examine only when no enabled use record answers it and the
    // hotspot has an examine record. In all other cases the icon is looked up among the use
    // records, where ClickButton may fall back to the cursor's unhandled list.
    if (cursors && iconID == cursors->lookCursor_ID && !h.HasEnabledUseInteraction(iconID) && h.HasContextLook())
        ClickButton(InteractionType::Examine, -1, -1, &h);
    else
        ClickButton(InteractionType::Use, iconID, -1, &h);
}

void PlayerInteraction::ClickHotspotToWalk(const Engine::Vec3& target)
{
    Player* player = KickStarter::player();
    if (!player)
        return;
    std::vector<Engine::Vec3> path;
    NavigationManager* nav = KickStarter::navigationManager();
    if (nav && nav->navigationEngine)
        path = nav->navigationEngine->GetPointsArray(player->GetTransform().GetPosition(), target, player);
    // Without a navigation engine, or when it returns no points, the player heads straight for the
    // target.
    if (path.empty())
        player->MoveToPoint(target, false);
    else
        player->MoveAlongPoints(path, false, true);
}

bool PlayerInteraction::CanDoDoubleTap() const
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (!settings || settings->inputMethod != InputMethod::TouchScreen || !settings->doubleTapHotspots)
        return false;
    // A dragged item is excluded, because the first tap of a pair only selects the hotspot and
    // would swallow the drop.
    return !(SelectedItem() && ItemSettings().InventoryDragDrop());
}

bool PlayerInteraction::IsInvokingDefaultInteraction(bool doubleTap) const
{
    PlayerInput* input = KickStarter::playerInput();
    if (!input || SelectedItem())
        return false;
    // In a double-tap pair the click counts only on the hotspot that an earlier tap selected, so
    // detection is run again to compare. Without pairing a single click is enough, and the caller
    // has compared the hotspots already.
    if (doubleTap)
        return input->GetMouseState() == MouseState::SingleClick && hotspot.Get() && hotspot.Get() == FindHotspot();
    return input->GetMouseState() == MouseState::SingleClick;
}

void PlayerInteraction::ContextSensitiveClick(Hotspot* newHotspot)
{
    ContextSensitiveClick_Process(CanDoDoubleTap(), newHotspot);
}

void PlayerInteraction::ContextSensitiveClick_Process(bool doubleTap, Hotspot* newHotspot)
{
    PlayerInput* input = KickStarter::playerInput();
    const MouseState click = input->GetMouseState();
    Hotspot* selected = hotspot.Get();

    // selected is the selection from before this call, so this shortcut needs a hotspot that was
    // selected earlier; on a newly reached one the click goes through the steps below.
    if (selected && selected == newHotspot && selected->oneClick && IsInvokingDefaultInteraction(doubleTap)) {
        ClickButton(InteractionType::Use, -1, -1, selected);
        return;
    }
    // 1. Nothing under the pointer
    if (!newHotspot) {
        if (selected)
            DeselectHotspot(false);
        return;
    }
    // 2. Held down while steering the player
    if (click == MouseState::HeldDown && input->GetDragState() == DragState::Player) {
        if (selected)
            DeselectHotspot(false);
        return;
    }
    // 3. A different hotspot: the first tap of a double-tap pair only selects it
    if (newHotspot != selected) {
        SelectHotspot(newHotspot);
        // Without pairing the code carries on, so one click can select a hotspot and run its
        // record in the same call.
        if (doubleTap)
            return;
    }
    // 4. The selected hotspot, clicked
    if (click != MouseState::SingleClick && click != MouseState::DoubleClick && click != MouseState::RightClick)
        return;
    // Read again from the member, because selected predates the selection made just above.
    Hotspot* h = hotspot.Get();
    // A selected item takes the click ahead of the use and examine records: a right click lets it
    // go, and the other clicks use it on the hotspot.
    if (InvItem* item = SelectedItem(); item && ItemSettings().CanSelectItems(false)) {
        if (click == MouseState::RightClick) {
            ClearSelectedItem();
            return;
        }
        UseSelectedItemOn(*h);
        return;
    }
    CursorManager* cursors = KickStarter::cursorManager();
    // A missing cursor manager means that a right click examines nothing, the same as the setting
    // that gives the right click to cycling modes.
    const bool rightClickExamines = cursors && cursors->lookUseCursorAction != LookUseCursorAction::RightClickCyclesModes;
    PlayerCursor* cursor = KickStarter::playerCursor();
    const bool examineMode = cursor && cursor->ContextCycleExamine();
    if (click == MouseState::RightClick) {
        if (rightClickExamines && h->HasContextLook())
            ClickButton(InteractionType::Examine, -1, -1, h);
        return;
    }
    if (h->IsSingleInteraction()) {
        ClickButton(InteractionType::Use, -1, -1, h);
    } else if (examineMode || (cursors && cursors->leftClickExamine && !h->HasContextUse())) {
        // In examine mode a hotspot without an examine record runs nothing; the click does not
        // fall back to its use record.
        if (h->HasContextLook())
            ClickButton(InteractionType::Examine, -1, -1, h);
    } else if (h->HasContextUse()) {
        ClickButton(InteractionType::Use, -1, -1, h);
    } else if (h->HasContextLook()) {
        // A hotspot with nothing but an examine record answers any click with it.
        ClickButton(InteractionType::Examine, -1, -1, h);
    }
}

// ---- Selection ----

void PlayerInteraction::SelectHotspot(Hotspot* h)
{
    if (Hotspot* old = hotspot.Get(); old && old != h)
        old->Deselect();
    hotspot = h;
    if (h) {
        // Selecting null leaves lastHotspot alone, so the last real hotspot stays known after a
        // deselection.
        lastHotspot = h;
        h->Select();
    }
}

void PlayerInteraction::SetActiveHotspot(Hotspot* h)
{
    // Pinned as well as selected: in the pointer and vicinity modes the next detection would
    // otherwise replace the selection at once. Passing null removes the pin and hands the choice
    // back to detection.
    manualHotspot = h;
    if (h != hotspot.Get())
        SelectHotspot(h);
}

void PlayerInteraction::DeselectHotspot(bool isInstant)
{
    Hotspot* h = hotspot.Get();
    // Both references are cleared before the hotspot is told, so code that runs from its
    // deselection no longer finds it selected.
    hotspot.Reset();
    manualHotspot.Reset();
    if (!h)
        return;
    if (isInstant)
        h->DeselectInstant();
    else
        h->Deselect();
}

// ---- Starting an interaction ----

void PlayerInteraction::UseInventoryOnHotspot(Hotspot* h, int itemID, bool requireCarry)
{
    // With requireCarry an item the player does not carry ends here, before ClickButton interrupts
    // a running interaction. Without it the item need not be in the inventory.
    if (requireCarry) {
        RuntimeInventory* inventory = Inventory();
        if (!inventory || !inventory->IsCarryingItem(itemID))
            return;
    }
    ClickButton(InteractionType::Inventory, -1, itemID, h);
}

void PlayerInteraction::ClickButton(InteractionType type, int selectedCursorID, int selectedItemID, Hotspot* clickedHotspot)
{
    // 1. A running interaction gives way
    inPreInteractionCutscene = false;
    // The old routine must end before anything else changes: after each wait it clears
    // hotspotMovingTo and button and may deselect the hotspot, which would wipe out the state of
    // the new interaction.
    StopRoutine(useObjectRoutine);
    // hotspotMovingTo keeps its value here, because UseObject compares it with the new target to
    // recognise a second click on the hotspot being walked to.
    useObjectRoutine = {};

    // 2. The hotspot
    if (clickedHotspot) {
        hotspot = clickedHotspot;
        lastHotspot = clickedHotspot;
    }
    Hotspot* h = hotspot.Get();
    if (!h) {
        VaskDebug::LogWarning("Cannot process Hotspot interaction, because no Hotspot was set!");
        return;
    }

    // 3. The player stops
    Player* player = KickStarter::player();
    if (player)
        player->EndPath();

    // 4. Style bookkeeping
    SettingsManager* settings = KickStarter::settingsManager();
    const SelectInteractions selection = SettingsManager::InUse().selectInteractions;
    if (settings && settings->interactionMethod == Vask_InteractionMethod::ChooseHotspotThenInteraction &&
        selection == SelectInteractions::CyclingCursorAndClickingHotspot) {
        // The ids for this click arrived as arguments, so changing the index now affects only the
        // next click.
        if (settings->autoCycleWhenInteract)
            SetNextInteraction();
        else
            ResetInteractionIndex();
    } else if (settings && settings->interactionMethod == Vask_InteractionMethod::ChooseInteractionThenHotspot &&
               settings->autoCycleWhenInteract) {
        if (PlayerCursor* cursor = KickStarter::playerCursor())
            cursor->ResetSelectedCursor();
    }

    // 5. The click is spent
    if (PlayerInput* input = KickStarter::playerInput()) {
        // Left unspent, the click could start the same interaction again on the next frame.
        input->ResetMouseClick();
        input->ResetClick();
    }
    // Null is a meaningful result of the search below: UseObject reads it as no record and turns
    // to the item's fallback list.
    button = nullptr;

    // 6. The record
    switch (type) {
    case InteractionType::Inventory:
        if (selectedItemID >= 0) {
            RuntimeInventory* inventory = Inventory();
            const SelectItemMode mode = inventory && inventory->IsGivingItem() ? SelectItemMode::Give : SelectItemMode::Use;
            const bool canGive = ItemSettings().CanGiveItems();
            // The mode counts only when giving is allowed. Then, with item 4 being given, a Use
            // record for item 4 is passed over and an enabled Give record is taken; when giving is
            // off, the first enabled record for item 4 wins whatever its mode.
            for (Button& b : h->invButtons)
                if (b.invID == selectedItemID && !b.isDisabled && (!canGive || b.selectItemMode == mode)) {
                    button = &b;
                    break;
                }
            // The catch-all is tried after the whole search, so an item whose own record is
            // disabled also ends up here.
            if (!button && h->provideUnhandledInvInteraction)
                button = &h->unhandledInvButton;
        }
        break;
    case InteractionType::Examine:
        if (h->provideLookInteraction)
            button = &h->lookButton;
        break;
    case InteractionType::Use:
        if (selectedCursorID == -1) {
            button = h->GetFirstUseButton();
        } else {
            // Disabled records are passed over, so a later enabled one with the same icon can
            // still answer; Hotspot::GetUseButton would return the disabled one.
            for (Button& b : h->useButtons)
                if (b.iconID == selectedCursorID && !b.isDisabled) {
                    button = &b;
                    break;
                }
        }
        if (!button) {
            CursorManager* cursors = KickStarter::cursorManager();
            if (cursors && cursors->AllowUnhandledIcons()) {
                if (std::shared_ptr<ActionListAsset> unhandled = cursors->GetUnhandledInteraction(selectedCursorID)) {
                    // The cursor's fallback list runs at once and the call returns, so for it the
                    // player does not walk, no interact event is raised and UseObject does not
                    // start.
                    RunUnhandledHotspotInteraction(unhandled, h, cursors->passUnhandledHotspotAsParameter);
                    ClearSelectedItem();
                    ClearHotspotHeadTurn();
                    return;
                }
            }
        }
        break;
    }

    // 7. Disabled records
    if (button && button->isDisabled) {
        button = nullptr;
        // The record searches above skip disabled entries, so what arrives here is an examine or
        // catch-all record. An item click carries on without a record, so that the item's own
        // fallback list can still answer.
        if (type != InteractionType::Inventory) {
            ClearHotspotHeadTurn();
            return;
        }
    }

    // 8. The interaction starts
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnInteractHotspot(h, button);
    // The handle is kept so that a new click or one of the stop methods can end the routine. The
    // item id travels as an argument, while the record travels through the button member.
    useObjectRoutine = StartRoutine(UseObject(selectedItemID), kUseObject);
}

// Carries one interaction across frames: approach, cleanup, then the record. The cleanup comes
// before the record runs, so a menu opened or a hotspot selected by the record's list is not
// undone by it.
Engine::Routine PlayerInteraction::UseObject(int selectedItemID)
{
    // Held apart from the hotspot member, which the early deselection below clears while the
    // interaction goes on. The target and the player are kept as references because either may
    // disappear during a wait.
    Engine::Ref<Hotspot> target = hotspot;
    Player* player = KickStarter::player();
    Engine::Ref<Player> playerRef(player);
    PlayerInput* input = KickStarter::playerInput();
    StateHandler* state = KickStarter::stateHandler();
    // Points into the hotspot's own records, so it is good only while the hotspot exists; after
    // each wait it is read only once the target has been found alive.
    Button* b = button;
    Hotspot* h = target.Get();
    if (!h)
        co_return;

    // 1. A double click on the hotspot already walked to
    bool doRun = false, doSnap = false;
    if (hotspotMovingTo.Get() == h && input && input->LastClickWasDouble()) {
        if (EventManager* events = KickStarter::eventManager())
            events->Call_OnDoubleClickHotspot(h);
        // The second click has already restarted the interaction. Snapping ends the walk wait at
        // once, so the record runs with the player where he stands; running repeats the walk at a
        // run.
        if (h->doubleClickingHotspot == DoubleClickingHotspot::TriggersInteractionInstantly)
            doSnap = true;
        else if (h->doubleClickingHotspot == DoubleClickingHotspot::MakesPlayerRun)
            doRun = true;
    }
    // Applied after the double click, so the lock wins: under AlwaysWalk a double click does not
    // make the player run, and under AlwaysRun a single click does.
    if (input && input->runLock == PlayerMoveLock::AlwaysWalk)
        doRun = false;
    else if (input && input->runLock == PlayerMoveLock::AlwaysRun)
        doRun = true;

    // 2. Game state
    const PlayerAction action = b ? b->playerAction : PlayerAction::DoNothing;
    const bool walks = action == PlayerAction::WalkTo || action == PlayerAction::WalkToMarker;
    if (player && b && walks) {
        // A blocking walk puts the game in a cutscene, and UpdateInteraction handles clicks only
        // in gameplay. During a non-blocking walk another click can still replace this
        // interaction.
        if (b->isBlocking) {
            inPreInteractionCutscene = true;
            if (state)
                state->SetGameState(GameState::Cutscene);
        } else if (state) {
            state->SetGameState(GameState::Normal);
        }
        hotspotMovingTo = h;
        movingToHotspotLabel = h->GetFullLabel(0, h->GetFirstUseIcon());
    } else if (player && b && action == PlayerAction::TurnToFace) {
        // Turning on the spot counts as a cutscene whatever isBlocking says.
        inPreInteractionCutscene = true;
        if (state)
            state->SetGameState(GameState::Cutscene);
        hotspotMovingTo.Reset();
    } else {
        if (state)
            state->SetGameState(GameState::Normal);
        hotspotMovingTo.Reset();
    }

    // 3. Early deselection
    if (!player || inPreInteractionCutscene || action == PlayerAction::DoNothing)
        DeselectHotspot(false);

    // 4. Walking and turning
    const auto alive = [&] { return playerRef.Get() && target.Get(); };
    // Without a record the approach is skipped, so an unhandled item is answered where the player
    // stands.
    if (player && b && action != PlayerAction::DoNothing) {
        const Engine::Vec3 facePoint = h->GetIconPosition();
        player->SetLookDirection(LookVector(player->GetTransform().GetPosition(), facePoint), false);

        // Only a pure turn is waited for; before a walk the turn merely begins and the code goes
        // straight on.
        if (action == PlayerAction::TurnToFace)
            co_await Engine::WaitWhilePhysics([&] { return alive() && playerRef.Get()->IsTurning(); });

        if (walks) {
            const bool hasMarker = h->walkToMarker.Get() != nullptr;
            if (action == PlayerAction::WalkToMarker && !hasMarker)
                VaskDebug::LogWarning("Hotspot '" + h->GetName() + "' walks to its marker, but its walkToMarker is not set; the player stays.",
                                      &h->GetObject());
            Engine::Vec3 goal = h->GetWalkToPosition();
            const float distance = PlanarDistance(player->GetTransform().GetPosition(), goal);
            bool needsWalk = false;
            // At a distance of 1.5 a plain WalkTo stays put, because it is within the default 2
            // units, while with setProximity and a proximity of 1 it walks. A marker walk uses the
            // settings' threshold, and without a marker it does not walk.
            if (action == PlayerAction::WalkToMarker)
                needsWalk = hasMarker && distance > SettingsManager::InUse().GetDestinationThreshold(0.1f);
            else
                needsWalk = distance > (b->setProximity ? b->proximity : 2.0f);
            if (needsWalk) {
                std::vector<Engine::Vec3> path;
                NavigationManager* nav = KickStarter::navigationManager();
                if (nav && nav->navigationEngine)
                    path = nav->navigationEngine->GetPointsArray(player->GetTransform().GetPosition(), goal, player);
                if (path.empty()) {
                    VaskDebug::LogWarning("Cannot calculate path to Hotspot " + h->GetName() + "'s marker.  Moving without pathfinding!",
                                          &h->GetObject());
                    player->MoveToPoint(goal, doRun);
                } else {
                    player->MoveAlongPoints(path, doRun, true);
                    // A path need not end exactly at the wanted point, so the distance test below
                    // measures to the path's last point.
                    goal = path.back();
                }
                // Copied out of the record, so the wait condition does not touch the hotspot's
                // data. The locals it refers to stay alive between frames because they belong to
                // the coroutine.
                const bool useProximity = b->setProximity;
                const float proximity = b->proximity;
                // Keeps waiting while the player has a path and, with setProximity, is still too
                // far: at a proximity of 1 the wait goes on at 1.2 and ends at 0.9. A path ended
                // from elsewhere also ends the wait, and the record then runs.
                co_await Engine::WaitWhilePhysics([&, goal] {
                    if (!alive() || doSnap)
                        return false;
                    Player* p = playerRef.Get();
                    if (!p->GetPath())
                        return false;
                    return !useProximity || PlanarDistance(p->GetTransform().GetPosition(), goal) > proximity;
                });
            }
        }

        if (alive() && b->faceAfter) {
            Player* p = playerRef.Get();
            // A proximity stop leaves the player still walking, so the path has to end before he
            // turns. With doSnap the turn is not waited for.
            p->EndPath();
            p->SetLookDirection(LookVector(p->GetTransform().GetPosition(), target.Get()->GetIconPosition()), doSnap);
            co_await Engine::WaitWhilePhysics([&] { return alive() && !doSnap && playerRef.Get()->IsTurning(); });
        }
    }
    // Read again after the waits: the plain pointers taken earlier may refer to objects that no
    // longer exist.
    h = target.Get();
    player = playerRef.Get();

    // 5. Cleanup
    if (player)
        player->EndPath();
    hotspotMovingTo.Reset();
    // During a walk in gameplay the pointer may have selected another hotspot, and that selection
    // is left alone.
    if (h && hotspot.Get() == h)
        DeselectHotspot(false);
    inPreInteractionCutscene = false;
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->SetInteractionMenus(false, nullptr, nullptr);
    ClearHotspotHeadTurn();
    if (!h) {
        // The hotspot vanished during the approach. Nothing can run any more, so the cutscene
        // state set in step 2 has to be undone here.
        button = nullptr;
        RestoreGameState();
        co_return;
    }

    // 6. and 7. The record's list, or a fallback for the item
    const bool started = b ? RunButton(*h, *b, selectedItemID) : RunUnhandledItem(*h, selectedItemID);
    // A record that could not start stays unmarked, so Hotspot::AllInteractionsUsed does not count
    // it as done.
    if (started && b)
        b->hasRun = true;
    if (!started) {
        // Nothing ran, so the state set in step 2, which may be a cutscene, is put right here.
        RestoreGameState();
        // With drag and drop an item that found no answer is let go. When there was a record,
        // RunButton has already cleared the selection.
        if (!b && ItemSettings().InventoryDragDrop())
            ClearSelectedItem();
    }

    // 8. Done
    button = nullptr;
}

bool PlayerInteraction::RunUnhandledItem(Hotspot& h, int selectedItemID)
{
    // Use and examine clicks without a record also arrive here; they carry the id -1 and count as
    // not started.
    if (selectedItemID < 0)
        return false;
    InventoryManager* items = KickStarter::inventoryManager();
    const InvItem* item = items ? items->GetItem(selectedItemID) : nullptr;
    if (!item) {
        VaskDebug::LogWarning("Hotspot '" + h.GetName() + "' was given item " + std::to_string(selectedItemID) +
                                  ", which the inventory settings do not define; nothing runs.",
                              &h.GetObject());
        return false;
    }
    RuntimeInventory* inventory = Inventory();
    const bool giving = inventory && inventory->IsGivingItem();
    std::shared_ptr<ActionListAsset> list = item->unhandledActionList;
    // The item's own list comes first. Without one the inventory's general list answers,
    // unhandledGive while giving and unhandledHotspot otherwise.
    if (!list && inventory)
        list = giving ? inventory->unhandledGive : inventory->unhandledHotspot;
    if (!list)
        return false;
    RunUnhandledHotspotInteraction(list, &h, items->passUnhandledHotspotAsParameter);
    if (ItemSettings().inventoryDisableUnhandled)
        ClearSelectedItem();
    return true;
}

bool PlayerInteraction::RunButton(Hotspot& h, Button& b, int selectedItemID)
{
    // Cleared before the record runs, so an item that its list selects stays selected. The id was
    // passed by value and is still there for the parameters and the script call.
    if (ItemSettings().InventoryDragDrop() || (h.IsInventoryButton(&b) && ItemSettings().inventoryDisableDefined))
        ClearSelectedItem();
    switch (h.interactionSource) {
    case InteractionSource::AssetFile: {
        std::shared_ptr<ActionListAsset> asset = b.assetFile;
        if (!asset) {
            VaskDebug::LogWarning("Hotspot '" + h.GetName() + "' has an interaction without an assetFile; nothing runs.", &h.GetObject());
            return false;
        }
        FillParameters(asset->parameters, b, h, selectedItemID);
        // A null result counts as not started, so UseObject restores the game state and leaves the
        // record unmarked.
        return AdvGame::RunActionListAsset(asset) != nullptr;
    }
    case InteractionSource::CustomScript:
        if (Engine::Object* receiver = b.customScriptObject.Get(); receiver && !b.customScriptFunction.empty()) {
            // The method receives the item's id as its one argument in an item interaction and no
            // argument in a use or examine, so a function shared by both kinds must cope with
            // either call.
            if (selectedItemID >= 0)
                receiver->CallMethod(b.customScriptFunction, Engine::MethodArg::Int(selectedItemID));
            else
                receiver->CallMethod(b.customScriptFunction);
            return true;
        }
        VaskDebug::LogWarning("Hotspot '" + h.GetName() + "' has a script interaction without its object or function; nothing runs.",
                              &h.GetObject());
        return false;
    case InteractionSource::InScene:
        if (Interaction* list = b.interaction.Get()) {
            FillParameters(list->parameters, b, h, selectedItemID);
            list->Interact();
            return true;
        }
        VaskDebug::LogWarning("Hotspot '" + h.GetName() + "' has an interaction without its list; nothing runs.", &h.GetObject());
        return false;
    }
    // Reached when interactionSource holds a number outside the enumeration, which stored data can
    // contain.
    return false;
}

void PlayerInteraction::RunUnhandledHotspotInteraction(const std::shared_ptr<ActionListAsset>& asset, Hotspot* h, bool passHotspot)
{
    if (!asset)
        return;
    // The hotspot goes into the first parameter and only when that one takes a scene object;
    // otherwise the list still runs, without it.
    if (passHotspot && h && !asset->parameters.empty() && asset->parameters.front().parameterType == ParameterType::SceneObject)
        asset->parameters.front().SetValue(&h->GetObject());
    AdvGame::RunActionListAsset(asset);
}

// ---- Stopping ----

void PlayerInteraction::StopInteraction()
{
    StopRoutine(useObjectRoutine);
    useObjectRoutine = {};
    button = nullptr;
    inPreInteractionCutscene = false;
    // The path is ended only for a walk towards a hotspot, so a walk started by ClickHotspotToWalk
    // goes on.
    if (hotspotMovingTo.Get()) {
        if (Player* player = KickStarter::player())
            player->EndPath();
        hotspotMovingTo.Reset();
    }
    // The stopped routine can no longer reach its own cleanup, so the game state has to be
    // restored here.
    RestoreGameState();
}

void PlayerInteraction::StopMovingToHotspot()
{
    Hotspot* h = hotspotMovingTo.Get();
    if (!h)
        return;
    if (Player* player = KickStarter::player())
        player->EndPath();
    hotspotMovingTo.Reset();
    // Ending the path alone is not enough: UseObject would see that the path is gone, take it as
    // an arrival and run the record.
    StopRoutine(useObjectRoutine);
    useObjectRoutine = {};
    button = nullptr;
    inPreInteractionCutscene = false;
    // Raised after the routine and the record are cleared, so a listener already finds the
    // interaction ended. h was read at the top because the reference is reset by now.
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnHotspotStopMovingTo(h);
    RestoreGameState();
}

// ---- Labels ----

std::string PlayerInteraction::GetLabel(int languageNumber, Hotspot* overrideHotspot) const
{
    Hotspot* h = overrideHotspot ? overrideHotspot : hotspot.Get();
    return h ? h->GetFullLabel(languageNumber, h->GetFirstUseIcon()) : std::string();
}

std::string PlayerInteraction::GetLabelPrefix(Hotspot* h, InvItem* item, int languageNumber, int cursorID) const
{
    CursorManager* cursors = KickStarter::cursorManager();
    if (!cursors || !h)
        return "";
    const auto word = [&](const HotspotPrefix& p) -> std::string {
        // Language 0 is the authored text, and a negative lineID has no translation: in language 2
        // a prefix with lineID -1 still gives its own label.
        if (languageNumber <= 0 || p.lineID < 0)
            return p.label;
        RuntimeLanguages* languages = KickStarter::runtimeLanguages();
        return languages ? languages->GetTranslation(p.label, p.lineID, languageNumber) : p.label;
    };
    // Leaves out empty parts, so an empty prefix joined to "Key" gives "Key" without a leading
    // space.
    const auto join = [](const std::string& a, const std::string& b) { return a.empty() ? b : (b.empty() ? a : a + " " + b); };
    // An item's words take precedence over the icon's. Under ChangeCursor the item adds none, and
    // the icon's label is tried below.
    if (item && cursors->inventoryHandling != InventoryHandling::ChangeCursor) {
        // "Use Key on" / "Give Photo to" — the item's own words when it overrides them.
        const bool giving = Inventory() && Inventory()->IsGivingItem();
        // The item's override replaces both halves of the phrase, and it does so when giving as
        // well as when using.
        const HotspotPrefix& first = item->overrideUseSyntax ? item->hotspotPrefix1 : (giving ? cursors->hotspotPrefix3 : cursors->hotspotPrefix1);
        const HotspotPrefix& second = item->overrideUseSyntax ? item->hotspotPrefix2 : (giving ? cursors->hotspotPrefix4 : cursors->hotspotPrefix2);
        const HotspotPrefix itemName{item->GetLabel(), item->lineID};
        return join(join(word(first), word(itemName)), word(second));
    }
    if (cursors->addHotspotPrefix && cursorID >= 0)
        return cursors->GetLabelFromID(cursorID, languageNumber);
    return "";
}

Engine::Vec2 PlayerInteraction::GetHotspotScreenCentre() const
{
    // With nothing selected the answer is (0, 0), which is also a real screen position, so a
    // caller that must tell them apart has to check for a hotspot first.
    return hotspot.Get() ? hotspot.Get()->GetIconScreenPosition() : Engine::Vec2{0, 0};
}

Engine::Vec2 PlayerInteraction::GetLastHotspotScreenCentre() const
{
    Hotspot* h = GetLastOrActiveHotspot();
    return h ? h->GetIconScreenPosition() : Engine::Vec2{0, 0};
}

// ---- Cycling styles ----

void PlayerInteraction::OffsetInteraction(bool goForward)
{
    Hotspot* h = hotspot.Get();
    if (!h)
        return;
    const int numInv = Inventory() ? Inventory()->GetNumberOfItemsCarried() : 0;
    interactionIndex = goForward ? h->GetNextInteraction(interactionIndex, numInv) : h->GetPreviousInteraction(interactionIndex, numInv);
    // Stored on the hotspot, so RestoreHotspotInteraction finds the same entry when the hotspot is
    // selected again.
    h->lastInteractionIndex = interactionIndex;
}

void PlayerInteraction::ResetInteractionIndex()
{
    Hotspot* h = hotspot.Get();
    // With no hotspot or no enabled use record the index is 0. The hotspot's lastInteractionIndex
    // is not touched.
    interactionIndex = h ? h->FindFirstEnabledInteraction() : 0;
}

int PlayerInteraction::GetActiveUseButtonIconID() const
{
    Hotspot* h = hotspot.Get();
    // An index past the use records stands on an item. The -1 returned then is what ClickButton
    // reads as the first enabled use record, so callers test for an item first.
    if (!h || interactionIndex < 0 || interactionIndex >= static_cast<int>(h->useButtons.size()))
        return -1;
    return h->useButtons[interactionIndex].iconID;
}

int PlayerInteraction::GetActiveInvButtonID() const
{
    Hotspot* h = hotspot.Get();
    RuntimeInventory* inventory = Inventory();
    if (!h || !inventory)
        return -1;
    // The index counts the use records first and the carried items after them: with 3 use records,
    // index 4 is item slot 1, while index 2 gives slot -1 and so no item.
    const int slot = interactionIndex - static_cast<int>(h->useButtons.size());
    if (slot < 0 || slot >= static_cast<int>(inventory->_localItems.size()))
        return -1;
    const auto& item = inventory->_localItems[slot];
    return item ? item->id : -1;
}

void PlayerInteraction::RestoreHotspotInteraction()
{
    if (Hotspot* h = hotspot.Get())
        interactionIndex = h->lastInteractionIndex;
}

void PlayerInteraction::RestoreInventoryInteraction()
{
    if (InvItem* item = SelectedItem())
        interactionIndex = item->lastInteractionIndex;
}

void PlayerInteraction::ClickInteractionIcon(Menu* menu, int iconID)
{
    // The menu's own target goes first, because the selection may have changed since the menu
    // opened; without a menu or a target the last or active hotspot is used.
    Hotspot* h = menu && menu->GetTargetHotspot() ? menu->GetTargetHotspot() : GetLastOrActiveHotspot();
    if (h)
        RunIcon(*h, iconID);
}

} // namespace Vask
