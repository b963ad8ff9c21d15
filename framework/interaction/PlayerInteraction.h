#pragma once
// Finds the hotspot under the pointer (or near the player), selects it, chooses which of its records a click
// runs, walks the player there and turns it, then runs the record's list or an unhandled-item fallback.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "framework/interaction/DetectHotspots.h"
#include "framework/interaction/Hotspot.h"

#include <memory>
#include <string>

namespace Vask {

class ActionListAsset;
class InvItem;
class Menu;

class PlayerInteraction : public Engine::Component {
    ENGINE_TYPE(PlayerInteraction)
public:
    /// True while the blocking walk or turn before an interaction runs.
    bool inPreInteractionCutscene = false;
    /// Layer mask of clickable hotspots, rebuilt every frame.
    int hotspotLayerMask = 0;

    void VisitFields(Engine::FieldVisitor& v) override;

    // ---- Per frame ----
    /// Detection, selection and clicks (runtime core, in gameplay).
    virtual void UpdateInteraction();
    /// Advances the inventory item highlight.
    virtual void UpdateInventory();

    // ---- Starting interactions ----
    /// The single entry that starts an interaction of clickedHotspot (null: the selected one).
    void ClickButton(InteractionType type, int selectedCursorID, int selectedItemID, Hotspot* clickedHotspot = nullptr);
    void UseHotspot(Hotspot* h, int cursorID = -1) { ClickButton(InteractionType::Use, cursorID, -1, h); }
    void ExamineHotspot(Hotspot* h) { ClickButton(InteractionType::Examine, -1, -1, h); }
    /// Uses an item on a hotspot; with requireCarry nothing happens unless the player carries it.
    void UseInventoryOnHotspot(Hotspot* h, int itemID, bool requireCarry = true);
    /// Runs asset (a fallback) with the hotspot in its first SceneObject parameter when passHotspot is set.
    static void RunUnhandledHotspotInteraction(const std::shared_ptr<ActionListAsset>& asset, Hotspot* h, bool passHotspot);

    // ---- Stopping ----
    /// Stops the interaction routine and its walk; the game state is restored.
    void StopInteraction();
    /// Ends the player's walk to a hotspot and restores the game state; nothing when it is not walking to one.
    void StopMovingToHotspot();
    /// Deselects the selected hotspot and forgets it.
    virtual void DeselectHotspot(bool isInstant = false);

    // ---- Queries ----
    Hotspot* GetActiveHotspot() const { return hotspot.Get(); }
    Hotspot* GetLastOrActiveHotspot() const { return hotspot.Get() ? hotspot.Get() : lastHotspot.Get(); }
    Hotspot* GetHotspotMovingTo() const { return hotspotMovingTo.Get(); }
    /// Selects h (deselecting the one before); null deselects.
    void SetActiveHotspot(Hotspot* h);
    /// The hotspot under the pointer that may be used now (null when none).
    Hotspot* CheckForHotspots() const;
    /// A usable hotspot lies under the pointer.
    bool IsMouseOverHotspot() const { return CheckForHotspots() != nullptr; }
    /// Label of the selected (or given) hotspot in a language.
    std::string GetLabel(int languageNumber = 0, Hotspot* overrideHotspot = nullptr) const;
    /// What goes before a hotspot's name: the item's use or give words, or the interaction's label.
    std::string GetLabelPrefix(Hotspot* h, InvItem* item, int languageNumber = 0, int cursorID = -1) const;
    Engine::Vec2 GetHotspotScreenCentre() const;
    Engine::Vec2 GetLastHotspotScreenCentre() const;
    bool InPreInteractionCutscene() const { return inPreInteractionCutscene; }
    const std::string& MovingToHotspotLabel() const { return movingToHotspotLabel; }
    int HotspotLayerMask() const { return hotspotLayerMask; }
    /// The record chosen by the last click while its interaction is under way (null otherwise).
    Button* GetActiveButton() const { return button; }

    // ---- Cycling styles ----
    void SetNextInteraction() { OffsetInteraction(true); }
    void SetPreviousInteraction() { OffsetInteraction(false); }
    void OffsetInteraction(bool goForward);
    void ResetInteractionIndex();
    int GetInteractionIndex() const { return interactionIndex; }
    void SetInteractionIndex(int index) { interactionIndex = index; }
    int GetActiveUseButtonIconID() const;
    int GetActiveInvButtonID() const;
    void RestoreHotspotInteraction();
    void RestoreInventoryInteraction();
    /// A click on an interaction menu's icon: runs that interaction of the menu's hotspot (the examine record for
    /// the look icon when no use record answers it).
    void ClickInteractionIcon(Menu* menu, int iconID);
    /// Walks the player to a point, pathfinding when it can (a tap on a hotspot before choosing an interaction).
    void ClickHotspotToWalk(const Engine::Vec3& target);

private:
    Engine::Ref<Hotspot> hotspotMovingTo;
    Engine::Ref<Hotspot> hotspot;
    Engine::Ref<Hotspot> lastHotspot;
    Button* button = nullptr;
    int interactionIndex = -1;
    Engine::Ref<Hotspot> manualHotspot;
    std::string movingToHotspotLabel;
    Engine::RoutineHandle useObjectRoutine;

    void ContextSensitiveClick(Hotspot* newHotspot);
    /// Choose the hotspot, then the interaction: a tap opens the interaction menus on it.
    void ChooseHotspotThenInteractionClick(Hotspot* newHotspot);
    /// Choose the interaction (the cursor), then the hotspot it runs on.
    void HandleInteraction(Hotspot* newHotspot);
    /// The player's head follows the hotspot walked to, selected or pointed at, as the settings and hotspot allow.
    void UpdateHeadTurning(Hotspot* underPointer);
    /// Lets the player's head turn back from a hotspot (a target set by script stays).
    void ClearHotspotHeadTurn();
    /// Uses the selected item on h (clearing it afterwards when the settings say).
    void UseSelectedItemOn(Hotspot& h);
    /// Runs the interaction an icon stands for on h.
    void RunIcon(Hotspot& h, int iconID);
    void ContextSensitiveClick_Process(bool doubleTap, Hotspot* newHotspot);
    bool CanDoDoubleTap() const;
    bool IsInvokingDefaultInteraction(bool doubleTap) const;
    Hotspot* CheckHotspotValid(Hotspot* h) const;
    Hotspot* FindHotspot() const;
    void SelectHotspot(Hotspot* h);
    Engine::Routine UseObject(int selectedItemID);
    /// Runs the chosen record of h; true when a list (or script) was started.
    bool RunButton(Hotspot& h, Button& b, int selectedItemID);
    /// The unhandled-item fallbacks; true when one ran.
    bool RunUnhandledItem(Hotspot& h, int selectedItemID);
};

} // namespace Vask
