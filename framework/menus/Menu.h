#pragma once
#include "framework/camera/FadeType.h"
#include "framework/core/GameState.h"
#include "engine/math/Curve.h"
#include "engine/render/Gui.h"
#include "framework/dialogue/SpeechTypes.h"
#include "framework/menus/MenuElement.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Object;
class ObjectTemplate;
class Texture;
namespace UI {
class RectTransform;
}
} // namespace Engine

namespace Vask {

class ActionListAsset;
class Speech;
class Hotspot;
class InvItem;

/// When a menu shows. Values are stored in data.
enum class AppearType {
    Manual = 0,
    MouseOver = 1,
    DuringConversation = 2,
    OnInputKey = 3,
    OnInteraction = 4,
    OnHotspot = 5,
    WhenSpeechPlays = 6,
    DuringGameplay = 7,
    OnContainer = 8,
    WhileLoading = 9,
    DuringCutscene = 10,
    WhileInventorySelected = 11,
    ExceptWhenPaused = 12,
    DuringGameplayAndConversations = 13,
    OnViewDocument = 14,
};

/// Who draws a menu.
enum class MenuSource { Storyloom = 0, NativeUiTemplate = 1, NativeUiInScene = 2 };
/// Transition of engine-UI menus.
enum class UITransition { None = 0, CanvasGroupFade = 1, CustomAnimation = 2 };
/// Placement of engine-UI menus.
enum class UIPositionType { Manual = 0, FollowCursor = 1, AppearAtCursorAndFreeze = 2, OnHotspot = 3, AboveSpeakingCharacter = 4, AbovePlayer = 5 };
/// Placement of own menus.
enum class Vask_PositionType {
    Centred = 0,
    Aligned = 1,
    Manual = 2,
    FollowCursor = 3,
    AppearAtCursorAndFreeze = 4,
    OnHotspot = 5,
    AboveSpeakingCharacter = 6,
    AbovePlayer = 7
};
/// How own menus lay out their elements.
enum class MenuOrientation { Horizontal = 0, Vertical = 1 };
/// Transition of own menus.
enum class MenuTransition { Fade = 0, Pan = 1, FadeAndPan = 2, Zoom = 3, None = 4 };
/// Pan direction of own menus.
enum class PanDirection { Up = 0, Down = 1, Left = 2, Right = 3 };
/// Easing of a transition.
enum class PanMovement { Linear = 0, Smooth = 1, CustomCurve = 2 };

/// One run-time menu: a named set of elements turned on and off by its appear type.
///
/// Authored in the menu manager asset ("menus": [...]); every field below that VisitFields names is data:
///   {"id": 3, "title": "Pause", "menuSource": 1, "canvas": "menus/PauseCanvas", "appearType": 0,
///    "pauseWhenEnabled": true, "fadeSpeed": 0.25, "uiTransitionType": 1,
///    "actionListOnTurnOff": "actionlists/Resume",
///    "elements": [{"$type": "MenuButton", "ID": 0, "title": "Resume", "linkedUiID": 301, "buttonClickType": 0}]}
/// `menuSource` chooses the drawing: Storyloom (0) lays out and draws the elements in the GUI pass from
/// their slot sizes, spacing, orientation, position type and transition; NativeUiTemplate (1) instantiates
/// the template named by `canvas` (kept across scenes) and links each element to the control whose
/// ConstantID is its `linkedUiID` (list kinds: one `uiSlots` entry per slot), taking clicks from the
/// controls; NativeUiInScene (2) finds the canvas whose ConstantID is `canvasID` in the open scene.
/// Enumerations are stored by their numbers (the values written beside each enum).
class Menu {
public:
    Menu() = default;
    Menu(const Menu& other) { Copy(other); }
    Menu& operator=(const Menu& other) { Copy(other); return *this; }
    ~Menu();

