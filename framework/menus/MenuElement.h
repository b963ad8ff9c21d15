#pragma once
#include "framework/input/InputTypes.h"

#include <string>

namespace Vask {

class Menu;
class Speech;

/// Direction of a menu element's content shift.
enum class ShiftType { ShiftPrevious = 0, ShiftNext = 1 };

/// How an element is placed inside its menu.
enum class Vask_PositionType2 { Aligned = 0, AbsolutePixels = 1, RelativeToMenuSize = 2 };

/// One element of a menu; the element kinds derive from it.
class MenuElement {
public:
    virtual ~MenuElement() = default;

    int ID = 0;
    std::string title;
    Vask_PositionType2 positionType = Vask_PositionType2::Aligned;
    std::string alternativeInputButton;
    bool isVisible = true;
    bool isClickable = true;
    int offset = 0;
    std::string idString;
    int numSlots = 1;

    bool IsVisible() const { return isVisible; }
    /// Changes visibility, raising the show or hide event on a change.
    void SetVisible(bool visible);
    int GetNumSlots() const { return numSlots; }

    /// A copy of this element (kinds return their own type).
    virtual MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const;
    virtual void Initialise(Menu* menu) {}
    /// Raises the element-click event for the slot.
    virtual void ProcessClick(Menu* menu, int slot, MouseState mouseState);
    virtual void ProcessContinuousClick(Menu* menu, MouseState mouseState) {}
    /// Resets the input's click, then processes it.
    void ProcessClickUI(Menu* menu, int slot, MouseState mouseState);
    virtual std::string GetLabel(int slot, int languageNumber) const { return title; }
    virtual void PreDisplay(int slot, int languageNumber, bool isActive) {}
    /// Moves the first shown item of a scrolling list.
    virtual void Shift(ShiftType shiftType, int maxSlots, int arraySize, int amount);
    virtual bool CanBeShifted(ShiftType shiftType) const { return true; }
    virtual void RecalculateSize() {}
    virtual void OnMenuTurnOn(Menu* menu) {}
    virtual void SetSpeech(Speech* speech) {}
    virtual void ClearSpeech() {}
    /// True for a saves list (such menus are turned off by loading).
    virtual bool IsSavesList() const { return false; }
};

/// A journal element.
class MenuJournal : public MenuElement {};
/// A journal page.
class JournalPage {
public:
    int lineID = -1;
    std::string text;
};

} // namespace Vask
