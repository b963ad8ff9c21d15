#pragma once
// Keyed text sheets for the game's own screens, separate from the framework's line-ID translations.
// A sheet is the text resource "Localisation/<sheet>": a header row "Key|EN|KO" naming the language codes,
// then one "key|text|text" row per key. The chosen code is kept in the key-value store.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vask {

/// The tables' languages, in the order of the framework's language indices.
enum class LocalisationLanguage {
    EN = 0,
    KO = 1,
};

class LocalisationTables {
public:
    /// Key-value store key holding the current language code.
    static constexpr const char* languageKey = "LocalisationLanguage";
    /// Resource folder of the sheets.
    static constexpr const char* resourceFolder = "Localisation/";

    /// Language codes, by LocalisationLanguage value.
    static const std::vector<std::string>& Codes();
    /// The text for a key in the current language; the first language's text when that cell is empty; the key
    /// itself (with a warning) when the sheet lacks it.
    static std::string GetText(std::string_view key, std::string_view sheet);
    /// Switches the current language by code ("EN", "KO"), stores it and tells the listeners when it changed;
    /// false (with a warning) for an unknown code.
    static bool SetLanguage(std::string_view code);
    /// Sets the language matching a framework language index (0 "EN", 1 "KO"); false for other indices.
    static bool SetLanguageFromIndex(int languageIndex);
    /// The current code: the stored one, or "EN".
    static std::string CurrentLanguage();
    /// The current language as an enumeration value.
    static LocalisationLanguage CurrentLanguageValue();

    /// Replaces a sheet with the given table text (tests, generated content); kept until Reset().
    static void LoadSheet(const std::string& sheet, std::string_view tableText);
    /// Sets one cell of a sheet in memory.
    static void SetText(const std::string& sheet, const std::string& key, std::string_view code, const std::string& text);

    /// Called after the current language changes; returns an ID for RemoveListener.
    static int AddListener(std::function<void()> listener);
    static void RemoveListener(int listenerID);

    /// Forgets sheets, listeners and the cached language.
    static void Reset();
};

} // namespace Vask