    MenuSource menuSource = MenuSource::Storyloom;
    /// Template of the canvas (NativeUiTemplate).
    std::shared_ptr<Engine::ObjectTemplate> canvas;
    /// ConstantID of the in-scene canvas (NativeUiInScene).
    int canvasID = 0;
    /// ConstantID of the control whose rectangle is used for hit tests of UI menus (0: the canvas's panels).
    int rectTransformID = 0;
    UITransition uiTransitionType = UITransition::None;
    UIPositionType uiPositionType = UIPositionType::Manual;
    bool isEditing = false;
    bool isLocked = false;
    int id = 0;
    std::string title;
    /// Percent of the screen, for Manual sizing.
    Engine::Vec2 manualSize{50, 50};
    Vask_PositionType positionType = Vask_PositionType::Centred;
    /// Centre in percent of the screen (from the top left), for Manual placing.
    Engine::Vec2 manualPosition{50, 50};
    bool positionSmoothing = false;
    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter;
    std::string toggleKey;
    bool ignoreMouseClicks = false;
    bool pauseWhenEnabled = false;
    bool showWhenPaused = false;
    bool canClickInCutscene = false;
    bool enabledOnStart = false;
    std::shared_ptr<ActionListAsset> actionListOnTurnOn;
    std::shared_ptr<ActionListAsset> actionListOnTurnOff;
    bool updateWhenFadeOut = true;
    bool hideDuringSaveScreenshots = true;
    bool fitWithinScreen = true;
    std::shared_ptr<Engine::Texture> backgroundTexture;
    std::vector<MenuElement*> visibleElements;
    float transitionProgress = 0.0f;
    AppearType appearType = AppearType::Manual;
    SpeechMenuType speechMenuType = SpeechMenuType::All;
    SpeechMenuLimit speechMenuLimit = SpeechMenuLimit::All;
    /// Names each between ";".
    std::string limitToCharacters;
    SpeechProximityLimit speechProximityLimit = SpeechProximityLimit::NoLimit;
    float speechProximityDistance = 0.0f;
    /// A speech menu that shows even with subtitles off.
    bool forceSubtitles = false;
    bool moveWithCharacter = true;
    MenuElement* selected_element = nullptr;
    int selected_slot = 0;
    bool autoSelectFirstVisibleElement = false;
    std::string firstSelectedElement;
    /// All elements in order (owned).
    std::vector<std::shared_ptr<MenuElement>> elements;
    /// Gap between elements, percent of the screen width.
    float spacing = 0.0f;
    Vask_SizeType sizeType = Vask_SizeType::Automatic;
    bool autoSizeEveryFrame = false;
    MenuOrientation orientation = MenuOrientation::Vertical;
    MenuTransition transitionType = MenuTransition::Fade;
    PanDirection panDirection = PanDirection::Up;
    PanMovement panMovement = PanMovement::Linear;
    Engine::Curve timeCurve;
    /// Fraction of the screen a pan slides.
    float panDistance = 0.5f;
    /// Transition length in seconds; 0 or less is instant.
    float fadeSpeed = 0.0f;
    Engine::TextAnchor zoomAnchor = Engine::TextAnchor::MiddleCenter;
    bool zoomElements = false;
    bool oneMenuPerSpeech = false;
    bool isDuplicate = false;
    /// What an interaction or hotspot menu is about.
    InvItem* forItem = nullptr;
    Hotspot* forHotspot = nullptr;
    /// The line shown by a per-line copy.
    std::shared_ptr<Speech> speech;
    double fadeStartTime = 0.0;
    bool isFading = false;
    FadeType fadeType = FadeType::fadeIn;
    /// Pixels of the pan transition (GUI space) and of dragging.
    Engine::Vec2 panOffset{0, 0};
    Engine::Vec2 dragOffset{0, 0};
    float zoomAmount = 1.0f;
    GameState gameStateWhenTurnedOn = GameState::Normal;
    bool isEnabled = false;
    bool isDisabledForScreenshot = false;
    std::string idString;
    /// Screen rectangle of own menus, GUI pixels (origin top left).
    Engine::Rect rect;
    /// Times the menu was updated (by the state handler's loading pass or the menu system).
    int updateCount = 0;
    /// A per-line copy has been placed above its speaker once.
    bool placedAboveSpeaker = false;

    void VisitFields(Engine::FieldVisitor& v);

    /// Turns on, with a fade when asked and possible; true when the menu is or is becoming on.
    bool TurnOn(bool doFade = true);
    /// Turns off, with a fade when asked and possible; false when locked or not enabled.
    bool TurnOff(bool doFade = true);
    /// Off at once; runs the off list unless told not to.
    void ForceOff(bool ignoreActionList = false);

    bool IsOn() const { return !isLocked && isEnabled && !isFading; }
    bool IsOff() const { return isLocked || !isEnabled; }
    bool IsEnabled() const { return isLocked ? (isFading && fadeType == FadeType::fadeOut) : isEnabled; }
    bool IsVisible() const { return isEnabled && transitionProgress >= 1.0f; }
    bool IsFading() const { return isFading; }
    bool IsFadingIn() const { return isFading && fadeType == FadeType::fadeIn; }
    bool IsFadingOut() const { return isFading && fadeType == FadeType::fadeOut; }
    /// A transition would run on turning on or off.
    bool HasTransition() const;
    /// 0 = fully shown, 1 = fully hidden.
    float GetFadeProgress() const;
    bool CanPause() const;
    bool IsBlocking() const { return pauseWhenEnabled && CanPause(); }
    bool IsClickable() const;
    bool IsManualControlled() const;
    bool CanClickInCutscenes() const;
    bool ShouldTurnOffWhenLoading() const;
    bool GetsDuplicated() const { return oneMenuPerSpeech && appearType == AppearType::WhenSpeechPlays; }
    bool IsNativeUI() const { return menuSource != MenuSource::Storyloom; }
    /// Kept for callers that ask for a pausing menu.
    bool IsPauseMenu() const { return IsBlocking(); }
    bool HasSavesList() const;

