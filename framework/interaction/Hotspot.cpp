/*
 * Holds the interaction records of a clickable region, switches the region on and off, and fades
 * and draws its icon. The run methods only check that there is something to run, then hand over to
 * the player interaction. Being on is stored twice, in the object's layer and in isOn, and TurnOn
 * and TurnOff change both. Camera limits and item-based hiding pass through the same two methods
 * with manualSet false. UpdateProximity and the settings feed UpdateIcon, which moves iconAlpha,
 * and DrawHotspotIcon draws with that value, so a draw shows the state of the latest update.
 */
#include "framework/interaction/Hotspot.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/GameState.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Gui.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/input/CursorIcon.h"
#include "framework/input/CursorManager.h"
#include "framework/input/InputQueries.h"
#include "framework/input/PlayerInput.h"
#include "framework/interaction/DetectHotspots.h"
#include "framework/interaction/Highlight.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/interaction/InteractiveBoundary.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/inventory/InvItem.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/languages/RuntimeLanguages.h"

#include <algorithm>
#include <cmath>

namespace Vask {

// ---- Button ----

bool Button::IsButtonModified() const
{
    // The proximity test has a tolerance, so a stored 1.000001 still counts as the default while
    // 1.01 counts as modified.
    return interaction.Get() || assetFile || customScriptObject.Get() || !customScriptFunction.empty() || isDisabled ||
           playerAction != PlayerAction::DoNothing || setProximity || std::fabs(proximity - 1.0f) > 1e-5f || faceAfter || isBlocking;
}

void Button::CopyButton(const Button& other)
{
    // The whole-object assignment overwrites selectItemMode too, so it is saved first and put
    // back. Everything else comes across, including the run-time hasRun flag.
    const SelectItemMode keep = selectItemMode;
    *this = other;
    selectItemMode = keep;
}

void Button::VisitFields(Engine::FieldVisitor& v)
{
    // hasRun is not passed to the visitor, since it is run-time state rather than part of the
    // authored record.
    v.Field("interaction", interaction);
    v.Field("assetFile", assetFile);
    v.Field("customScriptObject", customScriptObject);
    v.Field("customScriptFunction", customScriptFunction);
    v.Field("isDisabled", isDisabled);
    v.Field("invID", invID);
    v.Field("iconID", iconID);
    v.Field("selectItemMode", selectItemMode);
    v.Field("playerAction", playerAction);
    v.Field("setProximity", setProximity);
    v.Field("proximity", proximity);
    v.Field("faceAfter", faceAfter);
    v.Field("isBlocking", isBlocking);
    v.Field("parameterID", parameterID);
    v.Field("invParameterID", invParameterID);
}

// ---- Lifecycle ----

void Hotspot::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("showInEditor", showInEditor);
    v.Field("interactionSource", interactionSource);
    v.Field("limitToCamera", limitToCamera);
    v.Field("interactiveBoundary", interactiveBoundary);
    v.Field("hotspotName", hotspotName);
    v.Field("lineID", lineID);
    v.Field("highlight", highlight);
    v.Field("walkToMarker", walkToMarker);
    v.Field("centrePoint", centrePoint);
    v.Field("provideUseInteraction", provideUseInteraction);
    v.Field("useButton", useButton);
    v.Field("useButtons", useButtons);
    v.Field("oneClick", oneClick);
    v.Field("provideLookInteraction", provideLookInteraction);
    v.Field("lookButton", lookButton);
    v.Field("provideInvInteraction", provideInvInteraction);
    v.Field("invButtons", invButtons);
    v.Field("provideUnhandledInvInteraction", provideUnhandledInvInteraction);
    v.Field("unhandledInvButton", unhandledInvButton);
    v.Field("drawGizmos", drawGizmos);
    v.Field("lastInteractionIndex", lastInteractionIndex);
    v.Field("displayLineID", displayLineID);
    v.Field("iconSortingLayer", iconSortingLayer);
    v.Field("iconSortingOrder", iconSortingOrder);
    v.Field("doubleClickingHotspot", doubleClickingHotspot);
    v.Field("playerTurnsHead", playerTurnsHead);
    v.Field("isOn", isOn);
}

