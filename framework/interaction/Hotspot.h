#pragma once
// A clickable region of a scene and its interaction records. The player interaction decides which record a click
// runs; the hotspot only answers which records exist, names itself and switches itself on and off.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Method.h"
#include "engine/math/Vector.h"
#include "framework/dialogue/Conversation.h"
#include "framework/interaction/InteractionTypes.h"
#include "framework/inventory/RuntimeInventory.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Collider2D;
class Object;
class Sprite;
class SpriteRenderer;
} // namespace Engine

namespace Vask {

class ActionListAsset;
class CursorIconBase;
class DetectHotspots;
class Highlight;
class Interaction;
class InteractiveBoundary;
class InvItem;
class _Camera;

/// One interaction record of a hotspot.
class Button {
public:
    Engine::Ref<Interaction> interaction;
    std::shared_ptr<ActionListAsset> assetFile;
    Engine::Ref<Engine::Object> customScriptObject;
    std::string customScriptFunction;
    /// A disabled record is never chosen.
    bool isDisabled = false;
    /// Inventory records: the item id answered.
    int invID = 0;
    /// Use records: the cursor icon id answered.
    int iconID = -1;
    SelectItemMode selectItemMode = SelectItemMode::Use;
    PlayerAction playerAction = PlayerAction::DoNothing;
    bool setProximity = false;
    /// World units; the walk stops this near when setProximity is set.
    float proximity = 1.0f;
    bool faceAfter = false;
    /// The walk is a cutscene rather than gameplay.
    bool isBlocking = false;
    /// Parameter of the list that receives the hotspot's object (-1: none).
    int parameterID = -1;
    /// Parameter of the list that receives the used item's id (-1: none).
    int invParameterID = -1;

    /// Run-time: the record's interaction has run at least once (kept in saves by the hotspot's remember record).
    bool hasRun = false;

    /// True when any field differs from a new record's.
    bool IsButtonModified() const;
    /// Copies every field but selectItemMode.
    void CopyButton(const Button& other);
    void VisitFields(Engine::FieldVisitor& v);
};

class Hotspot : public Engine::Component {
    ENGINE_TYPE(Hotspot)
public:
    bool showInEditor = true;
    InteractionSource interactionSource = InteractionSource::InScene;
    /// Active only while this camera is the active one (none: always).
    Engine::Ref<_Camera> limitToCamera;
    Engine::Ref<InteractiveBoundary> interactiveBoundary;
    /// Display name; empty means the object's name.
    std::string hotspotName;
    int lineID = -1;
    Engine::Ref<Highlight> highlight;
    /// Where the player walks to (its forward direction is faced when there is no centre point).
    Engine::Ref<Engine::Object> walkToMarker;
    /// The point faced and where icons are drawn (none: the hotspot itself).
    Engine::Ref<Engine::Object> centrePoint;
    bool provideUseInteraction = false;
    /// Old single use record; moved into useButtons on load.
    Button useButton;
    std::vector<Button> useButtons;
    bool oneClick = false;
    bool provideLookInteraction = false;
    Button lookButton;
    bool provideInvInteraction = false;
    std::vector<Button> invButtons;
    bool provideUnhandledInvInteraction = false;
    Button unhandledInvButton;
    bool drawGizmos = true;
    int lastInteractionIndex = 0;
    int displayLineID = -1;
    std::string iconSortingLayer;
    int iconSortingOrder = 0;
    DoubleClickingHotspot doubleClickingHotspot = DoubleClickingHotspot::MakesPlayerRun;
    bool playerTurnsHead = true;

    // ---- Run-time state ----
    Engine::Ref<Engine::Collider2D> _collider2D;
    bool isOn = true;
    /// 0..1.
    float iconAlpha = 0.0f;
    /// The picture the icon showed last (the settings' texture or a cursor icon); null before it first showed.
    CursorIconBase* mainIcon = nullptr;
    /// The world-space icon: a child object made the first time it shows.
    Engine::Ref<Engine::SpriteRenderer> iconRenderer;
    bool manualShowIcon = false;
    float manualShowIconSpeed = 5.0f;
    bool tooFarAway = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    // ---- Running interactions ----
    /// Runs the use record for a cursor icon (-1: the first); nothing without use records.
    void RunUseInteraction(int iconID = -1);
    void RunExamineInteraction();
    /// A negative id uses the selected item (nothing when none is selected).
    void RunInventoryInteraction(int invID = -1);
    void RunInventoryInteraction(const InvItem* item);

    /// The first use record (the message "Interact").
    void Interact() { RunUseInteraction(-1); }

