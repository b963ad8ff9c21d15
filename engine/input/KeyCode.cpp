/*
 * Converts between key names and KeyCode values through one constant table, and maps the
 * mouse-button key codes to button indices. Both name lookups walk the table from the top and stop
 * at the first match, so several spellings can lead to one key while a key gets a single name
 * back. Nothing here changes at run time, so the functions can be called in any order.
 */
#include "engine/input/KeyCode.h"

#include "engine/core/Text.h"

#include <array>
#include <utility>

namespace Engine {

namespace {

// One spelling of one key. A key may have several rows, but a spelling should occur once: the
// lookup by name ignores case and stops at the first hit, so a later duplicate would never be
// reached.
struct KeyName {
    const char* name;
    KeyCode key;
};

// Canonical names first; aliases after, so KeyCodeName finds the canonical one.
constexpr KeyName kNames[] = {
    {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab}, {"Clear", KeyCode::Clear}, {"Return", KeyCode::Return},
    {"Pause", KeyCode::Pause}, {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space}, {"Quote", KeyCode::Quote},
    {"Comma", KeyCode::Comma}, {"Minus", KeyCode::Minus}, {"Period", KeyCode::Period}, {"Slash", KeyCode::Slash},
    {"Alpha0", KeyCode::Alpha0}, {"Alpha1", KeyCode::Alpha1}, {"Alpha2", KeyCode::Alpha2}, {"Alpha3", KeyCode::Alpha3},
    {"Alpha4", KeyCode::Alpha4}, {"Alpha5", KeyCode::Alpha5}, {"Alpha6", KeyCode::Alpha6}, {"Alpha7", KeyCode::Alpha7},
    {"Alpha8", KeyCode::Alpha8}, {"Alpha9", KeyCode::Alpha9}, {"Semicolon", KeyCode::Semicolon}, {"Equals", KeyCode::Equals},
    {"LeftBracket", KeyCode::LeftBracket}, {"Backslash", KeyCode::Backslash}, {"RightBracket", KeyCode::RightBracket},
    {"BackQuote", KeyCode::BackQuote}, {"A", KeyCode::A}, {"B", KeyCode::B}, {"C", KeyCode::C}, {"D", KeyCode::D},
    {"E", KeyCode::E}, {"F", KeyCode::F}, {"G", KeyCode::G}, {"H", KeyCode::H}, {"I", KeyCode::I}, {"J", KeyCode::J},
    {"K", KeyCode::K}, {"L", KeyCode::L}, {"M", KeyCode::M}, {"N", KeyCode::N}, {"O", KeyCode::O}, {"P", KeyCode::P},
    {"Q", KeyCode::Q}, {"R", KeyCode::R}, {"S", KeyCode::S}, {"T", KeyCode::T}, {"U", KeyCode::U}, {"V", KeyCode::V},
    {"W", KeyCode::W}, {"X", KeyCode::X}, {"Y", KeyCode::Y}, {"Z", KeyCode::Z}, {"Delete", KeyCode::Delete},
    {"Keypad0", KeyCode::Keypad0}, {"Keypad1", KeyCode::Keypad1}, {"Keypad2", KeyCode::Keypad2}, {"Keypad3", KeyCode::Keypad3},
    {"Keypad4", KeyCode::Keypad4}, {"Keypad5", KeyCode::Keypad5}, {"Keypad6", KeyCode::Keypad6}, {"Keypad7", KeyCode::Keypad7},
    {"Keypad8", KeyCode::Keypad8}, {"Keypad9", KeyCode::Keypad9}, {"KeypadPeriod", KeyCode::KeypadPeriod},
    {"KeypadDivide", KeyCode::KeypadDivide}, {"KeypadMultiply", KeyCode::KeypadMultiply}, {"KeypadMinus", KeyCode::KeypadMinus},
    {"KeypadPlus", KeyCode::KeypadPlus}, {"KeypadEnter", KeyCode::KeypadEnter}, {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow}, {"RightArrow", KeyCode::RightArrow}, {"LeftArrow", KeyCode::LeftArrow},
    {"Insert", KeyCode::Insert}, {"Home", KeyCode::Home}, {"End", KeyCode::End}, {"PageUp", KeyCode::PageUp},
    {"PageDown", KeyCode::PageDown}, {"F1", KeyCode::F1}, {"F2", KeyCode::F2}, {"F3", KeyCode::F3}, {"F4", KeyCode::F4},
    {"F5", KeyCode::F5}, {"F6", KeyCode::F6}, {"F7", KeyCode::F7}, {"F8", KeyCode::F8}, {"F9", KeyCode::F9},
    {"F10", KeyCode::F10}, {"F11", KeyCode::F11}, {"F12", KeyCode::F12}, {"RightShift", KeyCode::RightShift},
    {"LeftShift", KeyCode::LeftShift}, {"RightControl", KeyCode::RightControl}, {"LeftControl", KeyCode::LeftControl},
    {"RightAlt", KeyCode::RightAlt}, {"LeftAlt", KeyCode::LeftAlt}, {"Mouse0", KeyCode::Mouse0}, {"Mouse1", KeyCode::Mouse1},
    {"Mouse2", KeyCode::Mouse2}, {"Mouse3", KeyCode::Mouse3}, {"Mouse4", KeyCode::Mouse4}, {"Mouse5", KeyCode::Mouse5},
    {"Mouse6", KeyCode::Mouse6},
    // Aliases.
    {"Enter", KeyCode::Return}, {"Esc", KeyCode::Escape}, {"Up", KeyCode::UpArrow}, {"Down", KeyCode::DownArrow},
    {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow}, {"Shift", KeyCode::LeftShift},
    {"Ctrl", KeyCode::LeftControl}, {"Control", KeyCode::LeftControl}, {"Alt", KeyCode::LeftAlt},
    {"0", KeyCode::Alpha0}, {"1", KeyCode::Alpha1}, {"2", KeyCode::Alpha2}, {"3", KeyCode::Alpha3}, {"4", KeyCode::Alpha4},
    {"5", KeyCode::Alpha5}, {"6", KeyCode::Alpha6}, {"7", KeyCode::Alpha7}, {"8", KeyCode::Alpha8}, {"9", KeyCode::Alpha9},
};

} // namespace

// Matches without regard to case after trimming: "esc" gives KeyCode::Escape through its alias
// row, and "7" gives Alpha7. An unknown name returns false and leaves out untouched, so a caller
// can preset a default.
bool KeyCodeFromName(std::string_view name, KeyCode& out)
{
    std::string_view trimmed = Text::Trim(name);
    for (const auto& k : kNames)
        if (Text::EqualsIgnoreCase(trimmed, k.name)) {
            out = k.key;
            return true;
        }
    return false;
}

// A name read from an alias does not come back as it was written: "Ctrl" is read as LeftControl,
// which is then named "LeftControl".
std::string KeyCodeName(KeyCode key)
{
    for (const auto& k : kNames)
        if (k.key == key)
            return k.name;
    // A key without a row, such as KeyCode::None, yields an empty string.
    return {};
}

// Turns Mouse0 to Mouse6 into 0 to 6, so Mouse2 gives 2; other keys give -1.
int MouseButtonOfKey(KeyCode key)
{
    int v = static_cast<int>(key);
    // The range test and the subtraction need Mouse0 to Mouse6 to stay consecutive and ascending
    // in the enum; a value inserted between them would pass as a button and shift the ones after
    // it.
    if (v >= static_cast<int>(KeyCode::Mouse0) && v <= static_cast<int>(KeyCode::Mouse6))
        return v - static_cast<int>(KeyCode::Mouse0);
    return -1;
}

} // namespace Engine
