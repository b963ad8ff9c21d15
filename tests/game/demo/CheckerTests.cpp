// The content checker on a copy of the demo with one planted mistake at a time: each is caught with its
// file and field.
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/World.h"
#include "game/GameLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Engine;

namespace {

namespace fs = std::filesystem;

// Serves only as the source of the copy. The tests plant their mistakes in the copy and leave this
// folder as it is.
const std::string kDemo = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo";

// All the helpers are static because the tests of the suite work on one shared copy of the
// content. The rule that holds this together is that a test puts back whatever it changed, or
// later checks would report its mistake as well.
class PlantedMistakes : public ::testing::Test {
protected:
    // One copy per process (parallel runs of the suite do not share it); each case edits and restores it.
    static fs::path Copy()
    {
        // A function-local static, so the folder is copied on the first call and later calls
        // return the same path.
        static fs::path copy = [] {
            fs::path p = fs::path(::testing::TempDir()) / ("storyloom-planted-" + std::to_string(::getpid()));
            // Clears what an earlier process with the same id may have left, so no stale file
            // mixes with the new copy.
            fs::remove_all(p);
            fs::create_directories(p);
            fs::copy(kDemo, p, fs::copy_options::recursive);
            return p;
        }();
        return copy;
    }
    // Runs once, after the last test of the suite, so the copy lasts through all the cases.
    static void TearDownTestSuite() { fs::remove_all(Copy()); }

    // Binary mode keeps the bytes as they are, so writing the text back restores the file exactly.
    // A file that cannot be opened reads as empty text, which the callers notice when the text
    // they want to replace is not found.
    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before a check reads it. The old content is replaced, not added to.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

