/*
 * Looks up screen text by key and language in sheets that are parsed once and then cached in one
 * process-wide state. GetText asks FindSheet, which first lets FollowWorld drop what came from
 * another world, then loads the text resource on a miss and has ParseSheet line its columns up
 * with Codes(). The language is read from the key-value store on every lookup, so SetLanguage has
 * no cached text to refresh: it writes the store and calls the listeners. No lock guards the
 * shared state, so calls must not overlap between threads.
 */
#include "framework/languages/LocalisationTables.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"

#include <map>
#include <optional>
#include <set>

namespace Vask {

namespace {

struct Sheet {
    std::map<std::string, std::vector<std::string>, std::less<>> rows; ///< key -> text per language code
    // True for sheets read from a world's resources, which FollowWorld drops. Sheets made by
    // LoadSheet or SetText leave it false and outlive a change of world.
    bool fromResources = false;
};

struct State {
    std::map<std::string, Sheet, std::less<>> sheets;
    // Names whose resource was not found, kept so that the load and its warning are not repeated
    // on every lookup.
    std::set<std::string, std::less<>> missingSheets;
    std::optional<std::string> currentCode; ///< used only when no world is current
    std::map<int, std::function<void()>> listeners;
    int nextListenerID = 1;
    // World the cache was filled under. It is compared by address and never dereferenced, so it
    // may outlive the world itself.
    const Engine::World* world = nullptr;
};

State& S()
{
    static State state;
    return state;
}

// Position of a code in Codes(), which is also its cell index in every row; -1 for an unknown
// code. The match is exact, including case.
int CodeIndex(std::string_view code)
{
    const std::vector<std::string>& codes = LocalisationTables::Codes();
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code)
            return static_cast<int>(i);
    return -1;
}

// Sheets and the language read from one world are not valid in the next (tests run several worlds).
void FollowWorld()
{
    State& s = S();
    const Engine::World* world = Engine::World::Current();
    if (world == s.world)
        return;
    s.world = world;
    s.missingSheets.clear();
    for (auto it = s.sheets.begin(); it != s.sheets.end();)
        it = it->second.fromResources ? s.sheets.erase(it) : std::next(it);
}

Sheet ParseSheet(std::string_view tableText, std::string_view label)
{
    Sheet sheet;
    std::vector<int> columnToCode;
    bool headerRead = false;
    for (std::string row : Engine::Text::Split(tableText, '\n')) {
        if (!row.empty() && row.back() == '\r')
            row.pop_back();
        if (Engine::Text::Trim(row).empty())
            continue;
        std::vector<std::string> cells = Engine::Text::Split(row, '|');
        if (!headerRead) {
            headerRead = true;
            for (size_t c = 1; c < cells.size(); ++c) {
                const int code = CodeIndex(Engine::Text::Trim(cells[c]));
                if (code < 0)
                    Engine::Log::Warning("Localisation sheet " + std::string(label) + ": unknown language column '" + cells[c] + "'");
                // An unknown column is kept as -1 instead of being left out, so later columns stay
                // aligned. The header "Key|EN|FR|KO" gives {0, -1, 1}, and a row's fourth cell
                // still lands in the KO slot.
                columnToCode.push_back(code);
            }
            continue;
        }
        std::string key(Engine::Text::Trim(cells[0]));
        // Each row gets one slot per language whatever its own length, so a short row leaves empty
        // strings that GetText can fall back from. Cells beyond the header's columns are ignored.
        std::vector<std::string> texts(LocalisationTables::Codes().size());
        for (size_t c = 1; c < cells.size() && c - 1 < columnToCode.size(); ++c)
            if (columnToCode[c - 1] >= 0)
                texts[static_cast<size_t>(columnToCode[c - 1])] = Engine::Text::ReplaceAll(cells[c], "\\n", "\n");
        if (!sheet.rows.emplace(key, std::move(texts)).second)
            Engine::Log::Warning("Localisation sheet " + std::string(label) + ": key '" + key + "' appears twice; the first is kept");
    }
    return sheet;
}

// The returned pointer is into the map, whose nodes do not move on insertion. It holds until the
// sheet is erased, by a change of world or by Reset().
const Sheet* FindSheet(std::string_view name)
{
    FollowWorld();
    State& s = S();
    if (auto it = s.sheets.find(name); it != s.sheets.end())
        return &it->second;
    if (s.missingSheets.count(name))
        return nullptr;
    Engine::World* world = Engine::World::Current();
    std::optional<std::string> text;
    const std::string resource = LocalisationTables::resourceFolder + std::string(name);
    if (world)
        text = world->GetResources().LoadText(resource);
    if (!text) {
        Engine::Log::Warning("Localisation sheet '" + std::string(name) + "' not found (resource " + resource + ")");
        // A lookup made with no current world is recorded here too; FollowWorld clears the record
        // once a world becomes current.
        s.missingSheets.emplace(name);
        return nullptr;
    }
    Sheet sheet = ParseSheet(*text, resource);
    sheet.fromResources = true;
    return &s.sheets.emplace(std::string(name), std::move(sheet)).first->second;
}

} // namespace