void Hotspot::Awake()
{
    _collider2D = GetObject().GetComponent<Engine::Collider2D>();
    if (!_collider2D.Get())
        VaskDebug::LogWarning("Hotspot '" + GetName() + "' has no 2D collider, so it cannot be clicked.", &GetObject());
    // Runs on waking so that the use record lookups, which read only useButtons, also find a
    // record stored in the old single field.
    UpgradeLegacyUseButton();
    // A negative displayLineID means no name was set at run time, so translation lookups start
    // from the authored line.
    if (displayLineID < 0)
        displayLineID = lineID;
    // An object placed on the deactivated layer starts switched off. isOn is written directly, so
    // no turn-off event is raised for this starting state.
    if (SettingsManager* settings = KickStarter::settingsManager())
        if (GetObject().layer == Engine::LayerMask::NameToLayer(settings->deactivatedLayer))
            isOn = false;
}

void Hotspot::UpgradeLegacyUseButton()
{
    const Button& b = useButton;
    // An icon id of 0 or more is enough to count as a real record, because -1 is the default. A
    // useButton left at its defaults therefore adds nothing.
    const bool namesSomething = b.interaction.Get() || b.assetFile || !b.customScriptFunction.empty() || b.iconID >= 0;
    // The empty check keeps existing records in charge and stops a second call from adding the
    // same record again.
    if (useButtons.empty() && namesSomething)
        useButtons.push_back(b);
}

void Hotspot::OnEnable()
{
    // Start calls this method again, so a state handler that was not there on enabling still gets
    // the hotspot. Register can therefore be called twice for the same hotspot.
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}

void Hotspot::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

// ---- Running interactions ----

void Hotspot::RunUseInteraction(int iconID)
{
    // Disabled records count here too: this only rules out a hotspot with no use records at all.
    if (useButtons.empty())
        return;
    // Any negative icon id is folded into -1, the value that asks for the first record, so -7 and
    // -1 behave alike.
    if (PlayerInteraction* interaction = KickStarter::playerInteraction())
        interaction->UseHotspot(this, std::max(-1, iconID));
}

void Hotspot::RunExamineInteraction()
{
    if (!provideLookInteraction)
        return;
    if (PlayerInteraction* interaction = KickStarter::playerInteraction())
        interaction->ExamineHotspot(this);
}

void Hotspot::RunInventoryInteraction(int invID)
{
    // The selected item is looked up only when the caller names none; an id of 0 is a valid item
    // and is used as given.
    if (invID < 0) {
        RuntimeInventory* inventory = KickStarter::runtimeInventory();
        if (!inventory || !inventory->SelectedItem())
            return;
        invID = inventory->SelectedItem()->id;
    }
    if (PlayerInteraction* interaction = KickStarter::playerInteraction())
        interaction->UseInventoryOnHotspot(this, invID, true);
}

void Hotspot::RunInventoryInteraction(const InvItem* item)
{
    // A null item does not mean that nothing happens: it becomes -1, which makes the other
    // overload use the selected item.
    RunInventoryInteraction(item ? item->id : -1);
}

// ---- On and off ----

void Hotspot::SetLayer(bool on)
{
    SettingsManager* settings = KickStarter::settingsManager();
    // Without a settings manager the built-in layer names are used. IsOn falls back to the same
    // "Ignore Raycast" name, and the two must agree for a switched-off hotspot to be recognised.
    const std::string name = settings ? (on ? settings->hotspotLayer : settings->deactivatedLayer) : std::string(on ? "Default" : "Ignore Raycast");
    const int layer = Engine::LayerMask::NameToLayer(name);
    // An unknown layer name gives a negative index, which is not a valid layer, so the object then
    // stays where it is.
    if (layer >= 0)
        GetObject().layer = layer;
}

void Hotspot::TurnOn(bool manualSet)
{
    if (manualSet)
        manuallySet = true;
    // Read before isOn is overwritten, so that the event is raised only on a real change. Turning
    // on a hotspot that is already on still reapplies the layer.
    const bool changed = !isOn;
    SetLayer(true);
    isOn = true;
    if (changed)
        if (EventManager* events = KickStarter::eventManager())
            events->Call_OnTurnHotspot(this, true);
}

