#pragma once
#include <string>

namespace Vask {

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

/// One menu of the menu system.
class Menu {
public:
    std::string title;
    AppearType appearType = AppearType::Manual;
    bool isEnabled = false;
    bool isLocked = false;
    bool pauseWhenEnabled = false;
    /// Times the menu was updated (by the state handler's loading pass or the menu system).
    int updateCount = 0;

    bool IsEnabled() const { return isEnabled && !isLocked; }
    bool IsOn() const { return isEnabled && !isLocked; }
    bool IsPauseMenu() const { return pauseWhenEnabled; }
};

} // namespace Vask
