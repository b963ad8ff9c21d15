#include "apps/storyloom/NewGame.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

bool ReadText(const fs::path& p, std::string& out)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool WriteText(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

/// Replaces the first `from` in the file; false when the file or the text is not there.
bool ReplaceInFile(const fs::path& p, const std::string& from, const std::string& to)
{
    std::string text;
    if (!ReadText(p, text))
        return false;
    size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return WriteText(p, text);
}

/// A project and save-file name from the folder's name: letters, digits, spaces, "-" and "_" only.
std::string GameName(const fs::path& dir)
{
    std::string name;
    for (char c : fs::absolute(dir).lexically_normal().filename().string())
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_')
            name += c;
    return name.empty() ? "MyGame" : name;
}

// The room's own lines, English with the Korean translation.
const char* kRoomLines = R"(
    {"lineID": 5000, "text": "What a quiet room.", "translationText": ["조용한 방이네."], "description": "Starter room: first line"},
    {"lineID": 5001, "text": "Door", "translationText": ["문"], "description": "Starter room: hotspot label"},
    {"lineID": 5002, "text": "It is locked.", "translationText": ["잠겨 있어."], "description": "Starter room: using the door"},)";

} // namespace

int WriteNewGame(const std::string& dirText, const std::string& demo, const std::string& starter)
{
    fs::path dir(dirText);
    std::error_code ec;
    if (fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec))) {
        std::fprintf(stderr, "storyloom: %s already exists and is not an empty folder\n", dirText.c_str());
        return 2;
    }
    if (!fs::is_directory(fs::path(demo) / "resources", ec) || !fs::is_regular_file(fs::path(starter) / "project.json", ec)) {
        std::fprintf(stderr, "storyloom: the demo content (%s) or the starter room (%s) is missing\n", demo.c_str(), starter.c_str());
        return 1;
    }
    // 1. The demo's resource library, then the starter's project and room over it
    fs::create_directories(dir, ec);
    fs::copy(fs::path(demo) / "resources", dir / "resources", fs::copy_options::recursive, ec);
    if (!ec)
        fs::copy(starter, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "storyloom: cannot write %s: %s\n", dirText.c_str(), ec.message().c_str());
        return 1;
    }
    // 1b. The demo's own rooms are not in this game: their lists go, and the menus' lists lead to the room
    fs::remove_all(dir / "resources" / "actionlists" / "Ranch", ec);
    bool rooms = ReplaceInFile(dir / "resources" / "actionlists" / "NewGame.asset.json", "\"sceneName\": \"Prologue\"", "\"sceneName\": \"Room\"");
    rooms = ReplaceInFile(dir / "resources" / "actionlists" / "PauseToTitle.asset.json", "\"sceneName\": \"Intro\"", "\"sceneName\": \"Room\"") &&
            rooms;
    // 2. Names: the project, and the save files (saves and options of one game never meet another's)
    std::string name = GameName(dir);
    bool named = ReplaceInFile(dir / "project.json", "\"name\": \"MyGame\"", "\"name\": \"" + name + "\"");
    named = ReplaceInFile(dir / "resources" / "managers" / "Settings.asset.json", "\"saveFileName\": \"Storyloom\"",
                          "\"saveFileName\": \"" + name + "\"") && named;
    // 3. The room's lines in both languages
    bool lines = ReplaceInFile(dir / "resources" / "managers" / "Speech.asset.json", "\"lines\": [", std::string("\"lines\": [") + kRoomLines);
    if (!named || !lines || !rooms)
        std::fprintf(stderr, "storyloom: warning: the project name or the room's lines could not be written; check %s\n", dirText.c_str());
    std::printf("Wrote %s (\"%s\"): scenes/Room.scene.json and the demo's resources.\n"
                "Next: storyloom check %s && storyloom play %s\n",
                dirText.c_str(), name.c_str(), dirText.c_str(), dirText.c_str());
    return 0;
}