    // ---- On and off ----
    /// Moves the object to the hotspot layer; manualSet marks it as set by script, so camera limits leave it.
    void TurnOn(bool manualSet);
    void TurnOn() { TurnOn(true); }
    /// Moves the object to the deactivated layer and deselects it.
    void TurnOff(bool manualSet);
    void TurnOff() { TurnOff(true); }
    /// The object exists and is not switched off.
    bool IsOn() const;
    /// On while camera is the active camera, off otherwise (unless switched by script).
    virtual void LimitToCamera(_Camera* camera);
    /// True without a boundary or a player, else whether the player stands inside it.
    bool PlayerIsWithinBoundary() const;

    // ---- Selection ----
    void Select();
    void Deselect();
    void DeselectInstant();

    // ---- Records ----
    /// First enabled use record; null when none.
    Button* GetFirstUseButton();
    /// That record's icon id (-1 without one).
    int GetFirstUseIcon();
    /// First use record with the icon id, disabled ones included.
    Button* GetUseButton(int iconID);
    /// First inventory record with the item id, disabled ones included.
    Button* GetInvButton(int invID);
    bool IsInventoryButton(const Button* b) const;
    /// Index of the first enabled use record, else 0.
    int FindFirstEnabledInteraction() const;
    bool IsSingleInteraction();
    bool HasContextUse();
    bool HasContextLook() const;
    bool HasEnabledUseInteraction(int iconID) const;
    bool HasInventoryInteraction(const InvItem* item) const;
    /// Enabled use records plus numInvInteractions inventory slots (cycling styles).
    int GetNumInteractions(int numInvInteractions) const;
    int GetNextInteraction(int i, int numInvInteractions) const;
    int GetPreviousInteraction(int i, int numInvInteractions) const;
    int FindLastEnabledInteraction(int numInvInteractions) const;
    /// Every interaction offered (enabled use, look and inventory records; not the catch-all) has run; false
    /// when nothing is offered.
    bool AllInteractionsUsed() const;

    // ---- Names and labels ----
    /// Display name in a language (0: the authored text).
    virtual std::string GetName(int languageNumber = 0) const;
    /// Interaction prefix and name, swapped for right-to-left languages; empty during conversations that keep
    /// gameplay off.
    std::string GetFullLabel(int languageNumber = 0, int cursorID = -1) const;
    void SetName(const std::string& newName, int newLineID);

    // ---- Per-frame updates called by the state handler ----
    /// Hides a hotspot that has nothing for the selected item; false while hidden.
    virtual bool UpdateUnhandledVisibility();
    /// Moves iconAlpha towards what the settings' icon display asks for now.
    virtual void UpdateIcon();
    /// Screen space: draws the icon in the GUI pass. World space: places and tints the icon's sprite.
    virtual void DrawHotspotIcon(bool inWorldSpace);
    /// The picture the icon shows (null when the settings give none).
    CursorIconBase* GetMainIcon() const;
    /// A tap on the icon's centre would reach another hotspot first.
    bool IsIconOccluded() const;
    virtual void UpdateProximity(DetectHotspots* detector);
    virtual void SetProximity(bool isGameplay);
    /// Fades the icon in or out at speed (alpha per second).
    void SetIconVisibility(bool show, float speed = 5.0f);

    /// World position the icon is drawn at and the player faces.
    Engine::Vec3 GetIconPosition(bool inLocalSpace = false) const;
    /// That position in screen pixels.
    Engine::Vec2 GetIconScreenPosition() const;
    /// Where the player walks to: the marker, else the hotspot.
    Engine::Vec3 GetWalkToPosition() const;

    ENGINE_METHODS(Engine::Component, Engine::Method("TurnOn", static_cast<void (Hotspot::*)()>(&Hotspot::TurnOn)),
                   Engine::Method("TurnOff", static_cast<void (Hotspot::*)()>(&Hotspot::TurnOff)),
                   Engine::Method("Interact", &Hotspot::Interact), Engine::Method("RunUseInteraction", &Hotspot::RunUseInteraction),
                   Engine::Method("RunExamineInteraction", &Hotspot::RunExamineInteraction),
                   Engine::Method("RunInventoryInteraction", static_cast<void (Hotspot::*)(int)>(&Hotspot::RunInventoryInteraction)))

private:
    /// Set when a script turned the hotspot on or off, so camera limits leave it.
    bool manuallySet = false;
    /// Turned off because it has nothing for the selected item.
    bool hiddenForItem = false;
    void SetLayer(bool on);
    void UpgradeLegacyUseButton();
    /// The opacity the icon display asks for; sets followsHighlight when it tracks the highlight directly.
    float IconTargetAlpha(bool& followsHighlight) const;
};

} // namespace Vask
