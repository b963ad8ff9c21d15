#pragma once
#include "framework/camera/FadeType.h"
#include "framework/core/GameState.h"
#include "framework/menus/MenuElement.h"

#include <memory>
#include <string>
#include <vector>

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
/// Transition of own menus.
enum class MenuTransition { Fade = 0, Pan = 1, FadeAndPan = 2, Zoom = 3, None = 4 };
/// Pan direction of own menus.
enum class PanDirection { Up = 0, Down = 1, Left = 2, Right = 3 };
/// Easing of a transition.
enum class PanMovement { Linear = 0, Smooth = 1, CustomCurve = 2 };

/// One run-time menu: a named set of elements turned on and off by its appear type.
class Menu {
public:
    Menu() = default;
    Menu(const Menu& other) { Copy(other); }
    Menu& operator=(const Menu& other) { Copy(other); return *this; }

    MenuSource menuSource = MenuSource::Storyloom;
    UITransition uiTransitionType = UITransition::None;
    bool isLocked = false;
    int id = 0;
    std::string title;
    std::string toggleKey;
    bool ignoreMouseClicks = false;
    bool pauseWhenEnabled = false;
    bool showWhenPaused = false;
    bool canClickInCutscene = false;
    bool enabledOnStart = false;
    std::shared_ptr<ActionListAsset> actionListOnTurnOn;
    std::shared_ptr<ActionListAsset> actionListOnTurnOff;
    bool updateWhenFadeOut = true;
    std::vector<MenuElement*> visibleElements;
    float transitionProgress = 0.0f;
    AppearType appearType = AppearType::Manual;
    MenuElement* selected_element = nullptr;
    int selected_slot = 0;
    /// All elements in order (owned).
    std::vector<std::shared_ptr<MenuElement>> elements;
    MenuTransition transitionType = MenuTransition::Fade;
    PanMovement panMovement = PanMovement::Linear;
    float fadeSpeed = 0.0f;
    /// A speech menu that shows even with subtitles off.
    bool forceSubtitles = false;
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
    GameState gameStateWhenTurnedOn = GameState::Normal;
    bool isEnabled = false;
    std::string idString;
    /// Times the menu was updated (by the state handler's loading pass or the menu system).
    int updateCount = 0;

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
    void SetHotspot(Hotspot* hotspot, InvItem* item) { forHotspot = hotspot; forItem = item; }
    Hotspot* GetTargetHotspot() const { return forHotspot; }
    InvItem* GetTargetInvItem() const { return forItem; }
    /// Collects the visible elements.
    void Recalculate();
    void ResetVisibleElements();
    /// The first element with that title, or none.
    MenuElement* GetElementWithName(const std::string& name) const;
    /// Advances the running transition on real time.
    void HandleTransition();
    void UpdateTransition() {}
    /// A deep copy of `menu`'s fields and elements.
    void Copy(const Menu& menu);

private:
    bool FadeAllowed(bool doFade) const;
    void EndTransitionOn();
    void EndTransitionOff();
    void ChangeGameState();
    void ReturnGameState();
    void ClearSpeechText();
};

} // namespace Vask