void Hotspot::TurnOff(bool manualSet)
{
    if (manualSet)
        manuallySet = true;
    const bool changed = isOn;
    // The layer and the flag change before the deselection and the event below, so code reached
    // from those calls already finds the hotspot off.
    SetLayer(false);
    isOn = false;
    // Deselection and removal from the player's detector run even when the hotspot was already
    // off, which clears any leftover reference to it; only the event depends on a change.
    if (PlayerInteraction* interaction = KickStarter::playerInteraction())
        if (interaction->GetActiveHotspot() == this)
            interaction->DeselectHotspot(true);
    if (Player* player = KickStarter::player())
        if (DetectHotspots* detector = player->hotspotDetector.Get())
            detector->ForceRemoveHotspot(this);
    if (changed)
        if (EventManager* events = KickStarter::eventManager())
            events->Call_OnTurnHotspot(this, false);
}

bool Hotspot::IsOn() const
{
    if (IsDestroyed() || GetObject().IsDestroyed())
        return false;
    SettingsManager* settings = KickStarter::settingsManager();
    const int deactivated = Engine::LayerMask::NameToLayer(settings ? settings->deactivatedLayer : "Ignore Raycast");
    // Either sign of being on is enough: the hotspot counts as off only when its object is on the
    // deactivated layer and isOn is false.
    return GetObject().layer != deactivated || isOn;
}

void Hotspot::LimitToCamera(_Camera* camera)
{
    // A hotspot without a camera limit, or one a script has switched, is left as it is.
    if (!limitToCamera.Get() || manuallySet)
        return;
    // Passing false keeps manuallySet clear, so the next camera change can switch the hotspot
    // again. A null camera never matches the limit and turns the hotspot off.
    if (camera == limitToCamera.Get())
        TurnOn(false);
    else
        TurnOff(false);
}

bool Hotspot::PlayerIsWithinBoundary() const
{
    InteractiveBoundary* boundary = interactiveBoundary.Get();
    if (!boundary || !KickStarter::player())
        return true;
    return boundary->PlayerIsPresent();
}

// ---- Selection ----

namespace {

void RaiseSelection(Hotspot* h, bool selected)
{
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnChangeHotspot(h, selected);
}

} // namespace

void Hotspot::Select()
{
    RaiseSelection(this, true);
    // Selection brightens the highlight only if it asks for that, while both deselect methods
    // switch it off regardless, so a highlight started in another way ends there too.
    if (Highlight* h = highlight.Get())
        if (h->highlightWhenSelected)
            h->HighlightOn();
}

void Hotspot::Deselect()
{
    RaiseSelection(this, false);
    if (Highlight* h = highlight.Get())
        h->HighlightOff();
}

void Hotspot::DeselectInstant()
{
    RaiseSelection(this, false);
    if (Highlight* h = highlight.Get())
        h->HighlightOffInstant();
}

// ---- Records ----

Button* Hotspot::GetFirstUseButton()
{
    // The returned pointer points into useButtons, so adding or removing records can leave it
    // dangling. Use it at once rather than storing it.
    for (Button& b : useButtons)
        if (!b.isDisabled)
            return &b;
    return nullptr;
}

int Hotspot::GetFirstUseIcon()
{
    const Button* b = GetFirstUseButton();
    return b ? b->iconID : -1;
}

Button* Hotspot::GetUseButton(int iconID)
{
    for (Button& b : useButtons)
        if (b.iconID == iconID)
            return &b;
    return nullptr;
}

Button* Hotspot::GetInvButton(int invID)
{
    for (Button& b : invButtons)
        if (b.invID == invID)
            return &b;
    return nullptr;
}

bool Hotspot::IsInventoryButton(const Button* b) const
{
    // Records are compared by address, not by content, so a copy of an inventory record gives
    // false, as does null.
    return b && std::any_of(invButtons.begin(), invButtons.end(), [b](const Button& x) { return &x == b; });
}

int Hotspot::FindFirstEnabledInteraction() const
{
    for (size_t i = 0; i < useButtons.size(); ++i)
        if (!useButtons[i].isDisabled)
            return static_cast<int>(i);
    // 0 is also the answer for an empty or fully disabled list, so the result alone does not prove
    // that a record can be used.
    return 0;
}