    /// Shows `line` (none unsets it); every element is told.
    void SetSpeech(const std::shared_ptr<Speech>& line);
    void SetHotspot(Hotspot* hotspot, InvItem* item);
    Hotspot* GetTargetHotspot() const { return forHotspot; }
    InvItem* GetTargetInvItem() const { return forItem; }
    /// Collects the visible elements, sizes them and lays them out.
    void Recalculate();
    void ResetVisibleElements();
    /// The first element with that title, or none.
    MenuElement* GetElementWithName(const std::string& name) const;
    /// Keyboard and controller selection of an element's slot.
    void Select(const std::string& elementName, int slotIndex);
    /// Every conversation-option element recounts its options.
    void RefreshDialogueOptions();
    /// Advances the running transition on real time.
    void HandleTransition();
    /// Applies the transition's progress: canvas alpha, pan offset or zoom.
    void UpdateTransition();
    /// The point (screen pixels, origin bottom left) lies inside the menu.
    bool IsPointInside(const Engine::Vec2& screenPoint) const;
    /// An own menu's interactive element slot lies under the point (screen pixels, origin bottom left).
    bool IsSlotUnder(const MenuElement& element, int slot, const Engine::Vec2& screenPoint) const;
    /// Where an own menu's slot is drawn, in screen pixels (origin bottom left).
    Engine::Rect SlotScreenRect(const MenuElement& element, int slot) const;
    /// With tap targets grown (a device's minimum size), the slot whose grown box takes a point that lies on
    /// no slot itself: the nearest by centre. Null when none or when growth is off.
    const MenuElement* GrownSlotUnder(const Engine::Vec2& screenPoint, int& slot) const;
    /// The menu's rectangle, GUI pixels (UI menus: their hit-test rectangle).
    Engine::Rect GetRect() const;
    /// Centres the menu on a screen point (pixels, origin bottom left).
    void SetCentre(const Engine::Vec2& screenPoint);
    float GetZoom() const;
    void PreScreenshotBackup();
    void PostScreenshotBackup();
    /// UI menus re-find their canvas; blocking menus pause again.
    void AfterSceneChange();
    /// A deep copy of `menu`'s fields and elements.
    void Copy(const Menu& menu);
    /// Makes this menu a run-time copy of `menu` (per-line speech copies).
    void DuplicateInGame(const Menu& menu) { Copy(menu); }
    /// Creates or finds the engine-UI canvas and links the elements' controls.
    void LoadNativeUI();
    /// Drops the canvas (destroyed when it was made from the template).
    void DestroyNativeUI();
    /// The canvas object of a UI menu (null for own menus or before linking).
    Engine::Object* GetCanvasObject() const { return canvasObject.Get(); }
    /// Draws an own menu in the GUI pass.
    void DrawMenu();
    /// Places an own menu's rectangle by its position type.
    void UpdatePosition(const Engine::Vec2& pointerScreen, bool force);
    /// Initialise every element (after copying).
    void Initalise();

private:
    bool FadeAllowed(bool doFade) const;
    void EndTransitionOn();
    void EndTransitionOff();
    void ChangeGameState();
    void ReturnGameState();
    void ClearSpeechText();
    void VisitElements(Engine::FieldVisitor& v);
    Engine::Object* FindInSceneCanvas() const;
    Engine::UI::RectTransform* FindHitRect(Engine::Object* root) const;
    Engine::UI::RectTransform* HitRectTransform() const;
    /// The rectangle as drawn this frame (pan, drag and zoom applied), GUI pixels.
    Engine::Rect DrawnRect() const;
    float DrawAlpha() const;
    static float ScreenW();
    static float ScreenH();
    static Engine::Vec2 PointerScreen();
    Engine::Ref<Engine::UI::RectTransform> hitRect;
    void SetCanvasEnabled(bool on);
    void SetAnimState();
    Engine::Ref<Engine::Object> canvasObject;
    bool ownsCanvas = false;
    Engine::Vec2 centreGui{0, 0};
    bool centreSet = false;
};

} // namespace Vask