    /// Runs the checker on the copy as `storyloom check` does; returns the number of problems.
    static int Check()
    {
        // A new World for each run, so the state of a world that loaded one planted mistake is not
        // used for the next.
        World world;
        // A world that cannot be prepared gives -1, which fails both kinds of expectation in this
        // file: it is neither the 0 or 1 of an exact count nor the 1 or more of a caught mistake.
        if (!PrepareGameWorld(world, {.content = Copy().string(), .fileSystem = std::make_shared<MemoryFileSystem>()}))
            return -1;
        return CheckContent(world);
    }
};

// Checks first that the untouched copy has no problems, then takes the cases one by one: plant the
// mistake, run the checker, look for the message, restore the file.
TEST_F(PlantedMistakes, EachIsCaughtWithItsFileAndField)
{
    struct Case {
        const char* file;     ///< below the content folder
        // Must match the file to the byte, line breaks and indentation included. Since the first
        // occurrence is the one replaced, the text has to be long enough to land on the intended
        // field.
        const char* from;     ///< text replaced (its first occurrence)
        const char* to;
        // Compared as a substring, so the front of a path can be left out where it does not
        // matter.
        const char* expected; ///< part of an error or warning
        // The empty default is found wherever the search starts, so a case with one expected part
        // needs nothing here.
        const char* alsoExpected = ""; ///< a later part of the same message, when the middle of the path is long
    };
    const Case cases[] = {
        {"resources/managers/Settings.asset.json", "\"saveFileName\": \"Storyloom\"", "\"saveFileName\": \"../../outside\"",
         "managers/Settings.asset.json: saveFileName: not a plain file name"},
        {"resources/managers/Settings.asset.json", "\"saveFileName\": \"Storyloom\"", "\"saveFileName\": \"saves/Storyloom\"",
         "managers/Settings.asset.json: saveFileName: not a plain file name"},
        {"project.json", "\"designWidth\": 1280", "\"designWidth\": 1e20",
         "project.json: designWidth: number out of range -2147483648..2147483647"},
        {"scenes/Ranch.scene.json", "{\n \"objects\": [", "{\n \"objects\": [,",
         "scenes/Ranch.scene.json: not a valid scene file: parse error at line 2, column 14"},
        {"resources/FloatingText.template.json", "\"name\": \"FloatingText\",", "\"name\": \"FloatingText\"",
         "FloatingText.template.json: not a valid template: parse error at line 3, column"},
        {"resources/managers/Settings.asset.json", "\"saveTimeDisplay\": \"TimeAndDate\"", "\"saveTimeDisplay\": \"TimeAndDat\"",
         "managers/Settings.asset.json: saveTimeDisplay: \"TimeAndDat\" is not a member of SaveTimeDisplaySetting (DateOnly, TimeAndDate, None, CustomFormat)"},
        {"resources/managers/Settings.asset.json", "\"saveTimeDisplay\": \"TimeAndDate\"", "\"saveTimeDisplay\": 7",
         "managers/Settings.asset.json: saveTimeDisplay: 7 is not a value of SaveTimeDisplaySetting (DateOnly, TimeAndDate, None, CustomFormat)"},
        // Scenes that are not in the build list.
        {"scenes/Reeds.scene.json", "\"sceneName\": \"SchoolGrounds\"", "\"sceneName\": \"SchoolGround\"",
         "(ActionScene).sceneName: scene \"SchoolGround\" is not in the build list (project.json: scenes)"},
        {"scenes/Reeds.scene.json", "\"chooseSceneBy\": \"Name\",\n       \"sceneName\": \"SchoolGrounds\"", "\"sceneNumber\": 11",
         "(ActionScene).sceneNumber: scene 11 is not in the build list (project.json: scenes has 11)"},
        {"scenes/Ranch.scene.json", "\"$type\": \"PlayerStart\"", "\"$type\": \"PlayerStart\", \"chooseSceneBy\": \"Name\", \"previousSceneName\": \"Barn\"",
         "scenes/Ranch.scene.json: objects[", "(PlayerStart).previousSceneName: scene \"Barn\" is not in the build list"},
        {"resources/managers/Settings.asset.json", "\"useLoadingScreen\": false,\n  \"loadingSceneIs\": \"Name\",\n  \"loadingSceneName\": \"Loading\"",
         "\"useLoadingScreen\": true,\n  \"loadingSceneIs\": \"Name\",\n  \"loadingSceneName\": \"Loader\"",
         "managers/Settings.asset.json: loadingSceneName: scene \"Loader\" is not in the build list"},
        {"scenes/Loading.scene.json", "\"scene\": \"Intro\"", "\"scene\": \"Intr\"",
         "scenes/Loading.scene.json: objects[4](InitialLoading).components[0](InitialLoading).scene: scene \"Intr\" is not in the build list"},
        // List indices.
        {"scenes/Reeds.scene.json", "\"skipActionFail\": 7", "\"skipActionFail\": 70",
         "(ActionVarCheck).skipActionFail: skips to action 70, but the list has 9 actions"},
        // Method names no type offers: a message, a button's callback, an animation event.
        {"scenes/Reeds.scene.json", "\"customMessage\": \"CheckBusted\"", "\"customMessage\": \"CheckBust\"",
         "(ActionSendMessage).customMessage: no type offers a method \"CheckBust\""},
        {"resources/menus/TutorialCanvas.template.json", "\"method\": \"PressBack\"", "\"method\": \"PressBak\"",
         "menus/TutorialCanvas.template.json: ", ".method: no type offers a method \"PressBak\""},
        {"resources/animators/Guard.asset.json", "\"functionName\": \"Ready\"", "\"functionName\": \"Redy\"",
         "animators/Guard.asset.json: ", ".functionName: no type offers a method \"Redy\""},
        // Animator states and parameters unknown to their controller.
        {"resources/animators/Guard.asset.json", "\"to\": \"LookAround\"", "\"to\": \"LookAroun\"",
         "animators/Guard.asset.json: layers[0](Base Layer).transitions[", "].to: no state \"LookAroun\" in this layer"},
        {"resources/animators/Guard.asset.json", "\"parameter\": \"TalkingReady\"", "\"parameter\": \"TalkReady\"",
         "animators/Guard.asset.json: ", ".parameter: the controller has no parameter \"TalkReady\""},
        {"scenes/Reeds.scene.json", "\"$type\": \"NPC\",", "\"$type\": \"NPC\", \"walkAnimSprite\": \"wlk\",",
         "scenes/Reeds.scene.json: objects[7](Mom).components[0](NPC).walkAnimSprite: the character's animator controller has no state \"wlk\""},
        {"resources/animators/Guard.asset.json", "\"defaultState\": \"Talking\"", "\"defaultState\": \"Talkin\"",
         "animators/Guard.asset.json: layers[0](Base Layer).defaultState: no state \"Talkin\" in this layer"},
        // Ids that name nothing.
        {"resources/actionlists/Ranch/DrawerUse.asset.json", "\"invID\": 0", "\"invID\": 77",
         "actionlists/Ranch/DrawerUse.asset.json: actions[2](ActionInventorySet).invID: no inventory item with ID 77"},
        {"resources/actionlists/Ranch/DrawerUse.asset.json", "\"variableID\": 12", "\"variableID\": 912",
         "actionlists/Ranch/DrawerUse.asset.json: actions[5](ActionVarSet).variableID: no global variable with ID 912"},
        {"scenes/Reeds.scene.json", "\"variableID\": 2,\n       \"location\": \"Local\"", "\"variableID\": 92,\n       \"location\": \"Local\"",
         "(ActionVarSet).variableID: no local variable with ID 92 (this scene's LocalVariables)"},
        {"scenes/Ranch.scene.json", "\"lineID\": 202", "\"lineID\": 9202",
         "scenes/Ranch.scene.json: objects[4](BarnDoor).components[3](Hotspot).lineID: no speech line with ID 9202"},
        {"scenes/Intro.scene.json", "\"menuToChange\": \"Inventory\"", "\"menuToChange\": \"Inventry\"",
         "scenes/Intro.scene.json: ", ".menuToChange: no menu titled \"Inventry\""},
        {"scenes/Reeds.scene.json", "\"iconID\": 0", "\"iconID\": 9", "scenes/Reeds.scene.json: ", ".iconID: no cursor icon with ID 9"},
        {"resources/actionlists/Ranch/PathToReedsUse.asset.json", "\"playerID\": 1", "\"playerID\": 4",
         "(ActionPlayerSwitch).playerID: no player with ID 4 (the settings' players)"},
        {"scenes/Reeds.scene.json", "\"pageID\": 40", "\"pageID\": 41", "(JournalAction).pageID: no journal page with ID 41 (JournalData.xml)"},
        // Ids a save finds things by, used twice.
        {"scenes/Ranch.scene.json", "\"constantID\": 502", "\"constantID\": 501",
         "scenes/Ranch.scene.json: objects[5](Drawer): Constant ID 501 is also on objects[4](BarnDoor)"},
        {"resources/managers/Inventory.asset.json", "{\"id\": 2, \"label\": \"Frame\"", "{\"id\": 1, \"label\": \"Frame\"",
         "managers/Inventory.asset.json: items[2](Frame).id: item ID 1 is also items[1]"},
        // Texts missing in one of the game's languages, and a voice missing for one.
        {"scenes/Ranch.scene.json", "\"korText\": \"목장에 온 걸 환영해!\"", "\"korText\": \"\"",
         "(TextPopupAnimation).korText: empty while \"text\" is set"},
        {"resources/managers/Speech.asset.json", "\"translationText\": [\n        \"양말 밑에 열쇠가 있네!\"\n      ]", "\"translationText\": []",
         "managers/Speech.asset.json: lines[0].translationText[0]: line 101 has no Korean text"},
        {"resources/Localisation/UI.tsv", "UI_HEALTH|Lives|목숨", "UI_HEALTH|Lives|", "Localisation/UI.tsv: line 3: \"UI_HEALTH\" has no KO text"},
        {"resources/managers/Speech.asset.json", "\"English\",\n    \"Korean\"", "\"English\",\n    \"Korea\"",
         "managers/Speech.asset.json: lines[0]: line 101 has no Korea voice file (speech/Korea/Hana101)"},
        // A picture that is not there, named with the file and field that want it.
        {"scenes/Ranch.scene.json", "\"art/ranch_bg\"", "\"art/ranch_bgX\"",
         "scenes/Ranch.scene.json: objects[2].components[0](SpriteRenderer).sprite: no sprite or texture \"art/ranch_bgX\""},
    };
    {
        // The block ends this capture before the loop opens its own.
        ScopedLogCapture log;
        // If the copy already had a problem, the loop's "at least one" would hold without the
        // checker noticing the planted mistake. So the test stops here and shows the first log
        // entry, if there is one.
        ASSERT_EQ(Check(), 0) << (log->entries.empty() ? "" : log->entries.front().text);
    }
    for (const Case& c : cases) {
        fs::path file = Copy() / c.file;
        // Kept in memory for the restore at the end of the pass.
        std::string original = Read(file);
        std::string planted = original;
        size_t at = planted.find(c.from);
        // Fails when the demo has been edited and the text is gone. It stands before the first
        // write, so leaving the test here leaves the copy whole.
        ASSERT_NE(at, std::string::npos) << c.file << ": " << c.from;
        planted.replace(at, std::string(c.from).size(), c.to);
        Write(file, planted);
        // Opened inside the loop so that each case has a capture of its own to search.
        ScopedLogCapture log;
        // At least one, since a single mistake may lead to more than one message. This is an
        // EXPECT so that a miss still reaches the restore below and the remaining cases run.
        EXPECT_GE(Check(), 1) << c.to;
        bool found = false;
        for (const LogEntry& e : log->entries) {
            size_t at = e.text.find(c.expected);
            // Info entries do not count as a report. The position is tested before it is used,
            // because adding a length to npos would wrap round to a small offset. The second part
            // is searched for only after the end of the first: "objects[" may be followed by any
            // index before "(PlayerStart).previousSceneName" has to appear.
            found = found || (e.level != LogLevel::Info && at != std::string::npos &&
                              e.text.find(c.alsoExpected, at + std::string(c.expected).size()) != std::string::npos);
        }
        EXPECT_TRUE(found) << c.to << "\n" << (log->entries.empty() ? "" : log->entries.front().text);
        // The next case may edit the same file and expects to find it without this mistake.
        Write(file, original);
    }
}

// Where the table above accepts one problem or more, this test wants exactly one, although many
// scenes use the faulty template.
TEST_F(PlantedMistakes, AFaultInASharedTemplateIsReportedOnce)
{
    // Every scene's game engine object is made from this template.
    const fs::path file = Copy() / "resources/GameEngine.template.json";
    const std::string original = Read(file);
    std::string planted = original;
    const std::string from = "\"$type\": \"Dialog\"";
    // Guards the replace below, which would throw if given npos as its position.
    ASSERT_NE(planted.find(from), std::string::npos);
    // The new field goes straight after the type, so the JSON stays valid and the unknown name is
    // the only mistake.
    planted.replace(planted.find(from), from.size(), from + ", \"scrollSped\": 3");
    Write(file, planted);
    ScopedLogCapture log;
    EXPECT_EQ(Check(), 1);
    size_t told = 0;
    // Each comparison adds 0 or 1, so this counts the entries that carry the message.
    for (const LogEntry& e : log->entries)
        told += e.text.find("GameEngine.template.json: components[1](Dialog).scrollSped: unknown field") != std::string::npos;
    EXPECT_EQ(told, 1u);
    Write(file, original);
}

} // namespace