bool Hotspot::IsSingleInteraction()
{
    return oneClick && provideUseInteraction && GetFirstUseButton();
}

bool Hotspot::HasContextUse()
{
    SettingsManager* settings = KickStarter::settingsManager();
    const bool contextStyle = settings && settings->interactionMethod == Vask_InteractionMethod::ContextSensitive;
    // Differs from IsSingleInteraction in that the context-sensitive method counts as well, even
    // when oneClick is off.
    return (oneClick || contextStyle) && provideUseInteraction && GetFirstUseButton();
}

bool Hotspot::HasContextLook() const
{
    return provideLookInteraction && !lookButton.isDisabled;
}

bool Hotspot::AllInteractionsUsed() const
{
    int offered = 0;
    // The helper both counts an enabled record as offered and reports whether it has yet to run.
    // Disabled records do neither: with two use records run and a third disabled, offered ends at
    // 2 and the result is true.
    auto unused = [&offered](const Button& b) {
        if (b.isDisabled)
            return false;
        ++offered;
        return !b.hasRun;
    };
    if (provideLookInteraction && unused(lookButton))
        return false;
    if (provideUseInteraction)
        for (const Button& b : useButtons)
            if (unused(b))
                return false;
    if (provideInvInteraction)
        for (const Button& b : invButtons)
            if (unused(b))
                return false;
    return offered > 0;
}

bool Hotspot::HasEnabledUseInteraction(int iconID) const
{
    return std::any_of(useButtons.begin(), useButtons.end(), [iconID](const Button& b) { return b.iconID == iconID && !b.isDisabled; });
}

bool Hotspot::HasInventoryInteraction(const InvItem* item) const
{
    if (!item)
        return false;
    return std::any_of(invButtons.begin(), invButtons.end(), [item](const Button& b) { return b.invID == item->id && !b.isDisabled; });
}

int Hotspot::GetNumInteractions(int numInvInteractions) const
{
    // This is a count, not an index limit. The cycling methods index all use records, disabled
    // ones included, so three records with one disabled count as 2 while their indices still run
    // from 0 to 2.
    const int enabled = static_cast<int>(std::count_if(useButtons.begin(), useButtons.end(), [](const Button& b) { return !b.isDisabled; }));
    return enabled + numInvInteractions;
}

int Hotspot::GetNextInteraction(int i, int numInvInteractions) const
{
    // Cycling uses one index range: use records come first, from 0 to numUse - 1, and inventory
    // slots follow from numUse on.
    const int numUse = static_cast<int>(useButtons.size());
    for (int next = i + 1; next < numUse; ++next)
        if (!useButtons[next].isDisabled)
            return next;
    // Skips over disabled use records at the end of the list into the inventory slots. With three
    // use records, the third disabled, and two slots, index 1 leads to max(2, 3) = 3, the first
    // slot; index 4 is the last slot and wraps to the first enabled use record.
    if (i + 1 < numUse + numInvInteractions)
        return std::max(i + 1, numUse);
    return FindFirstEnabledInteraction();
}

int Hotspot::GetPreviousInteraction(int i, int numInvInteractions) const
{
    const int numUse = static_cast<int>(useButtons.size());
    // Stepping back inside the inventory slots needs no enabled check. The first slot, at index
    // numUse, is excluded because the step before it is a use record.
    if (i > numUse && numInvInteractions > 0)
        return i - 1;
    // The min keeps an index beyond the use records from reading past the vector. With three use
    // records, index 3 starts the search at 2; if none is enabled below the start, the search
    // wraps to the end of the range.
    for (int prev = std::min(i, numUse) - 1; prev >= 0; --prev)
        if (!useButtons[prev].isDisabled)
            return prev;
    return FindLastEnabledInteraction(numInvInteractions);
}

int Hotspot::FindLastEnabledInteraction(int numInvInteractions) const
{
    const int numUse = static_cast<int>(useButtons.size());
    if (numInvInteractions > 0)
        return numUse + numInvInteractions - 1;
    for (int i = numUse - 1; i >= 0; --i)
        if (!useButtons[i].isDisabled)
            return i;
    return 0;
}

