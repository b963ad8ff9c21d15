// The checker's pass for the game's own types: Korean texts beside English ones, journal pages that exist,
// and the scenes the opening and the text cutscenes go to.
#include "game/GameContentCheck.h"

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using json = nlohmann::json;

// Returns "" for a missing key as well as for a value that is not a string, so callers cannot tell
// these from an empty text. The type is tested first because get<std::string>() throws on any
// other type.
std::string StringValue(const json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

struct GameKnown {
    std::vector<std::string> scenes;
    std::set<int> pages;
    // Tells a missing journal from one without pages: with false, page IDs are not checked at all;
    // with true and an empty set, each integer pageID is reported.
    bool havePages = false;
};

// Checks one document. It holds references to the known data and the label, so both must outlive
// it; CheckGameContent uses it as a temporary within one statement.
class GameFileCheck {
public:
    GameFileCheck(const GameKnown& k, const std::string& label) : k(k), label(label) {}

    // Checks an object before its children, then goes down depth first, extending the path for the
    // messages. A value that is not an object ends the descent.
    void Walk(const json& j, const std::string& path)
    {
        if (j.is_object()) {
            Check(j, path);
            for (const auto& [key, value] : j.items())
                if (value.is_object())
                    Walk(value, path.empty() ? key : path + "." + key);
                else if (value.is_array())
                    for (size_t i = 0; i < value.size(); ++i) {
                        // The third element of a root list "actions" with $type JournalAction
                        // becomes "actions[2](JournalAction)"; without a $type its name is used,
                        // and with neither just the index remains.
                        std::string at = (path.empty() ? key : path + "." + key) + "[" + std::to_string(i) + "]";
                        if (value[i].is_object()) {
                            std::string t = StringValue(value[i], "$type");
                            if (t.empty())
                                t = StringValue(value[i], "name");
                            if (!t.empty())
                                at += "(" + t + ")";
                        }
                        Walk(value[i], at);
                    }
        }
    }

private:
    const GameKnown& k;
    const std::string& label;

    void Report(const std::string& path, const char* key, const std::string& message) const
    {
        Engine::Log::Error(label + ": " + (path.empty() ? std::string(key) : path + "." + key) + ": " + message);
    }

    void Scene(const json& j, const std::string& path, const char* key) const
    {
        // An empty or missing name passes. A name that is set must match an entry of the build
        // list exactly, including case.
        const std::string name = StringValue(j, key);
        if (!name.empty() && std::find(k.scenes.begin(), k.scenes.end(), name) == k.scenes.end())
            Report(path, key, "scene \"" + name + "\" is not in the build list (project.json: scenes)");
    }

    void Check(const json& j, const std::string& path) const
    {
        const std::string type = StringValue(j, "$type");
        if (type == "TextPopupAnimation") {
            // Just one filled language is an error; a popup with both texts empty passes.
            const bool english = !StringValue(j, "text").empty(), korean = !StringValue(j, "korText").empty();
            if (english && !korean)
                Report(path, "korText", "empty while \"text\" is set: Korean players would see nothing");
            else if (korean && !english)
                Report(path, "text", "empty while \"korText\" is set: English players would see nothing");
        } else if (type == "JournalAction" || type == "CheckJournal") {
            // A missing or non-integer pageID is passed over here, and so is each ID when no
            // journal was loaded.
            auto id = j.find("pageID");
            if (k.havePages && id != j.end() && id->is_number_integer() && !k.pages.count(id->get<int>()))
                Report(path, "pageID", "no journal page with ID " + std::to_string(id->get<int>()) + " (JournalData.xml)");
        } else if (type == "InitialLoading") {
            Scene(j, path, "scene");
        } else if (type == "TextCutsceneUI") {
            Scene(j, path, "nextSceneName");
        }
    }
};

/// Keys of a localisation sheet ("Key|EN|KO") with an empty text in one language.
void CheckSheet(const std::string& name, const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> header;
    for (int row = 1; std::getline(in, line); ++row) {
        // getline splits at the line feed only, so a file with CRLF endings leaves a carriage
        // return that would make an empty last cell look filled.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines are skipped but still counted in row, so reported line numbers match the
        // file.
        if (line.empty())
            continue;
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, '|');)
            cells.push_back(cell);
        // The first line that is not blank names the columns; its cells are the language names
        // used in the messages.
        if (header.empty()) {
            header = cells;
            continue;
        }
        // Column 0 is the key. getline yields no cell after a final separator, so "Start|Go|"
        // gives two cells, and the size test is what catches the empty third column.
        for (size_t c = 1; c < header.size(); ++c)
            if (c >= cells.size() || cells[c].empty())
                Engine::Log::Error(name + ": line " + std::to_string(row) + ": \"" + cells[0] + "\" has no " + header[c] + " text");
    }
}

void CheckGameContent(const Engine::ContentCheckInput& input)
{
    Engine::Resources& res = input.world.GetResources();
    GameKnown k;
    k.scenes = input.scenes;
    if (auto journal = res.LoadText("JournalData")) {
        k.havePages = true;
        // Static, so the pattern is compiled once. It captures the number alone: "<id> 12 </id>"
        // yields 12, and repeated IDs collapse in the set.
        static const std::regex id("<id>\\s*(-?[0-9]+)\\s*</id>");
        for (auto it = std::sregex_iterator(journal->begin(), journal->end(), id); it != std::sregex_iterator(); ++it)
            k.pages.insert(std::stoi((*it)[1].str()));
    }
    // The cast is unchecked: d.json must really point to a nlohmann::json.
    for (const auto& d : input.documents)
        GameFileCheck(k, d.label).Walk(*static_cast<const json*>(d.json), "");
    for (const std::string& name : res.Names("Localisation/"))
        if (auto text = res.LoadText(name))
            CheckSheet(res.RelativePath(name).empty() ? name : res.RelativePath(name), *text);
}

} // namespace

void RegisterGameContentChecks() { Engine::RegisterContentCheck("game", CheckGameContent); }