const std::vector<std::string>& LocalisationTables::Codes()
{
    static const std::vector<std::string> codes{"EN", "KO"};
    return codes;
}

std::string LocalisationTables::GetText(std::string_view key, std::string_view sheetName)
{
    const Sheet* sheet = FindSheet(sheetName);
    if (!sheet)
        return std::string(key);
    auto it = sheet->rows.find(key);
    if (it == sheet->rows.end()) {
        Engine::Log::Warning("Localisation key '" + std::string(key) + "' not found in sheet '" + std::string(sheetName) + "'");
        return std::string(key);
    }
    const std::vector<std::string>& texts = it->second;
    // CurrentLanguage() returns only codes found in Codes(), so the index is never -1 and the cast
    // cannot wrap.
    const size_t index = static_cast<size_t>(CurrentLanguageValue());
    if (index < texts.size() && !texts[index].empty())
        return texts[index];
    return texts.empty() ? std::string() : texts[0];
}

std::string LocalisationTables::CurrentLanguage()
{
    // The store is the one record of the choice; reading it each time keeps a new world or profile in step.
    State& s = S();
    std::string code = s.currentCode.value_or(Codes()[0]);
    if (Engine::World* world = Engine::World::Current())
        code = world->GetKeyValueStore().GetString(languageKey, Codes()[0]);
    return CodeIndex(code) >= 0 ? code : Codes()[0];
}

LocalisationLanguage LocalisationTables::CurrentLanguageValue()
{
    return static_cast<LocalisationLanguage>(CodeIndex(CurrentLanguage()));
}

bool LocalisationTables::SetLanguage(std::string_view code)
{
    if (CodeIndex(code) < 0) {
        Engine::Log::Warning("Unknown localisation language '" + std::string(code) + "'; the language is unchanged");
        return false;
    }
    // Must be read before the store is written below, because CurrentLanguage() reads that same
    // store.
    const bool changed = CurrentLanguage() != code;
    State& s = S();
    s.currentCode = std::string(code);
    if (Engine::World* world = Engine::World::Current()) {
        Engine::KeyValueStore& store = world->GetKeyValueStore();
        // Compares the stored text itself, not `changed`. With an unknown code stored, the current
        // language already reads as "EN", so choosing "EN" changes nothing for listeners but still
        // replaces the bad value.
        if (store.GetString(languageKey) != code) {
            store.SetString(languageKey, code);
            store.Save();
        }
    }
    if (changed) {
        // A listener may add or remove listeners; call a snapshot.
        std::map<int, std::function<void()>> snapshot = s.listeners;
        // The lookup by ID skips a listener that an earlier one removed during this round.
        // Listeners added during the round are first called at the next change.
        for (auto& [id, listener] : snapshot)
            if (listener && S().listeners.count(id))
                listener();
    }
    return true;
}

bool LocalisationTables::SetLanguageFromIndex(int languageIndex)
{
    if (languageIndex < 0 || languageIndex >= static_cast<int>(Codes().size()))
        return false;
    return SetLanguage(Codes()[static_cast<size_t>(languageIndex)]);
}

void LocalisationTables::LoadSheet(const std::string& sheet, std::string_view tableText)
{
    FollowWorld();
    S().sheets[sheet] = ParseSheet(tableText, sheet);
    S().missingSheets.erase(sheet);
}

void LocalisationTables::SetText(const std::string& sheet, const std::string& key, std::string_view code, const std::string& text)
{
    const int index = CodeIndex(code);
    if (index < 0) {
        Engine::Log::Warning("Unknown localisation language '" + std::string(code) + "'; the text was not set");
        return;
    }
    FollowWorld();
    // Creates the sheet if it is not cached yet. FindSheet then returns that sheet as it stands,
    // without reading the resource of the same name.
    Sheet& s = S().sheets[sheet];
    S().missingSheets.erase(sheet);
    std::vector<std::string>& texts = s.rows[key];
    // Gives a new row its full set of slots; cells already in an existing row are kept.
    texts.resize(Codes().size());
    texts[static_cast<size_t>(index)] = text;
}

int LocalisationTables::AddListener(std::function<void()> listener)
{
    const int id = S().nextListenerID++;
    S().listeners.emplace(id, std::move(listener));
    return id;
}

void LocalisationTables::RemoveListener(int listenerID) { S().listeners.erase(listenerID); }

// The stored language choice is not touched, so it applies again at the next lookup in a world.
// The listener counter also keeps running, so an ID handed out before the reset cannot remove a
// listener added after it.
void LocalisationTables::Reset()
{
    State& s = S();
    s.sheets.clear();
    s.missingSheets.clear();
    s.currentCode.reset();
    s.listeners.clear();
    s.world = nullptr;
}

} // namespace Vask