// ---- Names and labels ----

std::string Hotspot::GetName(int languageNumber) const
{
    const std::string original = hotspotName.empty() ? GetObject().name : hotspotName;
    // Language 0 is the authored text and a negative line id has no translation to look up, so
    // both return the name unchanged.
    if (languageNumber <= 0 || displayLineID < 0)
        return original;
    RuntimeLanguages* languages = KickStarter::runtimeLanguages();
    return languages ? languages->GetTranslation(original, displayLineID, languageNumber) : original;
}

std::string Hotspot::GetFullLabel(int languageNumber, int cursorID) const
{
    if (StateHandler* state = KickStarter::stateHandler())
        if (state->gameState() == GameState::DialogOptions && !state->IsInGameplay())
            return "";
    const std::string name = GetName(languageNumber);
    PlayerInteraction* interaction = KickStarter::playerInteraction();
    // The prefix depends on the selected item as well as the cursor, so the label can change while
    // the pointer stays on the same hotspot.
    InvItem* item = KickStarter::runtimeInventory() ? KickStarter::runtimeInventory()->SelectedItem() : nullptr;
    const std::string prefix =
        interaction ? interaction->GetLabelPrefix(const_cast<Hotspot*>(this), item, languageNumber, cursorID) : std::string();
    if (prefix.empty())
        return name;
    RuntimeLanguages* languages = KickStarter::runtimeLanguages();
    if (languages && languages->LanguageReadsRightToLeft(languageNumber))
        return name + " " + prefix;
    return prefix + " " + name;
}

void Hotspot::SetName(const std::string& newName, int newLineID)
{
    hotspotName = newName;
    // A negative id falls back to the authored line, so later translation lookups use lineID
    // rather than the line of an earlier rename.
    displayLineID = newLineID >= 0 ? newLineID : lineID;
}

// ---- Per-frame updates ----

bool Hotspot::UpdateUnhandledVisibility()
{
    RuntimeInventory* inventory = KickStarter::runtimeInventory();
    InvItem* item = inventory ? inventory->SelectedItem() : nullptr;
    // No selected item counts as handled, so deselecting an item brings hidden hotspots back. An
    // enabled use or look interaction also keeps the hotspot visible, whatever the item.
    const bool handles = !item || (provideUseInteraction && GetFirstUseButton()) || HasContextLook() || HasInventoryInteraction(item);
    if (!handles && isOn) {
        // The flag records that this method did the hiding. Only such hotspots are turned back on
        // below, so one switched off for another reason stays off when the item changes.
        hiddenForItem = true;
        TurnOff(false);
    } else if (handles && hiddenForItem) {
        hiddenForItem = false;
        TurnOn(false);
    }
    return handles;
}

float Hotspot::IconTargetAlpha(bool& followsHighlight) const
{
    followsHighlight = false;
    SettingsManager* settings = KickStarter::settingsManager();
    // These early exits leave followsHighlight false, so the icon fades out instead of vanishing
    // at once. They come before the script's request and therefore override it too.
    if (!settings || !IsOn() || tooFarAway)
        return 0.0f;
    if (settings->hideIconUnderInteractionMenu && InputQueries::IsInteractionMenuOn())
        return 0.0f;
    if (settings->occludeIcons && IsIconOccluded())
        return 0.0f;
    const Highlight* h = highlight.Get();
    // The highlight's own brightening (1 above the remembered colours) is the icon's full opacity.
    const float highlightAlpha = h ? std::clamp(h->GetHighlightAlpha(), 0.0f, 1.0f) : 0.0f;
    float target = 0.0f;
    switch (settings->hotspotIconDisplay) {
    case HotspotIconDisplay::Never:
        return 0.0f;
    case HotspotIconDisplay::Always:
        target = 1.0f;
        break;
    case HotspotIconDisplay::OnlyWhenHighlighting:
        if (h) {
            followsHighlight = true;
            target = highlightAlpha;
        } else {
            // Without a highlight to follow, being the active hotspot stands in for being
            // highlighted, and the icon fades between 0 and 1.
            PlayerInteraction* interaction = KickStarter::playerInteraction();
            target = interaction && interaction->GetActiveHotspot() == this ? 1.0f : 0.0f;
        }
        break;
    case HotspotIconDisplay::OnlyWhenFlashing:
        // Set for any highlight, flashing or not, so the icon drops to 0 at once when the flash or
        // pulse ends.
        followsHighlight = h != nullptr;
        if (h && (h->highlightState == HighlightState::Flash || h->highlightState == HighlightState::Pulse))
            target = highlightAlpha;
        break;
    case HotspotIconDisplay::ViaScriptOnly:
        break;
    }
    // A script's request shows the icon whatever the display rule (only Never keeps it hidden).
    if (manualShowIcon) {
        followsHighlight = false;
        target = 1.0f;
    }
    return target;
}

