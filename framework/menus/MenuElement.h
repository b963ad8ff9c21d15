#pragma once
#include <string>

namespace Vask {

/// Direction of a menu element's content shift.
enum class ShiftType { ShiftPrevious = 0, ShiftNext = 1 };

/// One element of a menu.
class MenuElement {
public:
    std::string title;
    bool isVisible = true;
    bool IsVisible() const { return isVisible; }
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