void Hotspot::UpdateIcon()
{
    bool followsHighlight = false;
    const float target = IconTargetAlpha(followsHighlight);
    // A highlight already changes gradually, so its value is taken directly; fading towards it as
    // well would make the icon lag behind.
    if (followsHighlight) {
        iconAlpha = target;
        return;
    }
    const float step = manualShowIconSpeed * Engine::Time::DeltaTime();
    // The min and max stop the step at the target, so the icon cannot overshoot and flicker. At
    // speed 5 and a frame of 0.1 seconds the step is 0.5, so a hidden icon is fully shown after
    // two frames.
    iconAlpha = iconAlpha < target ? std::min(target, iconAlpha + step) : std::max(target, iconAlpha - step);
}

CursorIconBase* Hotspot::GetMainIcon() const
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (!settings)
        return nullptr;
    if (settings->hotspotIcon == HotspotIcon::UseIcon) {
        CursorManager* cursors = KickStarter::cursorManager();
        const Button* use = provideUseInteraction ? const_cast<Hotspot*>(this)->GetFirstUseButton() : nullptr;
        CursorIcon* icon = cursors && use ? cursors->GetCursorIconFromID(use->iconID) : nullptr;
        // An icon without a texture is treated like a missing one and falls through to the
        // settings' texture.
        if (icon && icon->texture)
            return icon;
    }
    // A hotspot without a use icon falls back to the plain texture.
    return settings->hotspotIconTexture.texture ? &settings->hotspotIconTexture : nullptr;
}

bool Hotspot::IsIconOccluded() const
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (!settings)
        return false;
    const Engine::Vec3 at = GetIconPosition();
    const int mask = Engine::LayerMask::GetMask({settings->hotspotLayer});
    // The first collider in the query's order whose object carries a switched-on hotspot decides
    // the answer. Colliders without a hotspot and hotspots that are off are passed over, and no
    // hit at all means the icon is not covered.
    for (Engine::Collider2D* collider : Engine::Physics2D::OverlapPointAll({at.x, at.y}, mask)) {
        const Hotspot* other = collider->GetObject().GetComponent<Hotspot>();
        if (other && other->IsOn())
            return other != this;
    }
    return false;
}

void Hotspot::DrawHotspotIcon(bool inWorldSpace)
{
    CursorIconBase* icon = iconAlpha > 0.0f ? GetMainIcon() : nullptr;
    // Updated only when something is shown, so mainIcon keeps the last picture after the icon has
    // faded out.
    if (icon)
        mainIcon = icon;
    if (!inWorldSpace) {
        if (!icon)
            return;
        // The GUI colour is shared drawing state, so it is restored afterwards; otherwise later
        // GUI drawing would inherit the icon's opacity. Multiplying the alpha keeps any fade
        // already in force.
        const Engine::Color before = Engine::Gui::GetColor();
        Engine::Gui::SetColor({before.r, before.g, before.b, before.a * iconAlpha});
        icon->Draw(GetIconScreenPosition(), true);
        Engine::Gui::SetColor(before);
        return;
    }
    Engine::SpriteRenderer* renderer = iconRenderer.Get();
    if (!icon) {
        // The child object is kept and only its renderer is disabled, so the next showing can
        // reuse it.
        if (renderer)
            renderer->SetEnabled(false);
        return;
    }
    if (!renderer) {
        Engine::Object* child = GetWorld().CreateObject(GetObject().name + " icon", GetObject().GetScene());
        child->SetParent(&GetObject(), false);
        renderer = child->AddComponent<Engine::SpriteRenderer>();
        iconRenderer = renderer;
    }
    renderer->SetEnabled(true);
    renderer->sprite = icon->GetSharedSprite();
    if (!iconSortingLayer.empty())
        renderer->sortingLayerName = iconSortingLayer;
    renderer->sortingOrder = iconSortingOrder;
    renderer->color.a = iconAlpha;
    // The sprite covers as much of the world as the screen-space icon covers of the screen.
    Engine::Transform& t = renderer->GetObject().transform;
    const Engine::Vec3 at = GetIconPosition();
    t.SetPosition(at);
    const Engine::Vec2 centre = WorldToScreen(at);
    // icon->size is a fraction of the screen width: 0.05 on a screen 1920 pixels wide gives 96
    // pixels. Converting two points that far apart to world space gives the matching world length
    // at the current camera view.
    const float side = icon->size * static_cast<float>(Engine::Screen::Width());
    const float worldSide = (ScreenToWorld({centre.x + side, centre.y}) - ScreenToWorld(centre)).Magnitude();
    const Engine::Sprite* sprite = renderer->sprite.get();
    const float native = sprite ? sprite->WorldSize().x : 0.0f;
    const Engine::Vec3 parentScale = GetObject().transform.GetLossyScale();
    // The child inherits its parent's scale, so dividing by it cancels that effect. For a world
    // side of 1, a sprite 2 units wide and a parent scale of 0.5, the local scale is 1 / 2 / 0.5 =
    // 1. The checks avoid dividing by zero.
    if (native > 0.0f && parentScale.x != 0.0f && parentScale.y != 0.0f)
        t.SetLocalScale({worldSide / native / parentScale.x, worldSide / native / parentScale.y, 1.0f});
}

void Hotspot::SetIconVisibility(bool show, float speed)
{
    // Only the request and the speed are stored; UpdateIcon does the fading. The speed also
    // governs fades that no script asked for, and a speed of 0 would freeze them.
    manualShowIcon = show;
    manualShowIconSpeed = speed;
}

void Hotspot::UpdateProximity(DetectHotspots* detector)
{
    // Without a detector no hotspot counts as too far away.
    tooFarAway = detector && !detector->IsHotspotInTrigger(this);
}

void Hotspot::SetProximity(bool isGameplay)
{
    Highlight* h = highlight.Get();
    PlayerInput* input = KickStarter::playerInput();
    if (!h || !input || !isGameplay || !IsOn())
        return;
    // Brightness grows as the pointer nears the hotspot, within a quarter of the screen height.
    const Engine::Vec2 centre = GetIconScreenPosition();
    const Engine::Vec2 d = input->GetMousePosition() - centre;
    const float reach = 0.25f * static_cast<float>(Engine::Screen::Height());
    const float nearness = reach > 0 ? std::clamp(1.0f - d.Magnitude() / reach, 0.0f, 1.0f) : 0.0f;
    // Half of the highlight's range is used at most. With a screen height of 1080 the reach is 270
    // pixels; a pointer 135 pixels away gives a nearness of 0.5, and a maxHighlight of 2 then
    // gives 1 + 0.5 * 1 * 0.5 = 1.25.
    h->SetMinHighlight(1.0f + nearness * (h->maxHighlight - 1.0f) * 0.5f);
}

Engine::Vec3 Hotspot::GetIconPosition(bool inLocalSpace) const
{
    const Engine::Vec3 world = centrePoint.Get() ? centrePoint.Get()->transform.GetPosition() : GetObject().transform.GetPosition();
    // The local form is the offset from the hotspot's position along the world axes, and is zero
    // when there is no centre point.
    return inLocalSpace ? world - GetObject().transform.GetPosition() : world;
}

Engine::Vec2 Hotspot::GetIconScreenPosition() const
{
    return WorldToScreen(GetIconPosition());
}

Engine::Vec3 Hotspot::GetWalkToPosition() const
{
    return walkToMarker.Get() ? walkToMarker.Get()->transform.GetPosition() : GetObject().transform.GetPosition();
}

} // namespace Vask
